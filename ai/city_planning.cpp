/*
 * Picks the sites for a nation's new cities and gathers the tokens they need by planning moves on
 * the live board. PlanCities walks the ordered site list, asks CityTokensNeeded for the shortfall
 * and has TrySite run PlanCityAt inside a board trial that is kept or undone. The gathering itself
 * goes through its kinds of source in a fixed order, and a later kind is drawn on while tokens are
 * still missing. The memo and the three pass flags carry results from one attempt to the next, so
 * they must be cleared before a new pass starts.
 */
#include "ai/city_planning.h"

#include <algorithm>
#include <cstring>

#include "ai/board_queries.h"
#include "ai/movement_planner.h"
#include "ai/neighbour_filters.h"
#include "ai/planner_steps.h"
#include "ai/sea_lift.h"
#include "ai/threat.h"
#include "ai/territory_analysis.h"
#include "ai/world_state.h"
#include "core/state/cmdline.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "trade/cards.h"

uint8_t CitySiteMemo[10][kPositions];
int32_t TreasuryCityUsed = 0;
int32_t HelpCapUsed = 0;
int32_t BigSiteUsed = 0;

namespace {

constexpr uint8_t kCannotBuild = 99;
constexpr int kCityCap = 9;  // the cities a plan aims for at most

bool AnyStack() { return (Options.flags & kOptBuyAnyStack) != 0; }

// The count is an unsigned byte, so lowering it at 0 would wrap to 255 and look like a large
// reserve.
void LowerSpare(int n) {
    uint8_t& spare = Nations[n].ai_spare_tokens;
    if (spare > 0) --spare;
}

// A shortfall is capped at 98 so that it cannot be read as the 99 of an unbuildable site.
uint8_t MemoValue(int result) { return result < 0 ? kCannotBuild : static_cast<uint8_t>(std::min(result, 98)); }

// The occupied list stores positions one above the board index, hence the - 1 before a lookup.
int PlannedHeld(int n, int min_tokens) {
    const Nation& nat = Nations[n];
    int count = 0;
    for (int i = 0; i < nat.terr_occp_count && i < kMaxTerrOccp; ++i) {
        const int p = nat.terr_occp[i] - 1;
        if (PlannedCityAt(p) && TokensOf(p, n) >= min_tokens) ++count;
    }
    return count;
}

// Call it after the gathering moves: the reservation is the stack standing at t at this moment,
// and tokens that come later are not part of it.
void MarkPlannedCity(int t, int n) {
    AddTokenMove({kPlannedCity, static_cast<uint8_t>(t), 0, 0, kTokenStep});
    CityBuilt[t].flags |= kCityPlanned;
    CityBuilt[t].owner = static_cast<uint8_t>(n);
    NoteTrialRecord(t);
    TerrAt(t).ai_reserved_tokens = static_cast<int16_t>(TokensOf(t, n));
}

// The gathering of one PlanCityAt call.
class CityGather {
public:
    CityGather(int need, int t, int n, int mode) : t_(t), n_(n), mode_(mode), missing_(need) {}

    int missing() const { return missing_; }
    int arrived() const { return arrived_; }
    int Reason(int city, int other) const { return mode_ == kPlanNewCity ? city : other; }

    // The counters change only when PlanLandMove accepts the move. The callers that work in rounds
    // use the false result to notice a round that got nothing and stop.
    bool Move(int s, int count, int reason) {
        if (count <= 0 || !PlanLandMove(s, t_, n_, count, reason)) return false;
        missing_ -= count;
        arrived_ += count;
        return true;
    }

    // A source is used only if WhatIfConflict reports something left there. It then gives whatever
    // is missing, up to its unmoved tokens, without touching the spare count.
    void FromContested() {
        PositionList l;
        NeighbourFilter(l, t_, n_, 21);
        SortCandidates(l, n_, t_, 1);
        for (int i = 0; i < l.count && missing_ > 0; ++i) {
            int left = 0;
            WhatIfConflict(l.list[i], n_, 0, &left);
            if (left > 0) Move(l.list[i], std::min<int>(missing_, UnmovedAt(l.list[i], n_)), 32);
        }
    }

