// The computer nations' trading: the offer each declares, its answers to the other offers and
// its choice among the responses to its own offer.
#pragma once

#include <cstdint>

#include "core/state/game_state.h"

struct RankedCommodity {
    uint8_t commodity;
    int32_t rating;
    int32_t count;
};

// The working state of the last decision, kept for the tests and the discard choice.
extern RankedCommodity TradeRanking[18];
extern int32_t TradeRankingCnt;
extern uint8_t StackFlags[kStacks];
extern int32_t WorstCalamity, WorstCalamityRating;
extern int32_t TradeWantedEnd;

// Copies of each commodity in the deck, by card id.
int DeckCount(int card);
// How much the held calamity would hurt the nation, 0 harmless.
int CalamityRating(int card, int nation);
void FindWorstCalamity(int nation);
void MarkStacksHeldByOthers(int nation);
void RankTradeCommodities(int nation);
// The number of commodities the nation asks for; PickWantedCommodities also writes them.
int WantedCommodityCount(int nation);
void PickWantedCommodities(int nation);
// 0 when the nation scored more than the other at the last completed round, else the lead / 50.
int ScoreLead(int nation, int other);

void AIPrepareOffer(int nation);
void AIEvaluateOffers(int nation);
void AIRankTradeProposals(int nation);

// The part of a threshold that answering and accepting share, for partner p.
int32_t TradeThreshold(int nation, int partner, int32_t avg, int wanted_matches, int32_t* calamity_step);
// The declared card of an own offer (answered < 0) or of the response being built to offer row
// answered; honest keeps the real card where the rules allow.
void PickDeclaredCard(int nation, bool honest, uint8_t* bluff, const uint8_t* replacement, const uint8_t* truly,
                      int answered, bool calamity_given);
