/*
 * Turns a hand into card positions and draws them. The layout functions only compute a HandLayout,
 * which both the drawing and the hit test CommodityAt read, so clicks match what is seen. Drawing
 * goes to page 1; the Show functions first wipe the row with page 2, then draw, then copy the row
 * to the screen. Functions that redirect the plat target save the old one and put it back.
 */
#include "trade/hand_display.h"

#include <algorithm>
#include <string>

#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "phases/goods_value.h"
#include "platform/video.h"
#include "trade/cards.h"
#include "trade/hands.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/screen_save.h"
#include "ui/sprites.h"
#include "ui/text.h"

// DrawHandCards and DrawHandCardsDimmed set both; DrawCardBacks sets CardPitch alone, leaving
// SetPitch from the last face-up row.
int32_t CardPitch = 40, SetPitch = 10;

namespace {

constexpr int kStartCardPitch = 40, kStartSetPitch = 10, kLowestSetPitch = 3, kLowestCardPitch = 2;

bool ValidNation(int n) { return n >= 0 && n < kNationRecords; }

// A set of n takes n - 1 set pitches and one card pitch. Three of one commodity and one of another
// at pitches 40 and 10 need (20 + 40) + 40 = 100.
int NeededWidth(const uint8_t goods[19], int calamities, int card_pitch, int set_pitch) {
    int width = 0;
    for (int c = 1; c <= kLastCommodity; ++c) {
        // Read as signed, so a count that went below zero (255 is -1) takes no room.
        const int n = static_cast<int8_t>(goods[c]);
        if (n == 1) width += card_pitch;
        if (n > 1) width += set_pitch * (n - 1) + card_pitch;
    }
    return width + card_pitch * calamities;
}

// The commodities laid out from the left, the pitches lowered until they and the calamities fit.
HandLayout LayOutGoods(const uint8_t goods[19], int calamities, int width) {
    HandLayout layout;
    int cp = kStartCardPitch, sp = kStartSetPitch;
    // Card pitch falls by 2 and set pitch by 1 per step. For a set of three plus a single card in
    // 90 pixels: 40/10 needs 100, 38/9 needs 94, 36/8 needs 88 and fits. The set pitch stops at 3
    // and the loop ends at card pitch 2 even if the hand is still too wide.
    while (NeededWidth(goods, calamities, cp, sp) > width && cp > kLowestCardPitch) {
        cp -= 2;
        if (sp > kLowestSetPitch) --sp;
    }
    layout.card_pitch = cp;
    layout.set_pitch = sp;
    int x = 0;
    for (int c = 1; c <= kLastCommodity; ++c) {
        const int n = static_cast<int8_t>(goods[c]);
        if (n <= 0) continue;
        for (int i = 0; i < n; ++i) layout.cards.push_back({x + i * sp, static_cast<uint8_t>(c)});
        // Must advance by the same amount that NeededWidth counts for a set, or the fitted pitches
        // would not hold.
        x += (n - 1) * sp + cp;
    }
    return layout;
}

void DrawCard(int card, int x, int y) {
    // The pictures start at index 0 and card ids at 1; an id out of range, such as 0, draws
    // nothing.
    if (card >= 1 && card <= kLastCardId) DrawSprite(CardTinySprite[card - 1], x, y);
}

void DrawLayout(int x, int y, const HandLayout& layout, bool dimmed) {
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    for (const PlacedCard& p : layout.cards) {
        DrawCard(p.card, x + p.x, y);
        // Darkened card by card, so the next card is drawn over the darkened part of this one; a
        // separate pass would go over the overlaps several times.
        if (dimmed) DarkenRectangle(x + p.x, y, kCardWidth, kCardHeight);
    }
    plat::SetTarget(old);
}

void RestoreRow(int x, int y, int width) {
    CopyBufferRect(Page2Handle, x, y, width, kCardHeight, Page1Handle, x, y);
}

}  // namespace

HandLayout LayOutHand(int nation, int width) {
    if (!ValidNation(nation)) return HandLayout{};
    const Nation& hand = Nations[nation];
    // Clamped so that the loop below stays within the calamity slots whatever the record says.
    const int calamities = std::clamp<int>(hand.calamities_held, 0, kMaxCalamitiesHeld);
    HandLayout layout = LayOutGoods(hand.goods, calamities, width);
    // The calamities start one card pitch after the last commodity card, or at the left edge when
    // there is none.
    int x = layout.cards.empty() ? 0 : layout.cards.back().x + layout.card_pitch;
    for (int i = 0; i < calamities; ++i) {
        layout.cards.push_back({x, hand.calamity[i]});
        x += layout.card_pitch;
    }
    return layout;
}

HandLayout LayOutCommodities(const uint8_t counts[19], int width) { return LayOutGoods(counts, 0, width); }

int CommodityAt(const HandLayout& layout, int dx) {
    // The hit width never exceeds the card pitch, so a card's area cannot reach into the next
    // commodity. At pitch 40 it is 32, and offsets 32 to 39 after a single card hit nothing.
    const int hot = std::min(layout.card_pitch, kCardWidth);
    for (const PlacedCard& p : layout.cards)
        if (IsCommodity(p.card) && dx >= p.x && dx < p.x + hot) return p.card;
    return 0;
}

// Twenty backs in 460 pixels: pitch 24 needs 480, so the result is 22 (440). The loop stops at 2
// even when the row is still too wide.
int CardBackPitch(int count, int width) {
    int pitch = kStartCardPitch;
    while (count * pitch > width && pitch > kLowestCardPitch) pitch -= 2;
    return pitch;
}

