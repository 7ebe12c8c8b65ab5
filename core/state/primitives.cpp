/*
 * Applies a change of tokens, ships or cities to the map records and to the nation's own lists
 * together. AddTokens enters a territory in the nation's list and UpdatePresence strikes it out
 * once the tokens are gone; MoveTokens and ReduceCity build on these. The ship functions share
 * selected_ship, which names the slot in use at a territory, and it has to be renewed when slots
 * shift. The lists store position + 1.
 */
#include "core/state/primitives.h"

#include <algorithm>
#include <cstdio>

#include "core/state/exit.h"
#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/terrflag.h"
#include "core/state/terrnames.h"
#include "core/state/territory.h"

namespace {

bool ValidPosition(int p) { return p >= 0 && p < kPositions; }
bool ValidNation(int n) { return n >= 1 && n <= 13; }
bool ValidShipNation(int n) { return n >= 1 && n <= 9; }

bool AloneThere(const TerrRecord& t, int n) { return t.NumOccupyingNations == 1 && t.OccpNat[n - 1] == n; }

}  // namespace

void AddTokens(int position, int n, int count) {
    if (count <= 0 || !ValidPosition(position) || !ValidNation(n)) return;
    TerrRecord& t = TerrAt(position);
    Nation& nat = Nations[n];
    const uint8_t entry = static_cast<uint8_t>(position + 1);
    // Capping the count at 55 keeps the search inside terr_occp even if the stored count is too
    // high.
    const int listed = std::min<int>(nat.terr_occp_count, kMaxTerrOccp);
    const bool already = std::find(nat.terr_occp, nat.terr_occp + listed, entry) != nat.terr_occp + listed;
    // Every listed territory holds at least one of the nation's tokens, and no nation has more
    // tokens than the list has entries: a full list asked for a new territory means the token
    // counts are already broken. Nothing is changed, and the program stops with the fault named
    // where it happened instead of losing the tokens.
    if (!already && listed >= kMaxTerrOccp) {
        char text[120];
        std::snprintf(text, sizeof text, "No room in the territory list of nation %d for %s. REPORT THIS!", n,
                      TerritoryName(position));
        FatalError(text);
    }
    if (t.OccpNat[n - 1] != n) {
        ++t.NumOccupyingNations;
        t.OccpNat[n - 1] = static_cast<uint8_t>(n);
    }
    t.NumTok[n - 1] = static_cast<int8_t>(t.NumTok[n - 1] + count);
    if (!already) nat.terr_occp[nat.terr_occp_count++] = entry;
}

void RemoveTokens(int position, int n, int from_unmoved, int count) {
    if (count <= 0 || !ValidPosition(position) || !ValidNation(n)) return;
    TerrRecord& t = TerrAt(position);
    t.NumTok[n - 1] = static_cast<int8_t>(t.NumTok[n - 1] - count);
    // unmoved has entries for nations 1 to 9 only, so nations 10 to 13 must not index it.
    if (from_unmoved == 1 && n <= 9) t.unmoved[n - 1] = static_cast<int8_t>(t.unmoved[n - 1] - count);
    UpdatePresence(position, n);
}

// Removing first can free the list entry that the arrival needs: a nation with all 55 entries used
// can still empty one territory into a new one, where adding first would end the program. The
// arriving tokens are not added to unmoved at the destination.
void MoveTokens(int from, int to, int n, int from_unmoved, int count) {
    RemoveTokens(from, n, from_unmoved, count);
    AddTokens(to, n, count);
}

void UpdatePresence(int position, int n) {
    if (!ValidPosition(position) || !ValidNation(n)) return;
    TerrRecord& t = TerrAt(position);
    // Nothing happens while tokens remain or once the nation is struck off, so a repeated call
    // does not lower NumOccupyingNations twice. Ships alone do not keep a nation present.
    if (t.OccpNat[n - 1] == 0 || t.NumTok[n - 1] != 0) return;
    if (t.NumOccupyingNations > 0) --t.NumOccupyingNations;
    t.OccpNat[n - 1] = 0;
    Nation& nat = Nations[n];
    const int listed = std::min<int>(nat.terr_occp_count, kMaxTerrOccp);
    const uint8_t entry = static_cast<uint8_t>(position + 1);
    for (int i = 0; i < listed; ++i) {
        if (nat.terr_occp[i] != entry) continue;
        // Closing the gap keeps the order of arrival: 5, 9, 12 without 9 becomes 5, 12, 255.
        std::copy(nat.terr_occp + i + 1, nat.terr_occp + listed, nat.terr_occp + i);
        nat.terr_occp[listed - 1] = 255;
        nat.terr_occp_count = static_cast<uint8_t>(listed - 1);
        break;
    }
}

// Tests the slot already selected first and then the following ones, wrapping from 3 to 0, so a
// valid selection stays as it is. When no ship lies here, the five tries leave the selection one
// slot further on, for example 1 after 0.
void SelectNextShipInArea(int position) {
    const int n = CurrentNation;
    if (!ValidPosition(position) || !ValidShipNation(n)) return;
    uint8_t& sel = TerrAt(position).selected_ship[n - 1];
    for (int tries = 0; tries < 5; ++tries) {
        const int s = sel % kMaxShips;
        if (Nations[n].ship[s] == position + 1) {
            sel = static_cast<uint8_t>(s);
            return;
        }
        sel = static_cast<uint8_t>((s + 1) % kMaxShips);
    }
}

