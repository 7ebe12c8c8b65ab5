/*
 * Resolves a piracy calamity in two rounds: cities of the primary victim first, then cities of
 * other nations. ResolvePiracy works out how many cities the pirates may still take, and for each
 * round calls either the screen or an automatic picker. Both routes pass through PiratesTakeCity,
 * which changes the owner and the loss marks. PirateVictims is shared state that says whose coasts
 * are open to choice, so it is set before the areas are listed. The pirates' city count is read
 * afresh between the rounds, because the first round raises it.
 */
#include "calamity/piracy.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ai/score_gap.h"
#include "calamity/calamity_common.h"
#include "calamity/calamity_driver.h"
#include "calamity/calamity_handlers.h"
#include "calamity/calamity_state.h"
#include "calamity/city_removal_screen.h"
#include "calamity/loss_lists.h"
#include "core/state/mapdata.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/terrnames.h"
#include "phases/choice_screen.h"
#include "phases/stock.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace {

int PirateCities() { return Nations[kPirate].cities_built; }

int CoastalCities(int n) {
    int k = 0;
    // The count is capped at kMaxCities so that the position list is not read past that many
    // entries.
    for (int i = 0; i < std::min<int>(Nations[n].cities_built, kMaxCities); ++i)
        if (IsCoastal(TerrFlag[CityPosition(n, i)])) ++k;
    return k;
}

void MarkVictims(std::initializer_list<int> nations) {
    // The old flags are wiped first, so that victims of an earlier round or calamity do not stay
    // open to choice.
    std::fill(std::begin(PirateVictims), std::end(PirateVictims), 0);
    for (int n : nations) PirateVictims[n] = 1;
}

void Continue(int v, const std::string& text) { ShowEventMessage(WaitContinue, v, FocusNation, text.c_str(), MediaNone); }

// Buttons off while a computer chooses.
template <class Choice>
void WithButtonsDisabled(Choice choice) {
    // The enabled states are saved before the choice and put back after it, so buttons that were
    // already off stay off.
    SaveAndDisableButtons(GameScreenButtons);
    choice();
    RestoreButtonsEnabled(GameScreenButtons);
}

}  // namespace

void PiratesTakeCity(int p) {
    const int owner = CityBuilt[p].owner;
    // A city that is already the pirates', or a territory without a city, is left alone, so a
    // repeated call does no harm to the marks.
    if (owner < 1 || owner > kLastPlayableNation || !CityStands(p)) return;
    RemoveCity(p, owner);
    AddCity(p, kPirate);
    TerrRecord& t = TerrAt(p);
    // Marks of 1 already on the territory are raised to 2, and the owner's mark is set to 2
    // whatever it was. A conversion or a tax revolt sets 1 instead.
    for (uint8_t& mark : t.loss_mark)
        if (mark == 1) mark = 2;
    t.loss_mark[owner - 1] = 2;
}

void PickPiracyPrimary(int, int v, int k) {
    // The victim has to be flagged before ListAreasForChoice fills ChoiceList for the pirate
    // coast.
    MarkVictims({v});
    ListAreasForChoice(v, AreasPirateCoast, -1);
    std::vector<int> taken;
    // With one or two choices the cities go in list order. With more, the order of v's own city
    // list decides, and FindChoice drops the cities that are not on offer. In both cases k is the
    // cap.
    if (ChoiceCount <= 2) {
        for (int i = 0; i < ChoiceCount && static_cast<int>(taken.size()) < k; ++i) taken.push_back(ChoiceList[i]);
    } else {
        for (int i = 0; i < Nations[v].cities_built && static_cast<int>(taken.size()) < k; ++i)
            if (FindChoice(CityPosition(v, i)) >= 0) taken.push_back(CityPosition(v, i));
    }
    // Cities change hands only after the picking is finished, because the picking reads v's city
    // list and count.
    for (int p : taken) {
        PiratesTakeCity(p);
        ShowStep(CalamityPause(), v, p, Format("%s is overrun by the Pirates.", TerritoryName(p)));
    }
}

