// The human screens of a trading session: composing an offer, answering the other offers and
// accepting a response, and the error box of the compose screens.
#pragma once

#include "core/state/records.h"

// The offer screen of a human nation until it finishes with a valid offer (or none).
void ComposeOwnOffer(int nation);
// The counter-offer screen of a human nation: its responses to the listed offers.
void AnswerOffers(int nation);
// The acceptance screen of a human nation; it may carry out one trade.
void ChooseResponseToAccept(int nation);
// The acceptance screen of a computer nation, face down, while it decides.
void ShowComputerAcceptance(int nation);
void ShowOfferError(const char* text);
