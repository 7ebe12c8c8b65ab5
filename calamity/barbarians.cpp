/*
 * Plays out one invasion of the barbarian horde, from the choice of a starting territory until it
 * settles. RunBarbarianInvasion moves the horde in, then repeats a cycle: measure the surplus over
 * the territory's limit, try the next moves on the live board, put the board back and carry out
 * the chosen move. The search hands over through globals: it fills BarbarianResults, the leading
 * ties go to ChoiceList and ChoiceCount, and MoveBarbarians reads them all, so each later move
 * needs a fresh TopLevelSearch first. Trials alter Terr, CityBuilt and Nations, so each level that
 * tries candidates saves its own copy.
 */
#include "calamity/barbarians.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ai/world_state.h"
#include "calamity/calamity_common.h"
#include "calamity/calamity_driver.h"
#include "calamity/calamity_handlers.h"
#include "calamity/calamity_state.h"
#include "calamity/city_choosers.h"
#include "core/state/config.h"
#include "core/state/mapdata.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/terrnames.h"
#include "core/state/utils.h"
#include "phases/cities.h"
#include "phases/choice_screen.h"
#include "phases/conflict.h"
#include "phases/stock.h"
#include "platform/clock.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/sound.h"
#include "ui/text.h"

BarbarianResult BarbarianResults[kBarbarianResults];
int32_t BarbarianResultCount;
uint8_t BarbarianVisited[160];
int32_t BarbarianDepth;

