/*
 * Predicts what the nations acting later will hold, and measures the force they or a nation's own
 * ships can bring to a position. PredictLaterNations runs their planning on the live board, keeps
 * each nation's columns and puts the board back. AssessThreat lays those columns on the board
 * inside a trial and counts tokens and ship cargo, while SeaReachableTarget spreads one nation
 * without using predictions. Board, move lists and RealMoveFlag are shared, so each push or begin
 * needs its pop or end.
 */
#include "ai/threat.h"

#include <algorithm>
#include <cstring>

#include "ai/board_queries.h"
#include "ai/city_planning.h"
#include "ai/movement_planner.h"
#include "ai/neighbour_filters.h"
#include "ai/sea_lift.h"
#include "ai/spread_memory.h"
#include "ai/spreading.h"
#include "ai/terrpref.h"
#include "ai/territory_analysis.h"
#include "ai/world_state.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/terrflag.h"
#include "phases/advance_tables.h"

Nation PredictedNation[10];
PredictedColumn PredictedTerr[10][kTerrRecords];
uint8_t PredictionMade[10];

namespace {

// The analysis and value rows a prediction recomputes for its own use.
struct PlannerRows {
    int8_t value[160];
    uint16_t analysis[157];
};

void SaveRows(int n, PlannerRows& rows) {
    std::memcpy(rows.value, TerrValue[n], sizeof rows.value);
    std::memcpy(rows.analysis, TerrAnalysis[n], sizeof rows.analysis);
}

void RestoreRows(int n, const PlannerRows& rows) {
    std::memcpy(TerrValue[n], rows.value, sizeof rows.value);
    std::memcpy(TerrAnalysis[n], rows.analysis, sizeof rows.analysis);
}

// Copies the nation's record and its six fields of each territory record. The columns in Terr
// start at n - 1, the prediction tables at n. Setting PredictionMade is what lets
// RestoreNationSnapshots use the copy.
void TakeSnapshot(int n) {
    PredictedNation[n] = Nations[n];
    for (int r = 1; r < kTerrRecords; ++r) {
        const TerrRecord& t = Terr[r];
        PredictedTerr[n][r] = {t.OccpNat[n - 1], t.NumTok[n - 1], t.ships[n - 1], t.selected_ship[n - 1],
                               t.unmoved[n - 1], t.loss_mark[n - 1]};
    }
    PredictionMade[n] = 1;
}

// The sea count of nation j's ships toward p, scaled down for a nation short of its cities.
int SeaCount(int p, int n, int j) {
    const Nation& nat = Nations[j];
    int sum = 0;
    // A ship slot holds a position plus one, with 0 for no ship, hence the minus 1. The cargo of
    // all four slots is added up.
    for (int s = 0; s < 4; ++s)
        if (nat.ship[s] != 0) sum += BestCargoToward(nat.ship[s] - 1, nat.ship_moves[s], p, j);
    const int square = std::clamp<int>(nat.ast_square, 0, kAstSquares - 1);
    if (n >= 1 && n <= kAstRows && nat.cities_built < AstRequirements[n - 1][square].cities)
        sum /= 4 - ComputerStrength();
    return sum;
}

// Puts the predictions of the nations in mask (bit n for nation n) back onto the board, counting
// the nations of a territory once after all of them are in. Only the territory records this
// changes are written, each noted for an open board trial first.
void RestoreNationSnapshots(uint32_t mask) {
    int nations[10] = {}, count = 0;
    for (int n = 1; n <= 9; ++n)
        if ((mask >> n & 1u) != 0 && PredictionMade[n]) nations[count++] = n;
    if (count == 0) return;
    // The nation records go back in any case; only the territory records are compared first.
    for (int i = 0; i < count; ++i) Nations[nations[i]] = PredictedNation[nations[i]];
    for (int r = 1; r < kTerrRecords; ++r) {
        TerrRecord& t = Terr[r];
        bool differs = false;
        for (int i = 0; i < count && !differs; ++i) {
            const int n = nations[i];
            const PredictedColumn& c = PredictedTerr[n][r];
            differs = t.OccpNat[n - 1] != c.present || t.NumTok[n - 1] != c.tokens || t.ships[n - 1] != c.ships ||
                      t.selected_ship[n - 1] != c.selected_ship || t.unmoved[n - 1] != c.unmoved ||
                      t.loss_mark[n - 1] != c.loss_mark;
        }
        // The new presence is worked out on a copy, so a record whose columns and count already
        // agree is skipped without being noted or written.
        uint8_t occupied[13];
        std::memcpy(occupied, t.OccpNat, sizeof occupied);
        for (int i = 0; i < count; ++i) occupied[nations[i] - 1] = PredictedTerr[nations[i]][r].present;
        int present = 0;
        for (const uint8_t o : occupied)
            if (o != 0) ++present;
        if (!differs && t.NumOccupyingNations == present) continue;
        // Has to come before the first write, so that the trial still sees the old contents.
        // Record r belongs to position r - 1.
        NoteTrialRecord(r - 1);
        for (int i = 0; i < count; ++i) {
            const int n = nations[i];
            const PredictedColumn& c = PredictedTerr[n][r];
            t.OccpNat[n - 1] = c.present;
            t.NumTok[n - 1] = c.tokens;
            t.ships[n - 1] = c.ships;
            t.selected_ship[n - 1] = c.selected_ship;
            t.unmoved[n - 1] = c.unmoved;
            t.loss_mark[n - 1] = c.loss_mark;
        }
        t.NumOccupyingNations = static_cast<uint8_t>(present);
    }
}

// Bit j for each nation j that acts after n.
uint32_t LaterNations(int n) {
    uint32_t later = 0;
    for (int j = 1; j <= 9; ++j)
        if (ActsLater(j, n)) later |= 1u << j;
    return later;
}

}  // namespace

