/*
 * Lets the host retype players' names and addresses and move the host role. New names are
 * collected in RevisedNames and reach PbemPlayers only on acceptance, while the host arrows change
 * PbemHost at once, which is why the value at opening is remembered. EditPbemUserInfo draws, waits
 * and handles clicks on the name cells itself; it passes the other clicks to
 * EditPbemUserInfoButton, which decides whether the screen closes. BeginEditPbemUserInfo has to
 * run before either of them uses the buttons or the remembered host.
 */
#include "pbem/pbem_edit.h"

#include <cstdio>
#include <cstring>

#include "core/shell/save_dialogs.h"
#include "core/shell/setup_input.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/button_ids.h"
#include "ui/messages.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

int32_t PlayerInfoEdited = 0;
// An empty text means that the slot keeps its current name.
char RevisedNames[8][30];

namespace {

constexpr int kRowStep = 35;
constexpr int kNameLength = 26;
constexpr int kCellX = 400, kCellW = 200, kCellH = 19;

struct EditScreen {
    ButtonSet buttons{};
    int16_t host_before = 0;
};
EditScreen g;

// A player count outside 1 to 8 is treated as 3, so the layout and the loops stay within the eight
// slots.
int Slots() { return PlayerCount >= 1 && PlayerCount <= 8 ? PlayerCount : 3; }
int RowY(int row) { return kRowStep * row + 75; }
// The host line takes the row after the last slot: with three slots it is at 35 * 3 + 75 = 180,
// CANCEL at 215 and ACCEPT EDITS at 250.
int HostY() { return kRowStep * Slots() + 75; }

ButtonSet MakeButtons() {
    ButtonSet s{};
    for (int r = 0; r < Slots(); ++r)
        AppendButton(s, MakeButton(kCellX, RowY(r), kCellW, kCellH, "", ButtonPbemNameCellFirst + r, StyleHotArea,
                                   FontNormal));
    AppendButton(s, MakeButton(282, HostY(), 13, 19, "", ButtonPbemHostLeft, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(371, HostY(), 13, 19, "", ButtonPbemHostRight, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(265, kRowStep * (Slots() + 1) + 75, 110, 19, "CANCEL", ButtonCancel, StyleFramed,
                               FontNormal));
    AppendButton(s, MakeButton(265, kRowStep * (Slots() + 2) + 75, 110, 19, "ACCEPT EDITS", ButtonDone, StyleFramed,
                               FontNormal));
    return s;
}

void DrawBox(int x, int y, int w, const char* text, bool centred) {
    const KeepTarget keep;
    plat::SetTarget(Page1Handle);
    DrawBevelBox(x, y, w, kCellH, 1 | 4);
    SelectFont(FontNormal);
    plat::SetColor(5);
    if (centred)
        PrintCentred(x, y + 4, w, text);
    else
        PrintText(x + 3, y + 4, text);
    ShowPage1();
}

void DrawRevisedCell(int row) {
    const int n = PbemPlayers[row].nation;
    DrawBox(kCellX, RowY(row), kCellW, n >= 1 && n <= kLastPlayableNation ? RevisedNames[row] : "", false);
}

void DrawHostBox() {
    char text[24];
    // PbemHost counts from 0 and the players on the screen from 1.
    std::snprintf(text, sizeof text, "Player %d", PbemHost + 1);
    DrawBox(298, HostY(), 70, text, true);
}

void DrawScreen() {
    BackgroundToPage1(BgShips2);
    SelectFont(FontLarge);
    plat::SetColor(5);
    PrintCentred(0, 20, plat::kScreenWidth, "Edit PBEM User Info");
    SelectFont(FontNormal);
    PrintCentred(90, 67, 70, "Nation");
    PrintText(220, 67, "Current");
    PrintText(420, 63, "Revised");
    char label[24];
    for (int r = 0; r < Slots(); ++r) {
        const int n = PbemPlayers[r].nation;
        std::snprintf(label, sizeof label, "Player %d", r + 1);
        plat::SetColor(5);
        PrintText(30, RowY(r) + 4, label);
        PrintCentred(90, RowY(r) + 4, 70, n >= 1 && n <= kLastPlayableNation ? NationName[n] : "");
        PrintText(200, RowY(r) + 4, PbemPlayers[r].name_address);
        DrawRevisedCell(r);
    }
    plat::SetTarget(Page1Handle);
    plat::SetColor(5);
    PrintRightAligned(278, HostY() + 4, "Host is");
    DrawSprite(ListArrowSprite[0], 282, HostY());
    DrawSprite(ListArrowSprite[1], 371, HostY());
    DrawHostBox();
    plat::SetTarget(Page1Handle);
    DrawButtonSet(g.buttons);
    ShowPage1();
}

bool AskHostChange() {
    return AskYesNo("You have changed the Host of this game. Was this intentional?") == ChoiceYes;
}

}  // namespace

void ResetPbemEdit() {
    PlayerInfoEdited = 0;
    std::memset(RevisedNames, 0, sizeof RevisedNames);
    g = EditScreen{};
}

void BeginEditPbemUserInfo() {
    g.buttons = MakeButtons();
    g.host_before = PbemHost;
}

// The arrows stop at the first and last slot. CANCEL puts the old host back and needs to undo
// nothing in PbemPlayers, because names are copied there only below.
int EditPbemUserInfoButton(int id, bool (*ask_host_change)()) {
    if (id == ButtonPbemHostLeft && PbemHost > 0) --PbemHost;
    if (id == ButtonPbemHostRight && PbemHost < Slots() - 1) ++PbemHost;
    if (id == ButtonCancel) {
        PbemHost = g.host_before;
        return ChoiceDone;
    }
    if (id != ButtonDone) return ChoiceNone;
    if (PbemHost != g.host_before) {
        // The question comes before any name is copied, so a refusal leaves the players as they
        // were. The screen stays open with the newly chosen host still showing.
        if (!ask_host_change()) return ChoiceNone;
        PlayerInfoEdited = 1;
    }
    for (int r = 0; r < Slots(); ++r) {
        if (RevisedNames[r][0] == '\0') continue;
        // The copy has the size of the destination, which must not exceed a row of RevisedNames.
        // The last byte is then zeroed so that the name always ends within its field.
        std::memcpy(PbemPlayers[r].name_address, RevisedNames[r], sizeof PbemPlayers[r].name_address);
        PbemPlayers[r].name_address[sizeof PbemPlayers[r].name_address - 1] = '\0';
        PlayerInfoEdited = 1;
    }
    return ChoiceDone;
}

void EditPbemUserInfo() {
    BeginEditPbemUserInfo();
    DrawScreen();
    for (;;) {
        const int id = ReadSetupClick(g.buttons);
        const int row = id - ButtonPbemNameCellFirst;
        if (row >= 0 && row < Slots()) {
            ButtonSet none{};
            // Typing starts from an empty line, so leaving it empty withdraws an earlier revision
            // of this slot.
            RevisedNames[row][0] = '\0';
            EditTextLine(403, RowY(row) + 4, 194, kNameLength, RevisedNames[row], 0, none);
            RevisedNames[row][sizeof RevisedNames[row] - 1] = '\0';
            DrawRevisedCell(row);
            continue;
        }
        const int16_t host = PbemHost;
        if (EditPbemUserInfoButton(id, AskHostChange) == ChoiceDone) break;
        // An arrow click at either end changes nothing and needs no redraw.
        if (PbemHost != host) DrawHostBox();
    }
    BackgroundToPage1(BgMessage);
    ShowPage1();
}
