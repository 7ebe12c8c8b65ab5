// A computer nation's spreading of the tokens it does not need into empty and target neighbours,
// the replanning of cities when the predicted population leaves room, and the counts an attack on
// a neighbour is judged by.
#pragma once

#include <cstdint>

#include "core/state/records.h"

struct PositionList;

// By nation: a source of its spreading had tokens to spare in this pass.
extern uint8_t NationSpread[14];
extern int32_t ExtraCityPlanned;
// The draws of the onward spreading; 0 at the start of every plan and prediction.
extern int32_t OnwardDraws;
// Draw number k of the onward spreading of n: the draws read pre-rolled rows in turn.
int OnwardDraw(int k, int n);

void SpreadSurplusTokens(int n);
// The marks the last spreading left by position: sources done with their onward spreading, sources
// spread first, sources that topped up their neighbours.
struct SpreadMarks {
    uint8_t onward_done[kPositions];
    uint8_t urgent[kPositions];
    uint8_t topped_up[kPositions];
};
void SaveSpreadMarks(SpreadMarks& out);
void RestoreSpreadMarks(const SpreadMarks& marks);
void ListSpreadSources(PositionList& out, int n, int mode, int flags);
void OrderSpreadSources(PositionList& sources, int n);
int SpreadFrom(int a, int n);
// Tokens of source a the nation may spread.
int AvailableTokens(int a, int n);
void ReplanCitiesIfShort(int targets, int* planned, int n, int* second_try);
void ReplanCitiesForSurplus(int targets, int* planned, int n, int* second_try);
// Tokens to send into p; -1 when n should leave it alone.
int NeighbourAttackCount(int p, int n, int mode);
int EnemyReinforcements(int p, const PositionList& neighbours, int e, int keep);
// The nation's tokens in play after a silent conflict and surplus removal on a copy of the board.
int PredictedTokens(int n);