// Moves the ship that selected_ship names at the source, so that selection must be right before
// the call. Afterwards it still names the departed ship; SelectNextShipInArea must run there
// before another ship leaves.
void MoveShip(int from, int to, int n) {
    if (!ValidPosition(from) || !ValidPosition(to) || !ValidShipNation(n)) return;
    TerrRecord& src = TerrAt(from);
    TerrRecord& dst = TerrAt(to);
    const int slot = src.selected_ship[n - 1] % kMaxShips;
    --src.ships[n - 1];
    UpdatePresence(from, n);
    Nations[n].ship[slot] = static_cast<int16_t>(to + 1);
    dst.selected_ship[n - 1] = static_cast<uint8_t>(slot);
    ++dst.ships[n - 1];
}

void RemoveShip(int slot, int n) {
    if (!ValidShipNation(n) || slot < 0 || slot >= kMaxShips) return;
    Nation& nat = Nations[n];
    if (slot >= nat.ships_inplay) return;
    // Read before the shift below, which overwrites this slot with the next ship's position.
    const int where = nat.ship[slot] - 1;
    // Ships 5, 9, 12, 0 without slot 0 become 9, 12, 0, 0. The later ships change slot number, so
    // the territories naming them need a new selection.
    for (int s = slot; s + 1 < kMaxShips; ++s) nat.ship[s] = nat.ship[s + 1];
    --nat.ships_inplay;
    if (ValidPosition(where)) --TerrAt(where).ships[n - 1];
    // The last slot is emptied before the re-selection, so that no territory keeps naming it
    // after its ship moved down a place.
    nat.ship[kMaxShips - 1] = 0;
    for (int i = 0; i < nat.ships_inplay && i < kMaxShips; ++i) {
        // SelectNextShipInArea works on CurrentNation, so it is set to n here, and it keeps that
        // value after the return.
        CurrentNation = n;
        SelectNextShipInArea(nat.ship[i] - 1);
    }
}

bool AddCity(int position, int n) {
    if (!ValidPosition(position) || !ValidNation(n)) return false;
    Nation& nat = Nations[n];
    if (nat.cities_built >= kMaxCities) return false;
    CitySite& site = CityBuilt[position];
    site.flags |= kCityPresent;
    site.owner = static_cast<uint8_t>(n);
    // Only the low byte fits: round 300 is stored as 44.
    site.round = static_cast<uint8_t>(Round & 0xFF);
    nat.city_loc[nat.cities_built++] = static_cast<uint8_t>(position + 1);
    return true;
}

// The site is cleared without comparing its owner with n, so n must be the owner; otherwise the
// owner's city_loc would keep the entry.
void RemoveCity(int position, int n) {
    if (!ValidPosition(position) || !ValidNation(n)) return;
    CitySite& site = CityBuilt[position];
    site.flags &= static_cast<uint8_t>(~kCityPresent);
    site.owner = 0;
    site.round = 255;
    Nation& nat = Nations[n];
    const int built = std::min<int>(nat.cities_built, kMaxCities);
    const uint8_t entry = static_cast<uint8_t>(position + 1);
    for (int i = 0; i < built; ++i) {
        if (nat.city_loc[i] != entry) continue;
        std::copy(nat.city_loc + i + 1, nat.city_loc + built, nat.city_loc + i);
        nat.cities_built = static_cast<uint8_t>(built - 1);
        nat.city_loc[built - 1] = 0;
        return;
    }
}

// The extra place for Agriculture needs n to be there already and alone: a limit of 2 becomes 3,
// but stays 2 while the territory is empty or shared.
int PopulationLimit(int position, int n) {
    if (!ValidPosition(position)) return 0;
    int limit = PopLimit(TerrFlag[position]);
    if (ValidNation(n) && HasAdvance(n, kAgriculture) && AloneThere(TerrAt(position), n)) ++limit;
    return limit;
}

void ReduceCity(int position, int n) {
    if (!ValidPosition(position) || !ValidNation(n)) return;
    RemoveCity(position, n);
    const TerrRecord& t = TerrAt(position);
    int limit = PopLimit(TerrFlag[position]);
    // An empty territory also earns the Agriculture place here, unlike in PopulationLimit, because
    // n is about to settle it.
    if (HasAdvance(n, kAgriculture) && (t.NumOccupyingNations == 0 || AloneThere(t, n))) ++limit;
    Nation& nat = Nations[n];
    // The tokens come from stock, which therefore caps their number: a limit of 3 with 2 in stock
    // places 2.
    const int wanted = std::min<int>(limit, nat.stock);
    int count = 0;
    for (; count < wanted; ++count) AddTokens(position, n, 1);
    nat.stock = static_cast<uint8_t>(nat.stock - count);
    nat.tokens_inplay = static_cast<uint8_t>(nat.tokens_inplay + count);
}

// Returns the first match in the order of a's neighbour list, without ranking the candidates. A
// territory passes if it has n's own city, if it has neither tokens nor a city, or if n is its
// only occupant.
int FindSharedTerritory(int a, int b, int n) {
    if (!ValidPosition(a) || !ValidPosition(b) || !ValidNation(n)) return -1;
    const int16_t* la = LandAdj[a];
    const int16_t* lb = LandAdj[b];
    for (int i = 0; i < AdjCount(la); ++i) {
        const int q = AdjAt(la, i);
        for (int j = 0; j < AdjCount(lb); ++j) {
            if (AdjAt(lb, j) != q || !ValidPosition(q)) continue;
            const CitySite& site = CityBuilt[q];
            const bool city = (site.flags & kCityPresent) != 0;
            const TerrRecord& t = TerrAt(q);
            if (city && site.owner == n) return q;
            if (t.NumOccupyingNations == 0 && !city) return q;
            if (AloneThere(t, n)) return q;
        }
    }
    return -1;
}
