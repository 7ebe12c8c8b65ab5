// Discarding the goods beyond eight cards at the end of a round.
#pragma once

constexpr int kMaxGoodsKept = 8;

// The commodity a computer nation gives up next: the lowest rated set (count x count x face
// value, one card more for the Mining goods of a nation holding Mining), the lowest id among
// equals; 0 when it holds no commodity.
int RankHoldingsForDiscard(int nation);
// The computer's choice of discards, collected in the commodity counts of the scratch record 0
// and taken out of the nation's hand; it stops at eight cards or when no commodity is left.
void ChooseComputerDiscards(int nation);
// The pitch of a computer's shown discards: the current card pitch, lowered until count cards
// fit between x 80 and the right edge of the hand row.
int DiscardRowPitch(int count);
// One card of the commodity from the hand to its discard pile; false when none is held.
bool DiscardCommodity(int nation, int card);

void DiscardExcessGoods();
void DrawDiscardGoodsScreen(int nation);
void ComputerDiscardsGoods(int nation);
