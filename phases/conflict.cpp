/*
 * Settles the fights on the board by removing tokens, then records what they cost and what they
 * lead to. Positions count from zero, while functions taking a record expect the position plus
 * one. ListContestedPositions picks the places; ResolveCityAttack handles a city and calls
 * ResolveTokenConflict before and after the city falls. Losses gather in UnitsLost and CitiesLost,
 * which need clearing before each place, and a won attack leaves the Plunder values for
 * PlunderAndPillage. MarkFought must run before the tokens go, and UpdateLossMarks needs the board
 * kept by TakePreMoveBoard.
 */
#include "phases/conflict.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ai/board_queries.h"
#include "ai/small_sort.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/utils.h"
#include "phases/advance_tables.h"
#include "phases/round_phases.h"
#include "phases/choice_screen.h"
#include "phases/stock.h"
#include "trade/hands.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/pages.h"
#include "ui/text.h"

int8_t UnitsLost[14];
int8_t CitiesLost[14];
// Read by the one-by-one removal in ResolveTokenConflict; a failed attack in ResolveCityAttack
// returns its tokens to stock whatever the value.
uint8_t ConflictUpdatesStock = 1;
uint8_t PlunderPending, PlunderTaker, PlunderVictim;
int16_t PlunderArea;

namespace {

bool Playable(int n) { return n >= 1 && n <= kLastPlayableNation; }

// The sum is made as an int and held within the int8_t range, so 126 plus 5 gives 127 and does not
// turn negative.
int8_t AddLoss(int8_t v, int k) { return static_cast<int8_t>(std::clamp(v + k, -128, 127)); }

int ContestedLimit(int p) { return PopLimit(TerrFlag[p]); }

// Tokens of nations 1..11 at p.
int TokensThere(int p) {
    int sum = 0;
    for (int n = 1; n <= 11; ++n) sum += std::max(0, TokensAt(p, n));
    return sum;
}

// False where no city stands. An owner number outside 1 to 13 counts as absent, and testing it
// first keeps it from reaching TokensAt.
bool OwnerAbsent(int p) {
    const int o = CityBuilt[p].owner;
    return CityStands(p) && (o < 1 || o > 13 || TokensAt(p, o) <= 0);
}

// Pirates that survive a fight leave in one go. They are counted as lost, but ReturnTokensToStock
// is not called for them.
void RemovePirates(int p) {
    const int k = TokensAt(p, kPirate);
    if (k <= 0) return;
    RemoveTokens(p, kPirate, 0, k);
    UnitsLost[kPirate] = AddLoss(UnitsLost[kPirate], k);
}

}  // namespace

void ClearUnitsLost() {
    std::memset(UnitsLost, 0, sizeof UnitsLost);
    std::memset(CitiesLost, 0, sizeof CitiesLost);
}

// Engineering helps the side that has it alone: 8 attackers are needed against a defender with it,
// 6 for an attacker with it, and 7 if both or neither have it. The city turns into one token fewer
// than the number needed.
CityAttackRule CityAttackThreshold(int owner, int attacker) {
    const bool defends = owner >= 1 && owner <= 13 && HasAdvance(owner, kEngineering);
    const bool attacks = attacker >= 1 && attacker <= 13 && HasAdvance(attacker, kEngineering);
    if (defends && !attacks) return {8, 7};
    if (attacks && !defends) return {6, 5};
    return {7, 6};
}

int ListContestedPositions(int out[kTerritories]) {
    int count = 0;
    for (int p = 0; p < kTerritories; ++p) {
        const TerrRecord& t = TerrAt(p);
        // A lone occupant is a candidate only in a city whose owner has no tokens there; a city
        // with no occupants is not listed. With a limit of 3, groups of 2 and 2 are contested,
        // while 1 and 2 may stay together.
        const bool candidate = t.NumOccupyingNations > 1 || (t.NumOccupyingNations == 1 && OwnerAbsent(p));
        if (candidate && (TokensThere(p) > ContestedLimit(p) || OwnerAbsent(p))) out[count++] = p;
    }
    return count;
}

