/*
 * Resolves two calamities that take unit points from a victim and then from others. A flood scores
 * each river by the victim's units on it, strikes one with the highest score and then the others
 * living there; if the victim has no such units, a coastal city is hit instead. An epidemic limits
 * each loss to what the nation can give and lets two advances change the amount. ChoiceList,
 * SecondaryCapacity and UnitsLost carry data between the resolvers and the choosers, so they must
 * be filled before the code that reads them runs.
 */
#include "calamity/flood_epidemic.h"

#include <algorithm>
#include <string>

#include "calamity/calamity_common.h"
#include "calamity/calamity_driver.h"
#include "calamity/calamity_handlers.h"
#include "calamity/calamity_state.h"
#include "calamity/city_choosers.h"
#include "calamity/key_territories.h"
#include "calamity/loss_engine.h"
#include "calamity/loss_lists.h"
#include "calamity/volcano.h"
#include "core/state/mapdata.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/terrnames.h"
#include "phases/choice_screen.h"
#include "phases/conflict.h"
#include "phases/stock.h"
#include "platform/clock.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/pages.h"
#include "ui/text.h"

// The leading 0 is the score, which ResolveFlood fills in. The next number must match the length
// of the territory list. Messages focus on the first territory, and the order of the rows matters
// because RiverOfNation returns row numbers.
RiverRecord Rivers[kRiverCount] = {
    {0, 2, "RHONE", {138, 143}},
    {0, 2, "PO", {18, 19}},
    {0, 3, "DANUBE", {9, 126, 16}},
    {0, 7, "TIGRUS-EUPHRATES", {48, 47, 46, 68, 71, 69, 70}},
    {0, 5, "NILE", {111, 115, 112, 113, 114}},
};

