// The movement state shared by the movement screen, the dispatcher and the map view (MoveMode
// itself lives with the map view).
#pragma once

#include <cstdint>

extern uint8_t MoveSelectState;  // 0 nothing selected, 1 a unit selected
extern uint8_t MoveCountChoice;  // tokens moved per click, 1..5
extern int16_t PanelArea;        // the territory whose units the panel shows
extern int16_t HopCount;
extern int16_t MaxHops;

// The last move, which UNDO MOVE takes back. kind 1 tokens, 2 a ship.
struct UndoRecord {
    int16_t from, to;
    uint8_t kind;
    uint8_t first_hop;  // 1 when the tokens left unmoved tokens at from
    int16_t count;
};
extern UndoRecord UndoMove;

// Enables and draws the count buttons (ButtonCountFirst..ButtonCountLast) for the tokens the current
// nation may move from p.
void SetMoveCountButtons(int p);
// Count button k enabled when MoveCountChoice >= k, the chosen one drawn pressed.
void LimitMoveCountButtons();

extern int32_t RoadbuildingInPlay;  // 1 when any nation 1..9 holds Roadbuilding
extern int32_t LastMoveStartArea[10];  // by nation: the first source of its last movement, -1 none
// Whether the game screen holds the button (the movement buttons only during MOVEMENT).
bool GameScreenHas(int id);

// Told when a computer nation's moves of MOVEMENT have been carried out on the live board, before
// "Movement for %s complete." is shown (again after each REPLAY); for tests only.
extern void (*ComputerMovesObserver)(int n);
