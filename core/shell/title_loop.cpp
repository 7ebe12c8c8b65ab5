/*
 * Takes the program from the title menu into a game and back, without end. A pass gets a choice
 * from the menu or the demo switch, prepares a new game or restores a saved one, sets up the board
 * and enters the round driver. The new-game and PBEM bits of Options.flags carry that choice from
 * step to step. Two exceptions lead back out of a running game: GameRestartJump repeats the board
 * set-up, TitleRestartJump starts again at the menu.
 */
#include "core/shell/title_loop.h"

#include <cstring>

#include "ai/ai_setup.h"
#include "ai/ai_state.h"
#include "ai/terrpref.h"
#include "core/shell/nation_choice.h"
#include "core/shell/new_game_screens.h"
#include "core/shell/restart.h"
#include "core/shell/round_driver.h"
#include "core/shell/save_dialogs.h"
#include "core/shell/start_territories.h"
#include "core/shell/system_menu.h"
#include "core/shell/title_menu.h"
#include "core/state/cmdline.h"
#include "core/state/config.h"
#include "core/state/datapaths.h"
#include "core/state/exit.h"
#include "core/state/game_state.h"
#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/routes.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "pbem/pbem_setup.h"
#include "phases/phase_state.h"
#include "platform/clock.h"
#include "platform/gif.h"
#include "platform/video.h"
#include "trade/trade_phases.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/screen_state.h"
#include "ui/sprites.h"
#include "ui/text.h"

int16_t PendingTitleChoice;

namespace {

// Top left corner of each player count's picture inside minimap.gif, indexed by the count.
// SetUpBoard replaces a count outside 3 to 8 by 3, so entries 0 to 2 only fill the table.
constexpr int kMiniMapPlace[9][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {161, 0}, {0, 57}, {161, 57}, {0, 117}, {0, 117}};

bool NewGame() { return (Options.flags & kOptNewGame) != 0; }
bool Pbem() { return (Options.flags & kOptPbem) != 0; }

enum class SetUp { Back, Board };

// Steps 3-6 of the loop for a new game: false returns to the title menu.
bool PrepareNewGame() {
    SetNewGameDefaults();
    if (DemoPlayers == 0) {
        // The variants screen leads back to the options; cancel goes to the title menu, and any
        // other answer accepts the options.
        for (;;) {
            const int r = RunNewGameOptions();
            if (r == ChoiceCancel) return false;
            if (r != kChoiceVariants) break;
            RunVariants();
        }
    } else {
        // The demo has no options screen, so recording is switched off here, and the counts are
        // zeroed along with the freed lists so that none refers to a list that is gone.
        Options.flags &= static_cast<uint16_t>(~kOptMovesRecorded);
        FreeMoveLists();
        std::memset(MoveCount, 0, sizeof MoveCount);
    }
    ResetTurnFlags();
    if (Pbem()) {
        ApplyNationVariant();
        if (RunPbemPlayerSetup() == ChoiceCancel) return false;
        if (AskYesNo("Starting this new PBEM game will remove any traces of previous PBEM games from your hard "
                     "drive. Proceed?") == ChoiceNo)
            return false;
        ShowLoadingScreen("Preparing initial PBEM game files");
    } else {
        ShowLoadingScreen("Loading game data and maps");
    }
    return true;
}

// One pass from the head of the loop; returns when the title menu is to be shown again.
void TitleLoopPass() {
    if (SkipTitles) SetPaletteFromGif("pal.pal");
    if (DemoPlayers == 0) {
        RunTitleMenu();
    } else {
        // Stands in for RunTitleMenu, which would otherwise set these flags: a demo is a new game
        // outside PBEM.
        Options.flags = static_cast<uint16_t>((Options.flags & ~kOptPbem) | kOptNewGame);
        plat::SetTarget(plat::kScreen);
        plat::Erase();
        plat::MarkScreenDirty();
        FadeIn("pal.pal");
    }
    // With PBEM set and new game clear neither branch runs, because the title menu has already
    // loaded the file and made it live.
    if (NewGame()) {
        if (!PrepareNewGame()) return;
    } else if (!Pbem()) {
        SetBackground(BgChariot);
        ShowPage2();
        if (RestoreGame() == ChoiceCancel) return;
        // Cleared again after the restore, so that the loop below does not run StartNewGame over
        // the restored game.
        Options.flags &= static_cast<uint16_t>(~kOptNewGame);
    }
    bool jumped = false;
    for (;;) {
        try {
            SetUpBoard(jumped);
            if (NewGame()) {
                StartNewGame();
            } else if (!Pbem()) {
                ReloadNationBpm();
            }
            if (NewGame() && Pbem()) {
                LoadAllNationBpm();
                WritePbemInitialFiles();
                // A new PBEM game goes no further than its files. The next pass finds this choice
                // pending, and RunTitleMenu loads the first file without showing the menu.
                PendingTitleChoice = kChoiceStartPbem;
                return;
            }
            RunGameRounds();
        } catch (const GameRestartJump&) {
            ResetScreenLayerState();
            // The board set-up then runs again, but keeps the shapes and sprites already loaded.
            jumped = true;
        }
    }
}

}  // namespace

