/*
 * Splits a nation into two factions, lets the victim keep one and hands the other to the nations
 * with the most units in stock. ResolveCivilWar drives it: the factions are nation records of
 * their own, and units move between records through HandCity and HandTokens, so board, city lists
 * and stocks change together. The victim and then the beneficiary fill the first faction, the rest
 * forms the second, and Military may cost both units. Both records must be cleared before the
 * split and again at the end.
 */
#include "calamity/civil_war.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "calamity/calamity_common.h"
#include "calamity/calamity_driver.h"
#include "calamity/calamity_handlers.h"
#include "calamity/calamity_state.h"
#include "calamity/city_choosers.h"
#include "calamity/key_territories.h"
#include "calamity/loss_engine.h"
#include "calamity/loss_lists.h"
#include "core/state/mapdata.h"
#include "core/state/primitives.h"
#include "core/state/terrnames.h"
#include "phases/cities.h"
#include "phases/choice_screen.h"
#include "phases/stock.h"
#include "platform/clock.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/text.h"

namespace {

constexpr int kFirst = kFirstFaction, kSecond = kSecondFaction;
// Points each faction loses when the victim holds Military; a city counts 5 and a token 1.
constexpr int kMilitaryLoss = 5;
// Upper limit on the cities one call of PickFactionUnits hands over.
constexpr int kMostCitiesPerSelection = 4;

const char* Ordinal(int faction) { return faction == kSecond ? "second" : "first"; }

int Cities(int n) { return std::min<int>(Nations[n].cities_built, kMaxCities); }
int FreeSlots(int n) { return std::max(0, kCityLimit - Nations[n].cities_built); }
bool HasUnits(int n) { return Nations[n].tokens_inplay > 0 || Nations[n].cities_built > 0; }
bool Holds(int p, int n) { return TokensAt(p, n) > 0 || OwnCityAt(p, n); }
// A city counts 5 on its own; tokens in the same territory are not added.
int PointsAt(int p, int n) { return OwnCityAt(p, n) ? 5 : std::max(0, TokensAt(p, n)); }

void Continue(int n, const std::string& text) { ShowEventMessage(WaitContinue, n, FocusNation, text.c_str(), MediaNone); }

// Empties a faction's record without touching the map, so its units must already have been handed
// on or removed.
void ClearFaction(int f) {
    Nation& r = Nations[f];
    r.cities_built = 0;
    std::memset(r.city_loc, 0, sizeof r.city_loc);
    r.tokens_inplay = 0;
    r.stock = 0;
    r.terr_occp_count = 0;
    std::memset(r.terr_occp, 255, sizeof r.terr_occp);
}

// Always hands the first city, because each handing takes it out of the list and the next moves
// up.
void HandAllCities(int from, int to) {
    while (Nations[from].cities_built > 0) HandCity(CityPosition(from, 0), from, to);
}

void HandAllTokens(int from, int to) {
    for (int p = 0; p < kTerritories; ++p)
        if (TokensAt(p, from) > 0) HandTokens(p, from, to, TokensAt(p, from));
}

// Every city and token of from goes to to.
void HandEverything(int from, int to) {
    HandAllCities(from, to);
    HandAllTokens(from, to);
}

// The territories of faction f lying in or next to (by land or coast) one of faction g.
void MarkBorder(int f, int g, uint8_t* marks) {
    // Clears 160 bytes, so the array passed in must be at least that long.
    std::memset(marks, 0, 160);
    for (int p = 0; p < kTerritories; ++p) {
        if (!Holds(p, f)) continue;
        // Sharing the territory with g is enough; the neighbours are searched only if it does not.
        bool near = Holds(p, g);
        for (const int16_t* list : {LandAdj[p], CoastAdj[p]})
            for (int i = 0; i < AdjCount(list) && !near; ++i) near = Holds(AdjAt(list, i), g);
        marks[p] = near ? 1 : 0;
    }
}

int MarkedPoints(int f, const uint8_t* marks) {
    int s = 0;
    for (int p = 0; p < kTerritories; ++p)
        if (marks[p] != 0) s += PointsAt(p, f);
    return s;
}

// Takes one city (5) or one token of f at p into remaining.
void TakeUnit(int p, int f, int& remaining) {
    // A city can take remaining below zero: with 3 left it becomes -2. MilitaryLossTarget works
    // out how far below is allowed.
    if (OwnCityAt(p, f)) {
        RemoveCity(p, f);
        remaining -= 5;
    } else {
        remaining -= TakeTokensToStock(p, f, 1);
    }
}

// Charges one faction its loss, first from the border with the other. A border worth 1 to 5 points
// is cleared outright and the rest comes from elsewhere: with 3 border points, 2 are still owed. A
// border worth more than 5 leaves a choice within it, and without a border the whole loss is
// chosen elsewhere.
void FactionMilitaryLoss(int v, int chooser, int f, const uint8_t* marks, const char* removing, const char* ordinal,
                         bool kept) {
    const int s = MarkedPoints(f, marks);
    int loss = kMilitaryLoss;
    if (s > 0 && s <= kMilitaryLoss) {
        DrawFactionFrame(removing, "REMOVE");
        for (int p = 0; p < kTerritories; ++p) {
            if (marks[p] == 0) continue;
            while (Holds(p, f)) TakeUnit(p, f, loss);
            ShowFactionStep(v, p, std::max(0, loss));
        }
    }
    const int mode = s > kMilitaryLoss ? (f == kFirst ? AreasFirstFactionBorder : AreasSecondFactionBorder)
                                       : AreasCivilWarLoss;
    // A faction cannot lose more than it has left; at 0 nothing remains to choose.
    loss = std::min(loss, UnitPoints(f));
    if (loss <= 0) return;
    const int target = MilitaryLossTarget(f, loss);
    if (DecidesByRule(chooser))
        PickMilitaryLosses(v, f, loss, Format("%s choosing MILITARY losses for %s Faction.", NationName[chooser], ordinal),
                           target, kept, mode);
    else
        NationLosesUnits(f, loss, Format("%s, choose MILITARY losses for %s Faction.", NationName[chooser], ordinal).c_str(),
                         mode, 0, target);
}

// The free city slots of j set the limit. If all cities fit they go over in one step; otherwise j
// chooses as many as it has slots, and the rest stay for the next nation in order.
void AnnexCitiesOfFaction(int v, int o, int j) {
    if (Nations[o].cities_built == 0 || FreeSlots(j) == 0) return;
    if (FreeSlots(j) >= Nations[o].cities_built) {
        HandAllCities(o, j);
        Continue(j, Format("%s annexes %s faction cities.", NationName[j], Ordinal(o)));
    } else if (!DecidesByRule(j)) {
        ChooseFirstFaction(v, FreeSlots(j),
                           Format("%s, you are a beneficary of Civil War. Choose cities to annex.", NationName[j]), o, j, 5);
    } else {
        ShowEventMessage(2500, j, FocusNation,
                         Format("%s is a beneficary of Civil War, but cannot fully absorb the Second Faction cities.  "
                                "Choosing cities to annex.",
                                NationName[j])
                             .c_str(),
                         MediaNone);
        PickCitiesToAnnex(v, FreeSlots(j), o, j);
    }
}

// Works like the cities but is limited by the stock of j, since HandTokens pays for every token
// placed out of the receiver's stock.
void AnnexTokensOfFaction(int v, int o, int j) {
    if (Nations[o].tokens_inplay == 0 || Nations[j].stock == 0) return;
    if (Nations[j].stock >= Nations[o].tokens_inplay) {
        HandAllTokens(o, j);
        Continue(v, Format("%s annexes %s faction tokens.", NationName[j], Ordinal(o)));
    } else if (!DecidesByRule(j)) {
        ChooseFirstFaction(v, Nations[j].stock,
                           Format("%s, you are a beneficary of Civil War. Choose tokens to annex.", NationName[j]), o, j, 6);
    } else {
        ShowEventMessage(2500, j, FocusNation,
                         Format("%s is a beneficary of Civil War, but cannot fully absorb the Second Faction tokens. "
                                "Choosing tokens to annex.",
                                NationName[j])
                             .c_str(),
                         MediaNone);
        PickTokensToAnnex(v, Nations[j].stock, o, j);
    }
}

// The point total alone is not enough: 30 tokens in stock and one free city slot are worth 35
// points, yet a faction of two cities and five tokens still does not fit.
bool CanAbsorb(int b, int o) {
    return UnitsInStock(b) >= UnitPoints(o) && FreeSlots(b) >= Nations[o].cities_built &&
           Nations[b].stock >= Nations[o].tokens_inplay;
}

}  // namespace

