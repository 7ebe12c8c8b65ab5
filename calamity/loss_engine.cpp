/*
 * Turns a loss in unit points into cities and tokens taken off the map, and divides secondary
 * losses among other nations. PickLossSites fills ChoiceList, gives up cities at once for famine
 * and epidemic, plans token losses for the points still owed, and carries the plan out last; a
 * flood works from the river's territories instead. SpreadSecondaryLosses runs apart from this: it
 * reads SecondaryCapacity, which must be filled beforehand, and leaves the shares in UnitsLost.
 */
#include "calamity/loss_engine.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ai/score_gap.h"
#include "calamity/calamity_common.h"
#include "calamity/calamity_driver.h"
#include "calamity/city_choosers.h"
#include "calamity/flood_epidemic.h"
#include "calamity/loss_lists.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/terrnames.h"
#include "phases/advance_tables.h"
#include "phases/choice_screen.h"
#include "phases/conflict.h"
#include "phases/stock.h"
#include "platform/clock.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"

int16_t SecondaryCapacity[11];

namespace {

// These numbers double as list modes: PickLossSites hands the calamity straight to
// ListAreasForChoice, so they must equal AreasFamine, AreasFloodPlain and AreasEpidemic.
constexpr int kFamine = 21, kFlood = 25, kEpidemic = 27;

struct Plan {
    int p, count;
};

// The plans, merged per territory in the order they were first made.
class LossPlan {
public:
    explicit LossPlan(int n) : n_(n) {}
    int Planned(int p) const {
        for (const Plan& e : plans_)
            if (e.p == p) return e.count;
        return 0;
    }
    // Plans up to k more at p, never beyond the tokens there; the number planned.
    int Add(int p, int k) {
        // Planning leaves the tokens on the map, so what is already planned here has to be
        // subtracted. With 3 tokens and 2 planned, a request for 4 adds 1.
        k = std::min(k, TokensAt(p, n_) - Planned(p));
        if (k <= 0) return 0;
        for (Plan& e : plans_)
            if (e.p == p) {
                e.count += k;
                return k;
            }
        plans_.push_back({p, k});
        return k;
    }
    const std::vector<Plan>& plans() const { return plans_; }

private:
    int n_;
    std::vector<Plan> plans_;
};

// The number of cities to reduce before tokens are touched. A first figure comes from the epoch
// and from tokens against cities; it then rises until the spare tokens, one per area set aside,
// cover the rest.
int CitiesToGiveUp(int n, int points, int calamity) {
    const int epoch = AstEpochOf(n), cities = Nations[n].cities_built, tokens = Nations[n].tokens_inplay;
    const int areas = Nations[n].terr_occp_count;
    auto by_epoch = [&](int base) {
        return (epoch <= 1 && cities >= base) || (epoch == 2 && cities >= base + 1) ||
               (epoch == 3 && cities >= base + 2) || (epoch >= 4 && cities >= base + 3);
    };
    int c;
    if (calamity == kFamine && points == 10)
        c = by_epoch(3) || tokens - 10 < 2 * cities ? 1 : 0;
    else if (calamity == kEpidemic && points >= 10)
        c = by_epoch(4) ? 2 : (tokens - 16 < 2 * cities ? 1 : 0);
    else
        c = tokens - areas < points && cities > 0 ? 1 : 0;
    // A city is worth 5 points to a famine but 4 to an epidemic, which leaves one token behind.
    const int u = calamity == kFamine ? 5 : 4;
    const int short_by = points - (tokens - areas) - c * u;
    // Rounds up. Epidemic, 16 points, epoch 1, 4 cities, 12 tokens in 8 areas: c starts at 2,
    // short_by is 16 - 4 - 8 = 4, and one more city makes 3.
    if (short_by > 0) c += (short_by + u - 1) / u;
    return c;
}

// Lowers the caller's points as it goes, so the planners see what the cities did not cover; points
// can end below zero, which they treat as nothing owed.
void ReduceCitiesForLoss(int n, int& points, int c, int calamity) {
    const char* word = CalamityWord(calamity);
    const int keep = calamity == kEpidemic ? 1 : 0;
    for (; c > 0 && Nations[n].cities_built > 0; --c) {
        const int p = PickCityToReduce(n) - 1;
        if (p < 0) return;
        const std::string text = Format("%s forces %s to eliminate %s.", word, NationName[n], TerritoryName(p));
        ShowEventMessage(WaitNone, n, p, text.c_str(), MediaNone);
        plat::Delay(500);
        ReduceCity(p, n);
        // The tokens that replaced the city are not yet lost. If 2 stand there and enough is owed,
        // 3 points go now and the loop below takes 2 more for a famine, 1 for an epidemic.
        points -= 5 - TokensAt(p, n);
        while (TokensAt(p, n) > keep && points > 0) points -= TakeTokensToStock(p, n, 1);
        ShowEventMessage(CalamityPause(), n, p, text.c_str(), MediaNone);
        // Off the list, so the planners that read ChoiceList do not take from this territory
        // again.
        RemoveChoiceEntry(FindChoice(p));
    }
}

// A pass over the list; false when it planned nothing.
template <class Rule>
bool Pass(LossPlan& plan, int& points, Rule rule) {
    bool any = false;
    for (int i = 0; i < ChoiceCount && points > 0; ++i) {
        const int got = rule(ChoiceList[i]);
        points -= got;
        any = any || got > 0;
    }
    return any;
}

// Works in rounds of three passes: crowded territories, then those with a limit of 2, then one
// token anywhere. Tokens do not move while planning, so rounds repeat the same requests until
// LossPlan::Add has nothing left to give; a round that plans nothing ends the loop.
void PlanFamineByLimits(int n, LossPlan& plan, int& points) {
    while (points > 0) {
        bool any = Pass(plan, points, [&](int p) {
            const int limit = PopLimit(TerrFlag[p]), tokens = TokensAt(p, n);
            if (limit <= 2 || tokens < limit) return 0;
            // With limit 4 and 5 tokens, 10 points owed plan 2 here, while 3 points owed are
            // planned in full.
            return plan.Add(p, tokens >= points ? points : limit - 2);
        });
        // Pass stands before || any so that it runs even when an earlier pass has planned
        // something.
        if (points > 0) any = Pass(plan, points, [&](int p) {
            const int tokens = TokensAt(p, n);
            if (PopLimit(TerrFlag[p]) != 2 || tokens < 2) return 0;
            const int d = tokens - 2;
            return plan.Add(p, d == 0 ? 1 : std::min(d, points));
        }) || any;
        if (points > 0) any = Pass(plan, points, [&](int p) { return TokensAt(p, n) > 0 ? plan.Add(p, 1) : 0; }) || any;
        if (!any) return;
    }
}

// Takes one token per territory and round, lowest TerrValue first; equal values keep list order.
// With keep 1, territories of 3 and 2 tokens yield at most 3 points, and the rest stays unpaid.
void PlanByValue(int n, LossPlan& plan, int& points, int keep) {
    std::vector<int> list(ChoiceList, ChoiceList + ChoiceCount);
    std::stable_sort(list.begin(), list.end(), [n](int a, int b) { return TerrValue[n][a] < TerrValue[n][b]; });
    for (bool any = true; any && points > 0;) {
        any = false;
        for (int p : list) {
            if (points <= 0) break;
            if (TokensAt(p, n) - plan.Planned(p) <= keep) continue;
            points -= plan.Add(p, 1);
            any = true;
        }
    }
}

// Walks terr_occp, whose entries are positions plus 1, from its end and strips a territory to one
// token before going on. ChoiceList plays no part.
void PlanEpidemicByArrival(int n, LossPlan& plan, int& points) {
    const Nation& nat = Nations[n];
    for (int i = std::min<int>(nat.terr_occp_count, kMaxTerrOccp) - 1; i >= 0 && points > 0; --i) {
        const int p = nat.terr_occp[i] - 1;
        if (p < 0 || p >= kTerritories || TokensAt(p, n) <= 1) continue;
        points -= plan.Add(p, std::min(TokensAt(p, n) - 1, points));
    }
}

// The flood: the nation's cities on the river's flood plain in river order, each 5 points, until
// its tokens there cover what is left; then all its tokens of each river territory in turn.
void PlanFloodLosses(int n, LossPlan& plan, int& points, int river) {
    const RiverRecord& r = Rivers[river];
    int cities = 0;
    for (int i = 0; i < r.count; ++i)
        if (OwnCityAt(r.territory[i], n) && IsFloodPlain(TerrFlag[r.territory[i]])) ++cities;
    // The river tokens, counted once before cities fall. With 17 points, 3 cities and 8 tokens the
    // debt goes 17, 12, 7 and stops after two cities, since 8 tokens cover 7; with 4 tokens the
    // third city goes too and 2 points remain.
    const int threshold = FloodPlainUnits(n, river) - 5 * cities;
    for (int i = 0; i < r.count; ++i) {
        const int p = r.territory[i];
        if (!OwnCityAt(p, n) || !IsFloodPlain(TerrFlag[p])) continue;
        if (points < 1 || threshold >= points) break;
        points -= 5;
        ClearTerrHighlights();
        SetTerrHighlight(p, 15);
        CentreMapOnTerritory(p);
        plat::Delay(500);
        RemoveCity(p, n);
        const std::string text = Format("Flood forces %s to eliminate %s.", NationName[n], TerritoryName(p));
        ShowEventMessage(CalamityPause(), n, p, text.c_str(), MediaNone);
    }
    for (int i = 0; i < r.count && points > 0; ++i) points -= plan.Add(r.territory[i], TokensAt(r.territory[i], n));
}

void CarryOutPlans(int n, const LossPlan& plan, const char* word) {
    for (const Plan& e : plan.plans()) {
        const std::string text =
            Format("%s forces %s to reduce\npopulation by %d in %s.", word, NationName[n], e.count, TerritoryName(e.p));
        ShowEventMessage(WaitNone, n, e.p, text.c_str(), MediaNone);
        plat::Delay(500);
        TakeTokensToStock(e.p, n, e.count);
        ShowEventMessage(CalamityPause(), n, e.p, text.c_str(), MediaNone);
    }
}

}  // namespace

