// The calamities that cost the victim cities: SUPERSTITION, SLAVE REVOLT (the support of its
// cities), CIVIL DISORDER, and ICONOCLASM & HERESY, which strikes other nations too.
#include <algorithm>
#include <string>

#include "calamity/calamity_common.h"
#include "calamity/calamity_driver.h"
#include "calamity/calamity_handlers.h"
#include "calamity/calamity_phases.h"
#include "calamity/calamity_state.h"
#include "calamity/city_calamities.h"
#include "calamity/city_choosers.h"
#include "calamity/loss_engine.h"
#include "core/state/primitives.h"
#include "core/state/terrnames.h"
#include "phases/conflict.h"
#include "phases/stock.h"
#include "phases/surplus.h"
#include "platform/clock.h"
#include "ui/highlights.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/text.h"

namespace {

constexpr int kIconoclasm = 29;

void Announce(int v, const std::string& text) { ShowEventMessage(WaitContinue, v, FocusNation, text.c_str(), CurCalamity); }


// Turns an advance into 0 or 1 so that the counts below can add or subtract it.
int Held(int v, int advance) { return HasAdvance(v, advance) ? 1 : 0; }

}  // namespace

// The tests run from the strongest advance down and the first one held decides alone: a nation
// with both Deism and Mysticism loses 1 city, not 2. The result may exceed the cities the nation
// has, which ResolveSuperstition deals with.
int SuperstitionCities(int v) {
    if (HasAdvance(v, kEnlightenment)) return 0;
    if (HasAdvance(v, kDeism)) return 1;
    if (HasAdvance(v, kMysticism)) return 2;
    return 3;
}

int CivilDisorderCities(int v) {
    // Three cities are exempt, each calming advance spares one more, and Military and Roadbuilding
    // cost one each. Seven cities with Music and Law give 7 - 3 - 2 = 2.
    const int k = Nations[v].cities_built - 3 - Held(v, kMusic) - Held(v, kDramaPoetry) - Held(v, kLaw) -
                  Held(v, kDemocracy) + Held(v, kMilitary) + Held(v, kRoadbuilding);
    // A small nation comes out negative, as 2 cities give 2 - 3 = -1, and then loses nothing.
    return std::max(0, k);
}

int IconoclasmCities(int v) {
    // Law, Theology and Roadbuilding together give 3 - 3 + 1 = 1.
    const int k = (HasAdvance(v, kLaw) ? 3 : 4) - Held(v, kPhilosophy) - 3 * Held(v, kTheology) + Held(v, kMonotheism) +
                  Held(v, kRoadbuilding);
    // Law, Philosophy and Theology give 3 - 1 - 3 = -1, raised to 0. The upper bound keeps the
    // announced count within the cities that exist.
    return std::clamp(k, 0, static_cast<int>(Nations[v].cities_built));
}

int SlaveRevoltLoss(int v) {
    // Mining raises the loss and Enlightenment takes 5 off, so a nation with both is back at 15.
    int loss = HasAdvance(v, kMining) ? 20 : 15;
    if (HasAdvance(v, kEnlightenment)) loss -= 5;
    return std::min<int>(loss, Nations[v].tokens_inplay);
}

void SetIconoclasmCapacities(int v, int t) {
    // Clearing first leaves every nation skipped below at 0 instead of a figure from an earlier
    // calamity.
    for (int16_t& c : SecondaryCapacity) c = 0;
    for (int j = 1; j <= kLastPlayableNation; ++j) {
        // A trader of 255, a card drawn from a stack, equals no j, so then no nation is spared as
        // the giver.
        if (!NationInPlay(j) || j == v || j == t || HasAdvance(j, kTheology)) continue;
        SecondaryCapacity[j] = static_cast<int16_t>(std::min<int>(Nations[j].cities_built, HasAdvance(j, kPhilosophy) ? 1 : 2));
    }
}

