/*
 * Shows which advances each listed nation holds as a grid of names, and describes a name in a
 * pop-up when it is clicked. ShowAdvancesOverview builds the page in Page1, lays one hot area over
 * each nation's row and loops until CONTINUE. A click gives the row, and OverviewAdvanceAt turns
 * the mouse position into the advance for ShowAdvanceDetails. The pop-up saves and restores its
 * area within the overview's own save, so saves and restores must stay paired in that order.
 */
#include "phases/advances_overview.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/territory.h"
#include "phases/advance_tables.h"
#include "phases/screen_wait.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/screen_save.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

// The grid holds kColumns x kLines = 24 names. Four lines of 11 pixels fill 44 of a row's 49,
// which leaves a gap between nations.
constexpr int kFirstRowY = 36, kRowHeight = 49;
constexpr int kColumnX = 61, kColumnWidth = 90, kLineHeight = 11, kColumns = 6, kLines = 4;
constexpr int kDetailsWidth = 220;

bool InPlay(int n) { return Nations[n].player_kind != kNotInPlay; }

bool BoughtThisPhase(int n, int advance) {
    for (int k = 0; k < BoughtCount[n] && k < 5; ++k)
        if (BoughtList[n][k] == advance) return true;
    return false;
}

// The background page and its picture as they were, for the screen below the overview.
class KeptPage2 {
public:
    KeptPage2() : loaded_(LoadedBackground) {
        if (Page2 != nullptr) saved_.assign(Page2, Page2 + 640 * 480);
    }
    // An empty copy means there was no page to save, so no pixels are written. LoadedBackground
    // goes back with the pixels so that the two agree.
    ~KeptPage2() {
        if (Page2 != nullptr && saved_.size() == 640u * 480u) std::memcpy(Page2, saved_.data(), saved_.size());
        LoadedBackground = loaded_;
    }
    KeptPage2(const KeptPage2&) = delete;
    KeptPage2& operator=(const KeptPage2&) = delete;

private:
    uint8_t loaded_;
    std::vector<uint8_t> saved_;
};

void DrawNationRow(int n, int y) {
    DrawSprite(TokenSprite[n], 4, y + 4);
    SelectFont(FontSmall);
    plat::SetColor(n == CurrentNation ? 15 : 5);
    PrintCentred(0, y + 29, 58, NationName[n]);
    plat::SetColor(5);
    PrintCentred(0, y + 38, 58, std::to_string(AdvanceCostTotal(Nations[n].advance)).c_str());
    for (int column = 0; column < kColumns; ++column)
        for (int line = 0; line < kLines; ++line) {
            const int a = kLines * column + line;
            const bool held = Nations[n].advance[a] != 0;
            plat::SetColor(!held ? 5 : BoughtThisPhase(n, a) ? 15 : 14);
            PrintText(kColumnX + kColumnWidth * column, y + 3 + kLineHeight * line,
                      held ? AdvanceNameUpper[a] : AdvanceName[a]);
        }
}

}  // namespace

int OverviewAdvanceAt(int x, int y, int row_y) {
    // Tested before the divisions, which round toward zero: x = 50 would give (50 - 61) / 90 = 0
    // and pass for column 0.
    if (x < kColumnX || y < row_y) return -1;
    const int column = (x - kColumnX) / kColumnWidth, line = (y - row_y) / kLineHeight;
    if (column >= kColumns || line >= kLines) return -1;
    return kLines * column + line;
}

