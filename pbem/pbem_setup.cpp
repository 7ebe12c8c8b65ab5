// The host's set-up of a new play-by-email game: one row per player slot (nation, starting
// territory, name and address) and the host's slot.
#include "pbem/pbem_setup.h"

#include <cstdio>
#include <cstring>

#include "core/shell/nation_choice.h"
#include "core/shell/new_game_screens.h"
#include "core/shell/save_dialogs.h"
#include "core/shell/setup_input.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/terrnames.h"
#include "core/state/territory.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/button_ids.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

// The lists in force for the current player count, indexed by nation; entry 0 stays empty.
// BeginPbemUserSetup fills them from the constant table below.
PbemStartList PbemStartAreas[10];

namespace {

// The starting territories of every nation, as offered with four, five, seven or eight players.
constexpr PbemStartList kStartAreas[10] = {
    {0, {}},
    {4, {155, 100, 103, 105}},
    {3, {140, 145, 150}},
    {2, {129, 0}},
    {1, {1}},
    {2, {84, 85}},
    {2, {2, 3}},
    {2, {4, 5}},
    {3, {6, 31, 48}},
    {6, {108, 128, 114, 118, 119, 120}},
};

// Rows are 35 pixels apart from y 75, so with three slots they stand at 75, 110 and 145 and the
// host line at 180.
constexpr int kRowStep = 35;
constexpr int kNameLength = 26;
constexpr int kNationCellX = 134, kNationCellW = 70;
constexpr int kStartCellX = 251, kStartCellW = 110;
constexpr int kNameCellX = 400, kNameCellW = 200;
constexpr int kCellH = 19;

enum Column { kNationColumn, kStartColumn, kNameColumn };

// The current cell is given by column and row, and the two indexes are its places in the nation
// and territory lists. They have to be set again whenever another cell is chosen, since StepList
// moves from them.
struct SetupScreen {
    ButtonSet buttons{};
    int column = kNationColumn;
    int row = 0;
    int nation_index = 0;
    int start_index = 0;
    // Where the list arrows were last drawn, so that they can be erased; -1 means that none is on
    // the page.
    int arrows_x[2] = {-1, -1};
    int arrows_y = -1;
};
SetupScreen g;

// Any count outside 1 to 8 is treated as 3, which keeps the row loops inside PbemPlayers.
int Slots() { return PlayerCount >= 1 && PlayerCount <= 8 ? PlayerCount : 3; }
int RowY(int row) { return kRowStep * row + 75; }
int HostY() { return kRowStep * Slots() + 75; }

const PbemStartList& ListOf(int nation) {
    // Static, so that the reference returned for a nation out of range stays valid after the call.
    static const PbemStartList kEmpty{};
    return nation >= 1 && nation <= kLastPlayableNation ? PbemStartAreas[nation] : kEmpty;
}

// Cells are made for all eight rows, but only those of slots in use are enabled. The list arrows
// start disabled at 0, 0 until PlaceArrows gives them a place beside the current cell.
ButtonSet MakeButtons() {
    ButtonSet s{};
    for (int r = 0; r < 8; ++r) {
        AppendButton(s, MakeButton(kNationCellX, RowY(r), kNationCellW, kCellH, "", ButtonPbemNationCellFirst + r,
                                   StyleHotArea, FontNormal));
        AppendButton(s, MakeButton(kStartCellX, RowY(r), kStartCellW, kCellH, "", ButtonPbemStartCellFirst + r,
                                   StyleHotArea, FontNormal));
        AppendButton(s, MakeButton(kNameCellX, RowY(r), kNameCellW, kCellH, "", ButtonPbemNameCellFirst + r,
                                   StyleHotArea, FontNormal));
    }
    AppendButton(s, MakeButton(0, 0, 13, 19, "", ButtonPbemListLeft, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(0, 0, 13, 19, "", ButtonPbemListRight, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(282, HostY(), 13, 19, "", ButtonPbemHostLeft, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(371, HostY(), 13, 19, "", ButtonPbemHostRight, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(265, kRowStep * (Slots() + 1) + 75, 110, 19, "CANCEL", ButtonCancel, StyleFramed,
                               FontNormal));
    AppendButton(s, MakeButton(265, kRowStep * (Slots() + 2) + 75, 110, 19, "START", ButtonDone, StyleFramed,
                               FontNormal));
    for (int r = 0; r < 8; ++r)
        for (int id : {ButtonPbemNationCellFirst + r, ButtonPbemStartCellFirst + r, ButtonPbemNameCellFirst + r})
            SetButtonEnabled(s, id, r < Slots() ? 1 : 0);
    SetButtonEnabled(s, ButtonPbemListLeft, 0);
    SetButtonEnabled(s, ButtonPbemListRight, 0);
    return s;
}

// The nations offered to slot `row`: the row of the nation sets without those of other slots.
void BuildNationChoices(int row) {
    // The row of nation sets depends on the number of slots and on an option, so the choices are
    // built from the live settings each time.
    const NationSet& set = NationSets[NationSetRow(Slots(), MoreThanThree(Options))];
    NationChoices = NationSet{};
    for (int i = 0; i < set.count && i < 10; ++i) {
        const int n = set.nations[i];
        bool taken = false;
        for (int j = 0; j < Slots(); ++j)
            if (j != row && n != 0 && PbemPlayers[j].nation == n) taken = true;
        if (!taken) NationChoices.nations[NationChoices.count++] = static_cast<uint8_t>(n);
    }
    // The arrows step from the slot's present nation, or from the first entry if that nation is
    // not offered.
    g.nation_index = 0;
    for (int i = 0; i < NationChoices.count; ++i)
        if (NationChoices.nations[i] == PbemPlayers[row].nation) g.nation_index = i;
}

void DrawCell(int x, int w, int row, const char* text, bool centred) {
    KeepTarget keep;
    plat::SetTarget(Page1Handle);
    DrawBevelBox(x, RowY(row), w, kCellH, 1 | 4);
    SelectFont(FontNormal);
    plat::SetColor(5);
    if (text[0] != '\0') {
        if (centred)
            PrintCentred(x, RowY(row) + 4, w, text);
        else
            PrintText(x + 3, RowY(row) + 4, text);
    }
    ShowPage1();
}

void DrawNationCell(int row) {
    const int n = PbemPlayers[row].nation;
    DrawCell(kNationCellX, kNationCellW, row, n >= 1 && n <= kLastPlayableNation ? NationName[n] : "", true);
}

void DrawStartCell(int row) {
    const int s = PbemPlayers[row].start_area;
    // The mark 255 for no territory gives an empty cell through this test, while 0 is a real
    // territory and shows its name.
    DrawCell(kStartCellX, kStartCellW, row, s < kPositions ? TerritoryName(s) : "", true);
}

void DrawNameCell(int row) { DrawCell(kNameCellX, kNameCellW, row, PbemPlayers[row].name_address, false); }

void DrawHostBox() {
    char text[24];
    std::snprintf(text, sizeof text, "Player %d", PbemHost + 1);
    KeepTarget keep;
    plat::SetTarget(Page1Handle);
    DrawBevelBox(298, HostY(), 70, kCellH, 1 | 4);
    SelectFont(FontNormal);
    plat::SetColor(5);
    PrintCentred(298, HostY() + 4, 70, text);
    ShowPage1();
}

// The two list arrows beside the current cell; none in the name column.
void PlaceArrows() {
    // Called before every wait, so the arrows follow whichever cell the last click made current.
    KeepTarget keep;
    plat::SetTarget(Page1Handle);
    // The old arrows are erased by copying their area from Page2, which must therefore hold the
    // plain background at that place.
    for (int k = 0; k < 2; ++k)
        if (g.arrows_x[k] >= 0) CopyBufferRect(Page2Handle, g.arrows_x[k], g.arrows_y, 13, 19, Page1Handle,
                                               g.arrows_x[k], g.arrows_y);
    g.arrows_x[0] = g.arrows_x[1] = -1;
    const bool none = g.column == kNameColumn;
    if (!none) {
        // The arrows flank the cell: the nation cell spans 134 to 203, so the left arrow, 13 wide
        // from 118, ends at 130 and the right one starts at 206. The territory cell is framed by
        // 235 and 363 in the same way.
        g.arrows_x[0] = g.column == kNationColumn ? 118 : 235;
        g.arrows_x[1] = g.column == kNationColumn ? 206 : 363;
        g.arrows_y = RowY(g.row);
        for (int k = 0; k < 2; ++k) {
            DrawSprite(ListArrowSprite[k], g.arrows_x[k], g.arrows_y);
            const int id = k == 0 ? ButtonPbemListLeft : ButtonPbemListRight;
            // The click areas move with the pictures, or a click would still act at the previous
            // cell.
            SetButtonX(g.buttons, id, g.arrows_x[k]);
            SetButtonY(g.buttons, id, g.arrows_y);
        }
    }
    // In the name column there is no list to step through, so the arrow areas are switched off and
    // clicks there do nothing.
    SetButtonEnabled(g.buttons, ButtonPbemListLeft, none ? 0 : 1);
    SetButtonEnabled(g.buttons, ButtonPbemListRight, none ? 0 : 1);
    ShowPage1();
}

void UpdateStartButton() {
    const bool ready = PbemSetupComplete();
    // START is redrawn only when its state changes, not after every click.
    if (ready != (GetButtonEnabled(g.buttons, ButtonDone) != 0)) {
        SetButtonEnabled(g.buttons, ButtonDone, ready ? 1 : 0);
        KeepTarget keep;
        plat::SetTarget(Page1Handle);
        RedrawButtonById(g.buttons, ButtonDone);
        ShowPage1();
    }
}

void DrawScreen() {
    BackgroundToPage1(BgShips2);
    SelectFont(FontLarge);
    plat::SetColor(5);
    PrintCentred(0, 20, plat::kScreenWidth, "PBEM User Setup");
    SelectFont(FontNormal);
    PrintCentred(kNationCellX, 63, kNationCellW, "Nation");
    PrintCentred(kStartCellX, 63, kStartCellW, "Starting Territory");
    PrintText(420, 63, "Player's Name and Address");
    char label[24];
    for (int r = 0; r < Slots(); ++r) {
        std::snprintf(label, sizeof label, "Player %d", r + 1);
        plat::SetColor(5);
        PrintText(30, RowY(r) + 4, label);
        DrawNationCell(r);
        DrawStartCell(r);
        DrawNameCell(r);
    }
    plat::SetTarget(Page1Handle);
    plat::SetColor(5);
    PrintRightAligned(278, HostY() + 4, "Host is");
    DrawSprite(ListArrowSprite[0], 282, HostY());
    DrawSprite(ListArrowSprite[1], 370, HostY());
    DrawHostBox();
    plat::SetTarget(Page1Handle);
    DrawButtonSet(g.buttons);
    ShowPage1();
}

void SelectNationCell(int row) {
    g.column = kNationColumn;
    g.row = row;
    // Rebuilt at each selection, because the other slots may have taken or released nations since
    // the last one.
    BuildNationChoices(row);
}

// Moves one entry in the current cell's list and stops at both ends without wrapping round. In the
// name column it does nothing.
void StepList(int step) {
    PbemPlayer& p = PbemPlayers[g.row];
    if (g.column == kNationColumn) {
        const int i = g.nation_index + step;
        if (i < 0 || i >= NationChoices.count) return;
        g.nation_index = i;
        p.nation = static_cast<int8_t>(NationChoices.nations[i]);
        const PbemStartList& list = ListOf(p.nation);
        // A new nation makes the old territory meaningless, so the first of its list is taken:
        // nation 3 starts at 129, and one step right in the territory column then gives 0. Without
        // a nation the slot goes back to 255.
        p.start_area = p.nation != 0 && list.count > 0 ? list.areas[0] : 255;
        g.start_index = 0;
        DrawNationCell(g.row);
        DrawStartCell(g.row);
    } else if (g.column == kStartColumn) {
        const PbemStartList& list = ListOf(p.nation);
        const int i = g.start_index + step;
        if (i < 0 || i >= list.count) return;
        g.start_index = i;
        p.start_area = list.areas[i];
        DrawStartCell(g.row);
    }
}

void EditName(int row) {
    g.column = kNameColumn;
    g.row = row;
    // The column is already the name column here, so this call removes the arrows before typing
    // starts.
    PlaceArrows();
    // An empty set, so that no button of the screen takes part while the line is edited.
    ButtonSet none{};
    EditTextLine(403, RowY(row) + 4, 194, kNameLength, PbemPlayers[row].name_address, 0, none);
    PbemPlayers[row].name_address[sizeof PbemPlayers[row].name_address - 1] = '\0';
    DrawNameCell(row);
    // After a name the next slot's nation cell becomes current, so the rows can be filled in from
    // top to bottom. After the last row the name column stays current.
    if (row + 1 < Slots()) SelectNationCell(row + 1);
}

}  // namespace

// Starts from the constant table and changes it for three or six players. With three, nation 2
// gets 18, 14 and 7 in place of its single territory 1; with six, the count of nation 9 falls from
// 6 to 5, which leaves out 120. A nation out of range gives an empty list.
PbemStartList PbemStartListFor(int nation, int player_count) {
    if (nation < 1 || nation > kLastPlayableNation) return PbemStartList{};
    PbemStartList list = kStartAreas[nation];
    if (player_count == 3 && nation == kAfrica) list.areas[0] = 73;
    if (player_count == 3 && nation == 2) list = PbemStartList{3, {18, 14, 7}};
    if (player_count == 6 && nation == 9) list.count = 5;
    return list;
}

void ResetPbemSetup() {
    g = SetupScreen{};
    for (auto& list : PbemStartAreas) list = PbemStartList{};
}

// The start lists and buttons are made from the current player count, so that count has to be set
// before this call and stay the same until the screen is left.
void BeginPbemUserSetup() {
    g = SetupScreen{};
    for (int n = 0; n <= kLastPlayableNation; ++n) PbemStartAreas[n] = PbemStartListFor(n, Slots());
    for (int i = 0; i < 8; ++i) {
        // Slots beyond the player count keep what they held; code that reads PbemPlayers has to
        // limit itself to the slots in use.
        if (i >= Slots()) continue;
        PbemPlayers[i].nation = 0;
        PbemPlayers[i].start_area = 255;
        std::memset(PbemPlayers[i].name_address, 0, sizeof PbemPlayers[i].name_address);
    }
    PbemHost = 0;
    g.buttons = MakeButtons();
    // Nothing is filled in yet, so START is off until UpdateStartButton finds every slot complete.
    SetButtonEnabled(g.buttons, ButtonDone, 0);
    SelectNationCell(0);
}

bool PbemSetupComplete() {
    for (int i = 0; i < Slots(); ++i) {
        const PbemPlayer& p = PbemPlayers[i];
        // The territory is tested against 255 and not 0, because 0 is a valid start. One character
        // is enough for a name.
        if (p.nation == 0 || p.start_area == 255 || p.name_address[0] == '\0') return false;
    }
    return true;
}

// Gives the live set, not a copy, so changes made through it act on the screen; BeginPbemUserSetup
// replaces its contents.
ButtonSet& PbemSetupButtons() { return g.buttons; }

// Handles one click and says whether the screen ends. A click on a nation or territory cell only
// makes it current; the values change through the arrows, which PbemUserSetup places before its
// next wait.
int PbemUserSetupButton(int id) {
    if (id >= ButtonPbemNationCellFirst && id < ButtonPbemNationCellFirst + Slots()) {
        SelectNationCell(id - ButtonPbemNationCellFirst);
    } else if (id >= ButtonPbemStartCellFirst && id < ButtonPbemStartCellFirst + Slots()) {
        g.column = kStartColumn;
        g.row = id - ButtonPbemStartCellFirst;
        const PbemStartList& list = ListOf(PbemPlayers[g.row].nation);
        // The place of the slot's present territory is searched for, so the arrows go on from
        // there instead of from the start of the list.
        g.start_index = 0;
        for (int i = 0; i < list.count; ++i)
            if (list.areas[i] == PbemPlayers[g.row].start_area) g.start_index = i;
    } else if (id >= ButtonPbemNameCellFirst && id < ButtonPbemNameCellFirst + Slots()) {
        EditName(id - ButtonPbemNameCellFirst);
    } else if (id == ButtonPbemListLeft || id == ButtonPbemListRight) {
        StepList(id == ButtonPbemListLeft ? -1 : 1);
    } else if (id == ButtonPbemHostLeft || id == ButtonPbemHostRight) {
        if (id == ButtonPbemHostLeft && PbemHost > 0) --PbemHost;
        if (id == ButtonPbemHostRight && PbemHost < Slots() - 1) ++PbemHost;
        DrawHostBox();
    } else if (id == ButtonDone) {
        // Completeness is tested again here, so an id passed in without the START button's own
        // state still cannot end an unfinished set-up.
        return PbemSetupComplete() ? ChoiceDone : ChoiceNone;
    } else if (id == ButtonCancel) {
        // Cancelling also withdraws the play-by-email option. The ~ works on an int, so the mask
        // is cast back to the 16 bits of the flags.
        Options.flags &= static_cast<uint16_t>(~kOptPbem);
        EnableNewGameScreensAfterPbem();
        return ChoiceCancel;
    }
    return ChoiceNone;
}

int PbemUserSetup() {
    BeginPbemUserSetup();
    DrawScreen();
    for (;;) {
        // Arrows and START are brought up to date before each wait, which also covers the first
        // one, when no click has yet been handled.
        PlaceArrows();
        UpdateStartButton();
        const int choice = PbemUserSetupButton(ReadSetupClick(g.buttons));
        if (choice == ChoiceDone || choice == ChoiceCancel) return choice;
    }
}

int RunPbemPlayerSetup() { return PbemUserSetup(); }

// Gives each player's nation its first token on the chosen territory. It changes the stock and the
// counts by one at each call, so it must run once per new game, after NationsInGame and the
// nations' stocks are set.
void PlacePbemStartTokens() {
    for (int i = 0; i < NationsInGame && i < 8; ++i) {
        const int n = PbemPlayers[i].nation;
        const int s = PbemPlayers[i].start_area;
        // A slot without a nation or territory is passed over, and its nation is not made human
        // either.
        if (n < 1 || n > kLastPlayableNation || s >= kPositions) continue;
        Nation& nat = Nations[n];
        nat.player_kind = kHuman;
        --nat.stock;
        ++nat.tokens_inplay;
        nat.terr_occp_count = 1;
        // The nation's list counts territories from 1, while start_area and TerrAt count from 0: a
        // start of 129 is stored as 130.
        nat.terr_occp[0] = static_cast<uint8_t>(s + 1);
        TerrRecord& t = TerrAt(s);
        // Raised and not set to 1, since another nation may already be counted in the territory.
        // The entries below have a fixed place for each nation, nation 1 at index 0.
        ++t.NumOccupyingNations;
        t.OccpNat[n - 1] = static_cast<uint8_t>(n);
        t.NumTok[n - 1] = 1;
    }
}
