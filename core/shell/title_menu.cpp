/*
 * Offers the ways to start and turns the one taken into option flags and, for a PBEM game, a
 * loaded live state. The menu follows what is on disk: a save slot enables restoring, and exchange
 * files add buttons. A new game or a restore is only flagged for the caller to carry out, while a
 * PBEM file is loaded here. Hosting a turn can change the files, so the menu is then built again
 * and may go straight on to the file that hosting named. The file names found are kept between
 * building and loading.
 */
#include "core/shell/title_menu.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/shell/integrity.h"
#include "core/shell/save_dialogs.h"
#include "core/shell/save_files.h"
#include "core/shell/setup_input.h"
#include "core/shell/title_loop.h"
#include "core/state/exit.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/savefile.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "pbem/exchange_files.h"
#include "pbem/pbem_host.h"
#include "phases/phase_state.h"
#include "platform/files.h"
#include "platform/video.h"
#include "trade/trade_phases.h"
#include "ui/button_codes.h"
#include "ui/pages.h"
#include "ui/text.h"

std::string LoadedFileName;

namespace {

// The menu built last and the play-by-email files it offers.
struct Menu {
    ButtonSet buttons;
    std::string first_file, turn_in_file;
};
Menu g;

ButtonSet StaticMenu() {
    ButtonSet s{};
    AppendButton(s, MakeButton(215, 140, 210, 19, "START A NEW GAME", ButtonNewGame, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(215, 180, 210, 19, "RESTORE A SAVED GAME", ButtonRestoreGame, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(215, 400, 210, 19, "QUIT TO DOS", ButtonQuitToDos, StyleFramed, FontNormal));
    return s;
}

// The nation whose code the first four letters of the name are, or 0.
int NationOfFileName(const std::string& name) {
    // A result of 0 makes BuildTitleMenu leave out the button, as there would be no nation to name
    // in its caption.
    ExchangeName parsed;
    return ParseExchangeName(name, &parsed) ? parsed.nation : 0;
}

std::string UpperAdjective(int n) {
    // Works on a copy, so the shared table keeps its mixed case for the messages of
    // LoadPbemChoice.
    std::string s = NationAdjective[n];
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Reads an exchange file into scratch state and makes it live only when it passes every check
// and agrees with its name; any other file ends the program with its refusal.
void LoadExchangeFile(const std::string& name) {
    auto s = std::make_unique<GameFileState>();
    const ExchangeRead r = ReadExchangeFile("", name, s.get(), GameStatePassesIntegrity);
    if (r != ExchangeRead::Ok) FatalError(ExchangeRefusal(r, name).c_str());
    CommitLiveState(*s);
    // The variant has to follow the options that have just become live.
    ApplyNationVariant();
}

void AddPbemButton(int id, const char* format, int nation) {
    char caption[kMaxButtonLabel + 1];
    // The HOST caption has no %s, so the empty argument is simply ignored. A caption longer than
    // the label limit is cut off, not overrun.
    std::snprintf(caption, sizeof caption, format, nation ? UpperAdjective(nation).c_str() : "");
    // Each START or RESUME button already present moves the new one down by 40. All three stand at
    // 220, 260 and 300, above QUIT TO DOS at 400; HOST alone stands at 220.
    int y = 220;
    for (int i = 0; i < g.buttons.count; ++i)
        if (g.buttons.buttons[i].id == ButtonStartPbem || g.buttons.buttons[i].id == ButtonResumePbem) y += 40;
    AppendButton(g.buttons, MakeButton(215, y, 210, 19, caption, id, StyleFramed, FontNormal));
}

void DrawMenu() {
    BackgroundToPage1(BgPartha);
    PrintOutlined(0, 50, plat::kScreenWidth, 69, "Q U O R V A N E ~");
    SelectFont(FontNormal);
    char version[40];
    std::snprintf(version, sizeof version, "%s         ", "Version 1.00");
    // The same line is printed twice, one pixel apart, to give it a shadow; the bright copy must
    // come second to lie on top.
    plat::SetColor(5);
    PrintText(6, 461, version);
    plat::SetColor(15);
    PrintText(5, 460, version);
    DrawButtonSet(g.buttons);
    ShowPage1();
    FadeIn("pal.pal");
}

void ClearChoiceFlags() { Options.flags &= static_cast<uint16_t>(~(kOptNewGame | kOptPbem)); }

void LoadPbemChoice(int choice) {
    LoadedBackground = 0;
    BackgroundToPage1(BgPartha);
    const std::string name = choice == kChoiceResumePbem ? LoadedFileName : g.first_file;
    // Without a file there is no game to go on with, so the program ends here.
    if (name.empty()) {
        ExitMessage[0] = '\0';
        ExitProgram();
    }
    LoadExchangeFile(name);
    // The territory values are written from the base copy, which a file read does not fill.
    std::memcpy(TerrValueBase, TerrValue, sizeof TerrValue);
    GameHasAutosave = false;
    GameLoadedFrom = name;
    // The nation comes from the loaded state; a number outside 1 to 9 becomes 0 so that it can
    // index the adjective table.
    const int fn = Options.file_nation >= 1 && Options.file_nation <= 9 ? Options.file_nation : 0;
    char text[80];
    std::snprintf(text, sizeof text,
                  choice == kChoiceResumePbem ? "Resuming the ongoing %s PBEM game" : "Starting the new %s PBEM game",
                  NationAdjective[fn]);
    SelectFont(FontLarge);
    plat::SetColor(13);
    PrintCentred(0, 205, plat::kScreenWidth, text);
    SelectFont(FontNormal);
    ShowPage1();
    // Built from Round and Phase, so it must come after the load has made the file's values live.
    std::snprintf(PbemBaseName, sizeof PbemBaseName, "%s", ExchangeBaseName(fn, Round, Phase).c_str());
    if (choice == kChoiceStartPbem) {
        // Resuming already has the right name here; a new game takes its first file's name and
        // starts with no recorded moves.
        LoadedFileName = FirstFileName(fn);
        std::memset(MoveCount, 0, sizeof MoveCount);
    }
    NationsInGame = Options.humans + Options.computers;
    if (Phase == PhaseAcceptTrades) CollectOffers();
    // Tells TitleLoopPass that a loaded PBEM game is live, so it goes directly to the board
    // set-up.
    Options.flags = static_cast<uint16_t>((Options.flags | kOptPbem) & ~kOptNewGame);
}

// After the host's processing the menu goes into the file the processing named: the host's own
// new answer, or the file of a missing nation the host plays.
void TakeHostsFile(int result) {
    const std::string& name = HostFileToPlay();
    if (name.empty()) return;
    if (result == kChoiceResumePbem) LoadedFileName = name;
    if (result == kChoiceStartPbem) g.first_file = name;
    // Forgotten only after the name has been copied, so that a later build does not take the same
    // file again.
    ForgetHostFileToPlay();
}

}  // namespace

int TitleMenuButton(int id) {
    switch (id) {
        case ButtonNewGame: return kChoiceNewGame;
        case ButtonRestoreGame: return kChoiceRestore;
        case ButtonStartPbem: return kChoiceStartPbem;
        case ButtonResumePbem: return kChoiceResumePbem;
        case ButtonHostPbem: return kChoiceHostPbem;
        case ButtonQuitToDos:
            ExitMessage[0] = '\0';
            ExitProgram();
        default: return ChoiceNone;
    }
}

const ButtonSet& TitleMenuButtons() { return g.buttons; }

void ResetTitleMenu() {
    g = Menu{};
    LoadedFileName.clear();
}

void BuildTitleMenu() {
    g.buttons = StaticMenu();
    SetButtonEnabled(g.buttons, ButtonRestoreGame, 0);
    // The slot is written as one hex digit, savgame0.dat to savgameb.dat, so slot 10 is
    // savgamea.dat. One file that opens is enough to enable the button.
    for (int slot = 0; slot < 12; ++slot) {
        char name[16];
        std::snprintf(name, sizeof name, "savgame%x.dat", slot);
        if (FILE* f = plat::OpenFile(name, "rb")) {
            std::fclose(f);
            SetButtonEnabled(g.buttons, ButtonRestoreGame, 1);
            break;
        }
    }
    g.first_file.clear();
    g.turn_in_file.clear();
    // Each kind uses the first file listed and loads it at once, so a file that fails its checks
    // ends the program while the menu is being built. A later load replaces the live state of an
    // earlier one, which is why LoadPbemChoice loads the chosen file again.
    std::vector<std::string> found = ListExchangeFiles("", ExchangeKind::First);
    if (!found.empty()) {
        g.first_file = found[0];
        LoadExchangeFile(found[0]);
        if (const int n = NationOfFileName(found[0])) AddPbemButton(ButtonStartPbem, "START NEW %s PBEM GAME", n);
    }
    found = ListExchangeFiles("", ExchangeKind::Answer);
    LoadedFileName.clear();
    if (!found.empty()) {
        LoadExchangeFile(found[0]);
        LoadedFileName = found[0];
        if (const int n = NationOfFileName(found[0])) AddPbemButton(ButtonResumePbem, "RESUME %s PBEM GAME", n);
    }
    found = ListExchangeFiles("", ExchangeKind::TurnIn);
    if (!found.empty()) {
        g.turn_in_file = found[0];
        LoadExchangeFile(found[0]);
        AddPbemButton(ButtonHostPbem, "HOST PROCESS PBEM GAME", 0);
    }
}

void RunTitleMenu() {
    // 1 means draw the menu and ask; other values are taken as a choice already made, with no menu
    // drawn.
    int result = PendingTitleChoice != 0 ? PendingTitleChoice : 1;
    for (;;) {
        BuildTitleMenu();
        // Has to follow the build, which clears both names and fills them from the files found.
        TakeHostsFile(result);
        if (result == 1) DrawMenu();
        for (;;) {
            int choice = result;
            if (result == 1) choice = TitleMenuButton(ReadSetupClick(g.buttons));
            if (choice == ChoiceNone) continue;
            if (choice == kChoiceNewGame) {
                ClearChoiceFlags();
                Options.flags |= kOptNewGame;
                return;
            }
            if (choice == kChoiceRestore) {
                // Both flags clear is the caller's sign to run the restore dialog.
                ClearChoiceFlags();
                return;
            }
            if (choice == kChoiceHostPbem) {
                // 1 lets the turn be processed: result becomes kChoiceResumePbem, the rebuilt menu
                // takes the host's file, and that file is loaded without another click. 0 returns
                // to the drawn menu, and another value is kept as the choice for the next round.
                result = CheckConsolidationFiles();
                if (result == 1) {
                    ConsolidatePbemTurn();
                    result = kChoiceResumePbem;
                } else if (result == 0) {
                    result = 1;
                }
                break;  // build the menu again from the files now present
            }
            if (choice == kChoiceResumePbem || choice == kChoiceStartPbem) {
                LoadPbemChoice(choice);
                return;
            }
            result = 1;
        }
    }
}
