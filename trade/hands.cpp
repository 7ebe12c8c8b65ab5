/*
 * Moves cards in and out of Nation records. Commodities are plain counts by card id, while
 * calamities sit in slots packed from 0, with the giver in a parallel array; slots at or above
 * calamities_held do not count. PutCalamity and TakeSlot keep that packing, and the add, draw and
 * remove functions go through them for calamities.
 */
#include "trade/hands.h"

#include <utility>

#include "core/state/nation.h"
#include "trade/cards.h"
#include "trade/trade_phases.h"

namespace {

bool ValidNation(int n) { return n >= 0 && n < kNationRecords; }

// Capped at the number of slots, so the loops that use it stay inside the arrays.
int HeldCalamities(const Nation& hand) {
    return hand.calamities_held <= kMaxCalamitiesHeld ? hand.calamities_held : kMaxCalamitiesHeld;
}

// Takes a calamity into the next free slot; when all are taken it goes to its discard pile,
// so the card totals stay whole.
bool PutCalamity(Nation& hand, int card, uint8_t giver) {
    const int held = HeldCalamities(hand);
    if (held >= kMaxCalamitiesHeld) {
        ReturnCardToStack(card);
        return false;
    }
    hand.calamity[held] = static_cast<uint8_t>(card);
    hand.calamity_from[held] = giver;
    hand.calamities_held = static_cast<uint8_t>(held + 1);
    return true;
}

// Removes the calamity's slot, moving those above down; -1 when it is not held.
int TakeSlot(Nation& hand, int card) {
    const int held = HeldCalamities(hand);
    for (int i = 0; i < held; ++i) {
        if (hand.calamity[i] != card) continue;
        // Card and giver move together. With slots A, B, C, taking A leaves B, C, C and a count of
        // 2; index 2 is returned so that the caller can clear the leftover.
        for (int j = i; j + 1 < held; ++j) {
            hand.calamity[j] = hand.calamity[j + 1];
            hand.calamity_from[j] = hand.calamity_from[j + 1];
        }
        hand.calamities_held = static_cast<uint8_t>(held - 1);
        return held - 1;
    }
    return -1;
}

}  // namespace

int HandValue(int n) {
    if (!ValidNation(n)) return 0;
    int total = 0;
    for (int c = 1; c <= kLastCommodity; ++c) {
        const int k = static_cast<int8_t>(Nations[n].goods[c]);
        // Squared, so a set grows faster than its size: three cards of face value 4 count 36, a
        // fourth makes it 64.
        total += k * k * CardFaceValue[c];
    }
    return total;
}

int CardsHeld(int nation) {
    if (!ValidNation(nation)) return 0;
    const Nation& n = Nations[nation];
    int total = n.calamities_held;
    for (int c = 1; c <= kLastCommodity; ++c) total += static_cast<int8_t>(n.goods[c]);
    return total;
}

int DrawFromStack(int stack, int nation) {
    if (stack < 0 || stack >= kStacks || !ValidNation(nation)) return 0;
    CardStack& pile = TradingStock[stack];
    // A count outside the pile's range is treated like an empty pile: nothing changes and 0 is
    // returned.
    if (pile.count <= 0 || pile.count > kStackCards) return 0;
    --pile.count;
    const int card = pile.cards[pile.count];
    Nation& hand = Nations[nation];
    if (IsCommodity(card)) {
        ++hand.goods[card];
    } else if (IsCalamity(card)) {
        PutCalamity(hand, card, kFromStack);
    }
    // The id is returned even when the hand had no free slot and PutCalamity sent the card to its
    // discard pile.
    return card;
}

void SortCalamities(int nation) {
    if (!ValidNation(nation)) return;
    Nation& hand = Nations[nation];
    const int held = HeldCalamities(hand);
    for (int pass = 0; pass + 1 < held; ++pass) {
        for (int i = 0; i + 1 < held - pass; ++i) {
            // Equal cards are not swapped, so they keep their order and their givers.
            if (hand.calamity[i] > hand.calamity[i + 1]) {
                std::swap(hand.calamity[i], hand.calamity[i + 1]);
                std::swap(hand.calamity_from[i], hand.calamity_from[i + 1]);
            }
        }
    }
}

bool AddCardToHand(int card, Nation& hand, const Nation& giver) {
    if (IsCommodity(card)) {
        ++hand.goods[card];
        return true;
    }
    if (IsCalamity(card)) return PutCalamity(hand, card, giver.id);
    return false;
}

void RemoveCardFromHand(int card, Nation& hand) {
    if (IsCommodity(card)) {
        // The count is not checked here, so the caller must know the card is held;
        // RemoveCardFromScratch makes that check for record 0.
        --hand.goods[card];
        return;
    }
    if (!IsCalamity(card)) return;
    const int freed = TakeSlot(hand, card);
    if (freed >= 0) {
        hand.calamity[freed] = 0;
        hand.calamity_from[freed] = kFromStack;
    }
}

void RemoveCalamityFromHand(int card, Nation& hand) {
    if (IsCalamity(card)) TakeSlot(hand, card);
}