// Measures how much a nation could still bring onto the map: 30 tokens in stock and four unbuilt
// cities give 30 + 20 = 50.
int UnitsInStock(int n) { return Nations[n].stock + 5 * (kCityLimit - Nations[n].cities_built); }

// Returns the points the victim and the beneficiary each choose for the first faction. With
// Philosophy the victim chooses none and the beneficiary 15. Otherwise the victim has 15, up to 35
// with Music, Drama and Poetry, and Democracy, and the beneficiary 20.
void FactionPoints(int v, int* first, int* second) {
    if (HasAdvance(v, kPhilosophy)) {
        *first = 0;
        *second = 15;
        return;
    }
    *first = 15 + (HasAdvance(v, kMusic) ? 5 : 0) + (HasAdvance(v, kDramaPoetry) ? 5 : 0) +
             (HasAdvance(v, kDemocracy) ? 10 : 0);
    *second = 20;
}

// Moves at most the tokens present. The giver gets them back in stock and the receiver pays from
// its own, so both nations' totals stay the same; a caller that annexes must check the receiver's
// stock first.
void HandTokens(int p, int from, int to, int k) {
    k = std::min(k, TokensAt(p, from));
    if (k <= 0) return;
    RemoveTokens(p, from, 0, k);
    ReturnTokensToStock(from, k);
    AddTokens(p, to, k);
    TakeTokensFromStock(to, k);
}

