/*
 * Holds the nation name tables and choice lists, and builds the nation records of a new game from
 * PlayerCount. NationSetRow turns a player count into a row of NationSets. InitNationRecords takes
 * the token allotment from TokensForPlayerCount and writes it to TokensPerNation and to the stock
 * of records 1 to 13.
 */
#include "core/state/nation.h"

#include <cstring>

#include "core/state/territory.h"


const char* NationName[14] = {"",     "AFRICA",  "IBERIA",  "ILLYRIA", "THRACE",        "CRETE",         "ASIA",
                              "ASSYRIA", "BABYLON", "EGYPT", "PIRATE",  "BARBARIAN", "FIRST FACTION", "SECOND FACTION"};
const char* NationCode[10] = {"", "AFRC", "IBER", "ILLY", "THRC", "CRET", "ASIA", "ASSY", "BABL", "EGYP"};
const char* NationAdjective[12] = {"",      "African", "Iberian",  "Illyrian",   "Thracian", "Cretan",
                                   "Asian", "Assyrian", "Babylonian", "Egyptian", "Pirate",   "Barbarian"};

const NationSet NationSets[10] = {
    {5, {0, 1, 2, 3, 4}},
    {6, {0, 1, 2, 3, 4, 5}},
    {6, {0, 1, 2, 3, 4, 5}},
    {5, {0, 6, 7, 8, 9}},
    {7, {0, 1, 2, 3, 4, 5, 6}},
    {7, {0, 1, 5, 6, 7, 8, 9}},
    {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {9, {0, 1, 2, 3, 4, 5, 6, 7, 9}},
};

// Four and five players have two rows each: 4 gives 2 or 3 and 5 gives 4 or 5, the lower one when
// more_than_three is set. Six gives 6, or 9 with it. Two players give 0, which is raised to 1.
int NationSetRow(int player_count, bool more_than_three) {
    int row = player_count - 2;
    if (player_count >= 6) {
        row += 2;
        if (more_than_three && player_count == 6) row = 9;
    } else if (player_count == 4 || player_count == 5) {
        if (!more_than_three) row += 1;
        if (player_count == 5) row += 1;
    }
    if (row < 1) row = 1;
    if (row > 9) row = 9;
    return row;
}

// Odd counts give 47 and even ones 55, except that 7 and 8 are the other way round.
int32_t TokensForPlayerCount(int player_count) {
    int32_t tokens = (player_count % 2 != 0) ? 47 : 55;
    if (player_count == 7) tokens = 55;
    if (player_count == 8) tokens = 47;
    return tokens;
}

void InitNationRecords() {
    TokensPerNation = TokensForPlayerCount(PlayerCount);
    std::memset(&Nations[0], 0, sizeof(Nation));
    for (int i = 1; i < kNationRecords; ++i) {
        Nation& n = Nations[i];
        std::memset(&n, 0, sizeof n);
        n.player_kind = (i < 10) ? kNotInPlay : kHuman;
        // 255 marks an unused entry; it cannot be mistaken for a stored position + 1, which ends
        // at 160.
        std::memset(n.terr_occp, 255, sizeof n.terr_occp);
        n.id = static_cast<uint8_t>(i);
        n.stock = static_cast<uint8_t>(TokensPerNation);
        n.tax_rate = 2;
        std::memset(n.trade_attitude, 20, sizeof n.trade_attitude);
        std::memset(n.calamity_from, kFromStack, sizeof n.calamity_from);
        n.reserved_187 = 1;
        n.ai_trade_trait = 1;
    }
}
