// VIEW MOVEMENT: every site replays the recorded moves of all nations on the same board.
#include "phases/replay.h"

#include <cstring>

#include "core/state/config.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "core/state/territory.h"
#include "phases/move_recording.h"
#include "phases/movement.h"
#include "phases/movement_rules.h"
#include "phases/round_phases.h"
#include "phases/ship_panel.h"
#include "platform/clock.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/mouse.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/text.h"

namespace {

constexpr uint32_t kMoveFlashMs = 100;
constexpr uint32_t kMovePauseMs = 500;
constexpr uint32_t kMovePauseFastMs = 300;

// Decides on drawing and delays only; the moves themselves are carried out either way.
bool Animated(int animate) {
    return animate == 1 && ((Options.flags & kOptPbem) != 0 || ConfigFlag(kCfgShowAiMoves));
}
bool Fast() { return ConfigFlag(kCfgFastAiMoves); }
uint32_t Pause() { return Fast() ? kMovePauseFastMs : kMovePauseMs; }
// The position is mapped to its territory first, so a coast position takes its colour from the
// tokens of the territory it belongs to.
int UnmovedColour(int p, int n) { return TerrAt(TerritoryOfPosition[p]).unmoved[n - 1] > 0 ? 15 : 5; }

// The drawing routine gets its phase through the global Phase, which is swapped for the call and
// put back. Nothing is drawn for nations that are not human.
void WithPhase(int phase, void (*draw)(int, int), int n, int pos) {
    const uint8_t saved = Phase;
    Phase = static_cast<uint8_t>(phase);
    if (Nations[n].player_kind == kHuman) draw(n, pos);
    Phase = saved;
}

using Highlight = void (*)(int, int);

// The delays add up to 200 + 200 + 500 = 900 ms at normal speed and 200 + 300 = 500 ms when fast.
// The fast form also leaves out the centring of the map. Either way the position ends in colour
// 14, and the caller sets the final colour.
void Flash(Highlight set, int p) {
    if (!Fast()) {
        set(p, 14);
        CentreMapOnTerritory(p);
        plat::Delay(kMoveFlashMs);
        set(p, 5);
        plat::Delay(kMoveFlashMs);
    }
    for (int colour : {14, 5}) {
        set(p, colour);
        DrawMapView(0, 0);
        plat::Delay(kMoveFlashMs);
    }
    set(p, 14);
    DrawMapView(0, 0);
    plat::Delay(Pause());
}

// Runs before the board is changed, so the panel and the flashing show the position as it was
// before the move.
void BeforeMove(int phase, int n, int panel_area, int from, Highlight set) {
    ClearTerrHighlights();
    SetTerrHighlight(panel_area, 15);
    WithPhase(phase, DrawShipPanel, n, from);
    ShowBottomPanel();
    Flash(set, from);
}

// Runs after the tokens have moved, so the colour tells whether unmoved ones remain.
void AfterPanelAction(int phase, int n, int ship_pos) {
    SetTokenHighlight(ship_pos, UnmovedColour(ship_pos, n));
    WithPhase(phase, DrawShipPanel, n, ship_pos);
    CentreMapOnTerritory(ship_pos);
    ShowBottomPanel();
    plat::Delay(Pause());
}

void Embark(int phase, int n, int ship_pos, int count, int animate) {
    EmbarkTokens(ship_pos, n, count);
    if (Animated(animate)) AfterPanelAction(phase, n, ship_pos);
}

void Land(int phase, int n, int ship_pos, int count, int animate) {
    LandTokens(ship_pos, n, count);
    if (Animated(animate)) AfterPanelAction(phase, n, ship_pos);
}

// The slot the player's panel showed at ship_pos becomes the selected one again.
void SelectRecordedShip(int n, int ship_pos, int slot) {
    // The recorded slot counts only if that ship really lies at ship_pos; otherwise the present
    // selection stands.
    if (slot < 0 || slot >= kMaxShips || Nations[n].ship[slot] != ship_pos + 1) return;
    TerrAt(ship_pos).selected_ship[n - 1] = static_cast<uint8_t>(slot);
}

// Puts the nation at the start of its movement: all its tokens unmoved and each ship slot with
// full points. LandStepPossible and ShipStepAllowed read these counts, so this must run before the
// nation's first record.
void StartNation(int f) {
    CurrentNation = f;
    ClearTokenHighlights();
    ClearShipHighlights();
    // Record r belongs to position r - 1, so the loop starts at 1.
    for (int r = 1; r < kTerrRecords; ++r) {
        TerrRecord& t = Terr[r];
        t.unmoved[f - 1] = t.OccpNat[f - 1] != 0 ? t.NumTok[f - 1] : 0;
        if (t.OccpNat[f - 1] != 0) SetTokenHighlight(r - 1, 15);
    }
    Nation& nat = Nations[f];
    for (int s = 0; s < kMaxShips; ++s) {
        nat.ship_moves[s] = static_cast<uint8_t>(ShipMovesPerPhase(f));
        if (nat.ship[s] != 0) SetShipHighlight(nat.ship[s] - 1, 15);
    }
}

// A recorded land step the board can carry out: one to five tokens into a land neighbour, which
// the source can give (its unmoved tokens on a first step), numbered as its kind says. The records
// come from another player's file: a step the board cannot carry out is not made, so no token is
// ever made or lost by a replay.
bool LandStepPossible(int f, const MoveRecord& m) {
    if (m.source >= kTerritories || m.destination >= kTerritories || m.count < 1 || m.count > 5) return false;
    const bool first = m.kind == kMoveLandStep;
    if (m.step != (first ? 1 : 2) || LandStepAllowed(m.source, m.destination) != kStepAllowed) return false;
    const TerrRecord& t = TerrAt(m.source);
    // With 3 tokens of which 1 is unmoved, a first step of 2 is refused, while a second step of 2
    // passes.
    return m.count <= t.NumTok[f - 1] && (!first || m.count <= t.unmoved[f - 1]);
}

// Carries out one record, whose fields change meaning with its kind: count is a number of tokens
// for land steps but the ship's slot for a ship step, and panel actions keep the slot in
// source_left.
void Apply(int phase, int f, const MoveRecord& m) {
    const bool valid = m.source < kPositions;
    // Must precede the switch, since the cases use source to index tables by position.
    if (!valid) return;
    switch (m.kind) {
        case kMoveLandStep:
            if (LandStepPossible(f, m))
                PerformTokenMove(phase, f, m.panel_area, m.step, m.source, m.source_colour, m.destination,
                                 m.destination_colour, m.count, 1);
            break;
        case kMoveSecondLandStep:
            if (!LandStepPossible(f, m)) break;
            // Judged on the board as it stands now in the replay. If the tokens may not go on,
            // they stay where the first step put them and only their highlight is refreshed.
            if (SecondStepAllowedFrom(m.source, f)) {
                PerformTokenMove(phase, f, m.panel_area, m.step, m.source, m.source_colour, m.destination,
                                 m.destination_colour, m.count, 1);
            } else if (Animated(1)) {
                SetTokenHighlight(m.source, UnmovedColour(m.source, f));
                DrawMapView(0, 0);
                plat::Delay(Pause());
            }
            break;
        case kMoveShipStep:
            // Like a land step, a ship step the board cannot carry out is not made.
            if (m.destination >= kPositions || !ShipAt(m.source, f)) break;
            // The ship must be selected first, because ShipStepAllowed takes the movement points
            // of the selected one.
            SelectRecordedShip(f, m.source, m.count);
            if (ShipStepAllowed(m.source, m.destination, f) <= 0) break;
            PerformShipMove(phase, f, m.panel_area, m.source, m.source_colour, m.destination, 1);
            if (Animated(1)) {
                // PerformShipMove leaves the destination in colour 14; this gives it the recorded
                // colour.
                SetShipHighlight(m.destination, m.destination_colour);
                DrawMapView(0, 0);
                plat::Delay(kMovePauseMs);
            }
            break;
        case kMoveEmbark:
        case kMoveDisembark:
        case kMoveDisembarkAll:
        case kMoveEmbarkSecondCoast:
        case kMoveDisembarkSecondCoast:
        case kMoveDisembarkAllSecondCoast: {
            // Relies on the second-coast kinds being numbered from kMoveEmbarkSecondCoast upwards,
            // after the others.
            const bool second = m.kind >= kMoveEmbarkSecondCoast;
            // For panel actions the low bit of source_colour carries the coast.
            // ReplayRecordedMoves sets the coast back to 0 at its end.
            ShipPanelCoast = static_cast<uint8_t>(m.source_colour & 1);
            const int ship_pos = second ? SecondCoastOf(TerritoryOfPosition[m.source]) : PanelShipPosition(m.source);
            SelectRecordedShip(f, ship_pos, m.source_left);
            // The single-token kinds move 1 whatever count holds; only the two disembark-all kinds
            // use the recorded number.
            const int count = m.kind == kMoveEmbark || m.kind == kMoveEmbarkSecondCoast ||
                                      m.kind == kMoveDisembark || m.kind == kMoveDisembarkSecondCoast
                                  ? 1
                                  : m.count;
            if (m.kind == kMoveEmbark || m.kind == kMoveEmbarkSecondCoast)
                Embark(phase, f, ship_pos, count, 1);
            else
                Land(phase, f, ship_pos, count, 1);
            break;
        }
        default: break;
    }
}

}  // namespace

