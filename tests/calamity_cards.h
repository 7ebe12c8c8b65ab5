// A card dealt for a test out of its draw pile into a hand, so that every card stays in one place.
#pragma once

#include "core/state/game_state.h"
#include "trade/cards.h"
#include "trade/hands.h"

// The card goes from its draw pile into n's hand; a calamity with giver from (255 drawn). False
// when no draw pile holds it.
inline bool DealCard(int n, int card, int from) {
    for (CardStack& s : TradingStock) {
        for (int i = 0; i < s.count; ++i) {
            if (s.cards[i] != card) continue;
            for (int j = i; j + 1 < s.count; ++j) s.cards[j] = s.cards[j + 1];
            s.cards[--s.count] = 0;
            const Nation none{};
            AddCardToHand(card, Nations[n], none);
            if (IsCalamity(card)) Nations[n].calamity_from[Nations[n].calamities_held - 1] = static_cast<uint8_t>(from);
            return true;
        }
    }
    return false;
}
