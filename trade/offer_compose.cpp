/*
 * Fills the slots of the offer or response being composed. GroupSlots maps the current group to
 * bytes in the live record, so a placed card is in the offer at once. TakeHandCard and
 * TakePickerCard check whether the group accepts the card, place it and name the group to go to
 * next; ComposeGroup itself is not changed here. Hand cards also leave the scratch record 0, which
 * RebuildScratchHand can derive afresh from the nation's hand and the placed cards.
 */
#include "trade/offer_compose.h"

#include <cstring>

#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "trade/cards.h"
#include "trade/hand_display.h"
#include "trade/hands.h"
#include "trade/offers.h"

int32_t ComposeGroup = GroupNone;
int32_t BluffSlotsShown = 1;

namespace {

// Indexed by OfferGroup, so the order must follow the enum. These sizes bound both placing and
// clearing.
constexpr int kGroupSize[kOfferGroups] = {2, 1, 5, 1, 1};
constexpr int kPickerX = 565, kPickerY = 24, kPickerColumn = 40, kPickerRow = 47, kPickerRows = 9;

int CountSet(const uint8_t* slots, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i) n += slots[i] != 0;
    return n;
}

void ClearGroup(int nation, int group) {
    if (uint8_t* slots = GroupSlots(nation, group)) std::memset(slots, 0, static_cast<size_t>(GroupSize(group)));
}

}  // namespace

// GroupNone gives 0, so loops over its slots do nothing.
int GroupSize(int group) { return group >= 0 && group < kOfferGroups ? kGroupSize[group] : 0; }
int ReplacementGroup() { return ComposeMode == 0 ? GroupOwnReplacement : GroupCounterReplacement; }
bool IsReplacementGroup(int group) { return group == GroupOwnReplacement || group == GroupCounterReplacement; }
bool FilledFromHand(int group) { return group == GroupTrulyStated || IsReplacementGroup(group); }

uint8_t* GroupSlots(int nation, int group) {
    if (ComposeMode == 0) {
        TradeOffer& o = Nations[nation].offer;
        switch (group) {
            case GroupTrulyStated: return o.truly_stated;
            case GroupBluff: return o.bluff;
            case GroupWanted: return o.wanted;
            case GroupOwnReplacement: return o.bluff_replacement;
            default: return nullptr;
        }
    }
    // A response has no wanted group, and without a current response there are no slots, so
    // callers must be ready for nullptr.
    if (ComposedResponse == nullptr) return nullptr;
    switch (group) {
        case GroupTrulyStated: return ComposedResponse->truly_stated;
        case GroupBluff: return ComposedResponse->bluff;
        case GroupCounterReplacement: return ComposedResponse->bluff_replacement;
        default: return nullptr;
    }
}

int PlaceCardInOffer(int card, int nation) {
    uint8_t* slots = GroupSlots(nation, ComposeGroup);
    if (slots == nullptr) return 0;
    for (int i = 0; i < GroupSize(ComposeGroup); ++i) {
        // 0 marks a free slot. The kind of card is not checked here; TakeHandCard and
        // TakePickerCard do that first.
        if (slots[i] != 0) continue;
        slots[i] = static_cast<uint8_t>(card);
        return 1;
    }
    return 0;
}

void ClearOfferGroup(int nation) {
    ClearGroup(nation, ComposeGroup);
    // The replacement is the card given in place of the bluff, so it has no meaning once the bluff
    // is gone. The scratch hand is not touched; RebuildScratchHand brings the freed card back into
    // it.
    if (ComposeGroup == GroupBluff) ClearGroup(nation, ReplacementGroup());
}

void ClearAllOfferGroups(int nation) {
    ClearGroup(nation, GroupTrulyStated);
    ClearGroup(nation, GroupBluff);
    ClearGroup(nation, ReplacementGroup());
    if (ComposeMode == 0) ClearGroup(nation, GroupWanted);
}

void RemoveCardFromScratch(int card) {
    if (IsCommodity(card)) {
        if (static_cast<int8_t>(Nations[0].goods[card]) > 0) --Nations[0].goods[card];
        return;
    }
    RemoveCardFromHand(card, Nations[0]);
}

void RebuildScratchHand(int nation) {
    Nations[0] = Nations[nation];
    // Bluff and wanted cards are not subtracted, since neither is given from the hand.
    for (int group : {static_cast<int>(GroupTrulyStated), ReplacementGroup()}) {
        const uint8_t* slots = GroupSlots(nation, group);
        if (slots == nullptr) continue;
        for (int i = 0; i < GroupSize(group); ++i)
            if (slots[i] != 0) RemoveCardFromScratch(slots[i]);
    }
}

int HandRowCardAt(int dx, int width) {
    const HandLayout layout = LayOutHand(0, width);
    if (const int c = CommodityAt(layout, dx); c != 0) return c;
    // Calamities are looked at just for replacement groups; one that is not tradable gives 0.
    if (!IsReplacementGroup(ComposeGroup)) return 0;
    for (const PlacedCard& p : layout.cards)
        if (!IsCommodity(p.card) && dx >= p.x && dx < p.x + kCardWidth) return IsTradableCalamity(p.card) ? p.card : 0;
    return 0;
}

int PickerCardAt(int x, int y) {
    const int dx = x - kPickerX, dy = y - kPickerY;
    int column = 0;
    if (dx >= 0 && dx <= kCardWidth) column = 1;
    if (dx >= kPickerColumn && dx <= kPickerColumn + kCardWidth) column = 2;
    // dy < 0 is tested on its own because integer division would turn -46 to -1 into row 0.
    if (column == 0 || dy < 0 || dy / kPickerRow >= kPickerRows) return 0;
    // Ids run left to right, two per row: at (610, 120), dx is 45 (column 2) and dy is 96 (row 2),
    // which gives card 6.
    return 2 * (dy / kPickerRow) + column;
}

int TakeHandCard(int card, int nation) {
    if (card == 0 || !FilledFromHand(ComposeGroup)) return GroupNone;
    if (ComposeGroup == GroupTrulyStated && !IsCommodity(card)) return GroupNone;
    // Placed before it leaves the scratch hand, so a full group leaves the card in the row.
    if (!PlaceCardInOffer(card, nation)) return GroupNone;
    RemoveCardFromScratch(card);
    const uint8_t* slots = GroupSlots(nation, ComposeGroup);
    if (ComposeGroup == GroupTrulyStated && CountSet(slots, 2) == 2) return GroupBluff;
    // An own offer goes on to the wanted cards; a response has no such group and stays.
    if (ComposeGroup == GroupOwnReplacement) return GroupWanted;
    return GroupNone;
}

int TakePickerCard(int card, int nation) {
    if (!IsCommodity(card)) return GroupNone;
    if (ComposeGroup == GroupWanted) {
        PlaceCardInOffer(card, nation);
        return GroupNone;
    }
    if (ComposeGroup != GroupBluff) return GroupNone;
    const uint8_t* bluff = GroupSlots(nation, GroupBluff);
    // Counts the real hand, not the scratch one: beyond the two true cards and the bluffs already
    // placed, one card must remain as the replacement. With 2 cards held a bluff is refused, with
    // 3 the first is accepted.
    if (bluff == nullptr || CardsHeld(nation) <= 2 + CountSet(bluff, 3)) return GroupNone;
    return PlaceCardInOffer(card, nation) ? ReplacementGroup() : GroupNone;
}