namespace {

constexpr int kFlood = 25, kEpidemic = 27;
constexpr int kFloodLoss = 17, kFloodLossEngineering = 7, kFloodSecondary = 10, kFloodSecondaryEach = 10;
constexpr int kEpidemicLoss = 16, kEpidemicLossMedicine = 8, kRoadbuildingExtra = 5, kMedicineRelief = 5;
constexpr int kEpidemicSecondary = 25, kEpidemicSecondaryEach = 10;

// A loss of zero ends here, so callers needn't test for it.
void LoseOnFloodPlain(int n, int loss, int river, const std::string& title) {
    if (loss <= 0) return;
    if (DecidesByRule(n))
        PickLossSites(n, loss, kFlood, river);
    else
        NationLosesUnits(n, loss, title.c_str(), kFlood, river, 0);
}

void LoseToEpidemic(int n, int loss, const std::string& title) {
    if (loss <= 0) return;
    if (DecidesByRule(n))
        PickLossSites(n, loss, kEpidemic, -1);
    else
        NationLosesUnits(n, loss, title.c_str(), kEpidemic, 0, 0);
}

// 12 units give 10, or 7 with Engineering. The test of s comes first so that advances aren't
// looked up for the pirates.
int FloodSecondaryCapacity(int s, int units) {
    int cap = std::min(units, kFloodSecondaryEach);
    if (s <= kLastPlayableNation && HasAdvance(s, kEngineering)) cap = std::min(cap, kFloodLossEngineering);
    return cap;
}

// Relies on r.score, which ResolveFlood must have set for this victim. A score of 12 costs 12
// points, or 7 with Engineering; a score of 20 costs 17 without it.
void FloodTheRiver(int v, int river) {
    const RiverRecord& r = Rivers[river];
    int loss = std::min<int>(r.score, HasAdvance(v, kEngineering) ? kFloodLossEngineering : kFloodLoss);
    LoseOnFloodPlain(v, loss, river,
                     Format("The %s river Floods.\n%s, choose sites of losses.", r.name, NationName[v]));
    int units[11] = {};
    for (int16_t& c : SecondaryCapacity) c = 0;
    int sum = 0;
    for (int s = 1; s <= kPirate; ++s) {
        if (s == v || (s <= kLastPlayableNation && !NationInPlay(s))) continue;
        units[s] = FloodPlainUnits(s, river);
        SecondaryCapacity[s] = static_cast<int16_t>(FloodSecondaryCapacity(s, units[s]));
        // The pirates get a capacity but stay out of sum, so they don't affect whether the victim
        // has to assign losses.
        if (s <= kLastPlayableNation) sum += SecondaryCapacity[s];
    }
    // Capacities of 7 and 5 make 12, so the victim must divide 10 points. At exactly 10, as with 6
    // and 4, there is nothing to decide and each nation loses its full capacity.
    if (sum > kFloodSecondary) {
        if (DecidesByRule(v))
            PickSecondaryAssignments(v, -1, kFloodSecondary, kFlood);
        else
            ChooseSecondaryAssignments(v, -1, kFloodSecondary,
                                       Format("%s, assign secondary losses for Flood.", NationName[v]).c_str());
        // The copy keeps the assignment whole even if taking the losses changes UnitsLost.
        int8_t assigned[14];
        std::copy(UnitsLost, UnitsLost + 14, assigned);
        for (int s = 1; s <= kLastPlayableNation; ++s)
            if (s != v && assigned[s] > 0 && NationInPlay(s))
                LoseOnFloodPlain(s, assigned[s], river,
                                 Format("Flood also ravages %s.\nChoose sites of losses.", NationName[s]));
    } else if (sum > 0) {
        const std::string text =
            Format("The %s river flooding eliminates all secondary units on the flood plain.", r.name);
        ShowEventMessage(WaitContinue, v, r.territory[0], text.c_str(), MediaNone);
        for (int s = 1; s <= kLastPlayableNation; ++s) {
            if (s == v || !NationInPlay(s) || SecondaryCapacity[s] < 1) continue;
            const std::string also = Format("Flood also ravages %s.\nChoose sites of losses.", NationName[s]);
            // There are sites to choose just when some units survive, such as 7 lost of 9 with
            // Engineering. If all of them go, the sites are picked automatically even for a
            // person.
            if (SecondaryCapacity[s] < units[s])
                LoseOnFloodPlain(s, SecondaryCapacity[s], river, also);
            else
                PickLossSites(s, SecondaryCapacity[s], kFlood, river);
        }
    }
    // Pirates lose all they have on the river, not just the capacity stored above.
    if (units[kPirate] > 0) PickLossSites(kPirate, units[kPirate], kFlood, river);
}

// Fills ChoiceList with the victim's coastal cities, which PickSiteCity then reads.
void FloodACoastalCity(int v) {
    ChoiceCount = 0;
    for (int p = 0; p < kTerritories; ++p)
        if (OwnCityAt(p, v) && IsCoastal(TerrFlag[p])) ChoiceList[ChoiceCount++] = p;
    if (ChoiceCount == 0) {
        const std::string text =
            Format("%s has no units on any flood plain or coastal cities, so is unaffected by Flood.", NationName[v]);
        ShowEventMessage(WaitContinue, v, FocusNation, text.c_str(), CurCalamity);
        return;
    }
    const bool eng = HasAdvance(v, kEngineering);
    const std::string text = Format("%s has no units on any flood plain so a coastal city must be %s.", NationName[v],
                                    eng ? "reduced" : "eliminated");
    ShowEventMessage(WaitContinue, v, FocusNation, text.c_str(), CurCalamity);
    const bool by_rule = DecidesByRule(v);
    const int p = by_rule ? PickSiteCity(v, kFlood) : ChooseCalamityCity(v, v, kFlood);
    // A result of -1, or a territory without the victim's city, changes nothing.
    if (p < 0 || !OwnCityAt(p, v)) return;
    if (eng)
        ReduceCity(p, v);
    else
        RemoveCity(p, v);
    // A person has just picked the city, so the redrawn map and a pause are enough; an automatic
    // choice is told in a message.
    if (!by_rule) {
        DrawMapView(0, 0);
        plat::Delay(2000);
        return;
    }
    ShowStep(CalamityPause(), v, p,
             Format("%s %s a coastal city in %s.", NationName[v], eng ? "reduces" : "eliminates", TerritoryName(p)));
}

}  // namespace

