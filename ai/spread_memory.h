// Spreadings remembered within one decision. A spreading of the same nation from the same board,
// rows, draws and settings leaves the same board, moves, rows and marks behind, so a decision that
// asks for it again gets that outcome put back instead of spreading anew.
#pragma once

// Opens the memory at the start of a decision and forgets it at the decision's end; outside a
// decision every spreading is made anew.
void BeginSpreadMemory();
void EndSpreadMemory();

// SpreadSurplusTokens(n), put back from memory when a remembered spreading read the same inputs.
void RememberedSpread(int n);

// Closed, empty, the check off, the counts zero.
void ResetSpreadMemory();

// With this set every remembered outcome is also spread anew, and a put-back state that differs
// from the new spreading's ends the program.
extern bool CheckSpreadMemory;

// Spreadings asked for inside decisions and those put back from memory, since the last reset.
struct SpreadMemoryCounts {
    long asked = 0;
    long replayed = 0;
};
SpreadMemoryCounts SpreadMemoryCount();
