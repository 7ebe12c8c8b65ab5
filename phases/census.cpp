/*
 * Orders the nations by tokens_inplay and draws them as markers on a track of 55 squares.
 * BuildCensusOrder fills CensusOrder and CensusCount. ShowCensusTrack does not use them but reads
 * the nations directly, so the track shows the current counts even when the order has not been
 * rebuilt.
 */
#include "phases/census.h"

#include <algorithm>

#include "core/state/nation.h"
#include "phases/ast_chart.h"
#include "phases/round_phases.h"
#include "phases/screen_wait.h"
#include "platform/video.h"
#include "ui/button_ids.h"
#include "ui/buttons.h"
#include "ui/messages.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

constexpr int kTrackSquares = 55;

bool InPlay(int n) { return Nations[n].player_kind != kNotInPlay; }

// The dashes in colour 15 go over a full rectangle in colour 5, which shows in their gaps: 0xDDDD
// clears one bit in four.
void DrawMilitaryFrame(int x, int y) {
    plat::SetColor(5);
    plat::DrawRect(x, x + 22, y, y + 21);
    plat::SetColor(15);
    plat::MoveTo(x, y);
    plat::DashTo(x + 22, y, 0xDDDD);
    plat::DashTo(x + 22, y + 21, 0xDDDD);
    plat::DashTo(x, y + 21, 0xDDDD);
    plat::DashTo(x, y, 0xDDDD);
}

void DrawTrackMarkers() {
    for (int k = 0; k < kTrackSquares; ++k) {
        int on_square[9];
        int m = 0;
        for (int n = 1; n <= kLastPlayableNation; ++n)
            if (InPlay(n) && Nations[n].tokens_inplay == k + 1) on_square[m++] = n;
        // Eleven squares a row: 24 tokens are k = 23, column 1 of row 2, at (103, 160).
        const int corner_x = 54 + 49 * (k % 11), corner_y = 66 + 47 * (k / 11);
        for (int i = 0; i < m; ++i) {
            // Markers on one square spread along its diagonal: two at 0 and 19, three at 0, 9 and
            // 18. The test for a single marker also avoids a division by zero.
            const int offset = m == 1 ? 10 : i * (19 / (m - 1));
            const int x = corner_x + offset, y = corner_y + offset;
            DrawSprite(LargeTokenSprite[on_square[i]], x, y);
            if (HasAdvance(on_square[i], kMilitary)) DrawMilitaryFrame(x, y);
        }
    }
}

}  // namespace

void BuildCensusOrder() {
    int count = 0;
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (InPlay(n)) CensusOrder[count++] = static_cast<int16_t>(n);
    // The list starts in nation order, and a stable sort keeps that order among equal counts.
    std::stable_sort(CensusOrder, CensusOrder + count,
                     [](int a, int b) { return Nations[a].tokens_inplay > Nations[b].tokens_inplay; });
    for (int i = count; i < 10; ++i) CensusOrder[i] = 0;
    CensusCount = static_cast<int16_t>(count);
}

void SortNationsByCensus() {
    ShowEventMessage(100, TurnOrder[0], FocusNation, "", MediaNone);
    BuildCensusOrder();
}

void ShowCensusTrack() {
    const KeptPage1 kept;
    SetBackground(BgCensus);
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    DrawTrackMarkers();
    if (CensusInvalid == 1) {
        DrawSprite(CensusStripSprite, 79, 446);
        plat::SetColor(15);
        SelectFont(FontNormal);
        PrintCentred(0, 460, 640, "This data is invalid and will remain so until the next PBEM consolidation");
    }
    plat::SetTarget(old);
    ButtonSet buttons{};
    AppendButton(buttons, MakeButton(264, 398, 111, 23, "CONTINUE", ButtonDone, StyleFramed, FontNormal));
    WaitOnScreen(buttons, 1000);
}
