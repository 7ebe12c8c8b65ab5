// The overview screens of the succession chart, the census track and the final standings on a
// five-nation board of the real data set: the chart of the nation choice, the chart viewed, the
// chart step, the census track (two nations on one square, a Military holder framed) and the
// standings with the credits after them; Esc ends the credits.
#include <cstdio>

#include "core/shell/dispatch.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "phases/ast_chart.h"
#include "phases/census.h"
#include "phases/round_phases.h"
#include "platform/input.h"
#include "platform/system.h"
#include "tests/real_board.h"
#include "ui/mouse.h"

namespace {

void SetUpNations() {
    struct Row {
        int square, cities, tokens, treasury;
    };
    const Row rows[] = {{2, 1, 12, 5}, {15, 5, 30, 20}, {7, 3, 12, 8}, {5, 0, 1, 0}, {11, 4, 55, 12}};
    for (int k = 0; k < NationsInGame; ++k) {
        Nation& r = Nations[TurnOrder[k]];
        r.ast_square = static_cast<uint8_t>(rows[k].square);
        r.cities_built = static_cast<uint8_t>(rows[k].cities);
        r.tokens_inplay = static_cast<uint8_t>(rows[k].tokens);
        r.treasury = static_cast<uint8_t>(rows[k].treasury);
    }
    Nations[TurnOrder[2]].advance[kMilitary] = 1;
    Nations[TurnOrder[4]].advance[kPottery] = 1;
    ChoiceCount = 0;
    for (int k = 1; k < NationsInGame; k += 2) ChoiceList[ChoiceCount++] = TurnOrder[k];
}

}  // namespace

int main() {
    if (const int status = realboard::StartScreenProgram("chart_screens", 5, false)) return status;
    realboard::PlaceHomeUnits(1);
    Round = 6;
    Phase = PhaseShowAst;
    SetUpNations();
    MarkMouseVisible();
    ShowMouse();
    ShowAstChart(1);
    ShowAstChart(2);
    ShowAstChart(3);
    ShowCensusTrack();
    ShowFinalStandings();
    plat::Shutdown();
    return 0;
}
