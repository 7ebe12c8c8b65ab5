// The movement of computer nations on a four-nation board of the real data set, through the
// phase function itself, with Show AI Movement on: the message while a nation considers its
// movement, the one while its moves are shown, and the one when they are complete with REPLAY
// and CONTINUE. Every nation is a computer with tokens on three of its starting territories.
#include "ai/ai_setup.h"
#include "ai/terrpref.h"
#include "core/state/config.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "phases/round_phases.h"
#include "tests/screen/demo_board.h"
#include "ui/mouse.h"

int main() {
    if (const int status = demoboard::Open("movement_screens_demo", 4); status != 0) return status;
    Options.humans = 0;
    Options.computers = 4;
    CensusCount = TurnOrderCount;
    for (int k = 0; k < TurnOrderCount; ++k) {
        const int n = TurnOrder[k];
        CensusOrder[k] = static_cast<int16_t>(n);
        Nations[n].player_kind = kComputer;
    }
    demoboard::CountTokensInPlay();
    Config[kCfgShowAiMoves.byte] |= kCfgShowAiMoves.mask;
    Config[kCfgFastAiMoves.byte] &= static_cast<uint8_t>(~kCfgFastAiMoves.mask);
    LoadAllNationBpm();
    RandomSeed = 42;
    Round = 3;
    MarkMouseVisible();
    ShowMouse();

    Phase = PhaseMovement;
    PrepareComputerState();
    movement();

    return demoboard::Close();
}
