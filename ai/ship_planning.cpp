/*
 * Decides where a computer nation builds up to three new ships, by trying sets of sites on the
 * board and scoring the movement plan that follows. PlanShipConstruction lists the sites, counts
 * the ships the nation can pay for and takes a baseline score without new ships; then it
 * alternates NextShipPlan and EvaluateSet, rewinding the board between sets. One-ship sets come
 * first because their scores decide, through ExcludedSite and their rank in ShipPlans, which sites
 * larger sets may use. ChooseShipPlan keeps the sets above the baseline and draws among the best.
 * The working state is global, so the steps depend on this order.
 */
#include "ai/ship_planning.h"

#include <algorithm>
#include <cstdio>

#include "ai/movement_planner.h"
#include "ai/world_state.h"
#include "core/state/cmdline.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/terrnames.h"
#include "core/state/utils.h"
#include "platform/clock.h"
#include "ui/messages.h"

// NextShipPlan writes to the record at index ShipPlanCount; it joins the list only when
// PlanShipConstruction raises the count after scoring it.
ShipPlan ShipPlans[kShipPlanCapacity];
int32_t ShipPlanCount = 0;
int32_t LevySites[kPositions];
int32_t LevySiteCount = 0;
// Indexed by position, not by place in LevySites. One-ship sets ignore the marks, which only bar
// sites from sets of two and three.
uint8_t ExcludedSite[kPositions];
int32_t ShipsAllowed = 0;
int32_t TreasuryShips = 0, MixedShips = 0, LevyShips = 0;
int32_t ShipThreeLimit = 0;
int32_t SinglesLeft = 0, PairsLeft = 0, TriplesLeft = 0;
int32_t ShipPlanEvaluations = 0;
int32_t ShipPlanClockCapped = 0;
uint32_t (*ShipPlanClock)() = plat::Hundredths;
void (*ShipPlanObserver)(int, bool) = nullptr;