// Moves the tokens without checking the step; Apply tests it with LandStepPossible before it
// calls. Without animation the function ends once the board is changed.
void PerformTokenMove(int phase, int n, int panel_area, int step, int from, int from_colour, int to, int to_colour,
                      int count, int animate) {
    const bool show = Animated(animate);
    if (show) BeforeMove(phase, n, panel_area, from, SetTokenHighlight);
    // The flag is 1 on a first step only, in line with LandStepPossible, which checks the unmoved
    // count for that step alone.
    RemoveTokens(from, n, step == 1 ? 1 : 0, count);
    AddTokens(to, n, count);
    if (!show) return;
    SetTokenHighlight(from, from_colour);
    for (int colour : {14, 5, 14}) {
        SetTokenHighlight(to, colour);
        DrawMapView(0, 0);
        plat::Delay(kMoveFlashMs);
    }
    SetTokenHighlight(to, to_colour);
    DrawMapView(0, 0);
    plat::Delay(Pause());
}

void PerformShipMove(int phase, int n, int panel_area, int from, int from_colour, int to, int animate) {
    const bool show = Animated(animate);
    if (show) BeforeMove(phase, n, panel_area, from, SetShipHighlight);
    MoveShip(from, to, n);
    // The ship that moved is looked up as the selected one at the destination, so this has to
    // follow MoveShip. The test keeps the unsigned count from wrapping below 0.
    uint8_t& moves = Nations[n].ship_moves[SelectedShip(to, n)];
    if (moves > 0) --moves;
    // The ship that was selected at the source has left, so the selection there must pass on.
    SelectNextShipInArea(from);
    if (!show) return;
    SetShipHighlight(from, from_colour);
    SetShipHighlight(to, 14);
    CentreMapOnTerritory(to);
    ShowBottomPanel();
    plat::Delay(Pause());
}

