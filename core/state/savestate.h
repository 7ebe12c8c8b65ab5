// The whole saved state of a game as one record: the game file is read into it (scratch state)
// and checked before anything live changes, and it is written from it.
#pragma once

#include <cstdint>
#include <vector>

#include "ai/ai_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "pbem/pbem_state.h"
#include "phases/phase_state.h"
#include "trade/trade_state.h"

extern int16_t ConfigStamp;  // written into every game file, ignored when read

struct GameFileState {
    // Header.
    int16_t version;
    char title[22];
    char description[51];
    uint32_t pbem_game_id;
    GameOptions options;
    Nation nations[kNationRecords];
    TerrRecord terr[kTerrRecords];
    CardStack trading_stock[kStacks];
    CitySite city_built[kPositions];
    uint8_t phase;
    int16_t round;
    int16_t census_count;
    int16_t census_order[10];
    int16_t turn_order_count;
    int16_t turn_order[8];
    int16_t trade_session;
    CounterOffer counter_offers[kCounterOfferRows];
    int16_t counter_offer_cnt;
    uint32_t random_seed;
    PbemPlayer pbem_players[8];
    int16_t pbem_host;
    char pbem_base_name[20];
    int16_t card_draw_pending;
    // The recorded moves, only when options has moves_recorded: counts of nations 0..10 and the
    // lists of nations 1..10.
    int16_t move_count[11];
    std::vector<MoveRecord> moves[11];
    uint8_t sit_out;
    uint8_t wants_trade[12];
    uint8_t census_invalid;
    CardStack discard_stack[kStacks];
    CardStack held_discards[kStacks];
    int16_t held_discards_pending;
    int16_t return_piles_pending;
    int16_t grain_used[10];
    int16_t score_history[10][45];
    TradeLogRecord trade_log;
    char release_tag[11];
    int16_t config_stamp;
    int32_t stack_bought[10];
    int32_t target_stack[10];
    int32_t wanted_cnt[10];
    int32_t player_count;
    uint8_t terr_plan_flags[10][160];
    int8_t terr_value[10][160];  // written from TerrValueBase, read into TerrValue
    int32_t tokens_per_nation;
    char file_name[13];
    RankedResponse ranked_responses[kRankedRows];
    int16_t ranked_cnt;
    int16_t acceptance_pending;
    TradeDetail pbem_trade_records[9];
    uint8_t pbem_traded[9];
    Nation pre_trade_nations[kNationRecords];
    uint8_t fought[9][9];
    uint8_t surplus_removed[12];
    Nation post_move_nations[kNationRecords];
    TerrRecord post_move_terr[kTerrRecords];
    CitySite post_move_city_built[kPositions];
    int32_t playback_ready;
    int32_t playback_round;
    int16_t pre_rolled[kPreRolledRows][kPreRolledCols];
    int8_t city_site_value[10][160];
    int16_t buy_declaration[10];
    int16_t bought_count[10];
    int16_t bought_list[10][5];
    uint8_t goods_used[10][19];
    uint8_t could_not_populate[10];
    uint16_t terr_analysis[9][157];  // nations 1..9
    int32_t trading_ever_possible;
    int32_t last_session_picky[10];
    // Set by the reader: the file was too old to hold the pre-rolled table, which is refilled
    // once the state is live.
    bool refill_pre_rolled;
};

// The live state into the record (header fields: version 56, the title, an empty description).
void CaptureLiveState(GameFileState* s);
// The record into the live state. PbemBaseName is not taken over (see LoadedPbemBaseName).
void CommitLiveState(const GameFileState& s);

// The PbemBaseName of the last game file read; the restore of a play-by-email game takes it over.
extern char LoadedPbemBaseName[20];
