// The CALAMITIES phase: Zeus's discard, the calamities held in card order, and the handing of
// each to the handler of its card.
#pragma once

#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct HeldCalamity {
    uint8_t card;    // 19..30
    uint8_t trader;  // the nation that passed it on, 255 drawn from a stack
    uint8_t victim;  // the holder, 1..9
};
#pragma pack(pop)
static_assert(sizeof(HeldCalamity) == 3);

constexpr int kCalamityListSize = 12;  // each calamity card exists once
extern HeldCalamity CalamityList[kCalamityListSize];
extern int32_t CalamityCnt;
extern int32_t TokensMostlyInPlay[10];

// Told before (done false) and after (done true) each calamity's handler; nullptr none.
extern void (*CalamityObserver)(int card, int victim, bool done);

// 1 when a nation 1..9 holds a calamity.
int HasCalamities();
// Zeus's discard of nation n: the calamities beyond two go, drawn at random, to their discard
// piles; the message naming them, or "" when the nation keeps all it holds.
std::string ZeusDiscards(int nation);
// The same for every nation in play, each with its message.
void DiscardExtraCalamities();
// CalamityList in card order: for each calamity id, its holder and giver.
void ListHeldCalamities();
// The handler's end: the card of entry i leaves its victim's hand for its discard pile.
void DiscardResolvedCalamity(int index);
// The handler of a card id (nullptr for a card that is no calamity).
using CalamityHandler = void (*)(int index);
CalamityHandler HandlerOfCalamity(int card);