namespace {

constexpr int kWaitHundredths = 75;
constexpr int kRejected = -100;

// The enumeration: the stage (0 one ship, 1 two, 2 three), its cursors over LevySites, whether the
// stage has produced its first set, and the payment of each ship of a set by its levy units.
struct Enumeration {
    int stage = 0;
    int cursor[3] = {};
    bool started = false;
    int total = 0;
    int levy_units[3] = {};
};
Enumeration g_enum;

int Tokens(int p, int n) { return TerrAt(p).NumTok[n - 1]; }
int Reserve() { return (Options.flags & kOptBuyAnyStack) != 0 ? 8 : 18; }

bool AnyPositionWith(int n, int tokens) {
    for (int p = 0; p < kTerritories; ++p)
        if (Tokens(p, n) >= tokens) return true;
    return false;
}

// The next combination of size k of 0..m-1 in lexicographic order; false when none is left.
bool NextCombination(int* c, int k, int m, bool* started) {
    if (!*started) {
        *started = true;
        for (int i = 0; i < k; ++i) c[i] = i;
        return k <= m;
    }
    // Finds the rightmost entry still below its highest value m - k + i, raises it and resets
    // those behind it. With k 2 and m 4, {0,3} has its last entry at the limit 3, so {1,2}
    // follows.
    int i = k - 1;
    while (i >= 0 && c[i] == m - k + i) --i;
    if (i < 0) return false;
    ++c[i];
    for (int j = i + 1; j < k; ++j) c[j] = c[j - 1] + 1;
    return true;
}

void SortSingles() {
    ShipPlan* end = std::stable_partition(ShipPlans, ShipPlans + ShipPlanCount, [](const ShipPlan& p) { return p.count == 1; });
    std::stable_sort(ShipPlans, end, [](const ShipPlan& a, const ShipPlan& b) {
        return a.score != b.score ? a.score > b.score : a.spare > b.spare;
    });
}

// The sites of the one-ship records ranked from rank on are left out of the larger sets.
void ExcludeSinglesFrom(int rank) {
    // Rank means the order of the one-ship records in ShipPlans, so a rank above 0 needs
    // SortSingles first. Rank 0 bars every site that has a one-ship record.
    int seen = 0;
    for (int i = 0; i < ShipPlanCount; ++i) {
        if (ShipPlans[i].count != 1) continue;
        if (seen++ >= rank) ExcludedSite[ShipPlans[i].site[0]] = 1;
    }
}

// The largest k below cap + 1 with table(k) <= m (cap when m is larger).
template <typename Table>
int Fits(Table table, int m, int cap) {
    // With PairTable and m 7 the result is 3, as 6 <= 7 < 10. A negative m matches no k and would
    // give cap, so callers must rule it out.
    for (int k = 0; k < cap; ++k)
        if (table(k) <= m && m < table(k + 1)) return k;
    return cap;
}

void EnterStage(int stage, int n) {
    g_enum.stage = stage;
    g_enum.started = false;
    if (stage == 1) {
        // For such a nation, sites barred in the one-ship stage come back if they hold two tokens
        // and are not valued below zero. Score 0 lifts their record above refused ones, which have
        // at most -100. ShipPlanBudget counts and ranks the sites, so it has to run afterwards.
        if (CouldNotPopulate[n]) {
            for (int i = 0; i < LevySiteCount; ++i) {
                const int s = LevySites[i];
                if (!ExcludedSite[s] || Tokens(s, n) < 2 || TerrValue[n][s] < 0) continue;
                ExcludedSite[s] = 0;
                for (int r = 0; r < ShipPlanCount; ++r)
                    if (ShipPlans[r].count == 1 && ShipPlans[r].site[0] == s) {
                        ShipPlans[r].score = 0;
                        break;
                    }
            }
        }
        ShipPlanBudget(g_enum.total);
    } else if (stage == 2) {
        ExcludeSinglesFrom(ShipThreeLimit);
    }
}

int EndOf(const ShipMove& m) { return m.kind == kShipEmbark ? m.area : m.area2; }

// The ships take consecutive slots from the old ships_inplay on, which is why EvaluateSet and
// LevyPaysOff find ship r at base + r. Each ship costs two units: one paid half by levy takes 1
// from the treasury and 1 token from the site, adds 2 to stock and lowers tokens_inplay by 1.
void ApplySet(const ShipPlan& set, int n) {
    Nation& nat = Nations[n];
    for (int r = 0; r < set.count && nat.ships_inplay < kMaxShips; ++r) {
        const int site = set.site[r];
        const int slot = nat.ships_inplay;
        ++TerrAt(site).ships[n - 1];
        nat.ship[slot] = static_cast<int16_t>(site + 1);
        nat.ship_cargo[slot] = 0;
        ++nat.ships_inplay;
        TerrAt(site).selected_ship[n - 1] = static_cast<uint8_t>(slot);
        nat.treasury = static_cast<uint8_t>(nat.treasury - set.treasury[r]);
        RemoveTokens(site, n, 0, set.levy[r]);
        nat.stock = static_cast<uint8_t>(nat.stock + set.treasury[r] + set.levy[r]);
        nat.tokens_inplay = static_cast<uint8_t>(nat.tokens_inplay - set.levy[r]);
    }
}

void ShowCountdown(int n, int size) {
    char text[100];
    if (SinglesLeft > 0) {
        std::snprintf(text, sizeof text, "%s considers building ships. (%d,?,?)", NationName[n], SinglesLeft);
        --SinglesLeft;
    } else {
        if (size == 2 && PairsLeft > 0) --PairsLeft;
        if (size == 3 && TriplesLeft > 0) --TriplesLeft;
        std::snprintf(text, sizeof text, "%s considers building ships. (0,%d,%d)", NationName[n], PairsLeft, TriplesLeft);
    }
    ShowEventMessage(WaitTextOnly, n, FocusNone, text, MediaNone);
}

void PlanMovementKeepingPhase(int n) {
    const uint8_t phase = Phase;
    PlanComputerMovement(n);
    Phase = phase;
}

// Evaluates the set just made; its record gets its score and spare points.
void EvaluateSet(ShipPlan& set, int n, int baseline) {
    const int base = Nations[n].ships_inplay;
    ApplySet(set, n);
    ShowCountdown(n, set.count);
    PlanMovementKeepingPhase(n);
    ++ShipPlanEvaluations;
    int spare = Nations[n].ships_inplay * (HasAdvance(n, kClothmaking) ? 5 : 4);
    unsigned used = 0;
    for (int i = 0; i < PlannedMoves.ship_count; ++i) {
        const ShipMove& m = PlannedMoves.ship[i];
        if (m.kind == kShipSail) --spare;
        if (m.ship >= 0 && m.ship < kMaxShips) used |= 1u << m.ship;
    }
    set.spare = static_cast<uint8_t>(std::clamp(spare, 0, 255));
    bool levied = false;
    for (int r = 0; r < set.count; ++r) levied |= set.levy[r] > 0;
    const bool rejected = levied && !LevyPaysOff(set, base);
    // Without its used bit the ship fails the test below even when the baseline is under -100, so
    // its site is still barred from larger sets.
    if (rejected && set.count == 1) used &= ~(1u << base);
    long score = rejected ? kRejected : EvaluatePosition(n);
    bool refused = rejected;
    // A set passes only if each of its ships appears in the planned ship moves and the score beats
    // the baseline; one idle ship refuses the whole set. In the one-ship stage a refusal also bars
    // the site.
    for (int r = 0; r < set.count; ++r) {
        if ((used & (1u << (base + r))) != 0 && score > baseline) continue;
        score = kRejected;
        refused = true;
        if (g_enum.stage == 0) ExcludedSite[set.site[0]] = 1;
        break;
    }
    // A refused set stays below the baseline however low the baseline is.
    if (refused) score = std::min<long>(kRejected, baseline);
    set.score = static_cast<int16_t>(std::clamp<long>(score, -32768, 32767));
}

}  // namespace