int UnitPoints(int n) { return 5 * Nations[n].cities_built + Nations[n].tokens_inplay; }

void PickLossSites(int nation, int points, int calamity, int river) {
    const int n = nation;
    ListAreasForChoice(n, calamity, river);
    const char* word = CalamityWord(calamity);
    const std::string intro = Format("%s ravages %s.\nChoosing sites of losses.", word, NationName[n]);
    ShowEventMessage(1500, n, FocusNation, intro.c_str(), calamity);
    LossPlan plan(n);
    if (calamity == kFlood) {
        // Reads no table of nations 1..9, so it serves the pirates (nation 10) too.
        if (river < 0 || river >= kRiverCount) return;
        PlanFloodLosses(n, plan, points, river);
        CarryOutPlans(n, plan, word);
        return;
    }
    if (calamity != kFamine && calamity != kEpidemic) return;
    if (n < 1 || n > kLastPlayableNation) return;
    // Cities go first because the plans are capped by the tokens on the map, which reducing a city
    // changes.
    ReduceCitiesForLoss(n, points, CitiesToGiveUp(n, points, calamity), calamity);
    if (calamity == kFamine && TokensMostlyInPlay[n] == 0)
        PlanFamineByLimits(n, plan, points);
    else if (calamity == kFamine || TokensMostlyInPlay[n] == 1)
        PlanByValue(n, plan, points, calamity == kEpidemic ? 1 : 0);
    else
        PlanEpidemicByArrival(n, plan, points);
    CarryOutPlans(n, plan, word);
}

