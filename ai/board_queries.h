// Questions the computer players ask of the board, shared with the phases that resolve it.
#pragma once

// The first nation 1..11 with tokens at position p, 0 when none.
int FirstNationIn(int p);