// Whether the movement plan lands tokens from one of the set's levy-paid ships in a territory
// without the computer players' mark.
bool LevyPaysOff(const ShipPlan& set, int base) {
    for (int r = 0; r < set.count; ++r) {
        if (set.levy[r] == 0) continue;
        for (int i = 0; i < PlannedMoves.ship_count; ++i) {
            const ShipMove& m = PlannedMoves.ship[i];
            if (m.ship != base + r) continue;
            // A landing of the surplus search counts like the transport's own: both take tokens
            // to new land, which is what a ship paid by levy must do.
            const bool landing = m.kind == kShipDisembark || m.kind == kShipDisembarkAll;
            const bool lands = m.reason == 4 || ((m.reason == 6 || m.reason == 44) && landing);
            const int end = EndOf(m);
            if (lands && end < kPositions && (TerrFlag[TerritoryOfPosition[end]].map_flags & kMapAiFlag) == 0) return true;
        }
    }
    return false;
}

// Gives 1, 3, 6, 10 for k from 1 to 4, an upper bound on the pairs of k sites: four sites make 6
// pairs but are budgeted as 10.
int PairTable(int k) { return k <= 0 ? 0 : k * (k + 1) / 2; }

int TripleTable(int k) {
    int sum = 0;
    for (int i = 0; i <= std::min(k, 5); ++i) sum += PairTable(i);
    return sum;
}

void ResetShipPlanning() {
    ShipPlanCount = 0;
    LevySiteCount = 0;
    std::fill(std::begin(ExcludedSite), std::end(ExcludedSite), 0);
    ShipsAllowed = TreasuryShips = MixedShips = LevyShips = 0;
    ShipThreeLimit = SinglesLeft = PairsLeft = TriplesLeft = 0;
    ShipPlanEvaluations = ShipPlanClockCapped = 0;
    ShipPlanClock = plat::Hundredths;
    g_enum = Enumeration{};
}

// Two tokens are the minimum so that a levy of one leaves a token behind; ships paid by the
// treasury use the same list.
void ListLevySites(int n) {
    LevySiteCount = 0;
    for (int p = 0; p < kPositions; ++p)
        if (IsCoastal(TerrFlag[p]) && Tokens(p, n) >= 2) LevySites[LevySiteCount++] = p;
}

// Stops before a purchase that would bring a treasury at or above the reserve down to it or below.
// With reserve 18, a treasury of 21 buys one ship and stops at 19; one of 7 is already under the
// reserve and buys three.
int CountTreasuryShips(int n) {
    const int reserve = Reserve();
    int t = Nations[n].treasury, ships = 0;
    while (ShipsAllowed > 0 && t >= 2) {
        if (t >= reserve && t - 2 <= reserve) break;
        ++ships;
        --ShipsAllowed;
        t -= 2;
    }
    return ships;
}

// Such a ship takes one unit from what the treasury ships leave and one by levy, so TreasuryShips
// must be counted first.
int CountMixedShip(int n) {
    if (ShipsAllowed <= 0 || !AnyPositionWith(n, 2)) return 0;
    const int b = Nations[n].treasury - 2 * TreasuryShips;
    const int reserve = Reserve();
    if (b <= 0 || (b >= reserve && b - 1 <= reserve)) return 0;
    --ShipsAllowed;
    return 1;
}