void PickPiracySecondary(int t, int v, int k) {
    std::vector<int> cand;
    for (int j = 1; j <= kLastPlayableNation; ++j)
        if (NationInPlay(j) && Nations[j].cities_built > 0 && j != v && j != t) cand.push_back(j);
    // The nations with the greatest score gap from v come first; equal gaps stay in order of
    // nation number.
    std::stable_sort(cand.begin(), cand.end(), [v](int a, int b) { return ScoreGap[v][a] > ScoreGap[v][b]; });
    for (int j : cand) {
        if (k <= 0) break;
        // Each candidate loses one city at most. A nation without a coastal city is passed over
        // and does not use up any of k.
        const int c = PickCoastalCityToLose(j);
        if (c < 0) continue;
        PiratesTakeCity(c);
        ShowStep(CalamityPause(), v, c, Format("Pirates overrun %s as a secondary victim.", TerritoryName(c)));
        --k;
    }
}

// Prefers cities whose round matches the low byte of Round, and turns to the others only if there
// are none. Within the group it gives up the city with the fewest of n's own tokens on adjoining
// land, then the one with the lowest population limit, then the first in city order.
int PickCoastalCityToLose(int n) {
    struct Candidate {
        int p, around, limit;
    };
    std::vector<Candidate> fresh, older;
    for (int i = 0; i < std::min<int>(Nations[n].cities_built, kMaxCities); ++i) {
        const int p = CityPosition(n, i);
        if (p < 0 || p >= kTerritories || !IsCoastal(TerrFlag[p])) continue;
        int around = 0;
        for (int k = 0; k < AdjCount(LandAdj[p]); ++k) around += std::max(0, TokensAt(AdjAt(LandAdj[p], k), n));
        (CityBuilt[p].round == (Round & 0xFF) ? fresh : older).push_back({p, around, PopLimit(TerrFlag[p])});
    }
    std::vector<Candidate>& c = fresh.empty() ? older : fresh;
    if (c.empty()) return -1;
    // The lesser key is sorted first; the stable second sort keeps its order among equals. Cities
    // with (around, limit) of (3, 1), (0, 4) and (0, 2) end with (0, 2) in front.
    std::stable_sort(c.begin(), c.end(), [](const Candidate& a, const Candidate& b) { return a.limit < b.limit; });
    std::stable_sort(c.begin(), c.end(), [](const Candidate& a, const Candidate& b) { return a.around < b.around; });
    return c[0].p;
}

// Fills in the general city removal screen. The mode sets the message, which nations are open to
// choice, and what taking a city does. The callbacks hold copies of a, b and mode, not references
// to the parameters.
void ChooseCitiesToLoseToPirates(int a, int b, int count, int mode) {
    CityRemovalScreen screen;
    screen.panel_nation = b;
    screen.count = count;
    screen.restart_question = "Are you sure you want to Restart?";
    if (mode == 0)
        screen.message = Format("%s, select %s coastal cities to be taken by Pirates.", NationName[a], NationAdjective[b]);
    else if (mode == 1)
        screen.message = Format("%s, select secondary coastal cities to be taken by Pirates.", NationName[b]);
    else
        screen.message = Format("%s, select cities to be received thru Tax Revolt.", NationName[a]);
    screen.reset = [a, b, mode] {
        std::fill(std::begin(PirateVictims), std::end(PirateVictims), 0);
        if (mode == 1) {
            // In the secondary round the chooser b and the nation a are both exempt, as in the
            // automatic picker.
            for (int j = 1; j <= kLastPlayableNation; ++j) PirateVictims[j] = NationInPlay(j) && j != a && j != b;
        } else {
            PirateVictims[b] = 1;
        }
    };
    screen.list = [b, mode] { ListAreasForChoice(b, mode == 2 ? AreasCities : AreasPirateCoast, -1); };
    screen.take = [a, mode](int p) {
        const int owner = CityBuilt[p].owner;
        // The owner's flag is cleared as its city goes, which limits a secondary victim to one
        // loss. The owner must be read before PiratesTakeCity replaces it.
        if (mode == 1 && owner >= 1 && owner < 12) PirateVictims[owner] = 0;
        if (mode != 2) {
            PiratesTakeCity(p);
            return;
        }
        // For a tax revolt the city goes to a and the former owner gets a mark of 1; the pirates
        // are not involved.
        RemoveCity(p, owner);
        AddCity(p, a);
        if (owner >= 1 && owner <= kLastPlayableNation) TerrAt(p).loss_mark[owner - 1] = 1;
    };
    RunCityRemovalScreen(screen);
}

