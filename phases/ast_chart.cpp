/*
 * Moves the nations' markers along the succession chart, works out their scores and shows the
 * chart. ShowAstChart in mode 3 runs AstChartStep first and then draws, so the picture shows the
 * squares after the move; the other modes move nothing. The stored advance_cost links the parts:
 * RefreshAdvanceCost must run before AstChartMove and NationScore, which read it and do not work
 * it out again.
 */
#include "phases/ast_chart.h"

#include <algorithm>

#include "core/state/cmdline.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "phases/advance_tables.h"
#include "phases/phase_state.h"
#include "phases/round_phases.h"
#include "phases/screen_wait.h"
#include "platform/system.h"
#include "platform/video.h"
#include "trade/hands.h"
#include "ui/button_ids.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

bool InPlay(int n) { return Nations[n].player_kind != kNotInPlay; }

int NationRowY(int n) { return 25 * (n - 1); }

void RefreshAdvanceCost(int n) {
    Nations[n].advance_cost = static_cast<int16_t>(AdvanceCostTotal(Nations[n].advance));
}

// City points toward the next square's epoch: the first rule that holds decides.
int CityPoints(int cities, int next) {
    // Five cities toward epoch 2 give 3, since an earlier rule answers first; three cities toward
    // epoch 3 meet no rule and give 0.
    if (cities == 0) return 0;
    if (cities == 1) return 1;
    if (cities >= 2 && next == 1) return 2;
    if (cities >= 3 && next == 2) return 3;
    if (cities >= 4 && next == 3) return 4;
    if (cities >= 5) return 5;
    return 0;
}

void PrintNationName(int n) {
    const int y = 134 + NationRowY(n);
    // Colour 5, one pixel right and down, makes a shadow, so it must be printed before the name in
    // colour 15.
    plat::SetColor(5);
    PrintCentred(72, y + 1, 53, NationName[n]);
    if (n == kIllyria) PrintCentred(72, y, 53, NationName[n]);
    plat::SetColor(15);
    PrintCentred(71, y, 53, NationName[n]);
}

bool Listed(int n) {
    for (int i = 0; i < ChoiceCount; ++i)
        if (ChoiceList[i] == n) return true;
    return false;
}

// The chart in Page1: the names (mode 1 only those of ChoiceList) and, but in mode 1, the markers.
void DrawChart(int mode) {
    SetBackground(BgAstChart);
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    SelectFont(FontNormal);
    for (int n = 1; n <= kAstRows; ++n) {
        if (mode == 1 ? !Listed(n) : !InPlay(n)) continue;
        PrintNationName(n);
        if (mode == 1) continue;
        // Keeps the marker on the chart. Squares are 26 pixels apart, so square 10 is drawn at x =
        // 131 + 260 = 391.
        const int square = std::min<int>(Nations[n].ast_square, kAstLastSquare);
        DrawSprite(LargeTokenSprite[n], 131 + 26 * square, 128 + NationRowY(n));
    }
    plat::SetTarget(old);
}