int CountLevyShip(int n) {
    if (ShipsAllowed <= 0 || TreasuryShips != 0 || MixedShips != 0 || !AnyPositionWith(n, 3)) return 0;
    --ShipsAllowed;
    return 1;
}

void ShipPlanBudget(int total) {
    int c = 0;
    for (int i = 0; i < LevySiteCount; ++i) c += ExcludedSite[LevySites[i]] ? 0 : 1;
    PairsLeft = PairTable(c);
    // The number of sets evaluated stands in for elapsed time at a cost of 1 each, so this budget
    // does not depend on the machine's speed.
    const int average = 1, elapsed = ShipPlanEvaluations, limit = kShipPlanSetLimit;
    if (average * PairsLeft + elapsed <= limit) {
        SortSingles();
        ShipThreeLimit = total > 2 ? std::min(c, 4) : 0;
        if (average * PairsLeft + elapsed + average * TripleTable(ShipThreeLimit) > limit) {
            const int m = (limit - average * PairsLeft - elapsed) / average;
            ShipThreeLimit = Fits(TripleTable, m, 4);
        }
        TriplesLeft = TripleTable(ShipThreeLimit);
        return;
    }
    // Pairs that do not fit leave no room for three-ship sets.
    ShipThreeLimit = 0;
    TriplesLeft = 0;
    if (c <= 3) return;
    // Three sites stay even when the budget is spent. Room for 50 sets gives 9, as PairTable(9) is
    // 45 and PairTable(10) is 55.
    int l = elapsed > limit ? 3 : Fits(PairTable, (limit - elapsed) / average, 15);
    l = std::max(l, 3);
    if (l > c) return;
    SortSingles();
    ExcludeSinglesFrom(l);
    PairsLeft = PairTable(l);
}

// Returns 1 with the next set in the record behind the list, or 0 when the list is full or no set
// is left. Each set must be scored and counted before the next call, because entering the pair
// stage ranks the one-ship scores.
int NextShipPlan(int n) {
    Enumeration& e = g_enum;
    if (ShipPlanCount >= kShipPlanCapacity) return 0;
    ShipPlan& set = ShipPlans[ShipPlanCount];
    for (;;) {
        if (e.stage == 0) {
            const int u = TreasuryShips > 0 ? 0 : MixedShips > 0 ? 1 : 2;
            if (!e.started) {
                e.started = true;
                e.cursor[0] = -1;
            }
            while (++e.cursor[0] < LevySiteCount) {
                const int s = LevySites[e.cursor[0]];
                if (Tokens(s, n) <= u) continue;
                set = ShipPlan{};
                set.count = 1;
                set.site[0] = static_cast<uint8_t>(s);
                set.treasury[0] = static_cast<uint8_t>(2 - u);
                set.levy[0] = static_cast<uint8_t>(u);
                return 1;
            }
        } else {
            const int k = e.stage + 1;
            // Payments follow the order of the sites: with levy_units {0,1} the site at the higher
            // position gives up the token.
            while (NextCombination(e.cursor, k, LevySiteCount, &e.started)) {
                bool ok = true;
                for (int r = 0; r < k && ok; ++r) {
                    const int s = LevySites[e.cursor[r]];
                    ok = !ExcludedSite[s] && Tokens(s, n) > e.levy_units[r];
                }
                if (!ok) continue;
                set = ShipPlan{};
                set.count = static_cast<uint8_t>(k);
                for (int r = 0; r < k; ++r) {
                    set.site[r] = static_cast<uint8_t>(LevySites[e.cursor[r]]);
                    set.levy[r] = static_cast<uint8_t>(e.levy_units[r]);
                    set.treasury[r] = static_cast<uint8_t>(2 - e.levy_units[r]);
                }
                return 1;
            }
        }
        if (e.stage >= 2 || e.stage + 2 > e.total) return 0;
        EnterStage(e.stage + 1, n);
    }
}