void DrawCardLayout(int x, int y, const HandLayout& layout) { DrawLayout(x, y, layout, false); }

void DrawHandCards(int x, int y, int width, int nation) {
    const HandLayout layout = LayOutHand(nation, width);
    CardPitch = layout.card_pitch;
    SetPitch = layout.set_pitch;
    DrawLayout(x, y, layout, false);
}

void DrawHandCardsDimmed(int x, int y, int width, int nation) {
    const HandLayout layout = LayOutHand(nation, width);
    CardPitch = layout.card_pitch;
    SetPitch = layout.set_pitch;
    DrawLayout(x, y, layout, true);
}

void DrawCardBacks(int x, int y, int width, int nation) {
    const int count = CardsHeld(nation);
    CardPitch = CardBackPitch(count, width);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    for (int i = 0; i < count; ++i) DrawSprite(CardTinySprite[kCardBackPicture], x + i * CardPitch, y);
    plat::SetTarget(old);
}

void BlitPage1Rect(int x, int y, int w, int h) {
    HideMouse();
    CopyBufferRect(Page1Handle, x, y, w, h, plat::kScreen, x, y);
    RestoreMouse();
}

void ShowHandRow(int x, int y, int width, int nation) {
    // Without this wipe, cards of a longer earlier row would stay visible beside a hand that has
    // shrunk.
    RestoreRow(x, y, width);
    DrawHandCards(x, y, width, nation);
    BlitPage1Rect(x, y, width, kCardHeight);
}

void ShowHiddenHandRow(int x, int y, int width, int nation) {
    RestoreRow(x, y, width);
    DrawCardBacks(x, y, width, nation);
    BlitPage1Rect(x, y, width, kCardHeight);
}

void DrawPointsPanel(int x, int y, int nation, int blit, int colour) {
    BuildMiningList(nation);
    // Starts at y - 10 because the caption lies above y; the copy to the screen below has to cover
    // the same 50 by 50 box.
    CopyBufferRect(Page2Handle, x, y - 10, 50, 50, Page1Handle, x, y - 10);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    SelectFont(FontNormal);
    plat::SetColor(colour);
    PrintCentred(x, y - 10, 50, "POINTS");
    PrintNumberCentred(x, y, 50, BestGoodsValue(nation));
    // ValidNation accepts record 0, so the scratch record has to be excluded separately.
    if (nation != 0 && ValidNation(nation)) {
        DrawSprite(NationMarkSprite[nation], x, y + 10);
        PrintText(x + 27, y + 20, std::to_string(Nations[nation].treasury).c_str());
    }
    plat::SetTarget(old);
    // With another blit value the box stays on page 1 until the caller copies it.
    if (blit == 1) BlitPage1Rect(x, y - 10, 50, 50);
}

void ClearPointsPanel(int x, int y, int blit) {
    CopyBufferRect(Page2Handle, x, y - 10, 50, 50, Page1Handle, x, y - 10);
    if (blit == 1) BlitPage1Rect(x, y - 10, 50, 50);
}

void DrawTreasuryBox(int nation) {
    if (!ValidNation(nation)) return;
    CopyBufferRect(Page2Handle, 508, 354, 110, 35, Page1Handle, 508, 354);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    DrawSprite(NationMarkSprite[nation], 515, 360);
    SelectFont(FontNormal);
    plat::SetColor(5);
    PrintText(546, 368, std::to_string(Nations[nation].treasury).c_str());
    plat::SetTarget(old);
    BlitPage1Rect(508, 354, 110, 35);
}

bool NeedsRevealPrompt(int nation) {
    if ((Options.flags & kOptPbem) != 0 || Options.humans < 2) return false;
    return CardsHeld(nation) > 0;
}

void AskRevealGoods(int nation, int save_buttons) {
    if (!NeedsRevealPrompt(nation)) return;
    // Inclusive corners of the box drawn below: 245 + 150 - 1 = 394 and 190 + 100 - 1 = 289. A
    // change to the box must be made here too, or its edges would remain on the screen.
    SaveScreenArea(245, 190, 394, 289);
    ButtonSet* screen = CurrentButtonSet;
    // The same condition guards the restoring call after the wait, so the two stay paired.
    if (save_buttons == 1 && screen != nullptr) SaveAndDisableButtonsOnScreen(*screen);
    ButtonSet reveal{};
    AppendButton(reveal, MakeButton(265, 250, 110, 19, "REVEAL GOODS", ButtonDone, StyleFramed, FontNormal));
    HideMouse();
    const int old = plat::Target();
    // Drawn straight on the screen, which leaves the composition page as the caller prepared it.
    plat::SetTarget(plat::kScreen);
    DrawBevelBox(245, 190, 150, 100, 3);
    SelectFont(FontNormal);
    plat::SetColor(5);
    PrintCentred(245, 210, 150, NationName[nation]);
    DrawButton(reveal.buttons[0]);
    plat::SetTarget(old);
    plat::MarkScreenDirty();
    RestoreMouse();
    while (WaitForChoice(reveal, 0) != ChoiceDone) {
    }
    if (save_buttons == 1 && screen != nullptr) RestoreButtonsEnabledOnScreen(*screen);
    HideMouse();
    RestoreScreenArea(plat::kScreen, 245, 190);
    plat::MarkScreenDirty();
    RestoreMouse();
}