int SecondaryCandidates(int assigner, int excluded, int out[10]) {
    int k = 0;
    for (int j = 1; j <= kLastPlayableNation; ++j)
        if (NationInPlay(j) && j != assigner && j != excluded && SecondaryCapacity[j] > 0) out[k++] = j;
    return k;
}

// Fills UnitsLost afresh, ranking candidates by their Fought entry times 100 plus ScoreGap. An
// assigner outside the playable range gives them equal scores, so the stable sort leaves them in
// number order.
void AssignSecondaryLosses(int assigner, int excluded, int total) {
    struct Scored {
        int nation, score;
    };
    std::vector<Scored> order;
    for (int j = 0; j <= kLastPlayableNation; ++j) {
        const bool playing = j >= 1 && NationInPlay(j) && assigner >= 1 && assigner <= kLastPlayableNation;
        order.push_back({j, playing ? Fought[assigner - 1][j - 1] * 100 + ScoreGap[assigner][j] : -99999});
    }
    std::stable_sort(order.begin(), order.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
    std::vector<int> cand;
    for (const Scored& s : order)
        if (s.nation >= 1 && NationInPlay(s.nation) && s.nation != assigner && s.nation != excluded &&
            SecondaryCapacity[s.nation] > 0)
            cand.push_back(s.nation);
    ClearUnitsLost();
    const int n = static_cast<int>(cand.size());
    if (n == 0) return;
    auto give = [&](int j, int amount) {
        const int got = std::min<int>(SecondaryCapacity[j], amount);
        UnitsLost[j] = static_cast<int8_t>(got);
        total -= got;
    };
    give(cand[0], total);
    int share = total;
    if (total > 0 && n >= 2) {
        // With three or more candidates the second is offered half the rest, rounded up, and the
        // third the same if that much is left. Total 25 with capacities of 10: the first takes 10,
        // the second 8 of the remaining 15, the third the last 7.
        share = n > 2 ? (total + 1) / 2 : total;
        give(cand[1], share);
    }
    if (total > 0 && n >= 3) {
        share = std::min(share, total);
        give(cand[2], share);
    }
    for (int i = 3; i < n && total > 0; ++i) give(cand[i], total);
}

void PickSecondaryAssignments(int assigner, int excluded, int total, int calamity) {
    AssignSecondaryLosses(assigner, excluded, total);
    const std::string title = Format("Assignments for %s secondary losses", CalamityWord(calamity));
    ShowSecondaryAssignments(assigner, excluded, title.c_str());
}

bool SpreadSecondaryLosses(int assigner, int excluded, int total, int calamity, const char* title) {
    int cand[10];
    const int k = SecondaryCandidates(assigner, excluded, cand);
    int sum = 0;
    for (int i = 0; i < k; ++i) sum += SecondaryCapacity[cand[i]];
    if (sum == 0) return false;
    if (sum <= total) {
        ClearUnitsLost();
        for (int i = 0; i < k; ++i) UnitsLost[cand[i]] = static_cast<int8_t>(SecondaryCapacity[cand[i]]);
        const std::string summary = Format("Assignments for %s secondary losses", CalamityWord(calamity));
        ShowSecondaryAssignments(assigner, excluded, summary.c_str());
    } else if (DecidesByRule(assigner)) {
        PickSecondaryAssignments(assigner, excluded, total, calamity);
    } else {
        ChooseSecondaryAssignments(assigner, excluded, total, title);
    }
    return true;
}