int ChooseShipPlan(int baseline) {
    std::stable_sort(ShipPlans, ShipPlans + ShipPlanCount, [](const ShipPlan& a, const ShipPlan& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.spare != b.spare) return a.spare > b.spare;
        return a.count < b.count;
    });
    // Scores are clamped to 16 bits, so the bar must be too: a set refused against a baseline of
    // -40000 is stored as -32768 and would otherwise pass as better.
    const int bar = std::clamp(baseline, -32768, 32767);
    int kept = 0;
    while (kept < ShipPlanCount && ShipPlans[kept].score > bar) ++kept;
    ShipPlanCount = kept;
    if (kept == 0) return -1;
    int tied = 1;
    while (tied < kept && ShipPlans[tied].score == ShipPlans[0].score && ShipPlans[tied].count == ShipPlans[0].count) ++tied;
    return ScaleRandom(Random(), tied);
}

int PlanShipConstruction(int n) {
    if (!ShipsEnabled || n < 1 || n > 9) return -1;
    if (ShipPlanObserver != nullptr) ShipPlanObserver(n, false);
    Nation& nat = Nations[n];
    ListLevySites(n);
    ShipsAllowed = kMaxShips - nat.ships_inplay;
    TreasuryShips = CountTreasuryShips(n);
    MixedShips = CountMixedShip(n);
    LevyShips = CountLevyShip(n);
    int total = TreasuryShips + MixedShips + LevyShips;
    SinglesLeft = LevySiteCount;
    ShipPlanCount = PairsLeft = TriplesLeft = ShipThreeLimit = 0;
    ShipPlanEvaluations = ShipPlanClockCapped = 0;
    char text[100];
    if (total > 0 && LevySiteCount > 0) {
        std::snprintf(text, sizeof text, "%s considers building ships. (%d,?,?)", NationName[n], SinglesLeft);
        ShowEventMessage(WaitNone, n, FocusNone, text, MediaNone);
    }
    // The first copy is the caller's board, popped at the end; the second, taken after
    // RestoreWorldStateA, is where the trials start. Pushes must stay balanced by pops and drops
    // on every path.
    PushWorldState();
    RestoreWorldStateA();
    PushWorldState();
    const uint32_t start = ShipPlanClock();
    PredictLaterNations(n);
    PlanMovementKeepingPhase(n);
    const int baseline = EvaluatePosition(n);
    PeekWorldState();
    // MixedShips and LevyShips are counted again on the rewound board, so what their first count
    // took from ShipsAllowed is given back here, while TreasuryShips stands.
    ShipsAllowed = kMaxShips - nat.ships_inplay - TreasuryShips;
    MixedShips = CountMixedShip(n);
    LevyShips = CountLevyShip(n);
    total = TreasuryShips + MixedShips + LevyShips;
    g_enum = Enumeration{};
    g_enum.total = total;
    // Cheapest levies come first: two treasury ships and a mixed one give {0,0,1}. Affordable
    // ships beyond three do not enter a set.
    int units = 0;
    for (int i = 0; i < TreasuryShips && units < 3; ++i) g_enum.levy_units[units++] = 0;
    for (int i = 0; i < MixedShips && units < 3; ++i) g_enum.levy_units[units++] = 1;
    for (int i = 0; i < LevyShips && units < 3; ++i) g_enum.levy_units[units++] = 2;
    uint32_t wait = 0;
    if (total > 0 && LevySiteCount > 0) {
        wait = kWaitHundredths;
        std::fill(std::begin(ExcludedSite), std::end(ExcludedSite), 0);
        PushWorldState();
        while (ShipPlanCount < kShipPlanCapacity && NextShipPlan(n)) {
            // The set just made is not counted yet, so stopping here leaves no unscored record in
            // the list. The unsigned difference stays right when the clock wraps.
            if (ShipPlanClock() - start > kShipPlanClockCap) {
                ShipPlanClockCapped = 1;
                std::fprintf(stderr, "ship planning of %s stopped by its clock cap after %d sets\n", NationName[n],
                             ShipPlanEvaluations);
                break;
            }
            EvaluateSet(ShipPlans[ShipPlanCount], n, baseline);
            PeekWorldState();
            ++ShipPlanCount;
        }
        PopWorldState();
    }
    const int chosen = ChooseShipPlan(baseline);
    if (ShipPlanObserver != nullptr) ShipPlanObserver(n, true);
    DropWorldState();
    PopWorldState();
    // Pads a quick search to the minimum wait: 30 hundredths spent of 75 gives a delay of 450. The
    // wait stays 0 when there was nothing to try.
    const uint32_t spent = ShipPlanClock() - start;
    if (spent < wait) plat::Delay((wait - spent) * 10);
    return chosen;
}