void PerformEmbark(int phase, int n, int pos, int count, int animate) {
    // Differs from the second-coast form only in how the ship's position is found; both share
    // Embark.
    Embark(phase, n, PanelShipPosition(pos), count, animate);
}
void PerformEmbarkSecondCoast(int phase, int n, int pos, int count, int animate) {
    Embark(phase, n, SecondCoastOf(TerritoryOfPosition[pos]), count, animate);
}
void PerformDisembark(int phase, int n, int pos, int count, int animate) {
    Land(phase, n, PanelShipPosition(pos), count, animate);
}
void PerformDisembarkSecondCoast(int phase, int n, int pos, int count, int animate) {
    Land(phase, n, SecondCoastOf(TerritoryOfPosition[pos]), count, animate);
}

void ReplayRecordedMoves() {
    const uint8_t phase = Phase;
    // The replay runs as the movement phase; the phase it was called in is kept for the ship
    // panel's drawing and restored at the end.
    Phase = PhaseMovement;
    // Nations follow the turn order and share one board, so each one's records meet the results of
    // those before it.
    for (int i = 0; i < TurnOrderCount; ++i) {
        const int f = TurnOrder[i];
        if (f < 1 || f > kLastPlayableNation) continue;
        StartNation(f);
        // Tested after StartNation, so a nation without records still has its counts and ship
        // points reset.
        if (MoveLists[f].empty()) continue;
        if (Animated(1)) DrawNationPanel(f);
        for (const MoveRecord& m : MoveLists[f]) Apply(phase, f, m);
    }
    Phase = phase;
    ShipPanelCoast = 0;
}

void PBEMViewer() {
    OrderNationsMilitaryLast();
    // A file without recorded moves has nothing to show.
    if ((Options.flags & kOptMovesRecorded) == 0) return;
    static TerrRecord temp_terr[kTerrRecords];
    static Nation temp_nations[12];
    // Taken after the turn order is set and before the first replay, so each REPLAY starts from
    // the same board.
    std::memcpy(temp_terr, Terr, sizeof Terr);
    std::memcpy(temp_nations, Nations, sizeof temp_nations);
    ButtonSet buttons{};
    AppendButton(buttons, MakeButton(218, 425, 100, 19, "REPLAY", ButtonReplay, StyleFramed, FontNormal));
    AppendButton(buttons, MakeButton(319, 425, 100, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    AddGameScreenButtons(buttons);
    SetBackground(BgMapScreen);
    ScreenBackground = BgMapScreen;
    ShowPhaseName();
    for (;;) {
        DrawShipPanel(0, 0);
        // The buttons are disabled while the moves run and come back when the replay is over.
        SaveAndDisableButtons(GameScreenButtons);
        ReplayRecordedMoves();
        DrawShipPanel(0, 0);
        RestoreButtonsEnabled(GameScreenButtons);
        EnableAllButtons(GameScreenButtons);
        ClearTerrHighlights();
        ClearTokenHighlights();
        ClearShipHighlights();
        CentreMapOnNation(Options.file_nation);
        DrawNationPanel(Options.file_nation);
        // Other results are ignored, and an automatic continue counts as FINISHED.
        int r = ChoiceNone;
        while (r != ChoiceReplay && r != ChoiceDone) r = CheckAutoContinue() ? ChoiceDone : WaitForChoice(GameScreenButtons, 0);
        // Leaving before the copies are put back keeps the replayed moves on the board.
        if (r == ChoiceDone) break;
        std::memcpy(Terr, temp_terr, sizeof Terr);
        std::memcpy(Nations, temp_nations, sizeof temp_nations);
    }
    RemoveGameScreenButtons(buttons);
}