// Nations lose one token in turn, weakest first, in an order fixed at the start. With a limit of 3
// and groups of 2 and 4, the small one drops to 1, the large to 3, then the small to 0, and 3
// tokens remain.
void ResolveTokenConflict(int record) {
    const int p = record - 1;
    if (p < 0 || p >= kTerritories) return;
    struct Entry {
        int strength, nation;
    };
    Entry entries[11];
    size_t count = 0;
    int sum = 0;
    for (int n = 1; n <= 11; ++n) {
        const int k = TokensAt(p, n);
        if (k <= 0) continue;
        // The 50 puts holders of Metalworking behind the others in the order of loss: 2 tokens
        // with it rank as 52 and lose after 9 without it. Between two holders the token count
        // decides again.
        entries[count++] = {k + (HasAdvance(n, kMetalworking) ? 50 : 0), n};
        sum += k;
    }
    // This also returns before RemovePirates, so pirates alone in a territory stay.
    if (count < 2) return;
    StableSortShort(entries, entries + count, [](const Entry& a, const Entry& b) { return a.strength < b.strength; });
    const bool city = CityStands(p);
    const int limit = ContestedLimit(p);
    // Held as a reference so that the loop test sees the number of occupants after each removal.
    const TerrRecord& t = TerrAt(p);
    size_t i = 0;
    int idle_groups = 0;  // groups in a row that had nothing left to lose
    // In a city the fight goes on until at most one nation is left, whatever the limit. The idle
    // count ends the loop if the entries have run out of tokens while the record still shows
    // several occupants.
    while (t.NumOccupyingNations > 1 && (city || sum > limit) && idle_groups <= static_cast<int>(count)) {
        const int v = entries[i].strength;
        bool removed = false;
        // Nations of equal strength lose together before the limit is tested again, so the total
        // may end below it: 2 and 2 under a limit of 3 become 1 and 1.
        for (; i < count && entries[i].strength == v; ++i) {
            const int n = entries[i].nation;
            if (TokensAt(p, n) <= 0) continue;
            RemoveTokens(p, n, 0, 1);
            if (ConflictUpdatesStock == 1) ReturnTokensToStock(n, 1);
            UnitsLost[n] = AddLoss(UnitsLost[n], 1);
            --sum;
            removed = true;
        }
        idle_groups = removed ? 0 : idle_groups + 1;
        if (i >= count) i = 0;
    }
    RemovePirates(p);
}

void ResolveCityAttack(int record) {
    const int p = record - 1;
    if (p < 0 || p >= kTerritories) return;
    const int o = CityBuilt[p].owner;
    // Rival nations fight first, since only one can go on to attack the city. If the owner or
    // nobody is left, there is no attack.
    if (TerrAt(p).NumOccupyingNations > 1) ResolveTokenConflict(record);
    const int d = FirstNationIn(p);
    if (d == 0 || d == o) {
        PlunderPending = 0;
        return;
    }
    CityAttackRule need = CityAttackThreshold(o, d);
    const int attackers = TokensAt(p, d);
    // An attack that falls short costs the whole force: 6 tokens where 7 are needed are all
    // removed.
    if (attackers < need.needed) {
        RemoveTokens(p, d, 0, attackers);
        UnitsLost[d] = AddLoss(UnitsLost[d], attackers);
        ReturnTokensToStock(d, attackers);
        PlunderPending = 0;
        return;
    }
    if (o >= 1 && o <= 13) {
        // The defenders come out of the owner's stock, so a stock of 4 turns 6 into 4; pirates are
        // exempt. The stock is read before RemoveCity, so what that call does to it plays no part.
        if (o != kPirate) need.becomes = std::min<int>(need.becomes, Nations[o].stock);
        RemoveCity(p, o);
        CitiesLost[o] = AddLoss(CitiesLost[o], 1);
        AddTokens(p, o, need.becomes);
        TakeTokensFromStock(o, need.becomes);
        // The tokens that replaced the city now fight the attacker under the territory's limit.
        // With 9 attackers, 6 defenders, a limit of 4 and no Metalworking, the attacker ends with
        // 4.
        ResolveTokenConflict(record);
    }
    const int left = TokensAt(p, d);
    // A computer nation with enough tokens left marks the place as a planned city;
    // ComputerCityConstruction looks at that mark when it groups sites for Architecture.
    if (Nations[d].player_kind == kComputer && (left >= 6 || (HasAdvance(d, kArchitecture) && left >= 3))) {
        CitySite& site = CityBuilt[p];
        site.flags |= kCityPlanned;
        site.owner = static_cast<uint8_t>(d);
        site.round = static_cast<uint8_t>(Round & 0xFF);
    }
    if (left > 0 && d != kBarbarian) {
        PlunderPending = 1;
        PlunderTaker = static_cast<uint8_t>(d);
        PlunderVictim = static_cast<uint8_t>(o);
        PlunderArea = static_cast<int16_t>(record);
    } else {
        PlunderPending = 0;
    }
}

// An owner without tokens is marked against the occupants, but they are not marked against it,
// because b must have tokens here.
void MarkFought(int record) {
    const int p = record - 1;
    if (p < 0 || p >= kPositions) return;
    const int owner = CityStands(p) ? CityBuilt[p].owner : 0;
    for (int a = 1; a <= kLastPlayableNation; ++a) {
        if (TokensAt(p, a) <= 0 && a != owner) continue;
        for (int b = 1; b <= kLastPlayableNation; ++b)
            if (b != a && TokensAt(p, b) > 0) Fought[a - 1][b - 1] = 1;
    }
}

