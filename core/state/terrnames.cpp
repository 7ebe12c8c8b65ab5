// The names of the territory positions 0..159: the table itself is written by the build from the
// board's territory table (data/board/territories.txt).
#include "core/state/terrnames.h"

const char* TerritoryName(int position) {
    return (position >= 0 && position < kPositions) ? TerritoryNames[position] : "";
}
