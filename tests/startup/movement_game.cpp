// Writes a saved hot-seat game of three nations on the data set of QUORVANE_DATA into slot 1 of
// the working directory, then runs the program: the game stands at SHIP MAINTENANCE of round 2,
// with two human nations and one computer nation placed around the two coasts of DELPHI.
//   qv_movement_game PROGRAM [ARGS...]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/state/datapaths.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "core/state/savefile.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "phases/ship_phases.h"
#include "trade/trade_phases.h"

namespace {

// Positions of the board of three nations.
constexpr int kDelphi = 57, kCorinth = 79, kArgos = 82, kAthens = 81;
constexpr int kTunisia = 100, kNumidia = 73, kScythia = 1;

// The two humans and the computer nation, in census order.
constexpr int kFirst = 5, kSecond = 1, kComputerNation = 4;

void Tokens(int p, int n, int count) {
    AddTokens(p, n, count);
    Nations[n].tokens_inplay = static_cast<uint8_t>(Nations[n].tokens_inplay + count);
}

void SetUpGame() {
    ResetGameState();
    PlayerCount = 3;
    Options = GameOptions{2, 1, 0, 0x62, 0x0400};
    BoardVariant = static_cast<int16_t>(ComputeBoardVariant(3, false));
    Round = 2;
    TradeSession = 1;
    Phase = PhaseShipMaintenance;
    ReadTerrFlagFile();
    SelectTerritoriesInPlay();
    ClearTerr();
    InitNationRecords();
    Nations[kFirst].player_kind = kHuman;
    Nations[kSecond].player_kind = kHuman;
    Nations[kComputerNation].player_kind = kComputer;
    const int order[3] = {kFirst, kSecond, kComputerNation};
    CensusCount = 3;
    for (int i = 0; i < 3; ++i) CensusOrder[i] = TurnOrder[i] = static_cast<int16_t>(order[i]);
    TurnOrderCount = 3;

    // The first nation: tokens in DELPHI, CORINTH and ATHENS; ships at ARGOS and CORINTH.
    Tokens(kDelphi, kFirst, 6);
    Tokens(kCorinth, kFirst, 2);
    Tokens(kAthens, kFirst, 1);
    Nations[kFirst].treasury = 3;
    PlaceShip(kArgos, kFirst);
    PlaceShip(kCorinth, kFirst);
    // The second nation: tokens in TUNISIA and NUMIDIA, a ship at TUNISIA.
    Tokens(kTunisia, kSecond, 3);
    Tokens(kNumidia, kSecond, 2);
    Nations[kSecond].treasury = 2;
    PlaceShip(kTunisia, kSecond);
    Tokens(kScythia, kComputerNation, 3);

    InitTradingCards();
    for (int n : order) {
        Nation& nat = Nations[n];
        nat.stock = static_cast<uint8_t>(TokensForPlayerCount(PlayerCount) - nat.treasury - nat.tokens_inplay);
    }
    std::copy(std::begin(Nations), std::end(Nations), PreTradeNations);
    Game.PostMove = Game.board;
    for (auto& v : StackBought) v = -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qv_movement_game PROGRAM [ARGS...]\n");
        return 2;
    }
    SetDataPaths();
    SetUpGame();
    if (!WriteGameFile("savgame1.dat", "Ships around Delphi")) {
        std::fprintf(stderr, "qv_movement_game: cannot write savgame1.dat\n");
        return 1;
    }
    execv(argv[1], argv + 1);
    std::perror(argv[1]);
    return 1;
}
