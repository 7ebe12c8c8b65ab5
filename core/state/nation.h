// The nation records: one Nation per NationId, the name tables and the new-game set-up of them.
#pragma once

#include <cstddef>
#include <cstdint>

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
constexpr int kNationRecords = 14;
constexpr int kLastPlayableNation = 9;

// Values of Nation.player_kind.
enum PlayerKind : uint8_t { kNotInPlay = 0, kComputer = 2, kHuman = 3 };

constexpr int kMaxShips = 4;
constexpr int kMaxCities = 10;      // entries of city_loc
constexpr int kMaxTerrOccp = 55;    // entries of terr_occp
constexpr int kMaxCalamitiesHeld = 8;
constexpr int kAdvanceCount = 24;
constexpr uint8_t kFromStack = 255;  // calamity_from of a card drawn from a stack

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

#pragma pack(push, 1)
// A nation's declared offer of the current trade session.
struct TradeOffer {
    uint8_t truly_stated[2];
    uint8_t bluff[3];
    uint8_t wanted[5];
    uint8_t bluff_replacement[3];
};

struct Nation {
    uint8_t goods[19];             // commodity cards held by card id 1..18
    uint8_t calamities_held;       // 0..8
    uint8_t calamity[8];           // card ids 19..30, slots 0..calamities_held-1
    uint8_t calamity_from[8];      // giver of each calamity, 255 drawn from a stack
    uint8_t advance[24];           // 1 when held
    uint8_t cards_bought;
    uint8_t id;
    uint8_t treasury;
    uint8_t tax_rate;
    uint8_t ships_inplay;          // 0..4
    uint8_t ship_moves[4];
    int16_t ship[4];               // position + 1 of each ship, 0 empty
    uint8_t ship_cargo[4];
    uint8_t cities_built;
    uint8_t city_loc[10];          // position + 1 of each city
    uint8_t ast_square;            // 0..16
    uint8_t ai_spare_tokens;
    int16_t advance_cost;
    uint8_t terr_occp_count;       // 0..55
    uint8_t terr_occp[55];         // position + 1 of each territory with tokens, in order of arrival
    uint8_t tokens_inplay;
    uint8_t stock;
    uint8_t player_kind;
    uint8_t ai_aggressive;
    TradeOffer offer;
    uint8_t hostility[9];          // toward nation k at k-1
    int8_t trade_attitude[9];      // toward nation k at k-1
    uint8_t reserved_187;          // 1 when built, never read
    uint8_t ai_trade_trait;
    uint8_t reserved_189;
    uint8_t calamity_passed[9];
};
#pragma pack(pop)
static_assert(sizeof(TradeOffer) == 13);
static_assert(sizeof(Nation) == 199);
static_assert(offsetof(Nation, advance) == 36 && offsetof(Nation, ship) == 69);
static_assert(offsetof(Nation, ast_square) == 92 && offsetof(Nation, terr_occp) == 97);
static_assert(offsetof(Nation, offer) == 156 && offsetof(Nation, reserved_187) == 187);
static_assert(offsetof(Nation, calamity_passed) == 190);

extern Nation Nations[kNationRecords];
extern Nation PostMoveNations[kNationRecords];  // taken right after MOVEMENT
extern Nation PreTradeNations[kNationRecords];  // taken before the trades of a session
extern int32_t TokensPerNation;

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

inline bool HasAdvance(int nation, int advance) { return Nations[nation].advance[advance] != 0; }