    // Takes what stands above a source's limit. With 6 missing, 5 tokens at limit 3 and 4 of them
    // unmoved, the smallest of 6, 2 and 4 moves, so 2 go. At or under the limit the count is 0 or
    // less and Move refuses it.
    void AboveLimits() {
        const PositionList l = Sources();
        for (int i = 0; i < l.count && missing_ > 0; ++i) {
            const int s = l.list[i];
            Move(s, std::min({missing_, TokensOf(s, n_) - LimitFor(s, n_), static_cast<int>(UnmovedAt(s, n_))}),
                 Reason(0, 27));
        }
    }

    // A round takes at most one token from a source, which spreads the loss over the neighbours,
    // and a source must hold two so that one stays behind. With 3 missing, 3 spare and two willing
    // sources, the first round takes one from both and the second takes the last from the better
    // one.
    void SpareRounds(int reason) {
        const PositionList l = Sources();
        for (int round = 0; round < 10 && missing_ > 0 && Nations[n_].ai_spare_tokens > 0; ++round) {
            bool moved = false;
            for (int i = 0; i < l.count && missing_ > 0 && Nations[n_].ai_spare_tokens > 0; ++i) {
                const int s = l.list[i];
                if (UnmovedAt(s, n_) > 0 && TokensOf(s, n_) >= 2 && Move(s, 1, reason)) {
                    LowerSpare(n_);
                    moved = true;
                }
            }
            if (!moved) break;
        }
    }

    // Rounds of single tokens from the sources that can give one safely. The first rounds leave
    // islands out; in the later ones a city attack takes a token without the spare test.
    void GuardedRounds(const PositionList& sources, bool first, const bool* excluded) {
        // A source that fails the Gives test is not asked again in this call; a move that is
        // merely refused does not mark it.
        bool failed[kPositions] = {};
        for (int round = 0; round < 10 && missing_ > 0 && Nations[n_].ai_spare_tokens > 0; ++round) {
            bool moved = false;
            for (int i = 0; i < sources.count && missing_ > 0 && Nations[n_].ai_spare_tokens > 0; ++i) {
                const int s = sources.list[i];
                if (failed[s] || (excluded != nullptr && excluded[s])) continue;
                if (!Gives(s, first)) {
                    failed[s] = true;
                    continue;
                }
                if (Move(s, 1, Reason(3, 30))) {
                    LowerSpare(n_);
                    moved = true;
                }
            }
            if (!moved) break;
        }
    }

    // The last nation of the loop below whose ships can leave its tokens in a source. Ships land
    // only in empty territories and carry only their own nation's tokens: while every source holds
    // this nation's tokens, a later nation holding none in any source never comes to hold one
    // there, and the nations after the last one that does change nothing that is read.
    int LastLaterNationThatCanExclude(const PositionList& sources) const {
        // A source without this nation's tokens might be open to a landing, so the shortcut does
        // not hold and the nations up to 9 all have to be tried.
        for (int i = 0; i < sources.count; ++i)
            if (TokensOf(sources.list[i], n_) <= 0) return 9;
        int last = 0;
        for (int j = 1; j <= 9; ++j)
            for (int i = 0; i < sources.count && last != j; ++i)
                if (ActsLater(j, n_) && TokensOf(sources.list[i], j) > 0) last = j;
        return last;
    }

