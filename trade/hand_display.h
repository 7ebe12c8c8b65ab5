// Drawing a nation's hand on every screen that shows trade cards: face up as overlapping sets
// followed by the calamities, or as card backs, squeezed into the row given; the POINTS box, the
// treasury box of the acquisition screen and the privacy prompt.
#pragma once

#include <cstdint>
#include <vector>

// The pitches of the last layout: between cards of different commodities (and calamities and
// backs), and between the cards of one set.
extern int32_t CardPitch, SetPitch;

constexpr int kCardWidth = 32, kCardHeight = 46;
constexpr int kCardBackPicture = 30;  // the pictures after the 30 cards
constexpr int kEmptySlotPicture = 31;

struct PlacedCard {
    int x;         // offset from the row's left edge
    uint8_t card;  // card id
};

struct HandLayout {
    int card_pitch = 40, set_pitch = 10;
    std::vector<PlacedCard> cards;  // commodities in ascending id, then the calamities in slot order
};

// The face-up layout of the nation's hand in a row of the given width.
HandLayout LayOutHand(int nation, int width);
// The same for commodity counts by card id 1..18 alone (a purchase row), by the same pitch rule.
HandLayout LayOutCommodities(const uint8_t counts[19], int width);
// The commodity whose card lies under offset dx of the row (each card min(card pitch, 32)
// pixels wide, the first card found wins); 0 for none. Calamities are not hit.
int CommodityAt(const HandLayout& layout, int dx);
// The pitch of card backs for count cards in a row of the given width.
int CardBackPitch(int count, int width);

// Into the composition page.
void DrawCardLayout(int x, int y, const HandLayout& layout);
void DrawHandCards(int x, int y, int width, int nation);
void DrawHandCardsDimmed(int x, int y, int width, int nation);
void DrawCardBacks(int x, int y, int width, int nation);
// The 46-pixel row restored from the background page, drawn and copied to the screen.
void ShowHandRow(int x, int y, int width, int nation);
void ShowHiddenHandRow(int x, int y, int width, int nation);

// POINTS and the hand value at (x, y) (the caption 10 pixels above), the treasury below unless
// the nation is the scratch record; blit 1 copies the box to the screen.
void DrawPointsPanel(int x, int y, int nation, int blit, int colour);
void ClearPointsPanel(int x, int y, int blit);
void DrawTreasuryBox(int nation);
// Whether the hand may be shown only behind the privacy prompt: at one machine with two humans
// or more, for a nation holding cards.
bool NeedsRevealPrompt(int nation);
void AskRevealGoods(int nation, int save_buttons);

// The composition page rectangle copied to the screen, the cursor hidden meanwhile.
void BlitPage1Rect(int x, int y, int w, int h);