void ResolveSuperstition(int index) {
    const int v = CalamityList[index].victim;
    if (AnnounceNoCities(index, v, "%s has no cities to be affected by Superstition.")) return;
    int count = SuperstitionCities(v);
    std::string text = Format("%s has been affected by Superstition. ", NationName[v]);
    // Strictly fewer: a nation with exactly count cities takes the ordinary path and still chooses
    // the order in which they go.
    const bool all = Nations[v].cities_built < count;
    if (all) {
        text += "All your cities have been reduced. ";
    } else {
        // Indexed by the count, so SuperstitionCities must stay within 0 to 3.
        static const char* const kRestraint[4] = {"Enlightenment nullifys the effect.", "Deism acts as a restraint. ",
                                                  "Mysticism acts as a restraint. ", ""};
        text += kRestraint[count];
    }
    Announce(v, text);
    ClearBottomPanel();
    // The loop works from the end of the city list and depends on ReduceCity lowering
    // cities_built. Setting count to 0 then skips the loop below.
    if (all) {
        while (Nations[v].cities_built > 0) ReduceCity(CityPosition(v, Nations[v].cities_built - 1), v);
        count = 0;
    }
    for (; count > 0 && Nations[v].cities_built > 0; --count) {
        // For a person the shared routine runs through the whole remaining count, hence the break.
        // The empty message and zero wait belong to its rule-driven branch.
        if (!DecidesByRule(v)) {
            ReduceCitiesOneByOne(v, count, "You must reduce %d cit%s.", false, "", 0, false);
            break;
        }
        // The checked picker's -1 becomes -2 here, so the one test below stops the loop for a
        // missing city.
        const int p = PickCityToReduceChecked(v) - 1;
        if (p < 0) break;
        ClearTerrHighlights();
        SetTerrHighlight(p, 15);
        CentreMapOnTerritory(p);
        plat::Delay(500);
        ReduceCity(p, v);
        const std::string done = Format("%s reduces a city in %s.", NationName[v], TerritoryName(p));
        ShowEventMessage(CalamityPause() == WaitContinue ? WaitContinue : 2000, v, p, done.c_str(), CurCalamity);
    }
    DiscardResolvedCalamity(index);
}

void ResolveSlaveRevolt(int index) {
    const int v = CalamityList[index].victim;
    // The victim here and the loss below are both recorded before the support check runs.
    SlaveRevoltLosses[1] = static_cast<int16_t>(v);
    CurrentNation = v;
    const int loss = SlaveRevoltLoss(v);
    SlaveRevoltLosses[0] = static_cast<int16_t>(loss);
    std::string text = Format("%s suffers a Slave Revolt", NationName[v]);
    // Each city needs two tokens. With 25 tokens and a loss of 15, the 10 left support five
    // cities, so a sixth triggers the check. No token is taken in this function; the loss is
    // passed to the check.
    if (Nations[v].tokens_inplay - loss < 2 * Nations[v].cities_built) {
        Announce(v, text + ".");
        ClearBottomPanel();
        CheckNationCitySupport(v, loss, "");
    } else {
        Announce(v, text + " and emerges without any losses.");
    }
    DiscardResolvedCalamity(index);
}

void ResolveCivilDisorder(int index) {
    const int v = CalamityList[index].victim;
    if (AnnounceNoCities(index, v, "%s has no cities to be affected by Civil Disorder.")) return;
    const int count = CivilDisorderCities(v);
    const std::string text = Format("%s has been struck by Civil Disorder", NationName[v]);
    Announce(v, text + (count == 0 ? " and is unaffected." : ". "));
    // With a count of 0 the loop inside does not run, and the card is still discarded afterwards.
    ReduceCitiesOneByOne(v, count, "You must reduce %d cit%s.", false, "%s reduces a city in %s.",
                         CalamityPause() == WaitContinue ? WaitContinue : 2000, false);
    DiscardResolvedCalamity(index);
}

void ResolveIconoclasm(int index) {
    const int v = CalamityList[index].victim, t = CalamityList[index].trader;
    // Set before the early return, so that exit also leaves the default rectangle behind.
    MessageRect = kDefaultMessageRect;
    if (AnnounceNoCities(index, v, "%s has no cities to be affected by Iconoclasm.")) return;
    const int count = IconoclasmCities(v);
    const std::string text = Format("%s has been struck by Iconoclasm & Heresy", NationName[v]);
    Announce(v, text + (count == 0 ? " and is unaffected." : "."));
    const int pause = CalamityPause() == WaitContinue ? WaitContinue : 2000;
    ReduceCitiesOneByOne(v, count, "%s, as Iconoclasm's primary victim you must reduce %d cit%s.", true,
                         "%s reduces a city in %s due to Iconoclasm.", pause, false);
    MessageRect.h = 21;
    // The capacities must be set before SpreadSecondaryLosses, or it would work from those of
    // another calamity.
    SetIconoclasmCapacities(v, t);
    const std::string title = Format("%s, assign secondary losses for Iconoclasm", NationName[v]);
    if (!SpreadSecondaryLosses(v, t, 2, kIconoclasm, title.c_str())) {
        Announce(v, "There are no eligible secondary losses");
    } else {
        int8_t assigned[14];
        // The loop below reads this copy, so the shares stay fixed whatever the reductions do to
        // UnitsLost. Nations without a share have 0 and are passed over.
        std::copy(UnitsLost, UnitsLost + 14, assigned);
        for (int j = 1; j <= kLastPlayableNation; ++j)
            ReduceCitiesOneByOne(j, assigned[j], "%s, as an Iconoclasm secondary victim you must reduce %d cit%s.", true,
                                 "%s reduces a city in %s .", CalamityPause() == WaitContinue ? WaitContinue : 2500,
                                 false);
    }
    MessageRect = kDefaultMessageRect;
    DiscardResolvedCalamity(index);
}