// Gives the row of Rivers tied to a nation, or -1 for none or a number outside 0 to 9. Nation 2
// depends on the number of players: row 0 with 4 or more, row 1 with fewer.
int RiverOfNation(int n) {
    static constexpr int kRiver[10] = {-1, -1, 0, 2, 2, -1, -1, 3, 3, 4};
    if (n < 0 || n > 9) return -1;
    if (n == 2 && PlayerCount < 4) return 1;
    return kRiver[n];
}

// A city counts 5 if its territory has the flood plain flag; tokens count in each listed
// territory. A flagged city and 3 tokens elsewhere on the river make 8. An invalid river gives 0.
int FloodPlainUnits(int n, int river) {
    if (river < 0 || river >= kRiverCount) return 0;
    int units = 0;
    for (int i = 0; i < Rivers[river].count; ++i) {
        const int p = Rivers[river].territory[i];
        if (OwnCityAt(p, n) && IsFloodPlain(TerrFlag[p])) units += 5;
        units += std::max(0, TokensAt(p, n));
    }
    return units;
}

// Subtracting terr_occp_count keeps back one point for each territory counted there: 12 tokens, 2
// cities and a count of 5 give 12 + 8 - 5 = 15.
int EpidemicCapacity(int n) {
    const Nation& r = Nations[n];
    return std::max(0, r.tokens_inplay + 4 * r.cities_built - r.terr_occp_count);
}

// Reads the tied rivers from ChoiceList and takes the first that isn't the nation's own, so nation
// 7 with rows 3 and 4 tied floods row 4. Its own river is the fallback when no other is listed.
int PickFloodRiver(int n) {
    ClearTerrHighlights();
    int river = ChoiceCount > 0 ? ChoiceList[0] : 0;
    for (int i = 0; i < ChoiceCount; ++i)
        if (ChoiceList[i] != RiverOfNation(n)) {
            river = ChoiceList[i];
            break;
        }
    const RiverRecord& r = Rivers[river];
    // Starts at 1 because the first territory goes to the message below, negated.
    for (int i = 1; i < r.count; ++i) SetTerrHighlight(r.territory[i], 15);
    const std::string text = Format("%s choses the %s to flood.", NationName[n], r.name);
    ShowEventMessage(WaitContinue, n, -r.territory[0], text.c_str(), MediaNone);
    return river;
}

// Expects the candidate cities in ChoiceList and returns one of them, or -1 if there are none.
// best is the candidate with the most of the nation's tokens in adjacent land territories; a tie
// keeps the earlier one, and without such tokens best stays -1.
int PickSiteCity(int n, int mode) {
    if (ChoiceCount == 0) return -1;
    int best = -1, most = 0;
    for (int i = 0; i < ChoiceCount; ++i) {
        const int p = ChoiceList[i];
        int around = 0;
        for (int k = 0; k < AdjCount(LandAdj[p]); ++k) around += std::max(0, TokensAt(AdjAt(LandAdj[p], k), n));
        if (around > most) {
            most = around;
            best = p;
        }
    }
    const int built = std::min<int>(Nations[n].cities_built, kMaxCities);
    // Mode 30 ignores best and searches the nation's cities from the first; other modes search
    // from the last backwards.
    if (mode == 30) {
        for (int i = 0; i < built; ++i)
            if (FindChoice(CityPosition(n, i)) >= 0) return CityPosition(n, i);
        return ChoiceList[0];
    }
    for (int i = built - 1; i >= 0; --i) {
        const int city = CityPosition(n, i);
        // flagged carries over from entry to entry: a city is passed over if it or an entry before
        // it in ChoiceList is a key territory, unless it is best. If no city qualifies, the first
        // candidate is returned.
        bool flagged = false;
        for (int k = 0; k < ChoiceCount; ++k) {
            flagged = flagged || IsKeyCityTerritory(n, ChoiceList[k]);
            if (ChoiceList[k] == city && (!flagged || city == best)) return city;
        }
    }
    return ChoiceList[0];
}