// The old city goes first, so the territory is free of it when the new one is added.
void HandCity(int p, int from, int to) {
    RemoveCity(p, from);
    AddCity(p, to);
}

void ShowFactionStep(int nation, int territory, int remaining) {
    DrawNameBox(265, 390, 110, territory >= 0 ? TerritoryName(territory) : "");
    DrawCountBox(310, 370, remaining);
    DrawNationPanel(nation);
    // A territory of -1 means no single place: the map shows the nation, or its default view for a
    // faction, whose number lies above the playable nations.
    if (territory >= 0) {
        ClearTerrHighlights();
        SetTerrHighlight(territory, 15);
        CentreMapOnTerritory(territory);
    } else if (nation <= kLastPlayableNation) {
        ClearTerrHighlights();
        CentreMapOnNation(nation);
    } else {
        DrawMapView(0, 0);
    }
    ShowBottomPanel();
    plat::Delay(1500);
}

// Fills a faction by rule from the units of source, cities first and then tokens until the points
// are used up. Key territories come first only when the victim itself chooses 20 points or more; a
// beneficiary has no reason to favour them.
void PickFactionUnits(int v, int points, const std::string& text, int source, int receiver, bool beneficiary) {
    MessageRect.h = 21;
    DrawFactionFrame(text, "SELECT");
    ListAreasForChoice(source, AreasUnits, -1);
    ShowFactionStep(v, -1, points);
    const bool key_first = points >= 20 && !beneficiary;
    int tokens = 0;
    for (int i = 0; i < ChoiceCount; ++i) tokens += std::max(0, TokensAt(ChoiceList[i], source));
    // Leaves up to 10 points to be paid in tokens and rounds the rest up to whole cities. For 25
    // points and 18 tokens this is (25 - 10 + 4) / 5 = 3 cities, leaving 10 points for tokens.
    const int cities = std::max(0, (points - std::min(tokens, 10) + 4) / 5);
    int given = 0;
    // The first round takes only key cities when key_first is set; the second takes any, if the
    // number is not yet reached. A city costs 5, so both stop below 5 points.
    for (int round = 0; round < 2 && given < cities && points > 4; ++round) {
        for (int i = 0; i < ChoiceCount && given < cities && given < kMostCitiesPerSelection && points > 4;) {
            const int p = ChoiceList[i];
            if (!OwnCityAt(p, source) || (round == 0 && key_first && !IsKeyCityTerritory(source, p))) {
                ++i;
                continue;
            }
            HandCity(p, source, receiver);
            // The next entry moves into place i, which is why i does not advance here.
            RemoveChoiceEntry(i);
            points -= 5;
            ++given;
            ShowFactionStep(v, p, points);
        }
    }
    bool key_phase = key_first;
    // Every pass removes its entry, so i stays 0 and the loop ends with the points or the list.
    for (int i = 0; points > 0 && i < ChoiceCount;) {
        const int p = ChoiceList[i];
        if (key_phase && !IsKeyTokenTerritory(source, p)) {
            key_phase = false;
            RemoveChoiceEntry(i);
            continue;
        }
        while (points > 0 && TokensAt(p, source) > 0) {
            HandTokens(p, source, receiver, 1);
            --points;
        }
        RemoveChoiceEntry(i);
        ShowFactionStep(v, p, points);
    }
    MessageRect.h = 35;
}

