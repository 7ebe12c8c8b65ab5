/*
 * Resolves the calamity that is either a volcanic eruption or an earthquake.
 * ResolveVolcanoEarthquake scores the volcanoes and erupts the strongest one that has a city of
 * the victim on it; with none, ResolveEarthquake takes over. An earthquake looks first for a pair
 * of the victim's city and a neighbouring foreign city, and falls back on a single city of the
 * victim. Choices by a person go through ChoiceList or the pair array and come back as an index.
 * The board changes in Erupt and EarthquakeStrikes, and the card is discarded last.
 */
#include "calamity/volcano.h"

#include <algorithm>
#include <string>

#include "ai/score_gap.h"
#include "calamity/calamity_common.h"
#include "calamity/calamity_driver.h"
#include "calamity/calamity_handlers.h"
#include "calamity/calamity_state.h"
#include "core/state/exit.h"
#include "core/state/mapdata.h"
#include "core/state/primitives.h"
#include "core/state/terrnames.h"
#include "phases/choice_screen.h"
#include "phases/conflict.h"
#include "phases/stock.h"
#include "ui/button_ids.h"
#include "ui/buttons.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/nation_panel.h"
#include "ui/text.h"

// Each volcano touches one or two territories. The first slot is always filled, and -1 marks an
// unused second one, so loops over the pair must skip negatives.
const int16_t VolcanoTerritories[kVolcanoCount][2] = {{52, 127}, {76, 78}, {83, -1}};
const char* const VolcanoNames[kVolcanoCount] = {"Mt. Vesuvius", "Mt. Etna", "Mt. Thera"};