void ResolveFlood(int index) {
    const int v = CalamityList[index].victim;
    MessageRect = kDefaultMessageRect;
    MessageRect.h = 21;
    ClearUnitsLost();
    CurrentNation = v;
    int top = 0;
    // The table outlives the call, so each score is worked out afresh for this victim.
    for (RiverRecord& r : Rivers) {
        r.score = static_cast<int16_t>(FloodPlainUnits(v, static_cast<int>(&r - Rivers)));
        top = std::max<int>(top, r.score);
    }
    if (top > 0) {
        ChoiceCount = 0;
        for (int i = 0; i < kRiverCount; ++i)
            if (Rivers[i].score == top) ChoiceList[ChoiceCount++] = i;
        int river = ChoiceList[0];
        // PickFloodRiver returns the river itself, while ChooseDisasterSite returns a place in
        // ChoiceList that has to be looked up. Scores of 9, 0, 9, 4 and 0 list rows 0 and 2.
        if (ChoiceCount > 1) river = DecidesByRule(v) ? PickFloodRiver(v) : ChoiceList[ChooseDisasterSite(v, kFlood)];
        FloodTheRiver(v, river);
    } else {
        FloodACoastalCity(v);
    }
    MessageRect = kDefaultMessageRect;
    DiscardResolvedCalamity(index);
}

void ResolveEpidemic(int index) {
    const int v = CalamityList[index].victim;
    const int t = CalamityTrader(index);
    MessageRect = kDefaultMessageRect;
    MessageRect.h = 21;
    CurrentNation = v;
    // Medicine lowers 16 to 8 and Roadbuilding adds 5, so both together give 13. The capacity is
    // the ceiling: if it is 9, the loss is 9.
    int loss = HasAdvance(v, kMedicine) ? kEpidemicLossMedicine : kEpidemicLoss;
    if (HasAdvance(v, kRoadbuilding)) loss += kRoadbuildingExtra;
    LoseToEpidemic(v, std::min(loss, EpidemicCapacity(v)),
                   Format("Epidemic ravages %s.\nChoose sites of losses.", NationName[v]));
    for (int16_t& c : SecondaryCapacity) c = 0;
    // The victim and the trader keep a capacity of zero, so neither has room for a secondary loss.
    for (int j = 1; j <= kLastPlayableNation; ++j)
        if (NationInPlay(j) && j != v && j != t)
            SecondaryCapacity[j] = static_cast<int16_t>(std::min(kEpidemicSecondaryEach, EpidemicCapacity(j)));
    const std::string title = Format("%s, assign secondary losses for Epidemic.", NationName[v]);
    // On a false result UnitsLost is cleared, so the loop below finds nothing assigned.
    if (!SpreadSecondaryLosses(v, t > 0 ? t : -1, kEpidemicSecondary, kEpidemic, title.c_str())) ClearUnitsLost();
    int8_t assigned[14];
    std::copy(UnitsLost, UnitsLost + 14, assigned);
    for (int j = 1; j <= kLastPlayableNation; ++j) {
        if (j == v || assigned[j] == 0 || !NationInPlay(j)) continue;
        int owed = assigned[j];
        // The order matters: the relief stops at zero before the Roadbuilding extra is added, so 3
        // points with both advances become 5, not 3. The capacity is applied again because the
        // extra can push the loss beyond what the nation can give.
        if (HasAdvance(j, kMedicine)) owed = std::max(0, owed - kMedicineRelief);
        if (HasAdvance(j, kRoadbuilding)) owed += kRoadbuildingExtra;
        owed = std::min(owed, EpidemicCapacity(j));
        if (owed > 0)
            LoseToEpidemic(j, owed, Format("Epidemic also ravages %s.\nChoose sites of losses.", NationName[j]));
        else if (assigned[j] > 0)
            ShowEventMessage(WaitContinue, v, FocusNation,
                             Format("%s saved from Epidemic by MEDICINE.", NationName[j]).c_str(), MediaNone);
    }
    MessageRect = kDefaultMessageRect;
    DiscardResolvedCalamity(index);
}
