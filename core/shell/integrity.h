// The consistency checks run after every phase: cards, tokens, cities and ships on the map
// against the nations' records.
#pragma once

#include <cstdint>

#include "core/state/game_state.h"

constexpr int kNoEntry = -1;  // "none" in the report fields
extern const int16_t StackTrueCount[9];
extern int16_t ExpectedTokens;
extern int16_t InHandCnt[9];

// What the checks found, for the report screens. Territory fields hold positions, site fields
// positions, every field kNoEntry when nothing was found. Per-nation arrays by NationId 0..11.
struct IntegrityReport {
    bool cards_failed = false, tokens_failed = false, cities_failed = false, ships_failed = false;
    int negative_goods_nation = kNoEntry;
    int failing_stack = kNoEntry;
    int tokens_on_map[12] = {};
    int token_sum[12] = {};
    int tokens_without_presence[12], presence_without_tokens[12];
    int listed_without_tokens[12], tokens_not_listed[12];
    int cities_on_map[12] = {};
    int listed_city_missing[12], city_not_listed[12];
    int ships_on_map[12] = {};
    int ship_slot_empty[12], ships_not_in_slot[12];
    int wrong_nation_count = kNoEntry, too_many_barbarians = kNoEntry, tokens_in_sea = kNoEntry;
    int pirate_tokens = kNoEntry, tokens_out_of_play = kNoEntry, negative_tokens = kNoEntry;
    int negative_ships = kNoEntry, barbarian_city = kNoEntry;

    IntegrityReport();
    bool AnyFailed() const { return cards_failed || tokens_failed || cities_failed || ships_failed; }
};

// The four checks on the live state (in play-by-email games the card check counts the discards
// held back for the host).
IntegrityReport RunIntegrityChecks();
bool CheckCards(IntegrityReport* r);
bool CheckTokens(IntegrityReport* r);
bool CheckCities(IntegrityReport* r);
bool CheckShips(IntegrityReport* r);

// The same four checks on a game state held apart from the live game (a file read into scratch
// state, which is refused unless it passes), with the territories in play of its own board
// variant: true when it passes them all.
bool GameStatePassesIntegrity(const GameState& g);

// Runs the checks; on a failure keeps the last autosave as "unit_err.dat", removes the old
// report pictures and hands the findings to the report screens, after which the program ends.
void CheckGameIntegrity();

// A stand-in for the report screens (for tests); without one the screens of
// core/integrity_report.h are shown.
using IntegrityReportScreens = void (*)(const IntegrityReport& report);
void SetIntegrityReportScreens(IntegrityReportScreens screens);
// The last findings of CheckGameIntegrity.
const IntegrityReport& LastIntegrityReport();
// No report screens installed, no report yet and the expected totals zero, as at program start.
void ResetIntegrityChecks();