    // The guarded rounds, redone without the sources a later nation's ships would reach. Rounds
    // that move nothing move nothing from fewer sources either: then the later nations are left
    // alone.
    void GuardedRoundsAgainstLater() {
        const PositionList sources = Sources();
        BeginTrialSave(true, n_);
        // These counters belong to the gathering and not to the board, so ending the trial does
        // not bring them back; they are saved here and reset by hand before the second run.
        const int missing = missing_, arrived = arrived_;
        GuardedRounds(sources, true, nullptr);
        if (arrived_ == arrived) {
            KeepTrialSave();
            return;
        }
        bool excluded[kPositions] = {};
        bool any = false;
        const int32_t real = RealMoveFlag;
        // The later nations' ship moves are a prediction, so they run with the flag off, and it is
        // put back before anything else is planned.
        RealMoveFlag = 0;
        const int last = LastLaterNationThatCanExclude(sources);
        bool moved_later = false;
        for (int j = 1; j <= last; ++j) {
            if (!ActsLater(j, n_)) continue;
            // The rounds' board is kept for the case that no source turns out excluded; until a
            // later nation moves, the live board is that board.
            if (!moved_later) {
                SaveWorldStateB();
                SaveMoveListSlot();
            }
            moved_later = true;
            // Unmoved tokens and ship points are refilled first, as PlanNation does for a nation's
            // own plan; otherwise the prediction would start from whatever counts were left over.
            ResetUnmovedTokens(j);
            SetShipMovePoints(j);
            AIMoveShips(j, 0);
            for (int i = 0; i < sources.count; ++i)
                if (TokensOf(sources.list[i], j) > 0) excluded[sources.list[i]] = any = true;
        }
        RealMoveFlag = real;
        // The later nations' moves are undone whole; the trial then holds the rounds' moves only.
        if (moved_later) {
            RestoreWorldStateB();
            RestoreMoveListSlot();
        }
        if (!any) {
            KeepTrialSave();
            return;
        }
        // Some source would be reached, so the first rounds are taken back and run again without
        // the excluded sources.
        EndTrialSave();
        missing_ = missing;
        arrived_ = arrived;
        GuardedRounds(sources, true, excluded);
    }

    void ByRoad() {
        if (!Holds(n_, kRoadbuilding)) return;
        PositionList first, ring;
        NeighbourFilter(first, t_, n_, 9);
        SecondRing(t_, ring, first, n_, 9);
        SortCandidates(ring, n_, t_, 1);
        const int reason = Reason(18, 31);
        for (int i = 0; i < ring.count && missing_ > 0; ++i) {
            const int s = ring.list[i];
            // A token's trip takes two move records, one for the hop to the shared territory and
            // one into t, so it is begun only while both fit. The source keeps at least one token.
            while (missing_ > 0 && UnmovedAt(s, n_) > 0 && TokensOf(s, n_) >= 2 &&
                   PlannedMoves.token_count + 2 <= kTokenMoveCapacity) {
                const int via = FindSharedTerritory(s, t_, n_);
                if (via < 0 || !PlanLandMove(s, via, n_, 1, reason, kFirstHop)) break;
                if (!PlanLandMove(via, t_, n_, 1, reason, kSecondHop)) break;
                --missing_;
                ++arrived_;
            }
        }
    }

    void BySea() {
        if (missing_ <= 0 || !IsCoastal(TerrFlag[t_]) || !ShipsEnabled) return;
        const int before = missing_;
        // The lift lowers missing_ itself, so the arrivals are the drop: from 4 missing to 1 adds
        // 3. The mode number is passed on as the lift's purpose, so the two enumerations must keep
        // matching values.
        SeaLiftTokens(n_, t_, &missing_, static_cast<LiftPurpose>(mode_));
        arrived_ += before - missing_;
    }

    // The land neighbours that can send tokens, best first. The list is kept while the planned
    // moves stand at the counts it was made at: every change a gathering makes to the board adds
    // a move, and where a trial takes moves back it puts back the board they were added to.
    const PositionList& Sources() {
        if (!sources_made_ || sources_tokens_ != PlannedMoves.token_count || sources_ships_ != PlannedMoves.ship_count) {
            NeighbourFilter(sources_, t_, n_, 9);
            SortCandidates(sources_, n_, t_, 1);
            sources_made_ = true;
            sources_tokens_ = PlannedMoves.token_count;
            sources_ships_ = PlannedMoves.ship_count;
        }
        return sources_;
    }

private:

