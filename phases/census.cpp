#include "phases/round_phases.h"

#include "core/territory.h"

void SortNationsByCensus() {}

void ShowFinalStandings() {}

bool AstChartStepEndsGame() {
    ++Round;  // the markers stay until the chart is built
    return false;
}
