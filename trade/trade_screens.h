// The human screens of a trading session: composing an offer, answering the other offers and
// accepting a response, and the error box of the compose screens.
#pragma once

#include "core/state/records.h"

// The offer screen of a human nation until it finishes with a valid offer (or none).
void ComposeOwnOffer(int nation);
// The counter-offer screen of a human nation: its responses to the listed offers.
void AnswerOffers(int nation);
// The first response shown on the acceptance screen (pages of three).
extern int RankedPageFirst;

// The acceptance screen of a human nation: at one machine it may carry out one trade, in a
// play-by-email game it ranks the responses for the host.
void ChooseResponseToAccept(int nation);
// Play-by-email: response RankedPageFirst + row gets rank (1..RankedCnt, 0 rejects it); a rank is
// taken from the response that held it. The row buttons and the main button follow, and
// AcceptancePending says whether any response is ranked.
void SetResponsePreference(int row, int rank);
// The acceptance screen of a computer nation, face down, while it decides.
void ShowComputerAcceptance(int nation);
void ShowOfferError(const char* text);
