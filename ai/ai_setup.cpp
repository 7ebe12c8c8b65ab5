/*
 * Brings the computer players' shared state to a known point. Trading traits are drawn for a new
 * game, score differences and priority areas are rebuilt before every state, and the planners'
 * switches, caches and stacks go back to their starting values on a reset.
 */
#include "ai/ai_setup.h"

#include "ai/advance_choice.h"
#include "ai/ai_trading.h"
#include "ai/board_queries.h"
#include "ai/city_planning.h"
#include "ai/movement_planner.h"
#include "ai/neighbour_filters.h"
#include "ai/sea_routes.h"
#include "ai/sea_lift.h"
#include "ai/sea_transport.h"
#include "ai/ship_planning.h"
#include "ai/spread_memory.h"
#include "ai/spreading.h"
#include "ai/surplus_moves.h"
#include "ai/territory_analysis.h"
#include "ai/terrpref.h"
#include "ai/threat.h"
#include "ai/world_state.h"
#include "core/state/nation.h"
#include "core/state/utils.h"
#include "phases/ship_phases.h"

void AssignTradeTraits() {
    // Even odds for a trait of 1. Only computer nations take a draw, so their number decides how
    // many random numbers are used.
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (Nations[n].player_kind == kComputer) Nations[n].ai_trade_trait = ScaleRandom(Random(), 100) < 50 ? 1 : 0;
}

void PrepareComputerState() {
    BuildScoreDifferences();
    // No prediction outlives the state it was made in.
    ClearPredictions();
    // Nations played by people are marked too, not only computer ones.
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (Nations[n].player_kind != kNotInPlay) MarkPriorityAreas(n);
}

void ResetComputerPlayers() {
    ZeroFill(AdvanceWeight);
    SpreadOnward = 1;
    SeaSearchDepth = 4;
    RealMoveFlag = 0;
    IdlePlanner = -1;  // read from the environment again at the next plan
    PlainPlanner = -1;
    SpreadFull = 1;
    InSpareTest = 0;
    MarkedAreaDropped = 0;
    SeaRouteCount = 0;
    ForgetSeaRoutes();
    ForgetConflictOutcomes();
    ForgetShipDestinations();
    ZeroFill(SeaReachable);
    ZeroFill(NationSpread);
    ExtraCityPlanned = 0;
    OnwardDraws = 0;
    ZeroFill(CitySiteMemo);
    TreasuryCityUsed = HelpCapUsed = BigSiteUsed = 0;
    CityRetakeTried = 0;
    ClearPredictions();
    ResetSpreadMemory();
    ClearCargoCaches();
    TradeRankingCnt = 0;
    ZeroFill(StackFlags);
    WorstCalamity = 0;
    TradeWantedEnd = 0;
    ClearPlannedMoves();
    // -1 is an empty stack, since 0 is already its first entry.
    WorldStateTop = -1;
    MoveListTop = -1;
    ResetTrialSave();
    ResetShipPlanning();
    KeepCombinationCount = 0;
}
