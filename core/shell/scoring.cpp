/*
 * Records the score of each nation in play for the round and draws the recorded scores as a line
 * graph with a legend. ShowScoringHistory stores the scores first, since the vertical scale and
 * the lines are read back from ScoreHistory. The picture is composed on Page1 while Page2 keeps
 * the screen as it was, so the old view returns after CONTINUE. Rounds 0 to 44 have a column in
 * the history; a round outside them is clamped for drawing and not stored.
 */
#include "core/shell/scoring.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/territory.h"
#include "phases/ast_chart.h"
#include "phases/phase_state.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/input.h"
#include "ui/pages.h"
#include "ui/text.h"

const uint8_t ScoreLineColour[10] = {0, 63, 32, 68, 148, 167, 11, 23, 18, 179};
const uint16_t ScoreLinePattern[10] = {0, 0xFFFF, 0xF0F0, 0xF0F0, 0xF0F0, 0xFFFF, 0xF0F0, 0xFFFF, 0xF0F0, 0xF0F0};

namespace {

constexpr int kRounds = 45;
// The plot is 530 pixels wide and 360 high. DrawAxes and ShowScoringHistory use 530, 360 and the
// 36-pixel grid step as plain numbers, so those must change along with these edges.
constexpr int kLeft = 45, kRight = 575, kBase = 400, kTop = 40;
// The title in the gold of the other screens' titles: the graph's black ground swallows darker ones.
constexpr int kTitleColour = 69;
// Score lines are drawn this many pixels thick, so that the darker nation colours and the dashed
// patterns still read on black.
constexpr int kLineThickness = 2;

// A nation's line (or its legend sample) through points in its colour and pattern.
void DrawScoreLine(int n, const int* xs, const int* ys, int count) {
    plat::SetColor(ScoreLineColour[n]);
    for (int t = 0; t < kLineThickness; ++t) {
        plat::MoveTo(xs[0], ys[0] - t);
        for (int k = 1; k < count; ++k) plat::DashTo(xs[k], ys[k] - t, ScoreLinePattern[n]);
    }
}

bool InPlay(int n) { return Nations[n].player_kind != kNotInPlay; }

void DrawAxes(int vmax, int n, int w) {
    plat::SetColor(15);
    plat::Line(kLeft, kBase, kRight, kBase);
    plat::Line(kLeft, kBase, kLeft, kTop);
    for (int k = 1; k <= 10; ++k) {
        const int y = kBase - 36 * k;
        plat::SetColor(7);
        plat::MoveTo(kLeft, y);
        plat::DashTo(kRight, y, 0x0101);
        plat::Line(kLeft, y, 39, y);
    }
    plat::SetColor(15);
    PrintRightAligned(35, 35, std::to_string(vmax).c_str());
    PrintRightAligned(35, 215, std::to_string(vmax / 2).c_str());
    for (int k = 1; k <= n; ++k) {
        const int x = kLeft + w * k;
        plat::SetColor(7);
        plat::MoveTo(x, kBase);
        plat::DashTo(x, kTop, 0x0101);
        plat::Line(x, kBase, x, 403);
        // From 37 rounds on a column is at most 530 / 37 = 14 pixels wide, so only even rounds are
        // labelled.
        if (n < 37 || k % 2 == 0) {
            plat::SetColor(15);
            PrintCentred(26 + w * k, 406, 40, std::to_string(k).c_str());
        }
    }
    plat::SetColor(15);
    PrintCentred(kLeft, 420, kRight - kLeft, "R O U N D S");
}

}  // namespace

void ShowScoringHistory() {
    const int r = Phase == PhaseShowAst ? Round - 1 : Round;
    CopyScreenToPage2();
    int32_t score[10] = {};
    int nations[9];
    int count = 0;
    for (int n = 1; n <= 9; ++n) {
        if (!InPlay(n)) continue;
        score[n] = NationScore(n);
        // The history holds 16-bit values, so a score is clamped before narrowing; the legend
        // still shows the full score.
        if (r >= 0 && r < kRounds) ScoreHistory[n][r] = static_cast<int16_t>(std::clamp<int32_t>(score[n], INT16_MIN, INT16_MAX));
        nations[count++] = n;
    }
    int top = 0;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < kRounds; ++k) top = std::max<int>(top, ScoreHistory[nations[i]][k]);
    // Rounds the highest score up to a full hundred: 230 becomes 329 / 100 * 100 = 300, 300 stays
    // 300 and 0 stays 0.
    const int vmax = (top + 99) / 100 * 100;
    const int shown = std::clamp(r, 0, kRounds - 1);
    // Whole pixels per round: 7 rounds give 75, so the last column is at x 570, not 575. With no
    // round to show, the test avoids a division by zero.
    const int w = shown > 0 ? 530 / shown : 0;
    int sorted[9];
    std::copy(nations, nations + count, sorted);
    // Only the legend is ranked; the stable sort leaves tied nations in number order.
    std::stable_sort(sorted, sorted + count, [&](int a, int b) { return score[a] > score[b]; });

    const int old_target = plat::Target();
    const int old_font = GetCurrentFont();
    plat::SetTarget(Page1Handle);
    plat::SetColor(5);
    plat::FillRect(0, 639, 0, 479);
    SelectFont(FontLarge);
    plat::SetColor(kTitleColour);
    PrintCentred(0, 10, 640, "Scoring History");
    SelectFont(FontNormal);
    DrawAxes(vmax, shown, w);
    for (int i = 0; i < count; ++i) {
        const int n = sorted[i];
        plat::SetColor(15);
        PrintCentred(575, 40 + 40 * i, 60, NationName[n]);
        const int sample_x[2] = {585, 625}, sample_y[2] = {52 + 40 * i, 52 + 40 * i};
        DrawScoreLine(n, sample_x, sample_y, 2);
        plat::SetColor(15);
        PrintCentred(575, 54 + 40 * i, 60, std::to_string(score[n]).c_str());
    }
    // Without a positive score vmax is 0, and the scaling below would divide by it.
    if (vmax > 0)
        for (int i = 0; i < count; ++i) {
            const int n = nations[i];
            int xs[kRounds], ys[kRounds];
            xs[0] = kLeft;
            ys[0] = kBase;
            for (int k = 1; k <= shown; ++k) {
                xs[k] = kLeft + w * k;
                // With vmax 300 a score of 150 rises 150 * 360 / 300 = 180 pixels, to y 220;
                // multiplying first keeps the precision.
                ys[k] = kBase - ScoreHistory[n][k] * 360 / vmax;
            }
            DrawScoreLine(n, xs, ys, shown + 1);
        }
    if (Options.flags & kOptPbem) {
        char text[80];
        std::snprintf(text, sizeof text, "Round %d score may not accurately reflect the present situation.", r);
        plat::SetColor(15);
        PrintCentred(0, 440, 640, text);
    }
    SelectFont(old_font);
    plat::SetTarget(old_target);

    // The set below is a local, so CurrentButtonSet must be back on the caller's set before this
    // function returns.
    ButtonSet* const under = CurrentButtonSet;
    ButtonSet done{};
    AppendButton(done, MakeButton(265, 455, 110, 19, "CONTINUE", ButtonDone, StyleFramed, FontNormal));
    DrawButtonSet(done);
    ShowPage1();
    while (WaitForChoice(done, 0) != ChoiceDone) {
    }
    CurrentButtonSet = under;
    ShowPage2();
}
