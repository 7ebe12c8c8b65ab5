// Carrying out an accepted trade: the cards of both sides, the trade log, the computers' memory
// of passed calamities and their attitudes, and the withdrawal of both partners from the session.
#pragma once

#include <cstdint>

#include "core/state/game_state.h"

extern TradeDetail CurTradeDetail;

// Change of a computer's attitude per trade by strength level (Stronger, Normal, Weaker).
int AttitudeStep();

// Carries out the trade of entry rankedIndex of RankedResponses; false (nothing changed) when the
// entry does not name a trade whose cards are all held.
bool ExecuteTrade(int rankedIndex);
// CurTradeDetail from the offering nation's offer and row responseRow of CounterOfferTable.
void BuildTradeDetail(int offerer, int responseRow);
// Moves the cards of CurTradeDetail; false, before anything moves, when a side does not hold
// every card it gives.
bool ApplyTradeCards(int offerer, int responder);
void WithdrawOffer(int nation);
void WithdrawOffersOfPair(int a, int b);
void WithdrawResponsesBy(int a, int b);
// The attitude of a computer nation toward the partner moves by the step, toward honest + or
// bluffing -, within -15..100.
void ChangeAttitude(int nation, int partner, int honest);
