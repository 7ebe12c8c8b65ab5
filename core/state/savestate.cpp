#include "core/state/savestate.h"

#include <cstring>

#include "core/state/utils.h"

int16_t ConfigStamp = 0;
char LoadedPbemBaseName[20];

#define COPY_OUT(field, global) std::memcpy(&s->field, &(global), sizeof s->field)
#define COPY_IN(field, global) std::memcpy(&(global), &s.field, sizeof s.field)

namespace {
static_assert(sizeof(GameFileState::nations) == sizeof Nations);
static_assert(sizeof(GameFileState::terr) == sizeof Terr);
static_assert(sizeof(GameFileState::terr_analysis) == sizeof TerrAnalysis[0] * 9);
}  // namespace

void CaptureLiveState(GameFileState* s) {
    s->version = 56;
    std::memset(s->title, 0, sizeof s->title);
    std::memcpy(s->title, "Quorvane", 8);
    std::memset(s->description, 0, sizeof s->description);
    s->pbem_game_id = PbemGameId;
    s->options = Options;
    COPY_OUT(nations, Nations);
    COPY_OUT(terr, Terr);
    COPY_OUT(trading_stock, TradingStock);
    COPY_OUT(city_built, CityBuilt);
    s->phase = Phase;
    s->round = Round;
    s->census_count = CensusCount;
    COPY_OUT(census_order, CensusOrder);
    s->turn_order_count = TurnOrderCount;
    COPY_OUT(turn_order, TurnOrder);
    s->trade_session = TradeSession;
    COPY_OUT(counter_offers, CounterOfferTable);
    s->counter_offer_cnt = CounterOfferCnt;
    s->random_seed = RandomSeed;
    COPY_OUT(pbem_players, PbemPlayers);
    s->pbem_host = PbemHost;
    COPY_OUT(pbem_base_name, PbemBaseName);
    s->card_draw_pending = CardDrawPending;
    for (int n = 0; n < 11; ++n) {
        s->move_count[n] = MoveCount[n];
        s->moves[n] = MoveLists[n];
    }
    s->sit_out = SitOut;
    COPY_OUT(wants_trade, WantsTrade);
    s->census_invalid = CensusInvalid;
    COPY_OUT(discard_stack, DiscardStack);
    COPY_OUT(held_discards, HeldDiscards);
    s->held_discards_pending = HeldDiscardsPending;
    s->return_piles_pending = ReturnPilesPending;
    COPY_OUT(grain_used, GrainUsed);
    COPY_OUT(score_history, ScoreHistory);
    s->trade_log = TradeLog;
    std::memset(s->release_tag, 0, sizeof s->release_tag);
    std::memcpy(s->release_tag, "R1.00", 5);
    s->config_stamp = ConfigStamp;
    COPY_OUT(stack_bought, StackBought);
    COPY_OUT(target_stack, TargetStack);
    COPY_OUT(wanted_cnt, WantedCnt);
    s->player_count = PlayerCount;
    COPY_OUT(terr_plan_flags, TerrPlanFlags);
    COPY_OUT(terr_value, TerrValueBase);
    s->tokens_per_nation = TokensPerNation;
    COPY_OUT(file_name, FileName);
    COPY_OUT(ranked_responses, RankedResponses);
    s->ranked_cnt = RankedCnt;
    s->acceptance_pending = AcceptancePending;
    COPY_OUT(pbem_trade_records, PbemTradeRecords);
    COPY_OUT(pbem_traded, PbemTraded);
    COPY_OUT(pre_trade_nations, PreTradeNations);
    COPY_OUT(fought, Fought);
    COPY_OUT(surplus_removed, SurplusRemoved);
    COPY_OUT(post_move_nations, PostMoveNations);
    COPY_OUT(post_move_terr, PostMoveTerr);
    COPY_OUT(post_move_city_built, PostMoveCityBuilt);
    s->playback_ready = PlaybackReady;
    s->playback_round = PlaybackRound;
    COPY_OUT(pre_rolled, PreRolled);
    COPY_OUT(city_site_value, CitySiteValue);
    COPY_OUT(buy_declaration, BuyDeclaration);
    COPY_OUT(bought_count, BoughtCount);
    COPY_OUT(bought_list, BoughtList);
    COPY_OUT(goods_used, GoodsUsed);
    COPY_OUT(could_not_populate, CouldNotPopulate);
    std::memcpy(s->terr_analysis, TerrAnalysis[1], sizeof s->terr_analysis);
    s->trading_ever_possible = TradingEverPossible;
    COPY_OUT(last_session_picky, LastSessionPicky);
    s->refill_pre_rolled = false;
}