// Returns where the remaining loss may stop: 0 when cities and tokens can pay it exactly,
// otherwise a negative figure for the excess of a last city. For a loss of 3 with two cities and
// one token, r is 3 and the result is -2, one city paying for 3.
int MilitaryLossTarget(int faction, int loss) {
    const int cities = Nations[faction].cities_built, tokens = Nations[faction].tokens_inplay;
    if (loss % 5 == 0 && cities >= loss / 5) return 0;
    const int r = loss - std::min(cities, loss / 5) * 5;
    return tokens >= r ? 0 : r - 5;
}

// Takes the loss by rule in two passes over the listed territories until remaining falls to
// target. A faction the victim means to play keeps its key territories in the first pass and gives
// them up only if the rest does not suffice.
void PickMilitaryLosses(int v, int faction, int loss, const std::string& text, int target, bool kept, int mode) {
    const int f = faction;
    DrawFactionFrame(text, "REMOVE");
    ListAreasForChoice(f, mode, -1);
    ShowFactionStep(v, -1, loss);
    // True when one city pays the loss: 3 with a target of -2, or 5 with a target of 0, provided a
    // city stands. Otherwise only territories without a city are used.
    const bool whole_city = std::abs(target) + loss == 5 && Nations[f].cities_built > 0;
    int remaining = loss;
    // The first pass spares the victim's key territories in the faction it would play.
    for (int i = 0; i < ChoiceCount && remaining > target; ++i) {
        const int p = ChoiceList[i];
        if (kept && (IsKeyCityTerritory(v, p) || IsKeyTokenTerritory(v, p))) continue;
        if (whole_city != OwnCityAt(p, f)) continue;
        while (remaining > target && Holds(p, f)) TakeUnit(p, f, remaining);
        ShowFactionStep(v, p, remaining);
    }
    for (int i = 0; i < ChoiceCount && remaining > target; ++i) {
        const int p = ChoiceList[i];
        // The second pass drops the protection of key territories and skips those already emptied.
        if (whole_city != OwnCityAt(p, f) || !Holds(p, f)) continue;
        for (int k = 0; k < 5 && remaining > target && Holds(p, f); ++k) TakeUnit(p, f, remaining);
        ShowFactionStep(v, p, remaining);
    }
}

void ResolveMilitaryLosses(int v, int b) {
    // Both borders are marked before either faction loses anything, so the first one's losses do
    // not shrink the second one's border.
    MarkBorder(kFirst, kSecond, FirstFactionMarks);
    MarkBorder(kSecond, kFirst, SecondFactionMarks);
    // Asked before the losses, so it is a forecast that only decides which faction protects its
    // key territories; the real choice comes later.
    const int played = PickFactionToPlay(v);
    if (HasUnits(kFirst))
        FactionMilitaryLoss(v, v, kFirst, FirstFactionMarks,
                            "Removing First Faction units adjacent to Second Faction for Military losses.", "First",
                            played == kFirst);
    if (HasUnits(kSecond))
        FactionMilitaryLoss(v, b, kSecond, SecondFactionMarks,
                            "Removing Second Faction units adjacent to First Faction for Military losses.", "Second",
                            played == kSecond);
}

