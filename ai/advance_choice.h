// The computer players' choice of advances and of the cards and treasury that pay for them.
#pragma once

#include <cstdint>

#include "core/state/records.h"

extern int32_t AdvanceWeight[kAdvanceCount];
extern int32_t TreasuryMin, TreasuryMax, TreasuryPaid;

// Weighs every available advance the nation does not hold (0 for the others).
void AIRateAdvances(int nation);
// The advance to buy, -1 when buying is not worth it now.
int AIChooseAdvance(int nation);
// 1 when the weight beats the cost and a draw falls below weight - cost percent.
int AIWeightedChance(int advance);
int StockBelowTax(int nation);
int HoldsCompleteSet(int nation);
// The stock tokens the next taxation and population expansion will ask for beyond the stock.
int StockShortfall(int nation);
// Finds the cards (left in the scratch record 0), the Mining choice and the treasury that pay
// cost with the least excess; 0 when the hand and the treasury cannot pay it.
int AIChoosePayment(int nation, int cost);