void TakePreMoveBoard() {
    std::memcpy(PreMoveCityBuilt, CityBuilt, sizeof PreMoveCityBuilt);
    for (int r = 0; r < kTerrRecords; ++r) {
        TerrRecord& t = PreMoveTerr[r];
        t = Terr[r];
        for (int n = 1; n <= kLastPlayableNation; ++n) {
            if (t.OccpNat[n - 1] == 0) continue;
            if (t.unmoved[n - 1] > 0) {
                // Tokens that arrived during movement are left out: 5 present with 3 unmoved count
                // as 3.
                t.NumTok[n - 1] = std::min(t.NumTok[n - 1], t.unmoved[n - 1]);
                continue;
            }
            // Every token of n here arrived during movement.
            t.NumTok[n - 1] = 0;
            t.OccpNat[n - 1] = 0;
            if (t.NumOccupyingNations > 0) --t.NumOccupyingNations;
        }
    }
}

int PreMoveSoleNation(int pos) {
    const TerrRecord& t = PreMoveTerr[pos + 1];
    if (t.NumOccupyingNations != 1) return 0;
    for (int n = 1; n <= 13; ++n)
        if (t.NumTok[n - 1] > 0) return Playable(n) ? n : -1;
    return -1;
}

// When the former lone nation is gone, a first occupant that carries a mark here has it cleared;
// otherwise the nation that was pushed out gets one.
void UpdateLossMarks(int pos) {
    TerrRecord& t = TerrAt(pos);
    const int f = FirstNationIn(pos);
    const bool f_marked = Playable(f) && t.loss_mark[f - 1] != 0;
    if (PreMoveTerr[pos + 1].NumOccupyingNations == 1) {
        const int p = PreMoveSoleNation(pos);
        if (Playable(p) && t.NumTok[p - 1] <= 0) {
            if (f_marked)
                t.loss_mark[f - 1] = 0;
            else
                t.loss_mark[p - 1] = 1;
        } else if (p == -1 && Playable(f)) {
            t.loss_mark[f - 1] = 0;
        }
    }
    if ((PreMoveCityBuilt[pos].flags & kCityPresent) && !CityStands(pos)) {
        const int o = PreMoveCityBuilt[pos].owner;
        // The mark is read again because the block above may have cleared it. In that case the
        // owner of the lost city is marked after all.
        const bool marked_now = Playable(f) && t.loss_mark[f - 1] != 0;
        if (!marked_now && Playable(o))
            t.loss_mark[o - 1] = 1;
        else if (Playable(f))
            t.loss_mark[f - 1] = 0;
    }
}

void UpdateHostility() {
    for (int a = 1; a <= kLastPlayableNation; ++a)
        for (int b = 1; b <= kLastPlayableNation; ++b) {
            uint8_t& h = Nations[a].hostility[b - 1];
            // Computed as int and then bounded, so 5 stays 5 after another fight and 2 without a
            // fight drops to 0, not below.
            h = static_cast<uint8_t>(Fought[a - 1][b - 1] == 1 ? std::min(h + 1, 5) : std::max(h - 3, 0));
        }
}

// A silent run draws no card and shows no message, yet a computer taker still moves its stock.
void PlunderAndPillage(int interactive) {
    const int t = PlunderTaker, v = PlunderVictim;
    if (t < 1 || t > 13) return;
    char text[160];
    if (interactive && Playable(v)) {
        std::vector<int> cards;
        for (int c = 1; c <= 18; ++c)
            for (int k = 0; k < Nations[v].goods[c]; ++k) cards.push_back(c);
        // Calamities join the draw only if the victim holds at least one trade good. Each copy is
        // its own entry, so 3 goods and 1 calamity make 4 cards to pick from.
        if (!cards.empty()) {
            for (int i = 0; i < Nations[v].calamities_held && i < kMaxCalamitiesHeld; ++i)
                cards.push_back(Nations[v].calamity[i]);
            const int card = cards[ScaleRandom(Random(), static_cast<int>(cards.size()))];
            RemoveCardFromHand(card, Nations[v]);
            AddCardToHand(card, Nations[t], Nations[v]);
            std::snprintf(text, sizeof text, "%s gets a random trade good from %s as plunder.", NationName[t],
                          NationName[v]);
            ShowEventMessage(2500, t, FocusNation, text, MediaNone);
            DrawPhaseBackground();
        }
    }
    const int most = std::min<int>(Nations[t].stock, 3);
    if (most < 1) {
        if (interactive) {
            std::snprintf(text, sizeof text, "%s,you have no stock to pillage with.", NationName[t]);
            ShowEventMessage(2500, t, FocusNation, text, MediaNone);
        }
        return;
    }
    // In a play-by-email game the pillage is decided by rule at every site, as the calamity
    // choices are, so that every site ends with the same treasuries.
    const bool pbem = (Options.flags & kOptPbem) != 0;
    const bool person = !pbem && Nations[t].player_kind == kHuman;
    if (person) {
        // In a silent run a human taker moves nothing, as there is no screen to ask on.
        if (interactive) ManualPillage(t, most);
    } else if (pbem || Nations[t].player_kind == kComputer) {
        ComputerPillage(t, most, interactive);
    }
}
