// The round driver: the state machine over Phase that runs the phases of every round.
#pragma once

#include <cstdint>

#include "core/state/phase_names.h"

// Set by the phases so that a play-by-email file stops only where its player had a choice.
extern int16_t CityChoicePending, SupportChoicePending, AdvanceChoicePending, DiscardChoicePending;
extern int16_t OfferCnt;
extern const char* const NumberWords[9];

// Runs the rounds; never returns.
[[noreturn]] void RunGameRounds();
// Runs the state of Phase once, up to and including its elimination check, leaving the next
// state in Phase. Returns true when the state ended the game.
bool RunRoundState();

void PlayPhaseMusic();
int TradingIsPossible();
// The effects volume of the trade phases' looping effect for a volume setting 0..9.
int LoopingEffectVolume(int effects_volume);
// After ACCEPT TRADES: the number of nations that want and may trade again, then the next state
// (PhaseDeclareOffers with TradeSession raised, or PhaseCalamities).
int CountNationsForAnotherSession();
PhaseId ChooseStateAfterAcceptTrades();

// Test and demo stop: QUORVANE_STOP_AFTER_ROUNDS=N ends the program with status 0 after the N-th
// SHOW AST state. Read at the first state; 0 never stops, -1 reads the variable again.
void SetStopAfterRounds(int rounds);
