// The animated moves of the replay, shared with the computer players' execution of their plans.
// Animation only shows: the board changes the same way either way.
#pragma once

void PerformTokenMove(int phase, int n, int panel_area, int step, int from, int from_colour, int to, int to_colour,
                      int count, int animate);
void PerformShipMove(int phase, int n, int panel_area, int from, int from_colour, int to, int animate);
void PerformEmbark(int phase, int n, int pos, int count, int animate);
void PerformEmbarkSecondCoast(int phase, int n, int pos, int count, int animate);
void PerformDisembark(int phase, int n, int pos, int count, int animate);
void PerformDisembarkSecondCoast(int phase, int n, int pos, int count, int animate);

// Every nation's recorded moves applied to the live board, in movement order, animated.
void ReplayRecordedMoves();