void ShowLoadingScreen(const char* text) {
    SetBackground(BgChariot);
    // The text goes onto a copy on page 1, so page 2 keeps the plain background.
    CopyBufferRect(Page2Handle, 0, 0, plat::kScreenWidth, plat::kScreenHeight, Page1Handle, 0, 0);
    plat::SetTarget(Page1Handle);
    SelectFont(FontLarge);
    plat::SetColor(5);
    PrintCentred(0, 230, plat::kScreenWidth, text);
    SelectFont(FontNormal);
    ShowPage1();
}

void SetNewGameDefaults() {
    if (DemoPlayers == 0) {
        Options.humans = 3;
        Options.computers = 0;
        Options.flags &= static_cast<uint16_t>(~kOptMoreThanThree);
    } else {
        // A demo of 5 gives 0 humans, 5 computers and the more-than-three flag. The counts are set
        // at once because no options screen follows.
        Options.humans = 0;
        Options.computers = static_cast<int8_t>(DemoPlayers);
        if (DemoPlayers != 3)
            Options.flags |= kOptMoreThanThree;
        else
            Options.flags &= static_cast<uint16_t>(~kOptMoreThanThree);
        NationsInGame = PlayerCount = DemoPlayers;
    }
    Options.trade_rules = 0x62;
    Options.flags = static_cast<uint16_t>((Options.flags & 0xC587) | 0x0400);
}

void SeedFromClock() {
    const plat::TimeOfDay t = plat::Now();
    // The hundredths fill the top byte, so starts moments apart get widely different seeds. At
    // 14:30:05.25 the sum is 25 * 2^24 + 14 * 2^16 + 5 * 2^8 + 30 = 420349214.
    RandomSeed = (static_cast<uint32_t>(t.hundredth) << 24) + (static_cast<uint32_t>(t.hour) << 16) +
                 (static_cast<uint32_t>(t.second) << 8) + static_cast<uint32_t>(t.minute);
}

void SetUpBoard(bool jumped) {
    if (!jumped) {
        ReadTerrFlagFile();
        LoadMapShapes();
        LoadSprites();
    } else {
        ReadTerrFlagFile();  // a restored game may have another number of nations
    }
    // The game restart point: a restore jumps back to here.
    plat::SetTarget(Page1Handle);
    plat::MoveTo(0, 0);
    plat::ShowGifEntry(Catalog[1], "minimap.gif", 3);
    // Keeps the table index in range; a count of 6, for example, takes the piece at 161, 57.
    const int pc = PlayerCount >= 3 && PlayerCount <= 8 ? PlayerCount : 3;
    GrabSprite(MiniMapSprite, kMiniMapPlace[pc][0], kMiniMapPlace[pc][1], 154, 51);

    NationsInGame = Options.humans + Options.computers;
    BoardVariant = ComputeBoardVariant(PlayerCount, MoreThanThree(Options));
    // A variant outside the tables leaves the scroll limits as they were.
    if (BoardVariant >= 0 && BoardVariant < kBoardVariants) {
        MapScrollMinX = ScrollMinXByVariant[BoardVariant];
        MapScrollMaxX = ScrollMaxXByVariant[BoardVariant];
    }
    // A new PBEM game only writes its files after this, so it needs no map. The map is drawn when
    // the first file is loaded and the board is set up with the new-game flag clear.
    if (!(NewGame() && Pbem())) {
        plat::SetTarget(MapHandle);
        plat::MoveTo(0, 0);
        plat::ShowGifEntry(Catalog[1], "map&pal.gif", 3);
        SelectTerritoriesInPlay();
        LoadAdjacencyAndRoutes();
        DarkenTerritoriesOutOfPlay();
        plat::SetTarget(Page1Handle);
    }
    ApplyNationVariant();
    SetupNationTabs(NationsInGame);
    // Undoes a disabling left over from an earlier game, which the shared menu would otherwise
    // carry into this one.
    SetSavingAllowed(true);
    for (int id : {7, 6, 3, 4}) SetButtonEnabled(GameScreenButtons, id, 1);
    MarkMouseVisible();
}

void StartNewGame() {
    GameHasAutosave = false;  // an autosave on disk belongs to another game until this one writes its own
    GameLoadedFrom.clear();
    SeedFromClock();
    Game = NewGameState(Game);
    InitTradingCards();
    InitNationRecords();
    if (!Pbem()) {
        if (ConfigFlag(kCfgMusic)) {
            // Set for the music only; the phase in which play begins is set at the end.
            Phase = PhaseSelectStart;
            PlayPhaseMusic();
        }
        ChooseNations();
        AssignTradeTraits();
        SelectStartingTerritories();
        // The base copy is taken once the starting territories are settled. The PBEM branch leaves
        // it alone, since LoadPbemChoice fills it after loading the file.
        std::memcpy(TerrValueBase, TerrValue, sizeof TerrValue);
    } else {
        PlacePbemStartTokens();
    }
    Phase = PhaseTaxation;
}

void RunTitleLoop() {
    for (;;) {
        try {
            // Inside the try, so a jump to the title drops any pending choice, while a plain
            // return from a pass keeps it. The start of a new PBEM game relies on that.
            PendingTitleChoice = 0;  // the title restart point
            for (;;) TitleLoopPass();
        } catch (const TitleRestartJump&) {
            ResetScreenLayerState();
        }
    }
}