namespace {

constexpr int kEarthquakeMedia = 18;
constexpr int kPairScore = 12;
// Stands in for both sort keys of a pirate city, so that it ranks behind the neighbours whose keys
// are higher.
constexpr int kPirateKey = -9000;

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool VolcanoActive(int volcano, int v) {
    for (int16_t p : VolcanoTerritories[volcano])
        if (p >= 0 && OwnCityAt(p, v)) return true;
    return false;
}

// Adds up the damage an eruption would do: 6 for a nation's city, 1 for each token. A city on one
// territory and 3 tokens on the other give 9. A pirate city earns no 6, and the territory is then
// counted by its tokens.
int VolcanoScore(int volcano) {
    int score = 0;
    for (int16_t p : VolcanoTerritories[volcano]) {
        if (p < 0) continue;
        if (CityStands(p) && CityBuilt[p].owner != kPirate) {
            score += 6;
            continue;
        }
        for (int n = 1; n <= kLastPlayableNation; ++n) score += std::max(0, TokensAt(p, n));
    }
    return score;
}

int PickTiedVolcano(int v, const int scores[kVolcanoCount]) {
    int best = -1;
    // Inactive volcanoes are passed over whatever their score. The strict comparison leaves a tie
    // with the lower index, and -1 comes back if none is active.
    for (int i = 0; i < kVolcanoCount; ++i)
        if (VolcanoActive(i, v) && (best < 0 || scores[i] > scores[best])) best = i;
    return best;
}

void Erupt(int volcano, int v) {
    // The message height is changed for the casualty summary only, so the old value is kept and
    // restored at the end.
    const int16_t saved_h = MessageRect.h;
    MessageRect.h = 20;
    // The tallies must start from zero, as the loop below adds to them and the summary reports
    // them.
    ClearUnitsLost();
    for (int16_t p : VolcanoTerritories[volcano]) {
        if (p < 0) continue;
        // A city is removed and counted, and the territory is then done. Without one, the tokens
        // of all playable nations go to their stocks, not just those of the victim, and the losses
        // of both territories add up in UnitsLost.
        if (CityStands(p)) {
            const int owner = CityBuilt[p].owner;
            if (owner >= 1 && owner < 14) ++CitiesLost[owner];
            RemoveCity(p, owner);
            continue;
        }
        for (int n = 1; n <= kLastPlayableNation; ++n) UnitsLost[n] = static_cast<int8_t>(UnitsLost[n] + TakeTokensToStock(p, n, 255));
    }
    DrawPhaseBackground();
    ButtonSet finished{};
    AppendButton(finished, MakeButton(220, 436, 200, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    AddGameScreenButtons(finished);
    DrawButtonSet(GameScreenButtons);
    DrawNationPanel(v);
    ClearTerrHighlights();
    for (int16_t p : VolcanoTerritories[volcano])
        if (p >= 0) SetTerrHighlight(p, 15);
    CentreMapOnTerritory(VolcanoTerritories[volcano][0]);
    const std::string title = Upper(Format("%s eruption casualties", VolcanoNames[volcano]));
    ShowUnitsLostSummary(CurCalamity, title.c_str());
    RemoveGameScreenButtons(finished);
    MessageRect.h = saved_h;
}

// Writes at most room pairs to out and returns how many. The order follows v's city list, then
// land neighbours before coast neighbours.
int ListQuakePairs(int v, QuakePair* out, int room) {
    int count = 0;
    for (int i = 0; i < Nations[v].cities_built && i < kMaxCities; ++i) {
        const int c = CityPosition(v, i);
        if (c < 0 || c >= kPositions) continue;
        int seen[2 * kQuakeNeighbours + 2];
        int k = 0;
        // A neighbour may be listed under both land and coast, so it is looked up in seen first;
        // otherwise the same pair could be offered twice.
        auto consider = [&](int nb) {
            if (std::find(seen, seen + k, nb) != seen + k) return;
            if (k >= kQuakeNeighbours) {
                // The board files keep to ten neighbours a territory; a bigger board is a fault.
                std::snprintf(ExitMessage, kExitMessageSize, "Earthquake: territory %d has more than %d neighbours.\n", c,
                              kQuakeNeighbours);
                ExitProgramWithStatus(1);
            }
            seen[k++] = nb;
            if (nb < 0 || nb >= kPositions || !CityStands(nb)) return;
            const int owner = CityBuilt[nb].owner;
            // A second city of the victim is not a partner, and Engineering keeps a nation's city
            // off the list. Pirates get no such test.
            if (owner == v || (owner <= kLastPlayableNation && HasAdvance(owner, kEngineering))) return;
            if (count >= room) return;
            const bool pirate = owner == kPirate;
            out[count++] = {c, nb, pirate ? kPirateKey : (owner <= kLastPlayableNation ? ScoreGap[v][owner] : 0),
                            pirate ? kPirateKey : TerrValue[v][nb]};
        };
        for (int j = 0; j < AdjCount(LandAdj[c]); ++j) consider(AdjAt(LandAdj[c], j));
        for (int j = 0; j < AdjCount(CoastAdj[c]); ++j) consider(AdjAt(CoastAdj[c], j));
    }
    return count;
}

// Leaves the best pair at index 0: the greatest score gap first, then the greater territory value,
// and for full ties the order in which they were listed.
void PickEarthquakePair(QuakePair* pairs, int count) {
    std::stable_sort(pairs, pairs + count, [](const QuakePair& a, const QuakePair& b) { return a.value > b.value; });
    std::stable_sort(pairs, pairs + count, [](const QuakePair& a, const QuakePair& b) { return a.gap > b.gap; });
}

int PickEarthquakeCity(int v) {
    int sums[160];
    for (int i = 0; i < ChoiceCount; ++i) {
        const int c = ChoiceList[i];
        sums[i] = 0;
        // Adds up the victim's own tokens on the land around the city; negative counts are taken
        // as 0.
        for (int j = 0; j < AdjCount(LandAdj[c]); ++j) sums[i] += std::max(0, TokensAt(AdjAt(LandAdj[c], j), v));
    }
    bool tie = false;
    for (int a = 0; a + 1 < ChoiceCount && !tie; ++a)
        for (int b = 0; b + 1 < ChoiceCount; ++b)
            if (a != b && sums[a] == sums[b]) tie = true;
    // On equal sums max_element gives the first. ChoiceCount must be at least 1, or there is no
    // entry to return.
    const int largest = static_cast<int>(std::max_element(sums, sums + ChoiceCount) - sums);
    if (tie) return ChoiceList[largest];
    for (int i = ChoiceCount - 1; i >= 0; --i)
        if (sums[i] == 0) return ChoiceList[i];
    return ChoiceList[largest];
}

void EarthquakeStrikes(int city, int neighbour, int v) {
    // Engineering softens the blow for the victim's own city, which is then reduced and not
    // removed. The same answer picks the wording, so text and effect agree.
    const bool eng = HasAdvance(v, kEngineering);
    std::string text = Format("Earthquake strikes %s!  The city in %s was %s.", NationName[v], TerritoryName(city),
                              eng ? "reduced" : "eliminated");
    if (eng)
        ReduceCity(city, v);
    else
        RemoveCity(city, v);
    ClearTerrHighlights();
    // A negative neighbour means the earthquake hits the one city alone.
    if (neighbour >= 0) {
        const int owner = CityBuilt[neighbour].owner;
        // A pirate city is removed outright, while a nation's city is only reduced. The owner is
        // read beforehand, as the text and the change both depend on it.
        if (owner == kPirate) {
            text += Format(" The neighboring Pirate city in %s was eliminated.", TerritoryName(neighbour));
            RemoveCity(neighbour, owner);
        } else {
            text += Format(" The neighboring %s city in %s was reduced.", NationAdjective[owner], TerritoryName(neighbour));
            ReduceCity(neighbour, owner);
        }
        SetTerrHighlight(neighbour, 15);
    }
    ShowEventMessage(WaitContinue, v, -city, text.c_str(), CurCalamity);
}

void ResolveEarthquake(int v) {
    // The card covers both disasters, so the current calamity is switched here before any screen
    // or message takes its media from it.
    CurCalamity = kEarthquakeMedia;
    QuakePair pairs[kMaxCities * kQuakeNeighbours];
    const int count = ListQuakePairs(v, pairs, kMaxCities * kQuakeNeighbours);
    if (count > 0) {
        // Index 0 is right for a single pair and also after PickEarthquakePair, which sorts the
        // best to the front; only the person's screen returns another index.
        int chosen = 0;
        if (count > 1) {
            if (DecidesByRule(v))
                PickEarthquakePair(pairs, count);
            else
                chosen = ChooseEarthquakePair(v, pairs, count);
        }
        EarthquakeStrikes(pairs[chosen].city, pairs[chosen].neighbour, v);
        return;
    }
    // With no pair to strike, all of the victim's cities go on the list and one is hit alone. The
    // list cannot be empty, because a victim without cities was turned away earlier.
    ChoiceCount = 0;
    for (int i = 0; i < Nations[v].cities_built && i < kMaxCities; ++i) ChoiceList[ChoiceCount++] = CityPosition(v, i);
    const int city = DecidesByRule(v) ? PickEarthquakeCity(v) : ChoiceList[ChooseDisasterSite(v, 18)];
    EarthquakeStrikes(city, -1, v);
}

void ResolveVolcanoEarthquake(int index) {
    const int v = CalamityList[index].victim;
    if (AnnounceNoCities(index, v, "%s has no cities to be affected by volcanos or earthquakes.")) return;
    int scores[kVolcanoCount];
    int active = 0, best = -1;
    for (int i = 0; i < kVolcanoCount; ++i) {
        // The score is taken for all volcanoes, but only active ones compete for best, so a high
        // score on a volcano without a city of the victim does not count.
        scores[i] = VolcanoScore(i);
        if (!VolcanoActive(i, v)) continue;
        ++active;
        if (best < 0 || scores[i] > scores[best]) best = i;
    }
    if (active == 0) {
        ResolveEarthquake(v);
    } else {
        // Gathers the active volcanoes that share the top score. Scores of 12, 12 and 5, all
        // active, leave two to choose from; with a single leader best stands and nobody is asked.
        ChoiceCount = 0;
        for (int i = 0; i < kVolcanoCount; ++i)
            if (VolcanoActive(i, v) && scores[i] == scores[best]) ChoiceList[ChoiceCount++] = i;
        int chosen = best;
        if (ChoiceCount > 1) chosen = DecidesByRule(v) ? PickTiedVolcano(v, scores) : ChoiceList[ChooseDisasterSite(v, 19)];
        Erupt(chosen, v);
    }
    DiscardResolvedCalamity(index);
}