void ClearPredictions() { std::memset(PredictionMade, 0, sizeof PredictionMade); }

void RestoreNationSnapshot(int n) {
    if (n >= 1 && n <= 9) RestoreNationSnapshots(1u << n);
}

void PredictLaterNations(int n) {
    // Cleared before the range check, so a bad n leaves no earlier prediction valid.
    ClearPredictions();
    OnwardDraws = 0;
    if (n < 1 || n > 9) return;
    PushWorldState();
    PushMoveLists();
    // The old flag is put back at the end instead of a fixed value, so a call made while the flag
    // is already 0 leaves it 0.
    const int32_t real = RealMoveFlag;
    RealMoveFlag = 0;
    PlannerRows rows[10];
    // The board is not put back between nations, so each is planned on top of the predicted moves
    // of those before it in TurnOrder. A nation without ships gets no prediction.
    for (int i = 0; i < TurnOrderCount && i < 9; ++i) {
        const int j = TurnOrder[i];
        if (!ActsLater(j, n) || Nations[j].ships_inplay == 0) continue;
        SaveRows(j, rows[j]);
        ResetUnmovedTokens(j);
        SetShipMovePoints(j);
        Nations[j].ai_spare_tokens = 99;
        MarkPriorityAreas(j);
        AnalyseAreas(j);
        ClearCityPassState(j);
        int planned = 0;
        PlanCities(CountCityTargets(j), &planned, j, 2);
        SpreadSurplusTokens(j);
        // Taken while the planned moves are still on the board; PopWorldState below takes them
        // away.
        TakeSnapshot(j);
        RestoreRows(j, rows[j]);
    }
    RealMoveFlag = real;
    PopMoveLists();
    PopWorldState();
}

