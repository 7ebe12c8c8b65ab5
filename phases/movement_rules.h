// The rules a human nation's moves must satisfy, and the queries that find units that can still
// move. They read the live board; n is the moving nation 1..9.
#pragma once

constexpr int kShipCargoLimit = 5;
constexpr int kMaxMoveCount = 5;

// The step results.
constexpr int kStepAllowed = 1;
constexpr int kStepNoNeighbour = -2;
constexpr int kStepOffCoast = -3;  // the last movement point must end at a coast

int LandStepAllowed(int from, int to);
int ShipStepAllowed(int from, int to, int n);
// Whether tokens that stepped into p may go on: n alone there and no foreign city.
bool SecondStepAllowedFrom(int p, int n);
// Movement points of every ship slot when a movement (or its replay) starts.
int ShipMovesPerPhase(int n);
int MaxLandSteps(int n);

// move_mode 1 tokens, 2 ships.
int HasUnitsAt(int pos, int n, int move_mode);
int ShipAt(int pos, int n);
int ShipWithMovesAt(int pos, int n);
int CargoShipAt(int pos, int n);
int AnyShipWithMoves(int n);
int AnyCargoAboard(int n);
int AnyUnmovedTokens(int n);
int AnythingLeftToMove(int n);
int FirstAreaWithUnmoved(int n);
int ShipAreaColour(int pos, int n, int colour);
// The slot of n's ship selected at pos.
int SelectedShip(int pos, int n);

// FIND UNMOVED: the next position with unmoved tokens (move_mode 1) or of a ship with movement
// points (2), cyclically; -1 when there is none.
extern int FindAreaCursor;
extern int FindShipCursor;
void ResetFindCursors();
int FindUnmoved(int n, int move_mode);
