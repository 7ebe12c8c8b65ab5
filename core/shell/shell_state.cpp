/*
 * Returns the shell's global state to its starting values through one function, which assigns
 * plain variables directly and calls the reset functions of modules that keep their own state. It
 * first shuts down the display, mouse and sound. A new global that must not survive into another
 * run needs a line here.
 */
#include "core/shell/shell_state.h"

#include "ai/ai_setup.h"
#include "ai/score_gap.h"
#include "calamity/calamity_phases.h"
#include "core/shell/dispatch.h"
#include "core/shell/help.h"
#include "core/shell/integrity.h"
#include "core/shell/integrity_report.h"
#include "core/shell/nation_choice.h"
#include "core/shell/new_game_screens.h"
#include "core/shell/round_driver.h"
#include "core/shell/save_dialogs.h"
#include "core/shell/settings.h"
#include "core/shell/startup.h"
#include "core/shell/system_menu.h"
#include "core/shell/title_loop.h"
#include "core/shell/title_menu.h"
#include "core/state/utils.h"
#include "pbem/pbem_edit.h"
#include "pbem/pbem_host.h"
#include "pbem/pbem_setup.h"
#include "pbem/pbem_turn.h"
#include "phases/movement.h"
#include "trade/trade_screens.h"

void ResetShellState() {
    // ShutdownProgram is also an exit hook; it clears its mouse flag, so a second call at exit
    // does not remove the mouse again.
    ShutdownProgram();

    PostMoveViewShown = 0;
    ClickedAdvance = 0;
    HelpSubTopic = 0;
    ShowIntegrityReports = 1;
    ResetIntegrityChecks();

    CityChoicePending = SupportChoicePending = AdvanceChoicePending = DiscardChoicePending = 0;
    OfferCnt = 0;
    RankedPageFirst = 0;
    SetStopAfterRounds(-1);

    PendingTitleChoice = 0;
    ResetTitleMenu();
    ResetPbemHost();
    ResetPbemEdit();
    GameHasAutosave = false;
    ResetSystemMenu();
    ResetSettingsButtons();
    ResetNewGameScreens();
    ResetNationChoice();
    ResetPbemSetup();
    HostPlaysMissing = 0;

    MoveSelectState = 0;
    // One of the few starting values here that is not zero.
    MoveCountChoice = 1;
    PanelArea = 0;
    HopCount = 0;
    MaxHops = 0;
    UndoMove = UndoRecord{};
    ZeroFill(SlaveRevoltLosses);
    ResetCalamityWorkState();
    ZeroFill(ScoreGap);
    ScoreLeader = 0;
    ResetComputerPlayers();
}