int AssessThreat(int p, int n, int* enemy, int* strongest) {
    // These zeros are also the answer for a p or n out of range.
    int who = 0, most = 0, threat = 0;
    if (p >= 0 && p < kTerritories && n >= 1 && n <= 9) {
        const uint32_t later_mask = LaterNations(n);
        const auto later = [later_mask](int j) { return (later_mask >> j & 1u) != 0; };
        BeginTrialSave();
        // A later nation without a valid prediction is counted as it stands on the board.
        RestoreNationSnapshots(later_mask);
        int land[10] = {}, total[10] = {};
        PositionList around, ring;
        NeighbourFilter(around, p, n, 11);
        for (int i = 0; i < around.count; ++i) {
            const int b = around.list[i];
            if (NationsAt(b) == 0) continue;
            for (int j = 1; j <= 9; ++j)
                if (later(j)) {
                    land[j] += UnmovedAt(b, j);
                    total[j] += UnmovedAt(b, j);
                }
        }
        SecondRing(p, ring, around, n, 11);
        for (int i = 0; i < ring.count; ++i) {
            const int b = ring.list[i];
            for (int j = 1; j <= 9; ++j)
                if (later(j) && Holds(j, kRoadbuilding) && UnmovedAt(b, j) > 0) {
                    // Second-ring tokens need Roadbuilding, and each area adds one token less to
                    // land than to total: 4 unmoved tokens add 4 to total and 3 to land.
                    total[j] += UnmovedAt(b, j);
                    land[j] += UnmovedAt(b, j) - 1;
                }
        }
        for (int j = 1; j <= 9; ++j) {
            // The strict comparison leaves a tie with the lower nation number.
            if (land[j] > threat) {
                threat = land[j];
                who = j;
            }
            most = std::max(most, total[j]);
        }
        // Ships are looked at only while the land threat is below 5. Cargo is added to the same
        // nation's land count: 2 by land and 4 by sea make 6 and beat another nation's 3. The
        // largest land count in most is not raised by ships.
        if (threat < 5 && IsCoastal(TerrFlag[p])) {
            int best = threat;
            for (int j = 1; j <= 9; ++j) {
                if (!later(j) || Nations[j].ships_inplay == 0) continue;
                const int sum = land[j] + SeaCount(p, n, j);
                if (sum > best) {
                    best = sum;
                    who = j;
                }
            }
            threat = best;
        }
        EndTrialSave();
        // Reached only when the predictions show no threat at all. Human ships are then counted
        // without the predicted columns, and the result is held low: a best of 6 gives 1 when
        // MetalEdge is above 0 and 2 otherwise, while a best of 0 stays 0.
        if (threat == 0 && IsCoastal(TerrFlag[p])) {
            // The nation records are saved once a human nation's count changes it; without one nothing does.
            bool pushed = false;
            int best = 0;
            for (int j = 1; j <= 9; ++j) {
                if (!later(j) || !IsHuman(j) || Nations[j].ships_inplay == 0) continue;
                if (!pushed) BeginTrialSave();
                pushed = true;
                Nations[j].ai_spare_tokens = 99;
                const int sum = SeaCount(p, n, j);
                if (sum > best) {
                    best = sum;
                    who = j;
                }
            }
            if (pushed) EndTrialSave();
            const int cap = MetalEdge(who, n) > 0 ? 1 : 2;
            threat = std::min(best, cap);
        }
    }
    // Nation 0 goes with a threat of 0. Either pointer may be null.
    if (enemy != nullptr) *enemy = who;
    if (strongest != nullptr) *strongest = most;
    return threat;
}

int SeaReachableTarget(int p, int n) {
    if (p < 0 || p >= kTerritories || n < 1 || n > 9 || Nations[n].ships_inplay == 0) return 0;
    PlannerRows rows;
    SaveRows(n, rows);
    PushWorldState();
    PushMoveLists();
    const int32_t real = RealMoveFlag;
    ResetUnmovedTokens(n);
    RealMoveFlag = 0;
    RememberedSpread(n);
    RealMoveFlag = real;
    int best = 0;
    const Nation& nat = Nations[n];
    // Takes the best single ship, where SeaCount adds them up: cargoes of 5 and 3 give 5 here. It
    // must run before the pops, because it reads the board as it is after the spread.
    for (int s = 0; s < 4; ++s)
        if (nat.ship[s] != 0) best = std::max(best, BestCargoToward(nat.ship[s] - 1, nat.ship_moves[s], p, n));
    PopMoveLists();
    PopWorldState();
    RestoreRows(n, rows);
    return best;
}
