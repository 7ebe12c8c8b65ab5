#include "phases/round_phases.h"

#include "core/state/territory.h"

void SortNationsByCensus() {}

void ShowFinalStandings() {}

bool AstChartStepEndsGame() {
    AdvanceRound();  // the markers stay until the chart is built
    return false;
}
