/*
 * Carries out the plan recorded in PlannedMoves, token moves first and ship moves after them.
 * ExecutePlannedMoves works on a sorted and merged copy of the token list, handles the entries
 * that are only notes, and passes the others to ExecuteTokenMove, which checks the count before
 * the primitive moves anything. ExecuteShipMoves then follows the ship list in its recorded order.
 * MoveMode is shared with the rest of the program: 1 during token moves, 2 during ship moves and 1
 * again at the end.
 */
#include "ai/plan_execution.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ai/world_state.h"
#include "core/state/config.h"
#include "core/state/exit.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/terrnames.h"
#include "core/state/territory.h"
#include "phases/replay.h"
#include "platform/clock.h"
#include "ui/highlights.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/text.h"

namespace {

constexpr uint32_t kIdlePauseMs = 500;
constexpr uint32_t kStepPauseMs = 300;

bool Ordinary(const TokenMove& m) { return m.kind == kTokenStep; }

void Pause(bool shown) {
    if (shown && !ConfigFlag(kCfgFastAiMoves)) plat::Delay(kStepPauseMs);
}

// Ends the program when the move would take more tokens than the source may give.
void CheckMove(int n, const TokenMove& m, int tokens) {
    const TerrRecord& t = TerrAt(m.from);
    // The tokens of a second hop have already moved once and are no longer unmoved, so all tokens
    // standing there are the limit.
    const int may = m.kind == kSecondHop ? t.NumTok[n - 1] : t.unmoved[n - 1];
    if (tokens <= may && tokens <= t.NumTok[n - 1]) return;
    std::snprintf(ExitMessage, sizeof ExitMessage, "Exceeded valid moves in %s. REPORT THIS!", TerritoryName(m.from));
    ExitProgram();
}

void ExecuteTokenMove(int n, const TokenMove& m, bool shown, int animate) {
    const int tokens = m.count;
    if (tokens <= 0 || m.to >= kPositions) return;
    CheckMove(n, m, tokens);
    if (shown) {
        ClearTerrHighlights();
        SetTerrHighlight(m.from, 15);
        CentreMapOnTerritory(m.from);
        DrawNationPanel(n);
        ShowBottomPanel();
    }
    const TerrRecord& src = TerrAt(m.from);
    // Both colours are worked out from the counts before the move, so they must be set ahead of
    // PerformTokenMove. A source with 3 unmoved tokens gets 5 when all 3 leave and 15 when only 2
    // do.
    const int from_colour = m.kind != kSecondHop && src.unmoved[n - 1] == tokens ? 5 : 15;
    const int to_colour = m.kind == kFirstHop ? 14 : (TerrAt(m.to).unmoved[n - 1] == 0 ? 5 : 15);
    PerformTokenMove(PhaseMovement, n, m.from, m.kind == kSecondHop ? 2 : 1, m.from, from_colour, m.to, to_colour,
                     tokens, animate);
}

}  // namespace

void SortTokenMoves(TokenMove* first, int count) {
    TokenMove* last = first + std::clamp(count, 0, kTokenMoveCapacity);
    // The hops stay behind the ordinary moves in planned order, because a second hop needs the
    // tokens its first hop brought.
    TokenMove* hops = std::stable_partition(first, last, Ordinary);
    std::stable_sort(first, hops, [](const TokenMove& a, const TokenMove& b) {
        return a.from != b.from ? a.from < b.from : a.to < b.to;
    });
    // Sorting has put equal moves side by side. Two moves of 2 and 3 tokens over the same way
    // become one of 5, and the second entry is marked as merged away instead of being removed, so
    // the count of the list stays the same.
    for (TokenMove* m = first; m < hops; ++m) {
        if (m->from > kPositions) continue;
        for (TokenMove* k = m + 1; k < hops && k->from == m->from && k->to == m->to; ++k) {
            // The count is a signed byte, so the sum stops at 127.
            m->count = static_cast<int8_t>(std::min(127, m->count + k->count));
            k->from = kMergedAway;
        }
    }
}

void SortPlannedMoves() { SortTokenMoves(PlannedMoves.token, PlannedMoves.token_count); }

