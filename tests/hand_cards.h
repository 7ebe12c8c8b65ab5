// Cards from the draw piles into a nation's hand, so that every card stays in one place.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/state/nation.h"
#include "state_fixture.h"
#include "trade/cards.h"
#include "trade/hands.h"

inline void Give(int nation, std::initializer_list<uint8_t> cards) {
    for (uint8_t c : cards) {
        TakeFromStock(c);
        Nation none{};
        none.id = kFromStack;
        AddCardToHand(c, Nations[nation], none);
        if (IsCalamity(c)) Nations[nation].calamity_from[Nations[nation].calamities_held - 1] = kFromStack;
    }
}
