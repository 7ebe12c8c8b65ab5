/*
 * Builds a nation's movement as a list of planned moves on the live board, then puts the board
 * back and has the plan executed. PlanNation analyses the board once and repeats PlanPass, with
 * one city target fewer after a rejected pass, until a pass is final. A pass starts from the same
 * saved board, and its steps run in a fixed order because they work on the tokens that earlier
 * steps left. Predictions take the same path with RealMoveFlag at 0, without highlights or
 * waiting.
 */
#include "ai/movement_planner.h"

#include <algorithm>
#include <cstdlib>

#include "ai/ai_state.h"
#include "ai/board_queries.h"
#include "ai/plan_execution.h"
#include "ai/planner_steps.h"
#include "ai/sea_transport.h"
#include "ai/score_gap.h"
#include "ai/spread_memory.h"
#include "ai/spreading.h"
#include "ai/threat.h"
#include "ai/terrpref.h"
#include "ai/territory_analysis.h"
#include "ai/world_state.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "ui/highlights.h"

int32_t RealMoveFlag = 0;
int32_t IdlePlanner = -1;
int32_t PlainPlanner = -1;
void (*PlanObserver)(int, bool) = nullptr;

namespace {

constexpr uint32_t kPlanTicks = 50;

int Occupied(int n, int i) { return Nations[n].terr_occp[i] - 1; }
int Listed(int n) { return std::min<int>(Nations[n].terr_occp_count, kMaxTerrOccp); }

// The nesting of plans: a plan inside a plan (a ship phase's trial) is part of the same decision.
int g_plan_depth = 0;

void ClearPassState(int n) {
    ClearPlannedMoves();
    ExtraCityPlanned = 0;
    ClearCityPassState(n);
    NationSpread[n] = 0;
    // Brings back the board PlanNation pushed but leaves it on the stack, so that a further pass
    // can start from it too.
    PeekWorldState();
}

// Two tokens are held back, and two more per city built or aimed for: 30 predicted with 3 built
// and 2 targets leave 18.
int Spare(int n, int targets) {
    const int t = PredictedTokens(n);
    return std::max(0, t - 2 - 2 * (Nations[n].cities_built + targets));
}

// Whether the nation attacks before it plans cities.
bool AttackFirst(int n) {
    int rival = 0;
    int32_t gap = -99999;
    bool ahead = false;
    for (int j = 1; j <= 9; ++j) {
        if (ScoreGap[n][j] > gap) {
            gap = ScoreGap[n][j];
            rival = j;
        }
        if (ScoreGap[n][j] < 0) ahead = true;
    }
    int level = ChartLevel(n, rival);
    if (Nations[rival].player_kind == kHuman) {
        gap += 200;
        level = std::min(5, level + 1);
    }
    // At level 3 and Normal strength the factor is 110, so a gap of 500 gives 550 and attacks go
    // first, while 450 gives 495 and they do not. Level 0 has a factor of 0 and can never pass. A
    // human rival adds 200 and one level beforehand.
    return ahead && gap * AggressionTable[level][ComputerStrength()] / 100 > 500;
}

int PlannedSitesHeld(int n) {
    int count = 0;
    for (int i = 0; i < Listed(n); ++i)
        if (PlannedCityAt(Occupied(n, i))) ++count;
    return count;
}

// The order of the two finishing spreads that leaves fewer tokens above the limits.
void TryOrders(int n) {
    PushWorldState();
    PushMoveLists();
    ShipBorneMoves(n, 0, 0);
    SpreadFromHeldAreas(n);
    const int a = SurplusOverLimits(n);
    if (a > 0) {
        // The first order's result goes to the separate slot, because the stack still holds the
        // common starting board for the second order.
        SaveWorldStateB();
        SaveMoveListSlot();
        PeekWorldState();
        PeekMoveLists();
        SpreadFromHeldAreas(n);
        ShipBorneMoves(n, 0, 0);
        // A tie goes back to the first order, ships before land.
        if (SurplusOverLimits(n) >= a) {
            RestoreWorldStateB();
            RestoreMoveListSlot();
        }
    }
    // Dropping forgets the saved start without restoring it, so the chosen order's board stays
    // live.
    DropWorldState();
    DropMoveLists();
}

// One pass of the plan; true when it is final.
bool PlanPass(int n, int* targets, int spare) {
    int planned = 0, second_try = 0;
    ClearPassState(n);
    Nations[n].ai_spare_tokens = static_cast<uint8_t>(std::min(spare, 255));
    PlanAttacks(n, 1);
    DefendCities(n);
    // With no spare tokens left, ships and surplus attacks go first, and the spare count is then
    // worked out afresh for the city steps.
    if (Nations[n].ai_spare_tokens == 0) {
        ShipBorneMoves(n, 0, 1);
        AttackWithSurplus(n);
        spare = Spare(n, *targets);
        second_try = 1;
        Nations[n].ai_spare_tokens = static_cast<uint8_t>(std::min(spare, 255));
    }
    CityRetakeTried = 0;
    if (AttackFirst(n)) {
        PlanCityAttack(n, &planned);
        PlanCities(*targets, &planned, n, 0);
    } else {
        PlanCities(*targets, &planned, n, 0);
        PlanCityAttack(n, &planned);
    }
    RetakeLostAreas(n, 1);
    PushIntoNeighbours(n);
    const int held = Nations[n].terr_occp_count;
    SpreadSurplusTokens(n);
    // Spreading won no new territory, so a nation with twelve tokens but no ships or cities tries
    // for one city more than its target.
    if (Nations[n].terr_occp_count == held && Nations[n].ships_inplay == 0 && Nations[n].cities_built == 0 &&
        Nations[n].tokens_inplay >= 12)
        PlanCities(*targets + 1, &planned, n, 0);
    RetakeLostAreas(n, 2);
    PlanAttacks(n, 2);
    ReinforceContested(n);
    // Cleared so that replanning may again choose a site with twelve or more tokens.
    BigSiteUsed = 0;
    ReplanCitiesIfShort(*targets, &planned, n, &second_try);
    if (planned < 4) ReplanCitiesForSurplus(*targets, &planned, n, &second_try);
    if (!TerritoriesHoldAll(n)) {
        if (ComputerStrength() != 2)
            AISeaAssault(n);
        else
            AIMoveShips(n, 0);
    }
    TryOrders(n);
    AttackWithSurplus(n);
    // The last spread makes no onward moves and the ship search is shallower. Both values are
    // shared globals, so they must be set back straight after use.
    SpreadOnward = 0;
    SpreadSurplusTokens(n);
    SpreadOnward = 1;
    SeaSearchDepth = 3;
    ShipBorneMoves(n, 0, 1);
    SeaSearchDepth = 4;
    AIMoveShips(n, 0);
    AttackFromContested(n);
    if (RealMoveFlag) AIShipsPickUpTokens(n);
    // Rejects a plan whose cities could not be supported: with 3 built and 2 planned, 10 tokens
    // are needed, and a prediction of 11 leaves only 9 after the two held back.
    if (planned > 0 && PredictedTokens(n) - 2 < 2 * Nations[n].cities_built + 2 * PlannedSitesHeld(n)) {
        --*targets;
        return false;
    }
    return true;
}

}  // namespace