    // Asks whether s can give one token. The flag is off while the threat questions are asked and
    // is restored at the single exit, so an early return added here would leave it off.
    bool Gives(int s, bool first) const {
        const int32_t real = RealMoveFlag;
        RealMoveFlag = 0;
        bool ok = UnmovedAt(s, n_) > 0;
        int keep = 0;
        if (ok) {
            int enemy = 0;
            const int e = StrongestEnemyNear(s, n_, 1, &enemy);
            // keep is what s needs against its strongest neighbour, and s must hold more than
            // that. For a new city the rule is stricter: keep has to be 0, so a source under
            // threat gives nothing.
            keep = TokensToHold(e, s, n_, enemy);
            ok = TokensOf(s, n_) > keep;
        }
        if (ok && first) ok = !IsIsland(TerrFlag[s]);
        if (ok && mode_ == kPlanNewCity) ok = keep == 0;
        // A source that fails CanSpareToken still passes when it is marked safe and spare tokens
        // remain. The test against kTerritories comes before the TerrAnalysis lookup because a
        // position can lie beyond the territories.
        if (ok && (first || mode_ != kPlanCityAttack))
            ok = CanSpareToken(s, n_, 1, t_) != 0 ||
                 (Nations[n_].ai_spare_tokens > 0 && s < kTerritories && (TerrAnalysis[n_][s] & kAnSafe) != 0);
        RealMoveFlag = real;
        return ok;
    }

    int t_, n_, mode_;
    int missing_;
    int arrived_ = 0;
    PositionList sources_;
    bool sources_made_ = false;
    int32_t sources_tokens_ = 0, sources_ships_ = 0;
};

// A city plan for site p in a board trial: kept when it succeeds (or, on the first try, when a
// nation short of population has six tokens there and misses one), else undone with the result
// in the memo. 0 undone, 1 planned, 2 kept short.
int TrySite(int need, int p, int n, bool first_try) {
    BeginTrialSave(true, n);
    if (first_try) {
        uint8_t& spare = Nations[n].ai_spare_tokens;
        // The tokens already on the site, up to its population limit, are taken out of the spare
        // count. With 10 spare, 4 tokens there and a limit of 3, 7 remain.
        spare = static_cast<uint8_t>(std::max(0, spare - std::min(TokensOf(p, n), PopulationLimit(p, n))));
    }
    const int result = PlanCityAt(need, p, n, kPlanNewCity, 0);
    const bool short_kept = first_try && result == 1 && CouldNotPopulate[n] && IsSite(p) && TokensOf(p, n) >= 6;
    // PlanCityAt removed the planned mark and the reservation when it fell short, so a site kept
    // one token short has to be marked again.
    if (short_kept) MarkPlannedCity(p, n);
    if (result == 0 || short_kept) {
        KeepTrialSave();
        return result == 0 ? 1 : 2;
    }
    EndTrialSave();
    CitySiteMemo[n][p] = MemoValue(result);
    return 0;
}

}  // namespace

// A memo entry other than 0 makes PlanCities pass over the site in its main search, so entries
// left from an earlier pass would hide sites that can now be built.
void ClearCityPassState(int n) {
    TreasuryCityUsed = HelpCapUsed = BigSiteUsed = 0;
    if (n >= 1 && n <= 9) std::memset(CitySiteMemo[n], 0, sizeof CitySiteMemo[n]);
}

int CountCityTargets(int n) {
    if (n < 1 || n > 9 || PlanningStepsOff(n)) return 0;
    const Nation& nat = Nations[n];
    int half = TokensPerNation / 2;
    if (n == kCrete) half -= 2;
    // The threshold drops by five when the draw is below 10, 20 or 30 for Stronger, Normal and
    // Weaker. The draw comes from a table, so asking again gives the same answer while the table
    // stands.
    if (PreRolledPercentile(4, n) < (ComputerStrength() + 1) * 10) half -= 5;
    const int built = nat.cities_built;
    int t = nat.tokens_inplay;
    int result;
    if (t < half) {
        bool shared = false;
        for (int i = 0; i < nat.terr_occp_count && i < kMaxTerrOccp; ++i)
            if (NationsAt(nat.terr_occp[i] - 1) > 1) shared = true;
        result = t > 21 || shared ? 1 : 0;
    } else {
        // A turn of the loop sets six tokens aside for one more city while the nation has two
        // tokens per city and more than 18 in all. With 2 cities and 30 tokens it goes to 24 and
        // 3, then 18 and 4, and stops, which gives 2 targets.
        int k = built;
        while (2 * k <= t && t > 18) {
            t -= 6;
            ++k;
        }
        result = std::min(k - built, 3);
        if (result == 3 && PreRolledPercentile(5, n) < 25) result = 2;
    }
    // Keeps built and new cities together within kCityCap: with 8 built at most 1 is returned. The
    // inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    return std::clamp(result, 0, std::max(0, kCityCap - built));
}