namespace {

constexpr int kMaxCandidates = 24;
constexpr int kMostMoves = 200;  // a horde never moves more often than this in one invasion

// The territories 0..156, their city sites and nations 1..11: what a trial changes.
struct TrialBoard {
    TerrRecord terr[kTerritories];
    CitySite city[kTerritories];
    Nation nations[11];
    // Terr and Nations are copied from index 1 but CityBuilt from index 0, and Restore must use
    // the same offsets. The byte copy needs the three record types to stay trivially copyable; a
    // std::string member would break it.
    void Save() {
        std::memcpy(terr, &Terr[1], sizeof terr);
        std::memcpy(city, CityBuilt, sizeof city);
        std::memcpy(nations, &Nations[1], sizeof nations);
    }
    void Restore() const {
        std::memcpy(&Terr[1], terr, sizeof terr);
        std::memcpy(CityBuilt, city, sizeof city);
        std::memcpy(&Nations[1], nations, sizeof nations);
    }
};

// One board per search level, kept from search to search; a level that cannot be had ends the
// search on that path as if no victim could be reached.
struct TrialPool {
    // A caller keeps its board pointer while deeper levels are added. A growing vector moves the
    // unique_ptrs, not the boards, so a board already handed out stays where it is.
    std::vector<std::unique_ptr<TrialBoard>> levels;
    bool exhausted = false;
    TrialBoard* At(int depth) {
        try {
            while (static_cast<int>(levels.size()) <= depth) levels.push_back(std::make_unique<TrialBoard>());
        } catch (const std::bad_alloc&) {
            exhausted = true;
            return nullptr;
        }
        return levels[depth].get();
    }
};
// Level 0 belongs to TryStarts and level BarbarianDepth + 1 to SearchBarbarianTarget, so a start's
// trial and the searches below it do not overwrite each other's copy.
TrialPool pool;

int Limit(int p) { return PopLimit(TerrFlag[p]); }
int Barbarians(int p) { return TokensAt(p, kBarbarian); }
bool VictimHolds(int p, int v) { return TokensAt(p, v) > 0 || OwnCityAt(p, v); }

// The losses are cleared first, so UnitsLost and CitiesLost afterwards describe this one conflict
// and must be read before the next call.
void Conflict(int p) {
    ClearUnitsLost();
    if (CityStands(p))
        ResolveCityAttack(p + 1);
    else
        ResolveTokenConflict(p + 1);
}

void Show(int wait, int victim, int focus, const std::string& text, int media) {
    ShowEventMessage(wait, victim, focus, text.c_str(), media);
}

// ChoiceList := the positions of the leading entries equal to the first in depth and damage.
void TiesIntoChoiceList(const BarbarianResult* r, int count) {
    ChoiceCount = 0;
    for (int i = 0; i < count; ++i) {
        if (r[i].depth != r[0].depth || r[i].damage != r[0].damage) break;
        ChoiceList[ChoiceCount++] = r[i].position;
    }
}

int TopLevelSearch(int victim, int position, int count) {
    SaveWorldStateCopy();
    ResetBarbarianVisited();
    // Depth 0 marks the outermost call, which makes the search set BarbarianResultCount and write
    // the sorted list instead of one entry.
    BarbarianDepth = 0;
    SearchBarbarianTarget(victim, position, count, BarbarianResults, BarbarianVisited);
    TiesIntoChoiceList(BarbarianResults, BarbarianResultCount);
    RestoreWorldStateCopy();
    return BarbarianResults[0].depth;
}

void Settle(int dest) {
    if (Barbarians(dest) > Limit(dest)) RemoveTokens(dest, kBarbarian, 0, Barbarians(dest) - Limit(dest));
}

// The trials of the start candidates (C2 without, C3 with the first conflict).
void TryStarts(int victim, const std::vector<int>& starts, bool fight_first) {
    std::vector<BarbarianResult> entries;
    SaveWorldStateCopy();
    TrialBoard* saved = pool.At(0);
    if (saved) saved->Save();
    for (int c : starts) {
        if (saved) saved->Restore();
        ResetBarbarianVisited();
        BarbarianDepth = 0;
        // Without the first conflict the horde is not placed at all: the start is taken to keep
        // its limit, so a limit of 4 sends 15 - 4 = 11 onward.
        int count = kBarbarianHorde - Limit(c);
        if (fight_first) {
            AddTokens(c, kBarbarian, kBarbarianHorde);
            Conflict(c);
            count = Barbarians(c);
        }
        BarbarianResult out[kMaxCandidates];
        SearchBarbarianTarget(victim, c, count, out, BarbarianVisited);
        // The search leaves the next territory in position. The start must replace it, because
        // ChoiceList is built from this field.
        out[0].position = c;
        entries.push_back(out[0]);
    }
    SortBarbarianResults(static_cast<int>(entries.size()), entries.data());
    TiesIntoChoiceList(entries.data(), static_cast<int>(entries.size()));
    RestoreWorldStateCopy();
}

void StartBrpcSound() {
    if (!ConfigFlag(kCfgSoundEffects)) return;
    LoadEffect(0, "brpc.wav");
    int volume = (EffectsVolume() / 2) * 127 / 9;
    if (volume == 0) volume = 1;
    StartEffect(0, volume, 0);
}

void ShowConflictSummary() {
    ButtonSet finished{};
    AppendButton(finished, MakeButton(220, 436, 200, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    ShowLossStrip(finished, "BARBARIAN CONFLICT - UNITS REMOVED");
}

}  // namespace

void ResetBarbarianState() {
    for (BarbarianResult& r : BarbarianResults) r = BarbarianResult{};
    BarbarianResultCount = 0;
    std::memset(BarbarianVisited, 0, sizeof BarbarianVisited);
    BarbarianDepth = 0;
    pool.exhausted = false;
}

void ResetBarbarianVisited() {
    std::memset(BarbarianVisited, 0, sizeof BarbarianVisited);
    BarbarianVisited[157] = BarbarianVisited[158] = BarbarianVisited[159] = 1;
}

// Only zero or nonzero has a meaning: the sum covers the tokens of the nations up to kPirate, but
// the cities of just the first nation that lost one. The horde's own losses are left out, so a
// conflict that costs only barbarians counts as no loss.
int AnyUnitsLost() {
    int sum = 0;
    for (int n = 1; n <= kPirate; ++n) sum += std::abs(UnitsLost[n]);
    for (int n = 1; n <= kPirate; ++n)
        if (CitiesLost[n] != 0) return sum + std::abs(CitiesLost[n]);
    return sum;
}

// Two stable sorts give depth ascending, then damage descending, with full ties left in their old
// order. (1,5), (0,2), (0,4) as (depth, damage) become (1,5), (0,4), (0,2) and then (0,4), (0,2),
// (1,5). Exchanging the sorts would put damage before nearness.
void SortBarbarianResults(int count, BarbarianResult* entries) {
    std::stable_sort(entries, entries + count,
                     [](const BarbarianResult& a, const BarbarianResult& b) { return a.damage > b.damage; });
    std::stable_sort(entries, entries + count,
                     [](const BarbarianResult& a, const BarbarianResult& b) { return a.depth < b.depth; });
}

// Moves count barbarians into each candidate neighbour in turn, fights there, and calls itself
// with the surplus where the victim is absent. A hit records the current depth: 0 for a victim
// next door, 1 for one a move further.
void SearchBarbarianTarget(int victim, int position, int count, BarbarianResult* out, const uint8_t* visited) {
    // The marks are a private copy: a path avoids the territories it has passed through, while
    // sibling paths may still use them.
    uint8_t marks[160];
    std::memcpy(marks, visited, sizeof marks);
    int cand[kMaxCandidates];
    int n = 0;
    for (const int16_t* list : {LandAdj[position], CoastAdj[position]})
        for (int i = 0; i < AdjCount(list) && n < kMaxCandidates; ++i) {
            const int c = AdjAt(list, i);
            if (c < 0 || c >= kTerritories || marks[c] != 0 || std::find(cand, cand + n, c) != cand + n) continue;
            cand[n++] = c;
        }
    marks[position] = 1;
    if (BarbarianDepth == 0) BarbarianResultCount = std::min(std::max(n, 1), kBarbarianResults);
    TrialBoard* saved = n > 0 ? pool.At(BarbarianDepth + 1) : nullptr;
    // A dead end, or no memory for a board, reports kNoPathDepth. Nothing has been changed yet, so
    // there is nothing to restore.
    if (n == 0 || saved == nullptr) {
        out[0] = BarbarianResult{};
        out[0].position = position;
        return;
    }
    bool hit_any = false;
    // Settled before the trials because it stops all deeper searching: with the victim next door,
    // a longer path would have a greater depth and sort behind the hit anyway.
    for (int i = 0; i < n; ++i) hit_any = hit_any || VictimHolds(cand[i], victim);
    saved->Save();
    BarbarianResult entries[kMaxCandidates];
    for (int k = 0; k < n; ++k) {
        const int c = cand[k];
        saved->Restore();
        const bool hit = VictimHolds(c, victim);
        AddTokens(c, kBarbarian, count);
        Conflict(c);
        BarbarianResult& e = entries[k];
        e = BarbarianResult{};
        e.position = c;
        if (hit) {
            // One city and two tokens lost give 3 * 1 + 2 = 5.
            e.damage = 3 * CitiesLost[victim] + UnitsLost[victim];
            e.losses = AnyUnitsLost();
            e.depth = BarbarianDepth;
            if (BarbarianDepth == 0) e.remaining = Barbarians(c);
        } else if (hit_any || Barbarians(c) - Limit(c) <= 0) {
            e.losses = AnyUnitsLost();
        } else {
            ++BarbarianDepth;
            // BarbarianDepth is above 0 here, so the nested call writes a single entry and the
            // address of one element is enough. Its position may lie further on and is then
            // replaced by c, the step to take from here.
            SearchBarbarianTarget(victim, c, Barbarians(c) - Limit(c), &e, marks);
            --BarbarianDepth;
            e.position = c;
        }
    }
    // The last trial must be undone too, or the caller would go on with its tokens and losses on
    // the board.
    saved->Restore();
    SortBarbarianResults(n, entries);
    out[0] = entries[0];
    if (BarbarianDepth == 0)
        for (int i = 1; i < std::min(n, kBarbarianResults); ++i) out[i] = entries[i];
}

// Fills ChoiceList with the equal best starts, or leaves ChoiceCount at 0 when the victim has no
// start in play. Starts the victim holds come first and need no trial; then vacant ones, then
// those held by others, and TryStarts ranks these last two groups if there is more than one.
void ChooseBarbarianStart(int victim) {
    std::vector<int> starts;
    for (int p = 0; p < kTerritories; ++p)
        if (StartNation(TerrFlag[p]) == victim && TerrInPlay[p]) starts.push_back(p);
    ChoiceCount = 0;
    std::vector<int> held, empty;
    for (int p : starts) {
        if (VictimHolds(p, victim)) held.push_back(p);
        if (TerrAt(p).NumOccupyingNations == 0 && !CityStands(p)) empty.push_back(p);
    }
    if (!held.empty()) {
        // A city counts 6, so it beats 4 tokens and ties with 6.
        auto score = [victim](int p) { return OwnCityAt(p, victim) ? 6 : TokensAt(p, victim); };
        std::stable_sort(held.begin(), held.end(), [&](int a, int b) { return score(a) > score(b); });
        for (int p : held)
            if (score(p) == score(held[0])) ChoiceList[ChoiceCount++] = p;
        return;
    }
    const std::vector<int>& pick = !empty.empty() ? empty : starts;
    if (pick.size() == 1) {
        ChoiceList[ChoiceCount++] = pick[0];
        return;
    }
    if (!pick.empty()) TryStarts(victim, pick, empty.empty());
}

// A dest of -1 means the horde is not on the map yet; otherwise count barbarians leave from there.
// If the horde moves, dest ends as the territory it entered.
void MoveBarbarians(int victim, int director, int count, int& dest) {
    const BarbarianResult& best = BarbarianResults[0];
    // The first move skips this test, as BarbarianResults then says nothing about the start.
    // Later, when the best hit next door costs no nation anything, the horde looks instead for the
    // tied candidate where most barbarians survive.
    if (dest != -1 && best.losses == 0 && best.depth == 0) {
        std::stable_sort(BarbarianResults, BarbarianResults + std::min<int>(ChoiceCount, kBarbarianResults),
                         [](const BarbarianResult& a, const BarbarianResult& b) { return a.remaining > b.remaining; });
        const int remaining = BarbarianResults[0].remaining;
        const int tied = ChoiceCount;
        ChoiceCount = 0;
        for (int i = 0; i < std::min(tied, kBarbarianResults); ++i)
            if (BarbarianResults[i].depth == 0 && BarbarianResults[i].remaining == remaining)
                ChoiceList[ChoiceCount++] = BarbarianResults[i].position;
        if (remaining >= 1) {
            RemoveTokens(dest, kBarbarian, 0, count);
            const int next = ChoiceCount == 1 ? ChoiceList[0] : ChoiceList[ScaleRandom(Random(), ChoiceCount)];
            // No conflict is fought here; the survivors counted in the trial are placed directly.
            // If 5 move on and the trial left 3, dest gives up 5 and next receives 3.
            AddTokens(next, kBarbarian, remaining);
            dest = next;
            Show(WaitContinue, victim, next, Format("The Barbarians finally settle in %s.", TerritoryName(next)),
                 CurCalamity);
        } else {
            Settle(dest);
            Show(WaitContinue, victim, dest,
                 Format("The Barbarian Hordes can no longer do any damage to %s units in adjacent territories.",
                        NationAdjective[victim]),
                 CurCalamity);
        }
        if (TokensAt(dest, victim) > 0) TerrAt(dest).loss_mark[victim - 1] = 2;
        return;
    }
    if (ChoiceCount == 0) return;
    int target = ChoiceList[0];
    if (ChoiceCount > 1) {
        const bool by_rule = (Options.flags & kOptPbem) != 0 || Nations[director].player_kind != kHuman;
        target = by_rule ? ChoiceList[ScaleRandom(Random(), ChoiceCount)] : ChooseCalamityCity(director, victim, 26);
    }
    if (dest != -1) RemoveTokens(dest, kBarbarian, 0, count);
    AddTokens(target, kBarbarian, count);
    Show(WaitContinue, victim, target, Format("%s is invaded.", TerritoryName(target)), CurCalamity);
    Conflict(target);
    TerrAt(target).loss_mark[victim - 1] = 2;
    if (AnyUnitsLost() != 0) ShowConflictSummary();
    dest = target;
}

void RunBarbarianInvasion(int victim, int director) {
    int dest = -1;
    ScreenBackground = BgMapScreen;
    Show(WaitContinue, victim, FocusNation, Format("%s falls victim to the Barbarian Hordes.", NationName[victim]),
         CurCalamity);
    uint32_t start = plat::Hundredths();
    Show(WaitNone, victim, FocusNation, "The Barbarians consider their destination.", CurCalamity);
    HideMouse();
    ChooseBarbarianStart(victim);
    WaitAtLeast(start, 150);
    RestoreMouse();
    // Without a start dest stays -1, which the loop below cannot use as a position.
    if (ChoiceCount == 0) return;
    MoveBarbarians(victim, director, kBarbarianHorde, dest);
    std::string final_text;
    for (int moves = 0; moves < kMostMoves; ++moves) {
        const int excess = Barbarians(dest) - Limit(dest);
        if (excess <= 0) break;
        start = plat::Hundredths();
        Show(WaitNone, victim, dest, "The Barbarians consider their destination.", CurCalamity);
        HideMouse();
        int depth = TopLevelSearch(victim, dest, excess);
        WaitAtLeast(start, 150);
        RestoreMouse();
        if (depth == kNoPathDepth) {
            start = plat::Hundredths();
            Show(WaitNone, victim, dest,
                 "The next destination has been referred to the BRPC (Barbarian Ravaging and Plundering Committee). "
                 "Please wait. This could take several minutes.",
                 MediaBarbarians);
            HideMouse();
            StartBrpcSound();
            // The larger horde only finds the way. Entering an empty territory of limit 3, 2
            // barbarians leave no surplus and the path ends, while 20 leave 17 to go on. The move
            // itself still takes excess.
            depth = TopLevelSearch(victim, dest, kBrpcHorde);
            WaitAtLeast(start, 400);
            RestoreMouse();
            EndEffectSample(0);
            if (depth == kNoPathDepth) {
                Settle(dest);
                final_text = Format("The BRPC is deadlocked. They decide to settle in %s.", TerritoryName(dest));
                break;
            }
        }
        MoveBarbarians(victim, director, excess, dest);
        if (Nations[victim].tokens_inplay == 0 && Nations[victim].cities_built == 0) {
            Settle(dest);
            final_text = Format("%s has been wiped out by the Barbarians. Satisfied with a job well done they settle in %s.",
                                NationName[victim], TerritoryName(dest));
            break;
        }
    }
    if (!final_text.empty()) Show(WaitContinue, victim, dest, final_text, CurCalamity);
}

int BarbarianDirector(int index) {
    const int victim = CalamityList[index].victim;
    const int trader = CalamityTrader(index);
    if (trader > 0) return trader;
    int director = 0, best = 0;
    std::vector<int> others;
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        if (!NationInPlay(n) || n == victim) continue;
        others.push_back(n);
        // A stock of 20 and 3 cities short of kCityLimit score 20 + 5 * 3 = 35. The strict
        // comparison leaves a tie with the lowest-numbered nation.
        const int score = Nations[n].stock + 5 * (kCityLimit - Nations[n].cities_built);
        if (score > best) {
            best = score;
            director = n;
        }
    }
    if (director > 0) return director;
    // Reached when no score is above 0. The empty list is caught before the draw, and the victim
    // then directs the horde itself.
    if (others.empty()) return victim;
    return others[ScaleRandom(Random(), static_cast<int>(others.size()))];
}

void ResolveBarbarianHordes(int index) {
    const int victim = CalamityList[index].victim;
    const int director = BarbarianDirector(index);
    CurrentNation = victim;
    if (victim == kCrete)
        Show(WaitContinue, victim, FocusNation, "Crete can not be the Victim of Barbarian Hordes.", CurCalamity);
    else
        RunBarbarianInvasion(victim, director);
    DiscardResolvedCalamity(index);
}
