// The host's screens of a play-by-email game on a four-nation board of the real data set: the
// edit of the players' addresses and of the host, the missing files with the box of the missing
// nations, the progress notice, the send list and the list of the turn-ins written for nations
// that sit out. Runs in a temporary working directory (the screens write
// "missing.txt" and "sendlist.txt").
#include <unistd.h>

#include <cstdio>

#include "core/shell/dispatch.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "pbem/host_screens.h"
#include "pbem/pbem_edit.h"
#include "platform/input.h"
#include "platform/system.h"
#include "tests/real_board.h"
#include "ui/mouse.h"

int main() {
    if (const int status = realboard::StartScreenProgram("pbem_host_screens", 4, false)) return status;
    realboard::PlaceHomeUnits(1);
    char dir[] = "/tmp/qv_pbem_host_screens_XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) return 5;
    const char* names[4] = {"Ann Archer ann@example.org", "Bo Brandt bo@example.org", "Cy Cole cy@example.org",
                            "Di Dunn di@example.org"};
    int nations[4] = {};
    for (int n = 1, k = 0; n <= kLastPlayableNation && k < 4; ++n)
        if (Nations[n].player_kind != kNotInPlay) nations[k++] = n;
    for (int i = 0; i < 4; ++i) {
        PbemPlayers[i].nation = static_cast<int8_t>(nations[i]);
        std::snprintf(PbemPlayers[i].name_address, sizeof PbemPlayers[i].name_address, "%s", names[i]);
    }
    NationsInGame = 4;
    PbemHost = 0;
    MarkMouseVisible();
    ShowMouse();
    // The edit: a revised address for player 2, the host moved to player 2 and confirmed.
    EditPbemUserInfo();
    const std::string second = std::string(NationCode[nations[1]]) + "0312.hst";
    const std::string fourth = std::string(NationCode[nations[3]]) + "0312.hst";
    // A turn-in of a nation nobody plays (nation 9 is not in a four-nation game).
    if (ShowMissingFiles({second, fourth, "EGYP0312.hst"}) != 0) return 6;
    // The progress notice stands until the merge is done: here until a click.
    ShowConsolidationProgress();
    do PollMouse();
    while (MouseButtons == 0);
    WaitMouseRelease();
    ShowSendList({1, 2, 3}, "0313.PLR", {std::string(NationCode[nations[3]]) + "0313.hst"});
    std::remove("missing.txt");
    std::remove("sendlist.txt");
    if (chdir("/") != 0 || rmdir(dir) != 0) return 7;
    plat::Shutdown();
    return 0;
}