void ListCitySites(PositionList& out, int n, int mode) {
    out.count = 0;
    if (n < 1 || n > 9) return;
    int value[kPositions] = {};
    for (int p = 0; p < kTerritories; ++p) {
        if (!TerrInPlay[p] || CityAt(p) || PlannedCityAt(p)) continue;
        const bool site = IsSite(p), own = TokensOf(p, n) > 0;
        const int limit = PopLimit(TerrFlag[p]);
        if (site && own) {
            if (mode == 1 && !(TerrFlag[p].map_flags & kMapAiFlag)) continue;
            value[p] = CitySiteValue[n][p] + 10;
        } else if (mode == 0 && site && ReachableForCity(p, n, 0)) {
            value[p] = CitySiteValue[n][p] + 10;
        } else if (mode == 0 && !site && HeldAlone(p, n) &&
                   (limit == 1 || (limit == 2 && (n == kIllyria || n == kThrace)) || (p == 1 && n == kThrace))) {
            // Land without a site is scored on another scale than the sites, whose value is
            // CitySiteValue plus 10: limit 1 scores 8 and limit 2 scores 7.
            value[p] = 9 - limit;
        } else {
            continue;
        }
        out.Add(p);
    }
    std::stable_sort(out.list, out.list + out.count, [&value](int a, int b) { return value[a] > value[b]; });
    for (int i = 0; i < out.count;) {
        int j = i + 1;
        while (j < out.count && value[out.list[j]] == value[out.list[i]]) ++j;
        // The stable sort leaves equal values in board order, so a run of them is shuffled with
        // the nation's pre-rolled numbers. With values 14, 12, 12 and 9 only the middle two change
        // places.
        if (j - i > 1) {
            uint8_t run[kPositions];
            for (int k = i; k < j; ++k) run[k - i] = static_cast<uint8_t>(out.list[k]);
            ShuffleCardsPreRolled(j - i, run, n);
            for (int k = i; k < j; ++k) out.list[k] = run[k - i];
        }
        i = j;
    }
}

