// The planned moves of a computer nation carried out for real (or, for a prediction, silently)
// through the movement primitives.
#pragma once

#include "ai/world_state.h"  // TokenMove

// Orders TokenMoves: ordinary moves by source and destination, merged where both agree, then the
// hops in their planned order.
void SortPlannedMoves();
void SortTokenMoves(TokenMove* first, int count);
void ExecutePlannedMoves(int n, int show);
void ExecuteShipMoves(int n, int show);
