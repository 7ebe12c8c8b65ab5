/*
 * Holds the live game and makes fresh states. NewGameState starts from a default state and copies
 * just the set-up choices, so a field added to GameState starts afresh unless it is copied here
 * too.
 */
#include "core/state/game_state.h"

#include <algorithm>
#include <iterator>

constinit GameState Game;

void ResetGameState() { Game = GameState{}; }

GameState NewGameState(const GameState& setup) {
    GameState s;
    s.PbemGameId = setup.PbemGameId;
    s.Options = setup.Options;
    s.RandomSeed = setup.RandomSeed;
    std::copy(std::begin(setup.PbemPlayers), std::end(setup.PbemPlayers), s.PbemPlayers);
    s.PbemHost = setup.PbemHost;
    std::copy(std::begin(setup.PbemBaseName), std::end(setup.PbemBaseName), s.PbemBaseName);
    std::copy(std::begin(setup.FileName), std::end(setup.FileName), s.FileName);
    s.PlayerCount = setup.PlayerCount;
    s.TokensPerNation = setup.TokensPerNation;
    // TerrAt maps position p to record p + 1, so position 0 finds index 1.
    for (int i = 0; i < kTerrRecords; ++i) s.board.Terr[i].index = static_cast<uint8_t>(i);
    s.Round = 1;
    return s;
}
