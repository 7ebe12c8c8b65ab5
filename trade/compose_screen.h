// The compose screens: a nation's own offer (DECLARE OFFERS) and its response to one offer
// (Respond To Offer), with the slot groups, the commodity picker and the hand row.
#pragma once

// The own-offer screen and the response screen answering offer row OfferPageFirst + (-38 - code).
void DrawDeclareOffersScreen(int nation);
void DrawRespondScreen(int code, int nation);
// Selects group -17 - code; nothing happens when it is selected already.
void SelectOfferGroup(int code, int nation);
// The interactive composition; returns when ValidateOffer accepts.
void ComposeOffer(int nation);
// The first offer row the counter-offer screen shows (pages of five).
extern int OfferPageFirst;