// Scores what each faction holds, valued by the victim's own TerrValue. Two valued cities and
// three plain territories give 20 + 3 = 23, and three plain cities with four valued territories
// give 15 + 8 = 23; on such a tie the first faction is chosen.
int PickFactionToPlay(int v) {
    auto score = [v](int f) {
        int s = 0;
        for (int i = 0; i < Cities(f); ++i) s += TerrValue[v][CityPosition(f, i)] > 0 ? 10 : 5;
        for (int i = 0; i < std::min<int>(Nations[f].terr_occp_count, kMaxTerrOccp); ++i)
            s += TerrValue[v][Nations[f].terr_occp[i] - 1] > 0 ? 2 : 1;
        return s;
    };
    return score(kSecond) > score(kFirst) ? kSecond : kFirst;
}

// Hands over up to count cities, each picked afresh by PickCityToTake because every annexed city
// changes both nations' positions. A pick that is no city of the faction ends the run early.
void PickCitiesToAnnex(int v, int count, int o, int j) {
    for (; count > 0 && Nations[o].cities_built > 0; --count) {
        const int p = PickCityToTake(j, o) - 1;
        if (p < 0 || !OwnCityAt(p, o)) return;
        if (v >= 1 && v <= kLastPlayableNation) TerrAt(p).loss_mark[v - 1] = 1;
        HandCity(p, o, j);
        ShowStep(1500, j, p, Format("%s annexes the city in %s", NationName[j], TerritoryName(p)));
    }
}

void PickTokensToAnnex(int v, int count, int o, int j) {
    for (int pass = 0; count > 0 && Nations[o].tokens_inplay > 0; ++pass) {
        // A copy, because handing over tokens can change the faction's territory list during the
        // loop.
        const std::vector<uint8_t> areas(Nations[o].terr_occp,
                                         Nations[o].terr_occp + std::min<int>(Nations[o].terr_occp_count, kMaxTerrOccp));
        for (uint8_t entry : areas) {
            const int p = entry - 1;
            if (count <= 0) break;
            // Only the first pass is limited to key territories; later ones take from any, until
            // count or the faction's tokens run out.
            if (pass == 0 && !IsKeyTokenTerritory(v, p)) continue;
            // The bound falls as taken rises, so one visit takes half the tokens, rounded up: 5
            // tokens lose 3 and keep 2 for a later pass.
            for (int taken = 0; count > 0 && taken < TokensAt(p, o); ++taken) {
                TerrAt(p).loss_mark[v - 1] = 1;
                HandTokens(p, o, j, 1);
                --count;
                ShowStep(1500, j, p, Format("%s annexes tokens in %s", NationName[j], TerritoryName(p)));
            }
        }
    }
}

