// The value of a hand with the Mining bonus, and which advances a nation can afford: the
// services the acquisition of advances shares with the trade screens and the computer players.
#pragma once

#include <cstdint>

#include "core/state/records.h"

// The Mining list of the nation being valued: entry 0 is "NONE" (commodity 0), the others the
// Mining commodities it holds, in the order of MiningGoods.
extern uint8_t MiningList[6];
extern uint8_t MiningNameIndex[6];
extern int32_t MiningCount, MiningChoice, MiningActive, MiningBought, MiningApplied;

// The turn state of the nation buying advances.
enum AdvanceStateValue : uint8_t { kAdvanceUnavailable = 0, kAdvanceHeld = 1, kAdvanceAvailable = 2 };
extern uint8_t AdvanceState[kAdvanceCount];
extern int32_t CreditToward[kAdvanceCount];
extern int32_t GoodsValue, CarryForward, StillNeeded, TreasuryContribution;
extern uint8_t PurchaseGoods[19];  // cards in the purchase row by commodity id

// Fills the Mining list of the nation; empty when it holds no Mining or has used it this phase.
void BuildMiningList(int nation);
// The nation's hand value with the best entry of the Mining list (the plain value without Mining).
int32_t BestGoodsValue(int nation);
// The scratch hand, and the purchase row, valued with the current Mining choice.
int32_t HeldGoodsValue();
int32_t PurchaseGoodsValue();
// Rates every advance for the nation: with money -1 its goods, carry forward, treasury and
// credits; otherwise money alone. Labels (and with draw 1 colours) the advance buttons; 1 when
// some advance is available.
int UpdateAdvanceStates(int nation, int money, int draw);
// Labels the advance's button by its AdvanceState (upper case when held), with draw 1 coloured too.
void LabelAdvanceButton(int advance, int draw);
// What the selected advance still needs (negative: an excess); the treasury contribution is
// trimmed so that it never pays beyond what the goods leave open.
int32_t ComputeStillNeeded();

// The credit the nation's advances give toward the advance, never more than its cost.
int32_t CappedCredit(int nation, int advance);
// The cost of the advance to the nation after its credit: never above the cost, never below 0.
int32_t NetAdvanceCost(int nation, int advance);
// GRAIN cards the nation may still spend: those held less those used against Famine, at least 0.
int GrainAvailable(int nation);
// Appends the advance to the nation's purchases of this phase; false (nothing changes) when the
// five places are taken.
bool RecordBoughtAdvance(int nation, int advance);
