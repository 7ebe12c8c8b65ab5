/*
 * Holds the rule data of the advances as constant arrays indexed by advance id, and answers
 * questions about a set of held flags. BuildCredits works out the credits at compile time from
 * group rules and single exceptions; they are then copied into the plain array of which
 * AdvanceCreditSum adds up one column. The other lookups walk the same flags against the costs and
 * group bits. Nothing here changes at run time, so no call order matters, but the per-advance
 * tables must all keep the same order.
 */
#include "phases/advance_tables.h"

#include <array>

// The extern declaration in the header gives this const array external linkage; without that
// include it would be private to this file and other users would fail to link.
const char* const AdvanceName[kAdvanceCount] = {
    "Pottery",     "Clothmaking",    "Metalworking", "Agriculture",  "Roadbuilding", "Mining",
    "Engineering", "Astronomy",      "Coinage",      "Medicine",     "Mathematics",  "Drama & Poetry",
    "Music",       "Architecture",   "Literacy",     "Law",          "Democracy",    "Military",
    "Philosophy",  "Mysticism",      "Deism",        "Enlightenment", "Monotheism",  "Theology",
};

const char* const AdvanceNameUpper[kAdvanceCount] = {
    "POTTERY",     "CLOTHMAKING",    "METALWORKING", "AGRICULTURE",   "ROADBUILDING", "MINING",
    "ENGINEERING", "ASTRONOMY",      "COINAGE",      "MEDICINE",      "MATHEMATICS",  "DRAMA & POETRY",
    "MUSIC",       "ARCHITECTURE",   "LITERACY",     "LAW",           "DEMOCRACY",    "MILITARY",
    "PHILOSOPHY",  "MYSTICISM",      "DEISM",        "ENLIGHTENMENT", "MONOTHEISM",   "THEOLOGY",
};

const int16_t AdvanceCost[kAdvanceCount] = {
    45, 45, 80, 110, 160, 180, 140, 80, 110, 140, 230, 60, 60, 120, 110, 170, 200, 180, 240, 50, 80, 150, 220, 250,
};

const int16_t AdvancePrereq[kAdvanceCount] = {
    0, 0, 0, 0, kEngineering, kEngineering, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, kLaw,         0,            kLaw, 0, 0, 0, kEnlightenment, kEnlightenment,
};

namespace {
constexpr uint16_t kCr = kGroupCrafts, kSc = kGroupSciences, kAr = kGroupArts, kCi = kGroupCivics,
                   kRe = kGroupReligion;
}  // namespace

// Engineering, Mathematics, Literacy and Mysticism set two bits each. AdvanceFrame has a
// two-colour value at the same four places, so moving an advance to another group means changing
// both tables.
const uint16_t AdvanceGroups[kAdvanceCount] = {
    kCr, kCr, kCr, kCr, kCr, kCr, kCr | kSc, kSc, kSc, kSc, kSc | kAr, kAr,
    kAr, kAr, kAr | kCi, kCi, kCi, kCi, kCi, kAr | kRe, kRe, kRe, kRe, kRe,
};

// For Engineering, 0x8402 splits into 0x84 = 132, the Crafts colour, on the left and 2, the
// Sciences colour, on the right.
const uint16_t AdvanceFrame[kAdvanceCount] = {
    132, 132, 132, 132, 132, 132, 0x8402, 2, 2, 2, 0x020C, 12,
    12,  12,  0x0C06, 6, 6, 6, 6, 0x0C08, 8, 8, 8, 8,
};