int SurplusOverLimits(int n) {
    int sum = 0;
    for (int i = 0; i < Listed(n); ++i) {
        const int p = Occupied(n, i);
        // Shared territories and planned city sites are left out, as a stack above the limit is
        // meant to stand on a planned site.
        if (p < 0 || p >= kPositions || !HeldAlone(p, n) || PlannedCityAt(p)) continue;
        sum += std::max(0, TerrAt(p).NumTok[n - 1] - PopulationLimit(p, n));
    }
    return sum;
}

int TerritoriesHoldAll(int n) {
    int room = 0;
    for (int i = 0; i < Listed(n); ++i) room += PopulationLimit(Occupied(n, i), n);
    return room >= TokensPerNation ? 1 : 0;
}

void SetShipMovePoints(int n) {
    Nation& nat = Nations[n];
    for (int s = 0; s < 4; ++s)
        if (nat.ship[s] != 0) nat.ship_moves[s] = HasAdvance(n, kClothmaking) ? 5 : 4;
}

void ResetUnmovedTokens(int n) {
    // Record r belongs to position r - 1, so record 0 is skipped.
    for (int r = 1; r < kTerrRecords; ++r) {
        TerrRecord& t = Terr[r];
        t.unmoved[n - 1] = t.OccpNat[n - 1] != 0 ? t.NumTok[n - 1] : 0;
    }
}