void ShowAdvancesOverview() {
    const KeptPage1 kept1;
    // Must be taken before SetBackground replaces the picture in Page2.
    const KeptPage2 kept2;
    ButtonSet* const previous = CurrentButtonSet;
    SaveScreenArea(0, 0, 639, 479);
    SetBackground(BgAdvancesHeld);
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    PrintOutlined(0, 6, 640, 4, "Veltaris Tools");
    ButtonSet buttons{};
    int rows[8] = {};
    int count = 0;
    for (int n = 1; n <= kLastPlayableNation && count < 8; ++n) {
        if (!InPlay(n)) continue;
        const int y = kFirstRowY + kRowHeight * count;
        DrawNationRow(n, y);
        AppendButton(buttons, MakeButton(kColumnX, y, kColumnWidth * kColumns, kRowHeight, "", ButtonToolsRowFirst + count,
                                         StyleHotArea, FontNormal));
        // Nations not in play take no row, so a row number can differ from the nation number; the
        // click is resolved through this list.
        rows[count++] = y;
    }
    if ((Options.flags & kOptPbem) != 0 && (Phase == PhaseAcquireAdvances || Phase == PhaseDiscardExcess)) {
        SelectFont(FontNormal);
        plat::SetColor(15);
        PrintCentred(0, 432, 640, "This data is invalid and will remain so until the next PBEM consolidation");
    }
    plat::SetTarget(old);
    AppendButton(buttons, MakeButton(265, 450, 110, 19, "CONTINUE", ButtonDone, StyleFramed, FontNormal));
    DrawButtonSet(buttons);
    ShowPage1();
    for (;;) {
        const int r = WaitForChoice(buttons, 0);
        if (r == ChoiceDone) break;
        // Row choices count down from ChoiceToolsRowFirst, so row 2 comes back as
        // ChoiceToolsRowFirst - 2.
        const int row = ChoiceToolsRowFirst - r;
        if (row < 0 || row >= count) continue;
        const int a = OverviewAdvanceAt(MouseX, MouseY, rows[row]);
        if (a >= 0) ShowAdvanceDetails(a);
    }
    HideMouse();
    RestoreScreenArea(plat::kScreen, 0, 0);
    plat::MarkScreenDirty();
    RestoreMouse();
    CurrentButtonSet = previous;
}

void ShowAdvanceDetails(int advance) {
    if (advance < 0 || advance >= kAdvanceCount) return;
    SelectFont(FontSmall);
    int ignored;
    // Measures the text without drawing it: from y = 0 the result is its height. Font and width
    // must match the drawing call below.
    const int text_bottom = DrawWrappedText(0, 0, kDetailsWidth - 20, 0, AdvanceText[advance], &ignored, 0);
    // The 65 pixels are 32 above the text and 33 below it for the button: a text of 55 gives h =
    // 120 and y = 180.
    const int h = (text_bottom < 0 ? 0 : text_bottom) + 65;
    const int x = (640 - kDetailsWidth) / 2, y = (480 - h) / 2;
    SaveScreenArea(x, y, x + kDetailsWidth - 1, y + h - 1);
    ButtonSet* const under = CurrentButtonSet;
    // The buttons underneath are disabled while the pop-up waits; under may be null, so each use
    // is tested.
    if (under) SaveAndDisableButtonsOnScreen(*under);
    ButtonSet done{};
    AppendButton(done, MakeButton(x + (kDetailsWidth - 110) / 2, y + h - 29, 110, 19, "CONTINUE", ButtonDone,
                                  StyleFramed, FontNormal));
    HideMouse();
    const int old = plat::Target();
    plat::SetTarget(plat::kScreen);
    DrawBevelBox(x, y, kDetailsWidth, h, 3);
    SelectFont(FontNormal);
    plat::SetColor(15);
    const char* name = AdvanceName[advance];
    const int name_x = x + (kDetailsWidth - TextWidth(name)) / 2;
    PrintText(name_x, y + 10, name);
    plat::Line(name_x, y + 10 + TextHeight, name_x + TextWidth(name) - 1, y + 10 + TextHeight);
    SelectFont(FontSmall);
    plat::SetColor(5);
    DrawWrappedText(x + 10, y + 32, kDetailsWidth - 20, 0, AdvanceText[advance], &ignored, 1);
    DrawButton(done.buttons[0]);
    plat::SetTarget(old);
    plat::MarkScreenDirty();
    RestoreMouse();
    while (WaitForChoice(done, 0) != ChoiceDone) {
    }
    if (under) RestoreButtonsEnabledOnScreen(*under);
    CurrentButtonSet = under;
    HideMouse();
    RestoreScreenArea(plat::kScreen, x, y);
    plat::MarkScreenDirty();
    RestoreMouse();
}