void CommitLiveState(const GameFileState& s) {
    PbemGameId = s.pbem_game_id;
    Options = s.options;
    COPY_IN(nations, Nations);
    COPY_IN(terr, Terr);
    COPY_IN(trading_stock, TradingStock);
    COPY_IN(city_built, CityBuilt);
    Phase = s.phase;
    Round = s.round;
    CensusCount = s.census_count;
    COPY_IN(census_order, CensusOrder);
    TurnOrderCount = s.turn_order_count;
    COPY_IN(turn_order, TurnOrder);
    TradeSession = s.trade_session;
    COPY_IN(counter_offers, CounterOfferTable);
    CounterOfferCnt = s.counter_offer_cnt;
    RandomSeed = s.random_seed;
    COPY_IN(pbem_players, PbemPlayers);
    PbemHost = s.pbem_host;
    std::memcpy(LoadedPbemBaseName, s.pbem_base_name, sizeof LoadedPbemBaseName);
    CardDrawPending = s.card_draw_pending;
    FreeMoveLists();
    for (int n = 0; n < 12; ++n) MoveCount[n] = 0;
    if ((s.options.flags & kOptMovesRecorded) != 0) {
        for (int n = 1; n <= 10; ++n) {
            MoveCount[n] = s.move_count[n];
            MoveLists[n] = s.moves[n];
        }
    }
    SitOut = s.sit_out;
    COPY_IN(wants_trade, WantsTrade);
    CensusInvalid = s.census_invalid;
    COPY_IN(discard_stack, DiscardStack);
    COPY_IN(held_discards, HeldDiscards);
    HeldDiscardsPending = s.held_discards_pending;
    ReturnPilesPending = s.return_piles_pending;
    COPY_IN(grain_used, GrainUsed);
    COPY_IN(score_history, ScoreHistory);
    TradeLog = s.trade_log;
    COPY_IN(stack_bought, StackBought);
    COPY_IN(target_stack, TargetStack);
    COPY_IN(wanted_cnt, WantedCnt);
    PlayerCount = s.player_count;
    COPY_IN(terr_plan_flags, TerrPlanFlags);
    COPY_IN(terr_value, TerrValue);
    TokensPerNation = s.tokens_per_nation;
    COPY_IN(file_name, FileName);
    COPY_IN(ranked_responses, RankedResponses);
    RankedCnt = s.ranked_cnt;
    AcceptancePending = s.acceptance_pending;
    COPY_IN(pbem_trade_records, PbemTradeRecords);
    COPY_IN(pbem_traded, PbemTraded);
    COPY_IN(pre_trade_nations, PreTradeNations);
    COPY_IN(fought, Fought);
    COPY_IN(surplus_removed, SurplusRemoved);
    COPY_IN(post_move_nations, PostMoveNations);
    COPY_IN(post_move_terr, PostMoveTerr);
    COPY_IN(post_move_city_built, PostMoveCityBuilt);
    PlaybackReady = s.playback_ready;
    PlaybackRound = s.playback_round;
    COPY_IN(pre_rolled, PreRolled);
    COPY_IN(city_site_value, CitySiteValue);
    COPY_IN(buy_declaration, BuyDeclaration);
    COPY_IN(bought_count, BoughtCount);
    COPY_IN(bought_list, BoughtList);
    COPY_IN(goods_used, GoodsUsed);
    COPY_IN(could_not_populate, CouldNotPopulate);
    std::memcpy(TerrAnalysis[1], s.terr_analysis, sizeof s.terr_analysis);
    TradingEverPossible = s.trading_ever_possible;
    COPY_IN(last_session_picky, LastSessionPicky);
    if (s.refill_pre_rolled) FillPreRolledTable();
}