void ExecutePlannedMoves(int n, int show) {
    if (n < 1 || n > 9) return;
    // Display needs both the caller's wish and the player's setting.
    const bool shown = show == 1 && ConfigFlag(kCfgShowAiMoves);
    if (shown) {
        char text[80];
        std::snprintf(text, sizeof text, "%s is moving.", NationName[n]);
        ClearBottomPanel();
        // The message area is borrowed for this one text and put back straight after.
        const Rect16 saved = MessageRect;
        MessageRect = {MessageRect.x, 332, MessageRect.w, 123};
        ShowEventMessage(WaitTextOnly, n, FocusNone, text, MediaNone);
        MessageRect = saved;
        ShowBottomPanel();
    }
    if (PlannedMoves.token_count > 0) {
        MoveMode = 1;
        // The plan's own list stays in planning order for those who read it afterwards.
        const int count = std::clamp(PlannedMoves.token_count, 0, kTokenMoveCapacity);
        std::vector<TokenMove> moves(PlannedMoves.token, PlannedMoves.token + count);
        SortTokenMoves(moves.data(), count);
        for (const TokenMove& m : moves) {
            if (m.from == kMergedAway || m.from == kHostilityNote) continue;
            if (m.from == kPlannedCity) {
                // This entry moves no token: it only marks the destination as a planned city.
                if (m.to < kPositions) CityBuilt[m.to].flags |= kCityPlanned;
                continue;
            }
            if (m.from < kPositions) ExecuteTokenMove(n, m, shown, show);
        }
    }
    // An empty plan still shows the nation for a moment, so that its turn can be seen.
    if (PlannedMoves.token_count == 0 && PlannedMoves.ship_count == 0 && shown) {
        CentreMapOnNation(n);
        ShowBottomPanel();
        plat::Delay(kIdlePauseMs);
    }
    Pause(shown);
    // Ships follow the land moves, so boarding finds the tokens where those moves left them.
    if (PlannedMoves.ship_count > 0) ExecuteShipMoves(n, show);
    Pause(shown);
}

void ExecuteShipMoves(int n, int show) {
    MoveMode = 2;
    const uint8_t coast = ShipPanelCoast;
    ShipPanelCoast = 0;  // every entry names its ship's own position
    Nation& nat = Nations[n];
    for (int i = 0; i < PlannedMoves.ship_count && i < kShipMoveCapacity; ++i) {
        const ShipMove& m = PlannedMoves.ship[i];
        const int slot = m.ship;
        // Boarding and sailing start at area; the two landing kinds name their place in area2.
        const int at = m.kind == kShipEmbark || m.kind == kShipSail ? m.area : m.area2;
        // The slot holds position plus one. An entry is skipped when its ship is not where the
        // plan expects it, for example after a sailing that did not happen.
        if (slot < 0 || slot >= 4 || at >= kPositions || nat.ship[slot] != at + 1) continue;
        // The primitives below are given a position and no slot, so the ship is chosen here, which
        // matters when several lie together.
        TerrAt(at).selected_ship[n - 1] = static_cast<uint8_t>(slot);
        switch (m.kind) {
            case kShipEmbark: PerformEmbark(PhaseMovement, n, at, m.count, show); break;
            case kShipDisembark: PerformDisembark(PhaseMovement, n, at, m.count, show); break;
            // The cargo of the entry's own ship lands.
            case kShipDisembarkAll: PerformDisembark(PhaseMovement, n, at, nat.ship_cargo[slot], show); break;
            case kShipSail: {
                if (m.area2 >= kPositions) break;
                bool moves = false;
                // Looks at all of the nation's ships lying here, before the sailing changes their
                // moves: one with moves left is enough for colour 15.
                for (int s = 0; s < 4; ++s)
                    if (nat.ship[s] == at + 1 && nat.ship_moves[s] > 0) moves = true;
                PerformShipMove(PhaseMovement, n, at, at, moves ? 15 : 5, m.area2, show);
                break;
            }
            default: break;
        }
    }
    ShipPanelCoast = coast;
    MoveMode = 1;
}