void ResolvePiracy(int index) {
    const int v = CalamityList[index].victim;
    const int trader = CalamityTrader(index);
    // Without a trader the victim chooses its own losses, and t equal to v then exempts just one
    // nation from the second round.
    const int t = trader > 0 ? trader : v;
    CurrentNation = v;
    if (PirateCities() >= kPirateCityLimit) {
        Continue(v, Format("The management of Skull & Crossbones, Inc. regret to inform you that they are unable to add "
                           "new cities to their portfolio.  %s is spared from Piracy.",
                           NationName[v]));
        DiscardResolvedCalamity(index);
        return;
    }
    // Gives the free places, but never more than 4: with 4 or 5 pirate cities it is 4, with 8 it
    // is 1. Only the difference between 1 and more matters below.
    const int room = PirateCities() < 5 ? 4 : kPirateCityLimit - PirateCities();
    const int n = CoastalCities(v);
    if (n == 0) {
        Continue(v, Format("The primary victim %s has no coastal cities for the Pirates to takeover.", NationName[v]));
    } else {
        ShowEventMessage(WaitContinue, v, FocusNation, Format("%s falls victim to Pirates.", NationName[v]).c_str(),
                         CurCalamity);
        const int k = room > 1 ? std::min(n, 2) : 1;
        if (!DecidesByRule(t))
            ChooseCitiesToLoseToPirates(t, v, k, 0);
        else
            WithButtonsDisabled([&] { PickPiracyPrimary(t, v, k); });
        // The single place has been filled while the victim still had coastal cities, so both
        // rounds end here. If that city was its only one, the limit check that follows ends the
        // matter.
        if (room == 1 && n > 1) {
            Continue(v, "The Pirates are unable to add more cities.  The remaining primary and all secondary victims "
                        "are spared.");
            DiscardResolvedCalamity(index);
            return;
        }
    }
    if (PirateCities() >= kPirateCityLimit) {
        Continue(v, "The Pirates are unable to add more cities.  The secondary victims are spared.");
        DiscardResolvedCalamity(index);
        return;
    }
    // At most 2 places are counted: 6 or 7 pirate cities leave 2, and 8 leave 1. Zero cannot
    // occur, as the full case has just returned.
    const int room2 = PirateCities() < 7 ? 2 : kPirateCityLimit - PirateCities();
    int m = 0;
    // Counts nations, not cities, since each can lose only one in this round.
    for (int j = 1; j <= kLastPlayableNation; ++j)
        if (NationInPlay(j) && j != v && j != t && CoastalCities(j) > 0) ++m;
    if (m == 0) {
        Continue(v, "Secondary victims have no coastal cities for the Pirates to takeover.");
    } else {
        const int k = room2 < 2 ? room2 : std::min(m, 2);
        if (!DecidesByRule(v)) {
            ChooseCitiesToLoseToPirates(t, v, k, 1);
        } else {
            const std::string text = Format("%s selects secondary coastal cities to be taken by Pirates.", NationName[v]);
            ShowEventMessage(CalamityPauseFor(2500), v, FocusNation, text.c_str(), MediaNone);
            WithButtonsDisabled([&] { PickPiracySecondary(t, v, k); });
        }
        if (room2 == 1 && m > 1)
            Continue(v, "The Pirates are unable to add more cities.  The remaining secondary victims are spared.");
    }
    DiscardResolvedCalamity(index);
}
