/*
 * Lets each human player pick a nation on the board picture, then gives the remaining places to
 * computer players. ChooseNations loads the pictures into a local ChoiceScreen and lends it to the
 * drawing helpers through g_screen, so board, nation pictures and emblems are drawn only while it
 * runs. A pick is stored as player_kind in Nations, and both the emblems and the computer rules
 * read it from there. Nations nobody has taken must therefore be kNotInPlay beforehand.
 * AssignComputerNations counts g_unassigned down as it marks nations, so the order of its rules
 * decides who gets the last places.
 */
#include "core/shell/nation_choice.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "core/shell/choice_places.h"
#include "core/shell/round_driver.h"
#include "core/shell/setup_input.h"
#include "core/state/datapaths.h"
#include "core/state/game_state.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "phases/ast_chart.h"
#include "platform/gif.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

NationSet NationChoices;

namespace {

constexpr int kBoardX = 8, kBoardY = 6;  // the board's place on the screen

// The pictures of one screen, read from catalogue 1 once: the board of the player count and the
// nation pictures cut from it at their places.
struct ChoiceScreen {
    // The picture arrays and place are indexed by nation number 1..9; element 0 stays unused.
    std::vector<uint8_t> board, highlighted[10], plain[10];
    NationPlace place[10];
    // Memory behind scratch_handle; it must not be resized or freed while the handle is defined.
    std::vector<uint8_t> scratch;
    int scratch_handle = -1;
    Sprite message_area{};
};

// Points at a local variable of ChooseNations, so it must be null again before that function
// returns.
ChoiceScreen* g_screen = nullptr;
int g_unassigned = 0;  // E of the computer assignment

void ReadEntry(const std::string& name, std::vector<uint8_t>& out) {
    out.clear();
    plat::CatalogReadEntry(Catalog[0], name, out);
}

// A picture with colour 0 transparent at (x, y) of Page1.
void DrawPicture(const std::vector<uint8_t>& gif, int x, int y, int w, int h) {
    // A nation whose picture was not loaded has an empty vector here, and Page1 is left as it is.
    if (gif.empty() || !g_screen || g_screen->scratch_handle < 0) return;
    plat::SetTarget(g_screen->scratch_handle);
    // Colour 0 is skipped by the copy below, so this fill keeps pixels of the previous picture
    // from showing through.
    plat::SetColor(0);
    plat::FillRect(0, w - 1, 0, h - 1);
    plat::MoveTo(0, 0);
    if (plat::ShowGifMemory(gif.data(), gif.size(), plat::kGifAtCursor) != 0) {
        plat::SetTarget(Page1Handle);
        return;
    }
    plat::CopyRectTransparent(g_screen->scratch_handle, 0, w - 1, 0, h - 1, Page1Handle, x, y);
    plat::SetTarget(Page1Handle);
}

// The board picture of the player count at (8, 6) of Page1.
void DrawBoard() {
    if (!g_screen || g_screen->board.empty()) return;
    plat::SetTarget(Page1Handle);
    plat::MoveTo(kBoardX, kBoardY);
    plat::ShowGifMemory(g_screen->board.data(), g_screen->board.size(), plat::kGifAtCursor);
}

// Places are relative to the board picture, so the board's offset is added: x 100 in the list
// becomes 108 on the screen.
void DrawNationPicture(int n, bool highlighted) {
    if (!g_screen || n < 1 || n > 9) return;
    const NationPlace& p = g_screen->place[n];
    DrawPicture(highlighted ? g_screen->highlighted[n] : g_screen->plain[n], p.x + kBoardX, p.y + kBoardY, p.w, p.h);
}

void DrawNameBox(const char* name) {
    plat::SetTarget(Page1Handle);
    DrawBevelBox(265, 389, 110, 19, 1 | 4);
    std::string upper = name;
    // The cast matters because toupper is undefined for negative values other than EOF, which a
    // plain char can hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    SelectFont(FontNormal);
    plat::SetColor(5);
    PrintCentred(265, 393, 110, upper.c_str());
}

// Draws into the current target, so callers select Page1 first.
void DrawEmblem(int n) {
    if (!g_screen || n < 1 || n > 9 || !g_screen->place[n].found) return;
    DrawSprite(NationEmblemSprite[n], g_screen->place[n].emblem_x, g_screen->place[n].emblem_y);
}

void DrawChosenEmblems() {
    plat::SetTarget(Page1Handle);
    for (int n = 1; n <= 9; ++n)
        if (Nations[n].player_kind != kNotInPlay) DrawEmblem(n);
}

// The arrow buttons are hot areas without captions; their pictures come from DrawChoiceScreen at
// the same coordinates, so both must be moved together.
ButtonSet MakeChooseButtons() {
    ButtonSet s{};
    AppendButton(s, MakeButton(251, 389, 13, 19, "", ButtonPrev, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(376, 389, 13, 19, "", ButtonNext, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(251, 409, 138, 19, "SELECT", ButtonSelectNation, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(251, 429, 138, 19, "AST", ButtonAst, StyleFramed, FontNormal));
    return s;
}

ButtonSet& ChooseNationButtons() {
    static ButtonSet s = MakeChooseButtons();
    return s;
}

// The arrows and the buttons over the background in Page1.
void DrawChoiceScreen(ButtonSet& buttons) {
    plat::SetTarget(Page1Handle);
    DrawSprite(ListArrowSprite[0], 251, 389);
    DrawSprite(ListArrowSprite[1], 376, 389);
    DrawButtonSet(buttons);
}

bool Human(int n) { return Nations[n].player_kind == kHuman; }
// False for computers as well as humans, which keeps MarkIfFree from taking a nation twice.
bool Free(int n) { return Nations[n].player_kind == kNotInPlay; }
int Draw2() { return ScaleRandom(Random(), 2); }
int Draw3() { return ScaleRandom(Random(), 3); }

void Mark(int n) { MarkComputerNation(n); }
void MarkIfE(int n) {
    if (g_unassigned > 0) Mark(n);
}
void MarkIfFree(int n) {
    if (g_unassigned > 0 && Free(n)) Mark(n);
}

// pick two of a, b, c by which of them are human
void PickTwo(int a, int b, int c) {
    // With two or three humans in the group nothing is marked. With one human, c is taken unless c
    // is the human's, and only then does a draw decide between a and b.
    const int humans = Human(a) + Human(b) + Human(c);
    if (humans == 0) {
        switch (Draw3()) {
            // The second mark depends on places left. With 7 players and the three eastern nations
            // human, 4 places are open; Africa, Egypt and Iberia use 3, so only the first mark
            // here happens.
            case 0: Mark(a); MarkIfE(b); break;
            case 1: Mark(c); MarkIfE(a); break;
            default: Mark(b); MarkIfE(c); break;
        }
    } else if (humans == 1) {
        if (Human(c)) {
            Mark(Draw2() == 0 ? a : b);
        } else {
            Mark(c);
        }
    }
}

// one of a, b by a two-way draw, each only when the other is not human
void OneOfTwo(int a, int b) {
    // The draw comes before the tests, so a random number is used even when nothing can be marked.
    // If either nation is human, neither branch marks one.
    if (Draw2() == 0) {
        if (g_unassigned > 0 && Free(a) && !Human(b)) Mark(a);
    } else {
        if (g_unassigned > 0 && Free(b) && !Human(a)) Mark(b);
    }
}

// The group ASIA, ASSYRIA, BABYLON of 7 and 8 players.
void EasternGroup(bool eight) {
    const int humans = Human(kAsia) + Human(kAssyria) + Human(kBabylon);
    if (humans == 0) {
        const int d = Draw3();
        // Two of the draws give Assyria with Babylon and the other gives Babylon with Asia.
        if (d == 0 || d == 2) {
            Mark(kAssyria);
            // With 8 players no test is needed: only six nations lie outside this group, so when
            // it holds no human at least 8 - 6 = 2 places are open.
            if (eight) Mark(kBabylon); else MarkIfE(kBabylon);
        } else {
            Mark(kBabylon);
            if (eight) Mark(kAsia); else MarkIfE(kAsia);
        }
    } else if (humans == 1) {
        if (Human(kBabylon))
            Mark(Draw2() == 0 ? kAsia : kAssyria);
        else
            Mark(kBabylon);
    }
}

}  // namespace

void ResetNationChoice() {
    NationChoices = NationSet{};
    // Assigns into the function's static set, so references to it stay valid.
    ChooseNationButtons() = MakeChooseButtons();
    g_screen = nullptr;
    g_unassigned = 0;
}

void MarkComputerNation(int n) {
    // Returns before the count is changed, so a number outside 1..9 uses up no place.
    if (n < 1 || n > 9) return;
    Nations[n].player_kind = kComputer;
    --g_unassigned;
    const KeepTarget keep;
    plat::SetTarget(Page1Handle);
    DrawEmblem(n);
    DrawNameBox(NationName[n]);
    ShowPage1();
    Delay(750);
}

void AssignComputerNations() {
    int humans = 0;
    for (int n = 1; n <= 9; ++n) humans += Human(n);
    // Humans are counted from Nations, not from Options: 6 players with 2 nations marked human
    // leave 4 to assign.
    g_unassigned = PlayerCount - humans;
    switch (PlayerCount) {
        case 3:
            // Fixed nations come first and the draws share what is left. With three players these
            // are Africa, one of Illyria and Iberia, and one of Thrace and Crete.
            MarkIfFree(kAfrica);
            OneOfTwo(kIllyria, kIberia);
            OneOfTwo(kThrace, kCrete);
            break;
        case 4:
            MarkIfFree(kAfrica);
            MarkIfFree(kIberia);
            PickTwo(kIllyria, kThrace, kCrete);
            break;
        case 5:
            for (int n : {kAfrica, kIberia, kAsia}) MarkIfFree(n);
            PickTwo(kIllyria, kThrace, kCrete);
            break;
        case 6:
            for (int n : {kAfrica, kIberia, kCrete, kEgypt}) MarkIfFree(n);
            OneOfTwo(kAsia, kAssyria);
            OneOfTwo(kIllyria, kThrace);
            break;
        case 7:
            // The eastern group goes first here, before the fixed nations can use up the open
            // places.
            EasternGroup(false);
            for (int n : {kAfrica, kEgypt, kIberia}) MarkIfFree(n);
            PickTwo(kIllyria, kThrace, kCrete);
            break;
        case 8:
            EasternGroup(true);
            for (int n : {kAfrica, kEgypt, kIberia, kIllyria, kThrace, kCrete}) MarkIfFree(n);
            break;
        default: break;
    }
}

void ChooseNations() {
    ChoiceScreen screen;
    g_screen = &screen;
    screen.scratch.assign(static_cast<size_t>(plat::kScreenWidth) * plat::kScreenHeight, 0);
    screen.scratch_handle = plat::DefineBuffer(screen.scratch.data(), plat::kScreenWidth, plat::kScreenHeight);
    ButtonSet& buttons = ChooseNationButtons();

    MessageRect = kDefaultMessageRect;
    BackgroundToPage1(BgChooseNation);
    GrabSprite(screen.message_area, MessageRect.x, MessageRect.y, MessageRect.w, MessageRect.h);
    if (Options.humans == 0) DrawNameBox("");

    const int row = NationSetRow(PlayerCount, MoreThanThree(Options));
    // A row outside 0..9 falls back to row 8, so the table is not read out of bounds.
    NationChoices = NationSets[row >= 0 && row < 10 ? row : 8];
    if (PlayerCount >= 3 && PlayerCount <= 8) ReadEntry(OverviewPictures[PlayerCount], screen.board);
    ReadNationPlaces(PlayerCount, screen.place);
    for (int i = 1; i < NationChoices.count && i < 10; ++i) {
        const int n = NationChoices.nations[i];
        // A nation without a place gets no pictures but stays in the choice list, where it can
        // still be selected by name.
        if (n < 1 || n > 9 || !screen.place[n].found) continue;
        ReadEntry(screen.place[n].highlighted, screen.highlighted[n]);
        ReadEntry(screen.place[n].plain, screen.plain[n]);
    }
    // The list without its leading 0.
    ChoiceCount = 0;
    for (int i = 1; i < NationChoices.count && i < 10; ++i) ChoiceList[ChoiceCount++] = NationChoices.nations[i];
    DrawBoard();
    DrawChoiceScreen(buttons);

    // Kept between players, so the next one starts where the last one chose.
    int index = 0;
    for (int j = 1; j <= Options.humans && ChoiceCount > 0; ++j) {
        plat::SetTarget(Page1Handle);
        // Puts back the background saved before any text was drawn, which erases the previous
        // player's message.
        DrawSprite(screen.message_area, MessageRect.x, MessageRect.y);
        char text[64];
        std::snprintf(text, sizeof text, "Player %s choose your nation", NumberWords[j <= 8 ? j : 8]);
        ShowMessageCentred(text);
        for (;;) {
            const int candidate = ChoiceList[index];
            DrawNationPicture(candidate, true);
            // Emblems go on after the nation picture, so that it cannot cover them.
            DrawChosenEmblems();
            DrawNameBox(NationName[candidate]);
            ShowPage1();
            const int id = ReadSetupClick(buttons);
            if (id == ButtonPrev && index > 0) {
                DrawNationPicture(candidate, false);
                --index;
            } else if (id == ButtonNext && index < ChoiceCount - 1) {
                DrawNationPicture(candidate, false);
                ++index;
            } else if (id == ButtonSelectNation) {
                Nations[candidate].player_kind = kHuman;
                PbemPlayers[j - 1].nation = static_cast<int8_t>(candidate);
                DrawNationPicture(candidate, false);
                // Closes the gap so that no later player can pick the same nation. From 3, 5, 7
                // with index 1 the list becomes 3, 7 and index 1 now means 7; removing the last
                // entry leaves index past the end, hence the clamp.
                for (int k = index; k + 1 < ChoiceCount; ++k) ChoiceList[k] = ChoiceList[k + 1];
                --ChoiceCount;
                index = ClampChoice(index);
                break;
            } else if (id == ButtonAst) {
                ShowAstChart(1);
                // Rebuilds what the chart replaced on Page1; the highlight, emblems and name
                // follow at the top of the loop.
                BackgroundToPage1(BgChooseNation);
                DrawBoard();
                DrawChoiceScreen(buttons);
                ShowMessageCentred(text);
            }
        }
    }
    // Emblems are drawn at the start of each pass, so the last player's has not been shown yet.
    if (Options.humans > 0) {
        DrawChosenEmblems();
        ShowPage1();
        Delay(750);
    }
    FreeSprite(screen.message_area);
    if (PlayerCount - Options.humans > 0) {
        ShowPage1();
        // The button set is static and outlives this call, so its enabled states must be put back
        // afterwards.
        SaveAndDisableButtons(buttons);
        AssignComputerNations();
        RestoreButtonsEnabled(buttons);
    }
    // Release the handle before screen goes out of scope, since the buffer's memory belongs to it.
    if (screen.scratch_handle >= 0) plat::ReleaseBuffer(screen.scratch_handle);
    plat::SetTarget(Page1Handle);
    g_screen = nullptr;
}
