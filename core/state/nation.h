// The nation records: one Nation per NationId, the name tables and the new-game set-up of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/state/game_state.h"

// NationId values. 1..9 play; 10 and 11 are the pirates and barbarians of the calamities, 12 and 13
// the two factions of a civil war. Record 0 is scratch space.
enum NationIdValue : uint8_t {
    kNoNation = 0,
    kAfrica = 1,
    kIberia = 2,  // ITALY in a three-nation game
    kIllyria = 3,
    kThrace = 4,
    kCrete = 5,
    kAsia = 6,
    kAssyria = 7,
    kBabylon = 8,
    kEgypt = 9,
    kPirate = 10,
    kBarbarian = 11,
    kFirstFaction = 12,
    kSecondFaction = 13,
};

// Values of Nation.player_kind.
enum PlayerKind : uint8_t { kNotInPlay = 0, kComputer = 2, kHuman = 3 };

// Advance ids, the index of Nation.advance; the tables of each advance are in phases/advance_tables.h.
enum AdvanceIdValue : uint8_t {
    kPottery = 0,
    kClothmaking = 1,
    kMetalworking = 2,
    kAgriculture = 3,
    kRoadbuilding = 4,
    kMining = 5,
    kEngineering = 6,
    kAstronomy = 7,
    kCoinage = 8,
    kMedicine = 9,
    kMathematics = 10,
    kDramaPoetry = 11,
    kMusic = 12,
    kArchitecture = 13,
    kLiteracy = 14,
    kLaw = 15,
    kDemocracy = 16,
    kMilitary = 17,
    kPhilosophy = 18,
    kMysticism = 19,
    kDeism = 20,
    kEnlightenment = 21,
    kMonotheism = 22,
    kTheology = 23,
};

// Name tables by NationId; entry 2 follows the nation variant.
extern const char* NationName[14];
extern const char* NationCode[10];
extern const char* NationAdjective[12];

// The nations that may be chosen, by row (see NationSetRow). count includes a leading 0 entry.
struct NationSet {
    int32_t count;
    uint8_t nations[10];
};
extern const NationSet NationSets[10];

// The row of NationSets for a game of player_count nations.
int NationSetRow(int player_count, bool more_than_three);

// Tokens each nation owns in a game of player_count nations.
int32_t TokensForPlayerCount(int player_count);

// Builds records 1..13 for a new game (every field from zero or its initial value).
void InitNationRecords();

