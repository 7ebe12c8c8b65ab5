// The shared screens of a game in progress on a five-nation board from the real data set: the
// system menu, the help window of a phase (and of a situation without a topic), both settings
// dialogs, the scoring history after a few rounds, the full-map view and the zoomed-out
// overview, for reference shots.
#include <cstdio>

#include "core/shell/dispatch.h"
#include "core/state/config.h"
#include "core/state/datapaths.h"
#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "core/state/routes.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "phases/phase_state.h"
#include "platform/gif.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/video.h"
#include "tests/real_board.h"
#include "ui/button_ids.h"
#include "ui/catalogs.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/mouse.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

// A few units of each nation at home, a treasury, cities and chart squares, and the scores of
// five rounds.
void MakeGame() {
    realboard::PlaceHomeUnits(2, [](int n, int k) {
        Nations[n].treasury = static_cast<uint8_t>(3 * k + 4);
        Nations[n].ast_square = static_cast<uint8_t>(1 + k % 3);
        for (int r = 0; r < 6; ++r) ScoreHistory[n][r] = static_cast<int16_t>(r * (40 + 17 * k) % 260 + 10 * r);
    });
    Round = 6;
    Phase = PhaseConflict;
    const ConfigBytes on =
        ConfigWith({kCfgSoundEffects, kCfgAnimations, kCfgRestartConfirm, kCfgShowAiMoves, kCfgPauseCalamity});
    Config[0] = on[0];
    Config[4] = on[4];
    SetEffectsVolume(7);
    SetMusicVolume(5);
}


}  // namespace

int main() {
    InstallDispatcher();
    if (!plat::Startup() || plat::MouseInit() != 0) return 2;
    if (!realboard::SetUpBoard(5)) {
        std::fprintf(stderr, "shell_demo: the data set is missing\n");
        return 3;
    }
    MakeGame();
    realboard::ShowGameScreen(false);
    MarkMouseVisible();
    ShowMouse();
    // The system menu with its help, toggles, audio/visuals and scoring entries.
    for (int i = 0; i < 4; ++i) WaitForChoice(GameScreenButtons, 0);
    // The help of a situation without a topic.
    Phase = PhaseCensus;
    ShowPhaseName();
    ShowBottomPanel();
    WaitForChoice(GameScreenButtons, 0);
    DispatchButton(ButtonFullMap);
    // ZOOM: the overview until UN-ZOOM.
    WaitForChoice(GameScreenButtons, 0);
    FreeOpeningSprites();
    FreeSprites();
    FreeMapData();
    plat::Shutdown();
    return 0;
}