// Every way out discards the card exactly once. Between the split and the return of the kept
// faction the victim has no units of its own on the map.
void ResolveCivilWar(int index) {
    const int v = CalamityList[index].victim;
    CurrentNation = v;
    std::vector<int> order;
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (NationInPlay(n)) order.push_back(n);
    // The most units in stock come first, and the stable sort settles ties by the lower nation
    // number. The same order later decides who annexes before whom.
    std::stable_sort(order.begin(), order.end(), [](int a, int b) { return UnitsInStock(a) > UnitsInStock(b); });
    const int b = order.empty() ? v : order[0];
    if (b == v) {
        Continue(v, Format("%s has the most units in stock so there is no Civil War.", NationName[v]));
        DiscardResolvedCalamity(index);
        return;
    }
    int first = 0, second = 0;
    FactionPoints(v, &first, &second);
    // The second faction gets only what is left over. Without advances the first takes 15 + 20 =
    // 35, so a victim with 35 points escapes and one with 36 loses a single point.
    if (first + second >= UnitPoints(v)) {
        Continue(v, Format("There are no units available for a second faction, so %s quells Civil War with no losses.",
                           NationName[v]));
        DiscardResolvedCalamity(index);
        return;
    }
    ShowEventMessage(WaitContinue, v, FocusNation, Format("Civil War breaks out in %s.", NationName[v]).c_str(),
                     CurCalamity);
    ClearFaction(kFirst);
    ClearFaction(kSecond);
    if (first > 0) {
        if (DecidesByRule(v))
            PickFactionUnits(v, first, Format("%s is the victim of Civil War. Choosing units for the first faction.",
                                              NationName[v]),
                             v, kFirst, false);
        else
            ChooseFirstFaction(
                v, first, Format("%s, you are the victim of Civil War. Choose units for the first faction.", NationName[v]),
                v, kFirst, 4);
    }
    // The beneficiary also chooses for the first faction, from what the victim has left; with
    // Philosophy this is the only choice made.
    if (DecidesByRule(b)) {
        const std::string text =
            first > 0 ? Format("%s is a beneficiary of the Civil War. Choosing units for the first faction.", NationName[b])
                      : Format("%s is the victim of Civil War but %s is choosing units for the first faction.",
                               NationName[v], NationName[b]);
        PickFactionUnits(v, second, text, v, kFirst, true);
    } else {
        const std::string text =
            first > 0 ? Format("%s, as beneficiary of the Civil War, choose units for the first faction.", NationName[b])
                      : Format("%s, you are the victim of Civil War but %s will choose units for the first faction.",
                               NationName[v], NationName[b]);
        ChooseFirstFaction(v, second, text, v, kFirst, 4);
    }
    // Whatever was not chosen becomes the second faction, and the victim's record is left without
    // units.
    HandEverything(v, kSecond);
    if (HasAdvance(v, kMilitary)) ResolveMilitaryLosses(v, b);
    // Noted before the kept faction goes back, as it decides whether anything is left to annex.
    const bool second_gone = !HasUnits(kSecond);
    int kept = kFirst;
    if (second_gone) {
        Continue(v, Format("The Second Faction no longer exists due to Military losses.  %s will take control of the "
                           "First Faction",
                           NationName[v]));
    } else if (!DecidesByRule(v)) {
        kept = ChooseFactionToPlay(v);
    } else {
        kept = PickFactionToPlay(v);
        ShowEventMessage(CalamityPauseFor(2500), v, FocusNation,
                         Format("%s chooses to play the %s Faction.", NationName[v], kept == kFirst ? "First" : "Second")
                             .c_str(),
                         MediaNone);
    }
    // From here the victim is an ordinary nation again, and only the other faction still has to be
    // shared out.
    HandEverything(kept, v);
    if (!second_gone) {
        Nations[v].ai_aggressive = 1;
        const int o = kept == kFirst ? kSecond : kFirst;
        // The first beneficiary takes the whole faction if it has room for all of it; otherwise
        // nations take parts in order of stock.
        if (CanAbsorb(b, o)) {
            while (Nations[o].cities_built > 0) {
                const int p = CityPosition(o, 0);
                // The place is marked for the victim before the city changes hands.
                TerrAt(p).loss_mark[v - 1] = 1;
                HandCity(p, o, b);
            }
            for (int p = 0; p < kTerritories; ++p) {
                if (TokensAt(p, o) <= 0) continue;
                HandTokens(p, o, b, TokensAt(p, o));
                // Both factions can have tokens in one territory, so it counts as lost only where
                // the victim has none left.
                if (TokensAt(p, v) <= 0) TerrAt(p).loss_mark[v - 1] = 1;
            }
            ShowEventMessage(WaitContinue, b, FocusNation,
                             Format("%s annexes the %s faction.", NationName[b], Ordinal(o)).c_str(), MediaNone);
        } else {
            for (int j : order) {
                // The victim cannot annex its own lost faction, and once nothing is left the
                // remaining nations are passed over.
                if (j == v || !HasUnits(o)) continue;
                AnnexCitiesOfFaction(v, o, j);
                AnnexTokensOfFaction(v, o, j);
            }
        }
        while (Nations[o].cities_built > 0) RemoveCity(CityPosition(o, 0), o);
        // Tokens that no nation had room for leave the map, like the cities just before, so no
        // faction unit outlasts the calamity.
        for (int p = 0; p < kTerritories; ++p) TakeTokensToStock(p, o, TokensAt(p, o));
    }
    ClearFaction(kFirst);
    ClearFaction(kSecond);
    DiscardResolvedCalamity(index);
}