int CityTokensNeeded(int p, int n) {
    if (p < 0 || p >= kTerritories || n < 1 || n > 9) return -1;
    const bool arch = HasAdvance(n, kArchitecture);
    int help = 0;
    // Treasury beyond twice 9, or twice 7 with the any-stack option, can stand in for up to six
    // tokens. A treasury of 22 gives 4 without the option; with it, 8 is cut to 6.
    if (arch && !TreasuryCityUsed) help = std::clamp(Nations[n].treasury - 2 * (AnyStack() ? 7 : 9), 0, 6);
    const int nations = NationsAt(p), own = TokensOf(p, n);
    // At most one foreign nation may stand at p; two foreign ones, or three nations in all, rule
    // the city out.
    if (nations >= 2 && !(nations == 2 && own > 0)) return -1;
    int enemy = 0, strongest = 0;
    int threat = AssessThreat(p, n, &enemy, &strongest);
    int e = 0;
    const int other = OtherNationIn(p, n);
    if ((nations == 1 && own == 0) || (nations == 2 && own > 0)) {
        // A foreign nation on the spot becomes the enemy to reckon with, and a threat coming from
        // a different nation is dropped. If nation 4 threatens with 3 while nation 6 holds p with
        // 2, threat becomes 0 and e becomes 2.
        if (other != enemy) threat = 0;
        enemy = other;
        e = TokensOf(p, other);
    }
    bool costed = threat + e > 0 && enemy != kBarbarian;
    if (costed && GapTo(enemy, n) < 0) {
        const int g = GapTo(n, enemy), h = 5 - ComputerStrength();
        const int d = 200 / (h * (IsHuman(enemy) ? 2 : 1));
        const int draw = PreRolledPercentile(9 + p % 4, enemy);
        // At Normal strength against a computer enemy h is 4 and d is 50. With g at 100, an enemy
        // draw of 60 and an own draw of 40 keep the full threat; an enemy draw of 30 drops the
        // costing; 60 with an own draw of 20 caps the threat at 2, or 3 if the enemy alone has
        // Metalworking.
        if (g - d < draw && g / h < PreRolledPercentile(9 + p % 4, n)) {
            // the enemy is taken on at full strength
        } else if (g - d >= draw && Nations[enemy].player_kind == kComputer) {
            costed = false;
        } else {
            threat = std::min(threat, 2 + (MetalEdge(enemy, n) > 0 ? 1 : 0));
        }
    }
    if (costed) {
        if (!IsSite(p)) return -999;
        const int m = MetalEdge(enemy, n) > 0 ? 1 : 0;
        const int total = threat + e;
        // total is above 0 here, so -total reads as a refusal. With CouldNotPopulate at 0 the most
        // accepted is 4, or 3 against an enemy's Metalworking edge.
        if (total > 4 + 3 * CouldNotPopulate[n] - m) return -total;
        // With threat 2, one enemy token, m 1 and 3 own tokens the need is 3 + 1 + 5 - 3 = 6. That
        // would make a stack of 9, so with Architecture and enough help it is cut to 4, for 7 in
        // all. The flag lets this happen once in a pass.
        int r = std::max(0, total + m + 5 - own);
        if (r + own > 7 && arch && help > 2 && !TreasuryCityUsed && !HelpCapUsed) {
            r = std::max(0, 7 - own);
            HelpCapUsed = 1;
        }
        return r;
    }
    // A site takes six tokens, plus all but one of the foreign tokens there: 3 foreign and 2 own
    // give 6 + 2 - 2 = 6.
    if (IsSite(p)) return std::max(0, 6 + (e > 0 ? e - 1 : 0) - own);
    // Without a site the city takes twelve tokens, less the help, and no other nation may be
    // present or threatening. With help 4 and 3 own tokens, 5 are still needed.
    if (other == 0 && strongest == 0) {
        if (help > 0) TreasuryCityUsed = 1;
        return std::max(0, 12 - help - own);
    }
    return -1;
}

int PlanCityAt(int need, int t, int n, int mode, int enough) {
    if (t < 0 || t >= kTerritories || n < 1 || n > 9) return -1;
    // Taken before any move, because a retake judges a single arrival by whether tokens stood here
    // already.
    const int had = TokensOf(t, n);
    CityGather g(need, t, n, mode);
    if (mode == kPlanNewCity && g.missing() > 0) g.FromContested();
    if (g.missing() > 0) g.AboveLimits();
    if (g.missing() > 0 && Nations[n].ai_spare_tokens > 0) {
        g.SpareRounds(g.Reason(1, 28));
        g.SpareRounds(g.Reason(2, 29));
    }
    if (g.missing() > 0 && Nations[n].ai_spare_tokens > 0) g.GuardedRoundsAgainstLater();
    if (g.missing() > 0) g.ByRoad();
    g.BySea();
    if (g.missing() > 0 && Nations[n].ai_spare_tokens > 0) {
        const PositionList sources = g.Sources();
        g.GuardedRounds(sources, false, nullptr);
    }
    const int missing = std::max(0, g.missing());
    switch (mode) {
        case kPlanNewCity:
            // Refuses another stack of twelve or more once one is planned. The moves gathered so
            // far stay on the board; TrySite takes them back by ending its trial.
            if (TokensOf(t, n) > 11 && BigSiteUsed) return -1;
            if (missing == 0) {
                MarkPlannedCity(t, n);
                return 0;
            }
            CityBuilt[t].flags &= static_cast<uint8_t>(~kCityPlanned);
            CityBuilt[t].owner = 0;
            NoteTrialRecord(t);
            TerrAt(t).ai_reserved_tokens = 0;
            return missing;
        case kPlanRetake:
            if (missing == 0) return 0;
            if (CityAt(t)) return missing;
            // Where no city stands, a retake may count as done while short: the nation must be
            // alone and within the limit, with two arrivals, or one joining tokens already there.
            // Of 4 needed, 2 arriving on empty land will do, but 1 will not.
            if (NationsAt(t) == 1 && TokensOf(t, n) > 0 && TokensOf(t, n) <= PopulationLimit(t, n) &&
                (g.arrived() > 1 || (g.arrived() == 1 && had > 0)))
                return 0;
            return missing;
        default:
            // An attack is accepted short of its need once enough tokens have arrived, and the
            // note naming the city's owner is added only then.
            if (missing == 0 || g.arrived() >= enough) {
                AddTokenMove({kHostilityNote, CityBuilt[t].owner, 0, 0, kTokenStep});
                return 0;
            }
            return missing;
    }
}