bool PlanningStepsOff(int n) {
    // Read once, while the value is still -1. Text without a number gives 0, which matches no
    // nation.
    if (PlainPlanner < 0) PlainPlanner = std::max(0, std::atoi(plat::Env("QUORVANE_PLAIN_PLANNER").c_str()));
    return n == PlainPlanner;
}

static void PlanNation(int n) {
    ClearPlannedMoves();
    if (IdlePlanner < 0) IdlePlanner = std::max(0, std::atoi(plat::Env("QUORVANE_IDLE_PLANNER").c_str()));
    if (n < 1 || n > 9) return;
    if (n == IdlePlanner) {
        ResetUnmovedTokens(n);  // it moves nothing: every token of it stays where it stood
        return;
    }
    const uint32_t start = RealMoveFlag ? plat::Hundredths() : 0;
    if (RealMoveFlag && PlanObserver != nullptr) PlanObserver(n, false);
    OnwardDraws = 0;
    AnalyseAreas(n);
    MarkIsolatedEnemyAreas(n);
    MarkPriorityAreas(n);
    // A prediction shows nothing.
    if (RealMoveFlag) {
        ClearTokenHighlights();
        ClearShipHighlights();
    }
    SetShipMovePoints(n);
    for (int r = 1; r < kTerrRecords; ++r) {
        TerrRecord& t = Terr[r];
        t.ai_attack_mark = 0;
        t.ai_reserved_tokens = 0;
        t.unmoved[n - 1] = t.OccpNat[n - 1] != 0 ? t.NumTok[n - 1] : 0;
        if (RealMoveFlag && t.OccpNat[n - 1] != 0) SetTokenHighlight(r - 1, 15);
    }
    PushWorldState();
    int targets = CountCityTargets(n);
    const int t = PredictedTokens(n);
    const int built = Nations[n].cities_built;
    // With 3 built and 2 targets, 11 predicted tokens give 0 because 5 reaches (11 - 1) / 2, while
    // 20 give 8.
    const int spare = targets + built >= (t - 1) / 2 ? 0 : t - 2 - 2 * (built + targets);
    while (!PlanPass(n, &targets, spare)) {
    }
    // The passes changed the live board, so it is restored before the plan is executed on it.
    PopWorldState();
    if (RealMoveFlag && PlanObserver != nullptr) PlanObserver(n, true);
    if (RealMoveFlag)
        while (plat::Hundredths() - start < kPlanTicks) plat::Delay(10);
    ExecutePlannedMoves(n, RealMoveFlag ? 1 : 0);
}

void PlanComputerMovement(int n) {
    // Only the outermost plan opens and clears the shared memory; a nested one would otherwise
    // wipe what the outer plan still uses.
    if (g_plan_depth++ == 0) BeginSpreadMemory();
    PlanNation(n);
    // The predictions of the later nations and the remembered spreadings serve this decision only.
    if (--g_plan_depth == 0) {
        ClearPredictions();
        EndSpreadMemory();
    }
}
