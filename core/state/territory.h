// The board's changing state: one TerrRecord per territory, one CitySite per position, the game
// options and the counters of the running game.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kTerritories = 157;    // positions 0..156 are territories (land and sea)
constexpr int kPositions = 160;      // 157..159 are the second coasts of 57, 13 and 135
constexpr int kTerrRecords = 161;    // record p + 1 is position p; record 0 stands for no territory

#pragma pack(push, 1)
struct TerrRecord {
    uint8_t index;                 // the record's own number 0..160
    uint8_t NumOccupyingNations;
    uint8_t OccpNat[13];           // entry n-1: n when nation n has tokens here, else 0
    int8_t NumTok[13];             // tokens of nation n at n-1
    int8_t ships[9];               // ships of nation n here
    int8_t unmoved[9];
    uint8_t selected_ship[9];      // ship slot 0..3 in use here
    int16_t ai_reserved_tokens;
    int16_t ai_reinforcements;
    uint8_t ai_attack_mark;
    uint8_t loss_mark[9];
};

// The layout of territory records in game files before version 52 (one unmoved byte).
struct TerrRecordV51 {
    uint8_t index;
    uint8_t NumOccupyingNations;
    uint8_t OccpNat[13];
    int8_t NumTok[13];
    int8_t ships[9];
    int8_t unmoved;
    uint8_t selected_ship[9];
    int16_t ai_reserved_tokens;
    int16_t ai_reinforcements;
    uint8_t ai_attack_mark;
    uint8_t loss_mark[9];
};

struct CitySite {
    uint8_t owner;  // nation owning the city (or planning one), 0 none
    uint8_t round;  // low byte of the round built or taken; 255 after removal
    uint8_t flags;  // kCityPresent, kCityPlanned
};

struct GameOptions {
    int8_t humans;
    int8_t computers;
    int8_t file_nation;
    uint8_t trade_rules;  // low nibble max_sessions, high nibble min_goods
    uint16_t flags;
};
#pragma pack(pop)
static_assert(sizeof(TerrRecord) == 69);
static_assert(offsetof(TerrRecord, NumTok) == 15 && offsetof(TerrRecord, selected_ship) == 46);
static_assert(offsetof(TerrRecord, loss_mark) == 60);
static_assert(sizeof(TerrRecordV51) == 61);
static_assert(sizeof(CitySite) == 3);
static_assert(sizeof(GameOptions) == 6);

constexpr uint8_t kCityPresent = 0x01;
constexpr uint8_t kCityPlanned = 0x02;

// GameOptions.flags bits.
constexpr uint16_t kOptMovesRecorded = 0x0001;
constexpr uint16_t kOptMoreThanThree = 0x0002;
constexpr uint16_t kOptNewGame = 0x0004;
constexpr uint16_t kOptExtraCalamities = 0x0010;
constexpr uint16_t kOptBuyAnyStack = 0x0020;
constexpr uint16_t kOptTwoPerCity = 0x0040;
constexpr uint16_t kOptPbem = 0x0080;
constexpr uint16_t kOptLocalFile = 0x0100;
constexpr uint16_t kOptAiLevelMask = 0x0C00;
constexpr int kOptAiLevelShift = 10;
constexpr uint16_t kOptTwoForTradeRound = 0x1000;
constexpr uint16_t kOptGoodsKnown = 0x2000;

inline int MaxSessions(const GameOptions& o) { return o.trade_rules & 0x0F; }
inline int MinGoods(const GameOptions& o) { return o.trade_rules >> 4; }
inline int AiLevel(const GameOptions& o) { return (o.flags & kOptAiLevelMask) >> kOptAiLevelShift; }
inline bool MoreThanThree(const GameOptions& o) { return (o.flags & kOptMoreThanThree) != 0; }

extern TerrRecord Terr[kTerrRecords];
extern CitySite CityBuilt[kPositions];
extern TerrRecord PreMoveTerr[kTerrRecords];
extern CitySite PreMoveCityBuilt[kPositions];
extern TerrRecord PostMoveTerr[kTerrRecords];
extern CitySite PostMoveCityBuilt[kPositions];
extern GameOptions Options;

// Counters of the running game.
extern int16_t Round;
extern uint8_t Phase;
extern int32_t CurrentNation;
extern int32_t NationsInGame;
extern int32_t PlayerCount;
extern int16_t CensusCount;
extern int16_t CensusOrder[10];
extern int16_t TurnOrderCount;
extern int16_t TurnOrder[8];
extern int16_t TradeSession;

// Turn flags, cleared together before a new game.
extern int16_t CardDrawPending;
extern uint8_t CensusInvalid;
extern int32_t PlaybackReady;
extern int32_t PlaybackRound;

constexpr int kPhaseCount = 22;  // PhaseId 0..20, 21 the choice of starting territories

// The territory of a position (a second coast belongs to its territory) and the second coast of
// a territory (other positions unchanged).
extern const uint8_t TerritoryOfPosition[kPositions];
int SecondCoastOf(int position);

// The record of position p.
inline TerrRecord& TerrAt(int position) { return Terr[position + 1]; }

void ClearTerr();
void ClearCityBuilt();
void ResetTurnFlags();