namespace {

struct CreditEntry {
    uint8_t target;
    uint8_t credit;
};

// The array starts at zero, so a pair that no rule names gives no credit. The helper assigns and
// does not add: a pair named twice would keep the later value.
constexpr std::array<std::array<uint8_t, kAdvanceCount>, kAdvanceCount> BuildCredits() {
    std::array<std::array<uint8_t, kAdvanceCount>, kAdvanceCount> c{};
    auto give = [&c](int held, std::initializer_list<int> targets, uint8_t credit) {
        for (int t : targets) c[held][t] = credit;
    };
    // Crafts: 10 toward each other Crafts advance, except Roadbuilding and Mining toward Engineering.
    for (int k = kPottery; k <= kEngineering; ++k) {
        for (int t = kPottery; t <= kEngineering; ++t) {
            // Engineering must be held before Roadbuilding or Mining can be bought, so those two
            // pairs stay 0. Roadbuilding's row therefore sums to 5 * 10 + 2 * 10 = 70, not 80.
            if (t == k || (t == kEngineering && (k == kRoadbuilding || k == kMining))) continue;
            c[k][t] = 10;
        }
        give(k, {kDemocracy, kMonotheism}, 10);
    }
    give(kMetalworking, {kMilitary}, 20);
    // Sciences.
    for (int k = kEngineering; k <= kMathematics; ++k) {
        for (int t = kEngineering; t <= kMathematics; ++t)
            if (t != k) c[k][t] = 20;
    }
    // Stops at Medicine because Mathematics gives these two targets 25, set below.
    for (int k = kEngineering; k <= kMedicine; ++k) give(k, {kPhilosophy, kTheology}, 20);
    // Arts and beyond.
    give(kMathematics, {kDramaPoetry, kMusic, kArchitecture, kLiteracy, kLaw, kMysticism}, 5);
    give(kMathematics, {kPhilosophy, kTheology}, 25);
    give(kMathematics, {kEnlightenment}, 10);
    // Law gets the 5 points too, although AdvanceGroups puts it in Civics alone.
    give(kDramaPoetry, {kMathematics, kMusic, kArchitecture, kLaw, kMysticism}, 5);
    give(kDramaPoetry, {kLiteracy}, 20);
    give(kDramaPoetry, {kDemocracy, kEnlightenment}, 10);
    give(kMusic, {kDramaPoetry, kArchitecture, kLiteracy, kLaw, kMysticism}, 5);
    give(kMusic, {kMathematics, kPhilosophy}, 20);
    give(kMusic, {kDemocracy, kEnlightenment}, 10);
    give(kArchitecture, {kMathematics, kDramaPoetry, kMusic, kLiteracy, kMysticism}, 5);
    give(kArchitecture, {kLaw}, 15);
    give(kArchitecture, {kDemocracy, kEnlightenment}, 10);
    give(kLiteracy, {kMathematics, kDramaPoetry, kMusic, kArchitecture, kMysticism}, 5);
    give(kLiteracy, {kLaw, kDemocracy, kPhilosophy}, 25);
    give(kLiteracy, {kEnlightenment}, 10);
    // Religion.
    give(kMysticism, {kMathematics, kDramaPoetry, kMusic, kArchitecture, kLiteracy}, 5);
    give(kMysticism, {kDeism, kEnlightenment, kMonotheism, kTheology}, 15);
    give(kDeism, {kEnlightenment, kMonotheism, kTheology}, 15);
    give(kEnlightenment, {kMonotheism, kTheology}, 15);
    return c;
}

constexpr auto kCredits = BuildCredits();

}  // namespace

// The initializers are constant expressions, so the table is filled before any run-time
// initialization. A column left out of ROW would compile and read as 0.
const uint8_t AdvanceCredit[kAdvanceCount][kAdvanceCount] = {
#define ROW(k)                                                                                                    \
    {kCredits[k][0],  kCredits[k][1],  kCredits[k][2],  kCredits[k][3],  kCredits[k][4],  kCredits[k][5],         \
     kCredits[k][6],  kCredits[k][7],  kCredits[k][8],  kCredits[k][9],  kCredits[k][10], kCredits[k][11],        \
     kCredits[k][12], kCredits[k][13], kCredits[k][14], kCredits[k][15], kCredits[k][16], kCredits[k][17],        \
     kCredits[k][18], kCredits[k][19], kCredits[k][20], kCredits[k][21], kCredits[k][22], kCredits[k][23]}
    ROW(0),  ROW(1),  ROW(2),  ROW(3),  ROW(4),  ROW(5),  ROW(6),  ROW(7),  ROW(8),  ROW(9),  ROW(10), ROW(11),
    ROW(12), ROW(13), ROW(14), ROW(15), ROW(16), ROW(17), ROW(18), ROW(19), ROW(20), ROW(21), ROW(22), ROW(23),
#undef ROW
};

// Runs parallel to MiningGoodsName by choice, not by commodity number: choice 2 is 12 and choice 3
// is 11.
const uint8_t MiningGoods[kMiningChoices] = {0, 4, 12, 11, 16, 18};
const char* const MiningGoodsName[kMiningChoices] = {"NONE", "IRON", "BRONZE", "SILVER", "GEMS", "GOLD"};

// The sum is not capped at the price: with the other six Crafts held, Pottery gets 6 * 10 = 60
// against a cost of 45. A target outside the table gives 0.
int AdvanceCreditSum(const uint8_t held[kAdvanceCount], int target) {
    if (target < 0 || target >= kAdvanceCount) return 0;
    int sum = 0;
    for (int k = 0; k < kAdvanceCount; ++k)
        if (held[k]) sum += AdvanceCredit[k][target];
    return sum;
}

// Merging the bits first counts a shared group once: Engineering and Mathematics together cover
// three groups, not four.
int GroupsCovered(const uint8_t held[kAdvanceCount]) {
    uint16_t groups = 0;
    for (int k = 0; k < kAdvanceCount; ++k)
        if (held[k]) groups |= AdvanceGroups[k];
    int count = 0;
    for (int g = 0; g < kAdvanceGroupCount; ++g)
        if (groups & (1u << g)) ++count;
    return count;
}

int AdvancesHeldCount(const uint8_t held[kAdvanceCount]) {
    int count = 0;
    for (int k = 0; k < kAdvanceCount; ++k)
        if (held[k]) ++count;
    return count;
}

// Adds full table costs, without regard to credits that lowered the price paid.
int AdvanceCostTotal(const uint8_t held[kAdvanceCount]) {
    int total = 0;
    for (int k = 0; k < kAdvanceCount; ++k)
        if (held[k]) total += AdvanceCost[k];
    return total;
}
