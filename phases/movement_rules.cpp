/*
 * Answers whether one step by land or sea is allowed and which units can still move. Positions
 * count from 0, while a nation's ship slots hold position + 1 and 0 when empty, so the ship
 * queries compare with pos + 1 and FindUnmoved converts back. Position and nation are checked
 * before they index a table, and a bad value gives a plain negative answer. The board is only
 * read; the two find cursors are the one thing written, and they carry the search from one
 * FindUnmoved call to the next.
 */
#include "phases/movement_rules.h"

#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/territory.h"

// Position + 1 of the last hit: after a hit at position 4 it holds 5, and the next search starts
// at position 5.
int FindAreaCursor = 0;
// A zero-based slot, so the value before the first slot is -1.
int FindShipCursor = -1;

namespace {

bool ValidPosition(int p) { return p >= 0 && p < kPositions; }
bool ValidNation(int n) { return n >= 1 && n <= kLastPlayableNation; }

// The slots below ships_inplay that lie at pos and satisfy the test.
template <class F>
int AnyShipAt(int pos, int n, F test) {
    if (!ValidNation(n)) return 0;
    const Nation& nat = Nations[n];
    // A negative pos matches a ship anywhere; the nation-wide queries pass -1.
    for (int s = 0; s < nat.ships_inplay && s < kMaxShips; ++s)
        if ((pos < 0 || nat.ship[s] == pos + 1) && nat.ship[s] != 0 && test(nat, s)) return 1;
    return 0;
}

}  // namespace

int LandStepAllowed(int from, int to) {
    if (!ValidPosition(from) || !ValidPosition(to)) return kStepNoNeighbour;
    return AdjContains(LandAdj[from], to) ? kStepAllowed : kStepNoNeighbour;
}

int SelectedShip(int pos, int n) {
    if (!ValidPosition(pos) || !ValidNation(n)) return 0;
    return TerrAt(pos).selected_ship[n - 1] % kMaxShips;
}

int ShipStepAllowed(int from, int to, int n) {
    if (!ValidPosition(from) || !ValidPosition(to) || !ValidNation(n)) return kStepNoNeighbour;
    const int m = Nations[n].ship_moves[SelectedShip(from, n)];
    const bool astronomy = HasAdvance(n, kAstronomy);
    // With points to spare, astronomy opens SeaAdj. On the last point CoastAdj alone decides, and
    // a miss gives kStepOffCoast with astronomy.
    if (m > 1) return AdjContains(astronomy ? SeaAdj[from] : CoastAdj[from], to) ? kStepAllowed : kStepNoNeighbour;
    if (AdjContains(CoastAdj[from], to)) return kStepAllowed;
    return astronomy ? kStepOffCoast : kStepNoNeighbour;
}

bool SecondStepAllowedFrom(int p, int n) {
    if (!ValidPosition(p) || !ValidNation(n)) return false;
    const TerrRecord& t = TerrAt(p);
    // OccpNat holds the nation's own number where it is present, so both tests together mean n is
    // the sole occupant.
    if (t.NumOccupyingNations != 1 || t.OccpNat[n - 1] != n) return false;
    const CitySite& site = CityBuilt[p];
    return (site.flags & kCityPresent) == 0 || site.owner == n;
}

int ShipMovesPerPhase(int n) { return ValidNation(n) && HasAdvance(n, kClothmaking) ? 5 : 4; }
int MaxLandSteps(int n) { return ValidNation(n) && HasAdvance(n, kRoadbuilding) ? 2 : 1; }

int HasUnitsAt(int pos, int n, int move_mode) {
    if (!ValidPosition(pos) || !ValidNation(n)) return 0;
    if (move_mode == 1) return TerrAt(pos).OccpNat[n - 1] == n ? 1 : 0;
    if (move_mode != 2) return 0;
    for (int s = 0; s < kMaxShips; ++s)
        if (Nations[n].ship[s] == pos + 1) return 1;
    return 0;
}

int ShipAt(int pos, int n) {
    return ValidPosition(pos) ? AnyShipAt(pos, n, [](const Nation&, int) { return true; }) : 0;
}
int ShipWithMovesAt(int pos, int n) {
    return ValidPosition(pos) ? AnyShipAt(pos, n, [](const Nation& nat, int s) { return nat.ship_moves[s] > 0; }) : 0;
}
int CargoShipAt(int pos, int n) {
    return ValidPosition(pos) ? AnyShipAt(pos, n, [](const Nation& nat, int s) { return nat.ship_cargo[s] > 0; }) : 0;
}
int AnyShipWithMoves(int n) {
    return AnyShipAt(-1, n, [](const Nation& nat, int s) { return nat.ship_moves[s] > 0; });
}
int AnyCargoAboard(int n) {
    return AnyShipAt(-1, n, [](const Nation& nat, int s) { return nat.ship_cargo[s] > 0; });
}

int FirstAreaWithUnmoved(int n) {
    if (!ValidNation(n)) return -1;
    for (int p = 0; p < kTerritories; ++p)
        if (TerrAt(p).unmoved[n - 1] > 0) return p;
    return -1;
}

int AnyUnmovedTokens(int n) { return FirstAreaWithUnmoved(n) >= 0 ? 1 : 0; }
int AnythingLeftToMove(int n) { return AnyUnmovedTokens(n) || AnyShipWithMoves(n) ? 1 : 0; }

int ShipAreaColour(int pos, int n, int colour) { return ShipWithMovesAt(pos, n) ? colour : 5; }

void ResetFindCursors() {
    FindAreaCursor = 0;
    FindShipCursor = -1;
}

int FindUnmoved(int n, int move_mode) {
    if (!ValidNation(n)) return -1;
    if (move_mode == 1) {
        // The loop below has no exit of its own for an empty result, so this test must come first.
        // With tokens at positions 2 and 7, repeated calls give 2, 7, 2.
        if (!AnyUnmovedTokens(n)) return -1;
        for (;;) {
            for (int r = FindAreaCursor + 1; r <= kTerritories; ++r) {
                if (TerrAt(r - 1).unmoved[n - 1] > 0) {
                    FindAreaCursor = r;
                    return r - 1;
                }
            }
            FindAreaCursor = 0;
        }
    }
    if (!AnyShipWithMoves(n)) return -1;
    const Nation& nat = Nations[n];
    for (;;) {
        for (int s = FindShipCursor + 1; s < kMaxShips; ++s) {
            // These conditions must stay the same as in AnyShipWithMoves; if they were stricter,
            // the loop might never end.
            if (s < nat.ships_inplay && nat.ship[s] != 0 && nat.ship_moves[s] > 0) {
                FindShipCursor = s;
                return nat.ship[s] - 1;
            }
        }
        FindShipCursor = -1;
    }
}
