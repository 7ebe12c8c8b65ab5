// The play-by-email players' screens with the real data set, for reference shots: "PBEM User
// Setup" filled in for three players, the acceptance order, the players of SHOW PBEM, the notice
// after a turn-in (another player's and the host's) and the sit-out notice, each left with its
// button. Runs in a working directory of its own, since the notices write their text files.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/shell/dispatch.h"
#include "core/shell/title_menu.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/territory.h"
#include "pbem/pbem_lists.h"
#include "pbem/pbem_setup.h"
#include "pbem/pbem_turn.h"
#include "platform/input.h"
#include "platform/system.h"
#include "tests/real_board.h"
#include "ui/mouse.h"

int main() {
    if (const int status = realboard::StartScreenProgram("pbem_screens", 3, false)) return status;
    // A directory of a fixed name, since the host's notice names it.
    const char* dir = "/tmp/qv_pbem_screens";
    mkdir(dir, 0777);
    if (chdir(dir) != 0) return 4;
    Options.flags |= kOptPbem;
    MarkMouseVisible();
    ShowMouse();
    if (PbemUserSetup() != -1) return 5;

    for (int n = 1; n <= 3; ++n) Nations[PbemPlayers[n - 1].nation].player_kind = kHuman;
    const int16_t order[3] = {PbemPlayers[2].nation, PbemPlayers[0].nation, PbemPlayers[1].nation};
    std::memcpy(TurnOrder, order, sizeof order);
    ShowTradeAcceptanceOrder();
    ShowPbemPlayers();

    Options.file_nation = PbemPlayers[0].nation;
    std::snprintf(PbemBaseName, sizeof PbemBaseName, "%s0106", NationCode[Options.file_nation]);
    PbemHost = 1;
    ShowSendToHostNotice();
    PbemHost = 0;
    ShowSendToHostNotice();
    PbemHost = 1;
    Phase = PhaseCounterOffers;
    TradeSession = 2;
    try {
        SitOutTradeSession();
    } catch (...) {
    }
    plat::Shutdown();
    return 0;
}