ButtonSet ChartStepButtons() {
    ButtonSet s{};
    const struct {
        int id;
        const char* caption;
    } rows[] = {{ButtonSystem, "SYSTEM"}, {ButtonFullMap, "MAP"}, {ButtonCensus, "CENSUS"},
                {ButtonTools, "TOOLS"}, {ButtonGoods, "GOODS"}};
    int x = 195;
    for (const auto& r : rows) {
        AppendButton(s, MakeButton(x, 416, 49, 19, r.caption, r.id, StyleFramed, FontNormal));
        x += 50;
    }
    AppendButton(s, MakeButton(265, 387, 110, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    return s;
}

}  // namespace

int CountAdvanceGroups(int n) { return GroupsCovered(Nations[n].advance); }

// Costs of 900, a hand of 120, a treasury of 20, square 10 and 5 cities give 900 + 120 + 20 + 1000
// + 250 = 2290.
int32_t NationScore(int n) {
    if (n < 1 || n > kLastPlayableNation) return 0;
    const Nation& r = Nations[n];
    return r.advance_cost + HandValue(n) + r.treasury + 100 * r.ast_square + 50 * r.cities_built;
}

int AstChartMove(int n) {
    const Nation& r = Nations[n];
    const int square = std::min<int>(r.ast_square, kAstLastSquare);
    const AstSquare* row = AstChart[n - 1];
    // Comes before the test for the last square, so a nation without cities goes back even from
    // there. On a square of epoch 0 it is spared.
    if (r.cities_built == 0 && row[square].epoch != 0) return -1;
    if (square == kAstLastSquare) return 0;  // no square beyond the last
    const int next = row[square + 1].epoch;
    const int d = CityPoints(r.cities_built, next);
    const int g = CountAdvanceGroups(n);
    const int c = g == kAdvanceGroupCount && next >= 3 ? 4 : g >= 3 ? 3 : 0;
    const int a = AdvancesHeldCount(r.advance) >= 9 ? 4 : 0;
    switch (next) {
        case 5: return d >= 5 ? 1 : 0;
        case 4: return r.advance_cost >= row[square + 1].cost && d >= 5 ? 1 : 0;
        // Each part gives at most 4 here, so 12 takes four cities, nine advances and all the
        // advance groups together.
        case 3: return d + a + c >= 12 ? 1 : 0;
        // Cities and groups give at most 3 each here, so both are needed in full.
        case 2: return d + c >= 6 ? 1 : 0;
        case 1: return d >= 2 ? 1 : 0;
        default: return 1;
    }
}

bool AstChartStep() {
    bool ended = false;
    for (int n = 1; n <= kAstRows; ++n) {
        if (!InPlay(n)) continue;
        RefreshAdvanceCost(n);
        Nation& r = Nations[n];
        const int from = std::min<int>(r.ast_square, kAstLastSquare);
        const int to = std::clamp(from + AstChartMove(n), 0, static_cast<int>(kAstLastSquare));
        r.ast_square = static_cast<uint8_t>(to);
        // A marker that already stood on the last square does not count as entering it.
        if (to == kAstLastSquare && from != kAstLastSquare) ended = true;
    }
    // Runs after the moves, so that the scores count the new squares. Scores are limited to the
    // range of int16_t, and rounds above 44 share the last entry.
    for (int n = 1; n <= kAstRows; ++n)
        if (InPlay(n))
            ScoreHistory[n][std::clamp<int>(Round, 0, 44)] =
                static_cast<int16_t>(std::clamp<int32_t>(NationScore(n), INT16_MIN, INT16_MAX));
    // Comes after the history, which is filed under the round just played.
    AdvanceRound();
    return ended;
}

int ShowAstChart(int mode) {
    const KeptPage1 kept;
    bool ended = false;
    if (mode == 3)
        ended = AstChartStep();
    else if (mode == 2)
        for (int n = 1; n <= kAstRows; ++n)
            if (InPlay(n)) RefreshAdvanceCost(n);
    DrawChart(mode);
    ButtonSet buttons{};
    if (mode == 3) {
        plat::SetTarget(Page1Handle);
        DrawSprite(AstStripSprite[0], 262, 384);
        DrawSprite(AstStripSprite[1], 194, 413);
        buttons = ChartStepButtons();
    } else {
        plat::SetTarget(Page1Handle);
        DrawSprite(AstStripSprite[0], 262, 399);
        AppendButton(buttons, MakeButton(265, 402, 110, 19, "CONTINUE", ButtonDone, StyleFramed, FontNormal));
    }
    WaitOnScreen(buttons, DemoPlayers > 0 ? 2000 : 250);
    return ended ? 1 : 0;
}

bool AstChartStepEndsGame() { return ShowAstChart(3) == 1; }
