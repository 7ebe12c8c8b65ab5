// The constant tables of the 24 advances and of the succession chart. Indexed by advance id
// (AdvanceIdValue in core/nation.h), by nation 1..9 (row n - 1) and by chart square 0..16.
#pragma once

#include <cstdint>

#include "core/state/nation.h"

// Bits of AdvanceGroups.
enum AdvanceGroupBit : uint16_t {
    kGroupCrafts = 1 << 0,
    kGroupSciences = 1 << 1,
    kGroupArts = 1 << 2,
    kGroupCivics = 1 << 3,
    kGroupReligion = 1 << 4,
};
constexpr int kAdvanceGroupCount = 5;

extern const char* const AdvanceName[kAdvanceCount];       // "Pottery" .. "Theology"
extern const char* const AdvanceNameUpper[kAdvanceCount];  // "POTTERY" .. "THEOLOGY"
extern const int16_t AdvanceCost[kAdvanceCount];
// The advance that must be held first; 0 means none (nothing requires Pottery).
extern const int16_t AdvancePrereq[kAdvanceCount];
extern const uint16_t AdvanceGroups[kAdvanceCount];
// Button frame colours: 255 or less one colour; otherwise high byte the left half, low byte the right.
extern const uint16_t AdvanceFrame[kAdvanceCount];
// [held][target]: what holding an advance takes off the price of another.
extern const uint8_t AdvanceCredit[kAdvanceCount][kAdvanceCount];
// Description lines separated by line feeds, each caption in the caption colour (0x8F .. 0x8E).
extern const char* const AdvanceText[kAdvanceCount];

// Mining choice 0..5: the commodity added to a set (0 none), and its name.
constexpr int kMiningChoices = 6;
extern const uint8_t MiningGoods[kMiningChoices];
extern const char* const MiningGoodsName[kMiningChoices];

constexpr int kAstRows = 9;
constexpr int kAstSquares = 17;  // 0..16; square 16 ends the game
constexpr int kAstLastSquare = kAstSquares - 1;

#pragma pack(push, 1)
struct AstSquare {
    int16_t epoch;  // 0..5, 5 only for the last square
    int16_t cost;   // epoch 4: the advance-cost total needed to enter; otherwise 0 or epoch + 1
};
static_assert(sizeof(AstSquare) == 4);

struct AstRequirement {
    uint8_t cities;
    uint8_t groups;
    uint8_t advances;
    uint8_t cost_hundreds;
    uint8_t epoch;  // the last square holds 4
};
static_assert(sizeof(AstRequirement) == 5);
#pragma pack(pop)

extern const AstSquare AstChart[kAstRows][kAstSquares];
extern const AstRequirement AstRequirements[kAstRows][kAstSquares];

// Lookups over a set of held flags (Nation.advance or a scratch copy), one byte per advance.
// The credit toward target: the sum of AdvanceCredit[k][target] over the advances k held.
int AdvanceCreditSum(const uint8_t held[kAdvanceCount], int target);
// The number of the five groups in which at least one advance is held.
int GroupsCovered(const uint8_t held[kAdvanceCount]);
int AdvancesHeldCount(const uint8_t held[kAdvanceCount]);
// The sum of the costs of the advances held.
int AdvanceCostTotal(const uint8_t held[kAdvanceCount]);

// The epoch of nation n's current chart square (0 for a nation outside 1..9).
int AstEpochOf(int n);
