/*
 * Draws and runs both compose screens, a nation's own offer and its answer to another nation's,
 * with one set of code steered by ComposeMode (0 own, 1 response). DrawDeclareOffersScreen or
 * DrawRespondScreen has to come first, since it sets the mode and background that the loop in
 * ComposeOffer works with. That loop waits for a choice, lets a handler change the slots, then
 * rebuilds the scratch hand and redraws the page, until ValidateOffer accepts. ComposeGroup, the
 * selected group, decides which empty slots light up, whether the hand or the picker can be
 * clicked, and whether the hand lies face up.
 */
#include "trade/compose_screen.h"

#include <cstdio>

#include "core/shell/round_driver.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "platform/video.h"
#include "trade/cards.h"
#include "trade/hand_display.h"
#include "trade/hands.h"
#include "trade/offer_compose.h"
#include "trade/offers.h"
#include "trade/trade_screens.h"
#include "ui/button_codes.h"
#include "ui/button_ids.h"
#include "ui/buttons.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

int OfferPageFirst = 0;

namespace {

constexpr int kHighlightedSlotPicture = 32;
constexpr int kHandX = 7, kHandY = 406, kHandWidth = 500;
constexpr int kPickerX = 565, kPickerY = 24;
constexpr int kSlotGap = 39;

struct Heading {
    int x, y;
    const char* text;
};
// Both the drawing in DrawGroups and the hot areas in MakeTemplate are computed from these places,
// so moving a group here moves its clickable area too.
struct GroupPlace {
    int x, y, step;  // the first slot and the distance to the next
};

// Where the groups lie and are captioned: [ComposeMode][group]; a group without a place has y 0.
constexpr GroupPlace kPlaces[2][kOfferGroups] = {
    {{136, 120, kSlotGap}, {226, 120, 0}, {136, 200, 60}, {385, 120, 0}, {0, 0, 0}},
    {{109, 242, kSlotGap}, {199, 242, 0}, {0, 0, 0}, {0, 0, 0}, {358, 242, 0}},
};
constexpr Heading kHeadings[2][kOfferGroups] = {
    {{137, 108, "Truly stated"}, {237, 108, "Bluff"}, {147, 188, "You want to trade for..."},
     {386, 109, "Replace your bluffs with..."}, {0, 0, nullptr}},
    {{110, 231, "Truly stated"}, {210, 231, "Bluff"}, {0, 0, nullptr}, {0, 0, nullptr},
     {359, 231, "Replace your bluffs with..."}},
};

// Kept between calls because SelectOfferGroup and ComposeOffer redraw the page without knowing
// which screen opened it.
int ComposeBackground = BgTradeOffer;

// Card ids start at 1 and pictures at 0, hence card - 1. Card 0 and ids out of range show as an
// empty slot, and the highlight affects empty slots only.
void DrawCardOrSlot(int card, int x, int y, bool highlighted) {
    const int picture = card >= 1 && card <= kLastCardId ? card - 1
                        : highlighted                    ? kHighlightedSlotPicture
                                                         : kEmptySlotPicture;
    DrawSprite(CardTinySprite[picture], x, y);
}

// The shown cards of an offer row, the third apart when the real goods are known.
void DrawShownCards(const uint8_t* cards, int x, int y) {
    // With the goods known the offsets are 0, 39 and 98; otherwise the third card sits at 78.
    for (int k = 0; k < 3; ++k) DrawCardOrSlot(cards[k], x + kSlotGap * k + (GoodsKnown() && k == 2 ? 20 : 0), y, false);
}

void DrawHeadings() {
    SelectFont(FontNormal);
    for (int g = 0; g < kOfferGroups; ++g) {
        const Heading& h = kHeadings[ComposeMode][g];
        if (h.text == nullptr) continue;
        // The selected group's heading is plain colour 15. The others get a shadow: colour 5
        // first, then colour 7 one pixel up and left, so the order of the two prints matters.
        if (g == ComposeGroup) {
            plat::SetColor(15);
            PrintText(h.x, h.y, h.text);
            continue;
        }
        plat::SetColor(5);
        PrintText(h.x, h.y, h.text);
        plat::SetColor(7);
        PrintText(h.x - 1, h.y - 1, h.text);
    }
}

void DrawGroups(int nation) {
    for (int g = 0; g < kOfferGroups; ++g) {
        const GroupPlace& p = kPlaces[ComposeMode][g];
        const uint8_t* slots = GroupSlots(nation, g);
        // Two reasons to skip a group: this screen has no place for it, or the nation has no slots
        // for it.
        if (p.y == 0 || slots == nullptr) continue;
        for (int i = 0; i < GroupSize(g); ++i) {
            DrawCardOrSlot(slots[i], p.x + p.step * i, p.y, g == ComposeGroup);
            // The wanted goods are alternatives. With a step of 60 the second slot starts at x 196
            // and its "or" at 174, in the gap before it.
            if (g == GroupWanted && i > 0) {
                plat::SetColor(5);
                PrintText(p.x + p.step * i - 22, p.y + 18, "or");
            }
        }
    }
}

void DrawPicker(bool dim) {
    for (int c = 1; c <= kLastCommodity; ++c) {
        // Two columns and nine rows: commodity 5 falls in column 0, row 2, at x 565 and y 24 + 94
        // = 118. The hot area in MakeTemplate spans the same grid, so both must change together.
        const int x = kPickerX + 40 * ((c - 1) % 2), y = kPickerY + 47 * ((c - 1) / 2);
        DrawSprite(CardTinySprite[c - 1], x, y);
        if (dim) DarkenRectangle(x, y, kCardWidth, kCardHeight);
    }
}

// The nations in play down the left of the own-offer screen with the cards each holds.
void DrawNationColumn(int nation) {
    SelectFont(FontNormal);
    // TurnOrder has eight entries, so the second test keeps the index inside it even if the count
    // is larger.
    for (int k = 0; k < TurnOrderCount && k < 8; ++k) {
        const int n = TurnOrder[k], y = 6 + 49 * k;
        DrawSprite(TokenSprite[n], 8, y);
        plat::SetColor(n == nation ? 15 : 5);
        PrintText(8, y + 34, NationName[n]);
        DrawSprite(CardTinySprite[kCardBackPicture], 59, y);
        char count[8];
        std::snprintf(count, sizeof count, "%d", CardsHeld(n));
        plat::SetColor(15);
        PrintCentred(59, y + 16, kCardWidth, count);
    }
}

void AddHotArea(ButtonSet& set, int x, int y, int w, int h, int id) {
    AppendButton(set, MakeButton(x, y, w, h, "", id, StyleHotArea, FontNormal));
}

// The buttons of the own-offer screen (own) or the response screen, before their nation tabs.
ButtonSet MakeTemplate(bool own) {
    ButtonSet set{};
    // The section buttons sit 20 lower on the response screen, whose slots start at y 242; the
    // lowest slots of the own-offer screen start at 200.
    const int row = own ? 275 : 295;
    if (own)
        AppendButton(set, MakeButton(265, 347, 110, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    else
        AppendButton(set, MakeButton(260, 347, 120, 19, "RESPONSE COMPLETE", ButtonDone, StyleFramed, FontNormal));
    AppendButton(set, MakeButton(200, row, 110, 19, "CLEAR SECTION", ButtonClearSection, StyleFramed, FontNormal));
    AppendButton(set, MakeButton(340, row, 110, 19, "CLEAR ALL", ButtonClearAll, StyleFramed, FontNormal));
    AppendButton(set, MakeButton(420, 347, 90, 19, "REVIEW", ButtonTradeReview, StyleFramed, FontNormal));
    AddHotArea(set, kHandX, kHandY, kHandWidth, kCardHeight, ButtonHandRow);
    AddHotArea(set, kPickerX, kPickerY, 40 + kCardWidth, 47 * 9, ButtonCommodityPicker);
    for (int g = 0; g < kOfferGroups; ++g) {
        const GroupPlace& p = kPlaces[own ? 0 : 1][g];
        // The area runs from the first slot to the right edge of the last. A group of two slots
        // with step 39 is 39 plus one card width wide; a single slot is just one card width.
        if (p.y != 0)
            AddHotArea(set, p.x, p.y, p.step * (GroupSize(g) - 1) + kCardWidth, kCardHeight, ButtonOfferGroupFirst + g);
    }
    return set;
}

// The lambda runs during static initialisation, which fills both templates before the game asks
// for a screen. MakeTemplate must therefore not depend on anything set up later at run time.
const bool kTemplatesFilled = [] {
    DeclareOffersTemplate = MakeTemplate(true);
    RespondOfferTemplate = MakeTemplate(false);
    return true;
}();

// The list of the screen being composed, with its tabs.
ButtonSet& ComposeButtons() {
    return ComposeMode == 0 ? TabbedList(DeclareOffersButtons, DeclareOffersFirstTab, DeclareOffersTemplate)
                            : TabbedList(RespondOfferButtons, RespondOfferFirstTab, RespondOfferTemplate);
}

int ComposeFirstTab() { return ComposeMode == 0 ? DeclareOffersFirstTab : RespondOfferFirstTab; }

void DrawOwnOfferPage(int nation) {
    DrawNationColumn(nation);
    // The picker is dimmed while no group is selected or while the selected group takes its cards
    // from the hand.
    DrawPicker(FilledFromHand(ComposeGroup) || ComposeGroup == GroupNone);
}

void DrawRespondPage() {
    DrawPicker(FilledFromHand(ComposeGroup));
    // Without a valid offer row the page keeps only its picker, and OfferTable is not read.
    if (AnsweredOffer < 0 || AnsweredOffer >= OfferCnt) return;
    const OfferRow& row = OfferTable[AnsweredOffer];
    DrawShownCards(row.offer.truly_stated, 109, 117);
    for (int j = 0; j < 5; ++j) DrawCardOrSlot(row.offer.wanted[j], 339 + kSlotGap * j, 117, false);
    SelectFont(FontNormal);
    plat::SetColor(13);
    char text[64];
    std::snprintf(text, sizeof text, "%s offers for trade...", NationName[row.nation]);
    PrintText(109, 97, text);
    PrintText(339, 97, "... and wants ...");
}

// The whole compose screen from its background: the page, the groups, the hand row (the
// scratch hand, face up once a group is selected) and the buttons.
void RedrawCompose(int nation) {
    const int old = plat::Target();
    SetBackground(ComposeBackground);
    // The full 640 x 480 copy wipes the previous drawing, so each part below can be drawn without
    // erasing its old state.
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    plat::SetTarget(Page1Handle);
    char title[48];
    std::snprintf(title, sizeof title, ComposeMode == 0 ? "Declare Trade Offers - Session %d" : "Respond To Offer - Session %d",
                  TradeSession);
    SelectFont(FontLarge);
    PrintOutlined(0, 8, 640, 5, title);
    PrintOutlined(0, 30, 640, 5, NationName[nation]);
    if (ComposeMode == 0)
        DrawOwnOfferPage(nation);
    else
        DrawRespondPage();
    DrawHeadings();
    DrawGroups(nation);
    // Three states of the hand: face down for the real nation before a group is chosen, bright
    // when the group is filled from it, and dimmed when cards come from the picker instead.
    if (ComposeGroup == GroupNone)
        DrawCardBacks(kHandX, kHandY, kHandWidth, nation);
    else if (FilledFromHand(ComposeGroup))
        DrawHandCards(kHandX, kHandY, kHandWidth, 0);
    else
        DrawHandCardsDimmed(kHandX, kHandY, kHandWidth, 0);
    // Until a group is selected the hand is face down (the privacy prompt comes first).
    if (ComposeGroup != GroupNone) DrawPointsPanel(515, 415, nation, 0, 5);
    ButtonSet& set = ComposeButtons();
    // Button states are set again on each redraw because they follow the log and the selected
    // group. Hand row and picker are opened only for groups that can take a card from them.
    SetButtonEnabled(set, ButtonTradeReview, TradeLog.count != 0 ? 1 : 0);
    SetButtonEnabled(set, ButtonHandRow, FilledFromHand(ComposeGroup) ? 1 : 0);
    SetButtonEnabled(set, ButtonCommodityPicker, ComposeGroup == GroupBluff || ComposeGroup == GroupWanted ? 1 : 0);
    LabelNationTabs(set, ComposeFirstTab());
    DrawButtonSet(set);
    DrawNationTabLabels(set, ComposeFirstTab());
    plat::SetTarget(old);
    ShowPage1();
    LoadedBackground = 0;
}

}  // namespace

void DrawDeclareOffersScreen(int nation) {
    ComposeMode = 0;
    ComposeBackground = BgTradeOffer;
    RedrawCompose(nation);
}

void DrawRespondScreen(int code, int nation) {
    // The codes count downwards from ChoiceRespondFirst: with the page starting at row 5, a code
    // two below the first answers row 7.
    AnsweredOffer = OfferPageFirst + (ChoiceRespondFirst - code);
    ComposeMode = 1;
    ComposeBackground = BgTradeRespond;
    RedrawCompose(nation);
}

void SelectOfferGroup(int code, int nation) {
    const int g = kGroupCodeFirst - code;
    // Codes run downwards too, so -19 means group 2. A code outside the groups, the group already
    // selected or a group without slots leaves selection and screen as they are.
    if (g == ComposeGroup || g < 0 || g >= kOfferGroups || GroupSlots(nation, g) == nullptr) return;
    // Set before the two calls below, because the redraw reads the selected group to choose hand,
    // picker and highlights.
    ComposeGroup = g;
    RebuildScratchHand(nation);
    RedrawCompose(nation);
}

void ComposeOffer(int nation) {
    for (;;) {
        const int r = WaitForChoice(ComposeButtons(), 0);
        // Group codes are a range, not single constants, so they are caught before the switch.
        if (r <= kGroupCodeFirst && r > kGroupCodeFirst - kOfferGroups) {
            SelectOfferGroup(r, nation);
            continue;
        }
        int next = GroupNone;
        switch (r) {
            case ChoiceDone:
                // FINISHED ends the loop only when the offer is accepted; otherwise the case falls
                // out to the rebuild and redraw below.
                if (ValidateOffer(nation) == ChoiceDone) {
                    LoadedBackground = 0;
                    return;
                }
                break;
            case ChoiceClearSection:
                ClearOfferGroup(nation);
                break;
            case ChoiceClearAll:
                ClearAllOfferGroups(nation);
                break;
            case ChoiceHandRow:
                // The hand lookup takes an x relative to the row, while the picker lookup below
                // takes screen coordinates.
                next = TakeHandCard(HandRowCardAt(MouseX - kHandX, kHandWidth), nation);
                break;
            case ChoicePicker:
                next = TakePickerCard(PickerCardAt(MouseX, MouseY), nation);
                break;
            default:
                // Goes back to waiting without a redraw, since nothing was changed.
                continue;
        }
        if (next != GroupNone) {
            // The group named by the handler is turned back into a choice code, which
            // SelectOfferGroup decodes with the same subtraction.
            SelectOfferGroup(kGroupCodeFirst - next, nation);
            continue;
        }
        RebuildScratchHand(nation);
        RedrawCompose(nation);
    }
}
