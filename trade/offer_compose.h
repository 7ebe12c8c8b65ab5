// Composing an offer or a response: the slot groups, what a click on the hand row or the
// commodity picker puts into them, and the scratch hand (record 0 of Nations: the hand without
// the cards already placed) that the hand row shows meanwhile. No drawing here.
#pragma once

#include <cstdint>

enum OfferGroup : int {
    GroupNone = -1,
    GroupTrulyStated = 0,
    GroupBluff = 1,
    GroupWanted = 2,
    GroupOwnReplacement = 3,
    GroupCounterReplacement = 4,
};
constexpr int kOfferGroups = 5;
constexpr int kGroupCodeFirst = -17;  // the code of group g's click area is -17 - g

extern int32_t ComposeGroup;     // the group being filled
extern int32_t BluffSlotsShown;  // declared cards in use, always 1

// The slots of a group in the record being composed (ComposeMode 0: the nation's own offer,
// 1: ComposedResponse); nullptr for a group the record does not have.
uint8_t* GroupSlots(int nation, int group);
// The number of slots the group uses.
int GroupSize(int group);
// The bluff replacement group of the record being composed.
int ReplacementGroup();
bool IsReplacementGroup(int group);
// Whether the hand row (or else the commodity picker) is what the group is filled from.
bool FilledFromHand(int group);

// The card into the first free slot of the current group: 1 when it went in, 0 when full.
int PlaceCardInOffer(int card, int nation);
// Empties the current group; the bluff group takes its replacement with it.
void ClearOfferGroup(int nation);
// Empties the truly-stated and bluff groups with the replacement, and for an own offer the
// wanted group.
void ClearAllOfferGroups(int nation);

// Record 0 becomes the nation's hand without the truly-stated and replacement cards placed.
void RebuildScratchHand(int nation);
void RemoveCardFromScratch(int card);

// The card of the scratch hand under offset dx of the hand row (width pixels wide), 0 for none:
// a commodity set, or with a replacement group selected a tradable calamity.
int HandRowCardAt(int dx, int width);
// The commodity of the picker under (x, y), 0 for none.
int PickerCardAt(int x, int y);

// A click on the hand row or the picker with the current group: places the card when the
// group takes it and returns the group to select next (GroupNone: stay).
int TakeHandCard(int card, int nation);
int TakePickerCard(int card, int nation);
