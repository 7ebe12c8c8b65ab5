// The records of a game file and their sizes: nations, territories, city sites, options, card
// stacks, trade offers and the trade log, recorded moves and play-by-email players. Every one is
// packed and byte-exact as the game file stores it.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kNationRecords = 14;
constexpr int kLastPlayableNation = 9;

constexpr int kMaxShips = 4;
constexpr int kMaxCities = 10;      // entries of city_loc
constexpr int kMaxTerrOccp = 55;    // entries of terr_occp
constexpr int kMaxCalamitiesHeld = 8;
constexpr int kAdvanceCount = 24;
constexpr uint8_t kFromStack = 255;  // calamity_from of a card drawn from a stack

constexpr int kTerritories = 157;    // positions 0..156 are territories (land and sea)
constexpr int kPositions = 160;      // 157..159 are the second coasts of 57, 13 and 135
constexpr int kTerrRecords = 161;    // record p + 1 is position p; record 0 stands for no territory

constexpr int kStacks = 9;
constexpr int kStackCards = 19;
constexpr int kLastCardId = 30;
constexpr int kCounterOfferRows = 56;
constexpr int kRankedRows = 7;
constexpr int kTradeLogRows = 32;

constexpr int kPreRolledRows = 30;
constexpr int kPreRolledCols = 10;

constexpr int kMoveRecordLimit = 1000;  // the recording buffer of one nation
constexpr int kMoveNations = 13;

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

#pragma pack(push, 1)
struct CardStack {
    int16_t count;        // cards in the pile, 0..19
    int16_t first_cnt;    // set-up count of the stack's first commodity
    int16_t second_cnt;   // and of its second
    uint8_t cards[19];    // index 0 the bottom, count - 1 the top
};

struct CounterOffer {
    uint8_t truly_stated[2];
    uint8_t bluff[3];
    uint8_t bluff_replacement[3];
    uint8_t shown[5];
    uint8_t offerer;      // 0 for an empty response
    uint8_t responder;
    uint8_t reserved;
};

struct RankedResponse {
    CounterOffer response;
    int16_t gain;
    uint8_t index;        // row in CounterOfferTable
    uint8_t preference;   // play-by-email acceptance rank 1..7, 0 none
};

struct TradeSide {
    uint8_t truly_stated[2];
    uint8_t bluff_replacement[3];
    uint8_t bluff[3];
    int8_t honest;        // 1 or -1
};

struct TradeDetail {
    TradeSide offerer_side;
    TradeSide responder_side;
};

struct TradeLogRecord {
    uint8_t count;
    uint8_t offer_cards[kTradeLogRows][5];
    uint8_t response_cards[kTradeLogRows][5];
    uint8_t offerer[kTradeLogRows];
    uint8_t responder[kTradeLogRows];
    uint8_t session[kTradeLogRows];
};
#pragma pack(pop)
static_assert(sizeof(CardStack) == 25);
static_assert(sizeof(CounterOffer) == 16);
static_assert(sizeof(RankedResponse) == 20);
static_assert(sizeof(TradeSide) == 9);
static_assert(sizeof(TradeDetail) == 18);
static_assert(sizeof(TradeLogRecord) == 417);

#pragma pack(push, 1)
struct MoveRecord {
    uint8_t panel_area;
    int8_t step;
    uint8_t source;
    uint8_t source_colour;
    int8_t source_left;
    uint8_t destination;
    uint8_t destination_colour;
    int8_t destination_left;
    uint8_t kind;          // 1..9
    int8_t count;          // tokens moved, or the ship slot of a ship step
};
#pragma pack(pop)
static_assert(sizeof(MoveRecord) == 10);

#pragma pack(push, 1)
struct PbemPlayer {
    int8_t nation;          // 1..9, 0 not chosen yet
    uint8_t start_area;     // position of the first token, 255 not chosen
    char name_address[30];  // NUL-terminated
};
#pragma pack(pop)
static_assert(sizeof(PbemPlayer) == 32);
