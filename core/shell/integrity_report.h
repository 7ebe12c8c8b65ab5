// The report screens of the game-state checks: what a failed check found, shown one screen per
// failed check and written as a picture, with a copy of the last autosave kept for diagnosis.
//
// Call contract: the checks (run after every phase and every calamity) fill an IntegrityFindings,
// setting the failed flag of each check that failed and the entries it found, and then call
// ReportIntegrityFailures with it whenever at least one check failed. The call must come before
// the phase autosave of the failing phase, so that "savgamea.dat" still holds the game as it was
// before that phase. With any check failed and the reports on, ReportIntegrityFailures does not
// return: the program ends after the last report.
#pragma once

#include <cstdint>

#include "core/state/nation.h"

constexpr int kNoFinding = -1;

struct IntegrityFindings {
    // Which checks failed. The card check is not run in play-by-email games.
    bool cards_failed = false;
    bool tokens_failed = false;
    bool cities_failed = false;
    bool ships_failed = false;

    // Cards: the first stack 0..8 whose draw pile, hands and discards do not add up to its true
    // count, or kNoFinding; the cards of each stack held by the nations in play.
    int16_t failing_stack = kNoFinding;
    int16_t in_hand_cnt[9] = {};

    // Tokens, per NationId. Counts are shown for nations 1..9 in play; the territory entries
    // (positions 0..159, kNoFinding for none) for nations 1..11.
    int16_t tokens_on_map[kNationRecords] = {};
    int16_t token_sum[kNationRecords] = {};
    int16_t tokens_without_presence[kNationRecords];   // tokens, but OccpNat does not name the nation
    int16_t presence_without_tokens[kNationRecords];   // OccpNat names the nation, no tokens
    int16_t tokens_not_listed[kNationRecords];         // tokens in a territory terr_occp lacks
    int16_t listed_without_tokens[kNationRecords];     // a terr_occp entry without the nation's tokens
    int16_t expected_tokens = 0;                       // each nation's token total

    // Cities: counts per nation; sites (positions) for the two list mismatches.
    int16_t cities_on_map[kNationRecords] = {};
    int16_t listed_city_missing[kNationRecords];  // a city_loc entry with no city of the nation
    int16_t city_not_listed[kNationRecords];      // a city of the nation city_loc lacks

    // Ships: counts per nation; positions for the two list mismatches.
    int16_t ships_on_map[kNationRecords] = {};
    int16_t ship_slot_without_ship[kNationRecords];  // a used ship slot whose position holds none
    int16_t ships_not_in_slots[kNationRecords];      // ships of the nation that no slot names

    // Single findings: a position, or kNoFinding.
    int16_t wrong_nation_count = kNoFinding;  // NumOccupyingNations disagrees with the tokens
    int16_t too_many_barbarians = kNoFinding;
    int16_t tokens_in_sea = kNoFinding;
    int16_t pirate_tokens = kNoFinding;
    int16_t tokens_out_of_play = kNoFinding;
    int16_t negative_tokens = kNoFinding;
    int16_t negative_ships = kNoFinding;
    int16_t barbarian_city = kNoFinding;

    IntegrityFindings();
    bool AnyFailed() const { return cards_failed || tokens_failed || cities_failed || ships_failed; }
};

// The report screens are shown while this is set (initially 1).
extern uint8_t ShowIntegrityReports;

// The report screens in the order they are shown.
enum class IntegrityScreen { Cards, LostCards, Tokens, Cities, Ships };
// The screens the findings give: the card screen when the card check failed, the lost-card screen
// too when a stack count is wrong, then tokens, cities and ships for their failed checks.
int IntegrityScreens(const IntegrityFindings& f, IntegrityScreen* out);  // out holds 5
// Draws one report screen into Page1 (no buttons).
void DrawIntegrityScreen(const IntegrityFindings& f, IntegrityScreen screen);
const char* IntegrityScreenPicture(IntegrityScreen screen);

// Nothing when no check failed. Otherwise copies "savgamea.dat" to "unit_err.dat", removes the
// report pictures of earlier runs and, with the reports on, shows one report per failed check,
// each also written as its picture: CONTINUE goes on to the next; QUIT TO DOS, offered only on the
// last, and CONTINUE on the last end the program silently. With the reports off it returns after
// the copy.
void ReportIntegrityFailures(const IntegrityFindings& f);
