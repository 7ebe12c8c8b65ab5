#include "pbem/pbem_setup.h"

#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "ui/button_codes.h"

// The set-up screen and the exchange files come with the play-by-email module; until then a new
// play-by-email game is cancelled and the host has nothing to process.
int RunPbemPlayerSetup() { return ChoiceCancel; }
void WritePbemInitialFiles() {}

void PlacePbemStartTokens() {
    for (int i = 0; i < NationsInGame && i < 8; ++i) {
        const int n = PbemPlayers[i].nation;
        const int s = PbemPlayers[i].start_area;
        if (n < 1 || n > kLastPlayableNation || s >= kPositions) continue;
        Nation& nat = Nations[n];
        nat.player_kind = kHuman;
        --nat.stock;
        ++nat.tokens_inplay;
        nat.terr_occp_count = 1;
        nat.terr_occp[0] = static_cast<uint8_t>(s + 1);
        TerrRecord& t = TerrAt(s);
        ++t.NumOccupyingNations;
        t.OccpNat[n - 1] = static_cast<uint8_t>(n);
        t.NumTok[n - 1] = 1;
    }
}