void PlanCities(int targets, int* planned, int n, int mode) {
    if (targets <= 0 || planned == nullptr || n < 1 || n > 9 || PlanningStepsOff(n)) return;
    const int need = targets - *planned;
    // Planned sites already holding three tokens count towards the cap of nine alongside the
    // cities standing.
    const int pending = PlannedHeld(n, 3);
    const int built = Nations[n].cities_built;
    int made = 0;
    if (need > 0 && built + pending < kCityCap) {
        PositionList sites;
        ListCitySites(sites, n, mode);
        for (int i = 0; i < sites.count && made < need && built + *planned + made + pending < kCityCap; ++i) {
            const int p = sites.list[i];
            if (CitySiteMemo[n][p] != 0) continue;
            const int r = CityTokensNeeded(p, n);
            if (r < 0) {
                CitySiteMemo[n][p] = kCannotBuild;
                continue;
            }
            const int tried = TrySite(r, p, n, true);
            if (tried == 0) continue;
            ++made;
            if (tried == 1 && TokensOf(p, n) >= 12) {
                BigSiteUsed = 1;
                break;
            }
        }
    }
    if (made < need && !TreasuryCityUsed && HasAdvance(n, kArchitecture)) {
        const int treasury = Nations[n].treasury;
        int budget = treasury - (AnyStack() ? 14 : 18);
        if (budget > 3) budget = 3;
        if (budget < 0) budget = std::min(treasury, 3);
        for (int p = 0; p < kTerritories && budget > 0 && made < need && built + *planned + made + pending < kCityCap;
             ++p) {
            // The second search returns to sites that failed by a few tokens. An entry from 1 to
            // budget is such a shortfall; 0 means untried, and 99 lies above the largest budget,
            // 3.
            const int m = CitySiteMemo[n][p];
            if (m < 1 || m > budget) continue;
            const int r = CityTokensNeeded(p, n);
            if (r < 0) {
                CitySiteMemo[n][p] = kCannotBuild;
                continue;
            }
            // Asks for m tokens fewer, since the treasury is to cover them: a need of 6 with a
            // memo of 2 gathers 4.
            if (TrySite(r - m, p, n, false) != 0) ++made;
        }
    }
    *planned += made;
}

int CountSafeCitySites(int n) {
    if (n < 1 || n > 9) return 0;
    int count = 0;
    for (int p = 0; p < kTerritories; ++p) {
        if (!TerrInPlay[p]) continue;
        if (CityAt(p) && CityBuilt[p].owner == n) {
            ++count;
            continue;
        }
        if (!IsSite(p)) continue;
        if ((TerrAnalysis[n][p] & kAnEmptySafe) || HeldAlone(p, n)) {
            ++count;
        } else if (NationsAt(p) >= 2 && TokensOf(p, n) > 0) {
            // OtherNationIn names the lowest other nation, so a number above 9 means that none of
            // the nations 1 to 9 shares the site. Otherwise the conflict is worked out silently
            // and the site counts if n alone is left.
            bool alone = OtherNationIn(p, n) > 9;
            if (!alone) {
                const ConflictOutcome after = SilentConflictOutcome(p);
                alone = after.nations == 1 && after.occupying[n - 1] != 0;
            }
            if (alone) ++count;
        }
    }
    return count;
}
