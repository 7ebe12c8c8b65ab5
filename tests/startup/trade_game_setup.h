// A hot-seat game of two humans and two computers on the four-nation board of the data set,
// standing at DECLARE OFFERS of round 3 with every nation holding goods to trade. The scripted
// trading session (trade_game.script) plays from it; its test reads the hands it prepares here.
#pragma once

#include <algorithm>
#include <iterator>

#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "core/state/savefile.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "phases/stock.h"
#include "tests/calamity_cards.h"
#include "trade/trade_phases.h"

namespace tradegame {

// In nation order: AFRICA and ILLYRIA are played by people, IBERIA and THRACE by the computer.
constexpr int kNations[4] = {kAfrica, kIberia, kIllyria, kThrace};

// The hands: AFRICA bluffs with a declared SALT and gives TREACHERY in its place; ILLYRIA holds
// the FAMINE that stops the script at the calamities.
constexpr uint8_t kOchre = 1, kHides = 2, kPapyrus = 3, kIron = 4, kTimber = 5, kSalt = 6, kOil = 7, kGrain = 8,
                  kWine = 9, kCloth = 10, kSilver = 11, kTreachery = 20, kFamine = 21;
struct Hand {
    int nation;
    uint8_t cards[9];
};
constexpr Hand kHands[4] = {
    {kAfrica, {kOchre, kOchre, kPapyrus, kIron, kIron, kTimber, kGrain, kTreachery, 0}},
    {kIberia, {kHides, kHides, kHides, kIron, kIron, kIron, kSalt, kGrain, 0}},
    {kIllyria, {kHides, kPapyrus, kTimber, kTimber, kOil, kOil, kCloth, kSilver, kFamine}},
    {kThrace, {kSalt, kSalt, kSalt, kGrain, kGrain, kGrain, kHides, kIron, 0}},
};

inline void Tokens(int p, int n, int count) {
    AddTokens(p, n, count);
    Nations[n].tokens_inplay = static_cast<uint8_t>(Nations[n].tokens_inplay + count);
}

// False when the data set lacks what the game needs (a start territory per nation, the cards).
inline bool SetUpGame() {
    ResetGameState();
    PlayerCount = 4;
    NationsInGame = 4;
    Options = GameOptions{2, 2, 0, 0x62, static_cast<uint16_t>(0x0400 | kOptMoreThanThree)};
    BoardVariant = static_cast<int16_t>(ComputeBoardVariant(4, true));
    Round = 3;
    TradeSession = 1;
    Phase = PhaseDeclareOffers;
    ReadTerrFlagFile();
    SelectTerritoriesInPlay();
    ClearTerr();
    InitNationRecords();
    for (int k = 0; k < 4; ++k) {
        const int n = kNations[k];
        Nations[n].player_kind = n == kAfrica || n == kIllyria ? kHuman : kComputer;
        CensusOrder[k] = TurnOrder[k] = static_cast<int16_t>(n);
        int placed = 0;
        for (int p = 0; p < kTerritories && placed < 2; ++p)
            if (TerrInPlay[p] && StartNation(TerrFlag[p]) == n) Tokens(p, n, 3 - placed++);
        if (placed == 0) return false;
        Nations[n].treasury = static_cast<uint8_t>(2 + k);
    }
    CensusCount = 4;
    TurnOrderCount = 4;
    InitTradingCards();
    for (const Hand& h : kHands)
        for (uint8_t c : h.cards)
            if (c != 0 && !DealCard(h.nation, c, 255)) return false;
    for (int n : kNations) {
        Nation& nat = Nations[n];
        nat.stock = static_cast<uint8_t>(TokensForPlayerCount(PlayerCount) - nat.treasury - nat.tokens_inplay);
        nat.ai_trade_trait = static_cast<uint8_t>(n == kIberia ? 1 : 0);
        for (int k = 0; k < 9; ++k) nat.trade_attitude[k] = 50;
    }
    std::copy(std::begin(Nations), std::end(Nations), PreTradeNations);
    Game.PostMove = Game.board;
    for (auto& v : StackBought) v = -1;
    return true;
}

}  // namespace tradegame
