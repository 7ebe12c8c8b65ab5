// MOVEMENT: every nation in play moves once, in the movement order; a human nation on the
// movement screen, a computer nation through its planner.
#include <cstdio>
#include <cstring>

#include "ai/movement_planner.h"
#include "ai/world_state.h"
#include "core/state/config.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "phases/move_recording.h"
#include "phases/movement.h"
#include "phases/movement_rules.h"
#include "phases/movement_screen.h"
#include "phases/round_phases.h"
#include "phases/ship_panel.h"
#include "platform/clock.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/mouse.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/text.h"

namespace {

// Board and nation as they stood just before the current nation's movement. AskRestart copies them
// back, and movement() does so again at the end of a play-by-email turn.
TerrRecord g_temp_terr[kTerrRecords];
Nation g_temp_nation;
// By nation: -1 until the first token source of this movement is chosen, then 0, so
// LastMoveStartArea is written once.
int g_first_source_pending[10];
// The position the next destination click moves from; it follows a ship, or tokens that may take a
// second step.
int g_source = 0;

bool Pbem() { return (Options.flags & kOptPbem) != 0; }

int UnmovedColour(int p, int n) { return TerrAt(TerritoryOfPosition[p]).unmoved[n - 1] > 0 ? 15 : 5; }

void Message(const char* text) {
    ClearMessageArea();
    ShowMessage(text);
}

void EnableOnScreen(int id, bool on) {
    if (!GameScreenHas(id)) return;
    SetButtonEnabled(GameScreenButtons, id, on ? 1 : 0);
    RedrawButtonById(GameScreenButtons, id);
}

void PressModeButtons() {
    SetButtonPressed(GameScreenButtons, ButtonMoveTokens, MoveMode == 1);
    SetButtonPressed(GameScreenButtons, ButtonMoveShips, MoveMode == 2);
    RedrawButtonById(GameScreenButtons, ButtonMoveTokens);
    RedrawButtonById(GameScreenButtons, ButtonMoveShips);
}

int WaitForMapClick() {
    // The press that ended the previous wait may still be held; without this it would count as a
    // second click.
    WaitMouseRelease();
    do PollMouse();
    while (MouseButtons == 0);
    return ClickTarget(MouseX, MouseY, GameScreenButtons);
}

// The restart point of a human nation's movement.
void BeginHumanMovement(int n) {
    ResetFindCursors();
    // Record r belongs to position r - 1, hence the shift in the highlight call. Every token the
    // nation has on the board starts unmoved, also after a restart.
    for (int r = 1; r < kTerrRecords; ++r) {
        TerrRecord& t = Terr[r];
        t.unmoved[n - 1] = t.OccpNat[n - 1] != 0 ? t.NumTok[n - 1] : 0;
        if (t.OccpNat[n - 1] != 0) SetTokenHighlight(r - 1, 15);
    }
    DrawNationTabs(GameScreenButtons, GameScreenFirstTab);
    if (Nations[n].ships_inplay == 0) {
        MoveMode = 1;
        EnableOnScreen(ButtonMoveShips, false);
    } else {
        EnableOnScreen(ButtonMoveShips, true);
    }
    PressModeButtons();
    // Also drops what was recorded before a restart, since the board it described has been put
    // back.
    if (RecordingMoves()) StartRecording();
    DrawNationPanel(n);
    g_first_source_pending[n] = -1;
    Nation& nat = Nations[n];
    for (int s = 0; s < kMaxShips; ++s) {
        nat.ship_moves[s] = static_cast<uint8_t>(ShipMovesPerPhase(n));
        // A ship entry is its position plus 1, with 0 for an empty slot.
        if (nat.ship[s] != 0) SetShipHighlight(nat.ship[s] - 1, 15);
    }
    ClearTerrHighlights();
    int start = LastMoveStartArea[n];
    // The area of last time is reused only while the nation still has tokens there; otherwise the
    // search picks one, and a negative result means no area.
    if (start < 0 || start >= kTerritories || TerrAt(start).NumTok[n - 1] <= 0) start = FirstAreaWithUnmoved(n);
    if (start >= 0) {
        SetTerrHighlight(start, 15);
        PanelArea = static_cast<int16_t>(start);
        g_source = start;
        SelectNextShipInArea(start);
        DrawShipPanel(n, start);
        CentreMapOnTerritory(start);
    } else {
        DrawShipPanel(n, PanelArea);
    }
    EnableOnScreen(ButtonUndoMove, false);
    SetMoveCountButtons(start);
    MoveSelectState = 0;
}

bool AskRestart(int n) {
    if (ConfigFlag(kCfgRestartConfirm)) {
        char text[80];
        std::snprintf(text, sizeof text, "Restart %s Movement?", NationAdjective[n]);
        if (AskYesNo(text) != ChoiceYes) return false;
    }
    // Tokens are held in Terr and ships in the nation record, so a restart has to restore both.
    // The highlights cleared here come back through BeginHumanMovement, which HumanMovement calls
    // next.
    std::memcpy(Terr, g_temp_terr, sizeof Terr);
    Nations[n] = g_temp_nation;
    ClearTokenHighlights();
    ClearShipHighlights();
    ClearMessageArea();
    return true;
}

}  // namespace

void (*ComputerMovesObserver)(int) = nullptr;

int AskRestartMovement(int n) { return AskRestart(n) ? 1 : 0; }

int ConfirmMovementFinished(int n) {
    char text[100];
    std::snprintf(text, sizeof text, "Are you sure that you are Finished movement for %s?", NationName[n]);
    // A play-by-email game asks regardless of the setting; elsewhere the question appears only
    // when it is switched on, and otherwise the answer is 1.
    if (Pbem() || ConfigFlag(kCfgFinishConfirm)) return AskYesNo(text) == ChoiceYes ? 1 : 0;
    return 1;
}

namespace {

bool RecordStep(const MoveRecord& r) { return !RecordingMoves() || AppendMoveRecord(r); }

// Called before a step touches the board: a step carried out with a full buffer would be missing
// from the list that StoreRecording copies. That is also why the callers can ignore RecordStep's
// result.
bool NoRoomToRecord() {
    if (!RecordingMoves() || !RecordingFull()) return false;
    Message(kRecordingFullMessage);
    return true;
}

void ChooseSource(int n, int p) {
    // The refusals come before any change to the selection, so a bad click leaves the panel,
    // highlights and g_source as they were.
    if (!HasUnitsAt(p, n, MoveMode)) {
        Message(MoveMode == 1 ? "You have no tokens in that territory." : "There are no ships in that territory.");
        return;
    }
    if (MoveMode == 1 && TerrAt(p).unmoved[n - 1] <= 0) {
        Message("There are no tokens with movement points left in that territory.");
        return;
    }
    if (MoveMode == 2 && !ShipAt(p, n)) {
        Message("There are no ships in that territory.");
        return;
    }
    ClearTerrHighlights();
    SetTerrHighlight(p, 15);
    PanelArea = static_cast<int16_t>(p);
    g_source = p;
    SelectNextShipInArea(p);
    DrawShipPanel(n, p);
    EnableOnScreen(ButtonUndoMove, false);
    if (MoveMode == 1) {
        if (g_first_source_pending[n] == -1) {
            g_first_source_pending[n] = 0;
            LastMoveStartArea[n] = p;
        }
        HopCount = 0;
        SetMoveCountButtons(p);
        SetShipHighlight(p, ShipAreaColour(p, n, 15));
        SetTokenHighlight(p, 14);
        MoveSelectState = 1;
        MaxHops = static_cast<int16_t>(MaxLandSteps(n));
    } else {
        SetShipHighlight(p, ShipAreaColour(p, n, 14));
        SetTokenHighlight(p, UnmovedColour(p, n));
        const int slot = SelectedShip(p, n);
        // A ship without points is still shown in the panel, but MoveSelectState stays 0 and the
        // next map click chooses a source again.
        if (Nations[n].ship_moves[slot] > 0) {
            MoveSelectState = 1;
        } else {
            char text[60];
            std::snprintf(text, sizeof text, "Ship #%d has no movement points remaining", slot + 1);
            Message(text);
            SetShipHighlight(p, ShipAreaColour(p, n, 15));
        }
    }
    CentreMapOnTerritory(p);
}

void TokenDestination(int n, int p) {
    const int source = g_source;
    if (p == source) {
        MoveSelectState = 0;
        SetTokenHighlight(p, UnmovedColour(p, n));
        DrawMapView(0, 0);
        EnableOnScreen(ButtonUndoMove, false);
        return;
    }
    if (LandStepAllowed(source, p) != kStepAllowed || p >= kTerritories) {
        Message("You may not move your token into this territory.");
        return;
    }
    if (NoRoomToRecord()) return;
    ++HopCount;
    const bool first = HopCount == 1;
    // Only the first step takes from the unmoved tokens. In a second step the group stands among
    // tokens already moved, so the unmoved ones at that place must not be reduced.
    RemoveTokens(source, n, first ? 1 : 0, MoveCountChoice);
    AddTokens(p, n, MoveCountChoice);
    // Holds one step at a time: after a second step, from is the intermediate territory and not
    // the place where the chain began.
    UndoMove = {static_cast<int16_t>(source), static_cast<int16_t>(p), 1, static_cast<uint8_t>(first ? 1 : 0),
                static_cast<int16_t>(MoveCountChoice)};
    const int source_colour = UnmovedColour(source, n);
    SetTokenHighlight(source, source_colour);
    SetTokenHighlight(p, 14);
    MoveRecord r{};
    r.panel_area = static_cast<uint8_t>(PanelArea);
    r.step = static_cast<int8_t>(HopCount);
    r.source = static_cast<uint8_t>(source);
    r.source_colour = static_cast<uint8_t>(source_colour);
    r.source_left = TerrAt(source).unmoved[n - 1];
    r.destination = static_cast<uint8_t>(p);
    r.kind = first ? kMoveLandStep : kMoveSecondLandStep;
    r.count = static_cast<int8_t>(MoveCountChoice);
    DrawMapView(0, 0);
    int colour;
    // Example with MaxHops 2: after step 1, if p allows a further step, the tokens stay selected
    // in 14 and p becomes the source. After step 2 the else branch runs, p gets its resting colour
    // and the count buttons return to this step's source.
    if (HopCount < MaxHops && SecondStepAllowedFrom(p, n)) {
        colour = 14;
        g_source = p;
        LimitMoveCountButtons();
    } else {
        // Covers a chain cut short by the territory; the test at the end of the method covers one
        // that has used up MaxHops.
        if (!SecondStepAllowedFrom(p, n)) MoveSelectState = 0;
        colour = UnmovedColour(p, n);
        plat::Delay(400);
        SetMoveCountButtons(source);
    }
    r.destination_colour = static_cast<uint8_t>(colour);
    r.destination_left = TerrAt(p).unmoved[n - 1];
    RecordStep(r);
    SetTokenHighlight(p, colour);
    DrawMapView(0, 0);
    DrawShipPanel(n, PanelArea);
    EnableOnScreen(ButtonUndoMove, true);
    if (HopCount >= MaxHops) MoveSelectState = 0;
}

void ShipDestination(int n, int p) {
    const int source = g_source;
    if (p == source) {
        MoveSelectState = 0;
        SetShipHighlight(p, ShipAreaColour(p, n, 15));
        DrawMapView(0, 0);
        EnableOnScreen(ButtonUndoMove, false);
        return;
    }
    const int r = ShipStepAllowed(source, p, n);
    if (r <= 0) {
        Message(r == kStepNoNeighbour ? "You may not move your ship into this territory."
                                      : "You may not move your ship into the open sea as its last move.");
        return;
    }
    if (NoRoomToRecord()) return;
    // Read before MoveShip: afterwards the ship is no longer at the source, so a lookup there
    // could not give its slot.
    const int slot = SelectedShip(source, n);
    MoveShip(source, p, n);
    UndoMove = {static_cast<int16_t>(source), static_cast<int16_t>(p), 2, 0, 0};
    uint8_t& moves = Nations[n].ship_moves[slot];
    if (moves > 0) --moves;
    const int source_colour = ShipWithMovesAt(source, n) ? 15 : 5;
    SelectNextShipInArea(source);
    SetShipHighlight(source, source_colour);
    SetShipHighlight(p, 14);
    MoveRecord rec{};
    rec.panel_area = static_cast<uint8_t>(PanelArea);
    rec.source = static_cast<uint8_t>(source);
    rec.source_colour = static_cast<uint8_t>(source_colour);
    rec.source_left = static_cast<int8_t>(Nations[n].ship_moves[SelectedShip(source, n)]);
    rec.destination = static_cast<uint8_t>(p);
    rec.kind = kMoveShipStep;
    // For a ship step the count field carries the slot of the ship.
    rec.count = static_cast<int8_t>(slot);
    CentreMapOnTerritory(p);
    // The ship stays selected at its new place, so repeated clicks carry it on until its points
    // reach 0. With 2 points left, the first step leaves 1 and colour 14; the second leaves 0,
    // pauses and ends the selection.
    g_source = p;
    ClearTerrHighlights();
    SetTerrHighlight(p, 15);
    PanelArea = static_cast<int16_t>(p);
    int colour = 14;
    if (moves == 0) {
        colour = ShipAreaColour(p, n, 15);
        plat::Delay(400);
    }
    rec.destination_colour = static_cast<uint8_t>(colour);
    rec.destination_left = static_cast<int8_t>(moves);
    RecordStep(rec);
    DrawShipPanel(n, p);
    SetShipHighlight(p, colour);
    CentreMapOnTerritory(p);
    EnableOnScreen(ButtonUndoMove, true);
    if (moves == 0) MoveSelectState = 0;
}

void RefreshAllHighlights(int n) {
    for (int p = 0; p < kTerritories; ++p) {
        if (TerrAt(p).OccpNat[n - 1] == n) SetTokenHighlight(p, UnmovedColour(p, n));
        if (ShipAt(p, n)) SetShipHighlight(p, ShipAreaColour(p, n, 15));
    }
}

void HandleMapClick(int n, int p) {
    ClearMessageArea();
    // The same click means a source or a destination depending on MoveSelectState, which is why
    // cancelling a selection must set it to 0.
    if (MoveSelectState == 0)
        ChooseSource(n, p);
    else if (MoveMode == 1)
        TokenDestination(n, p);
    else
        ShipDestination(n, p);
}

constexpr const char* kCargoLeft =
    "There are still tokens left on your ships. You must disembark them before movement can be ended.";

// The moves of one human nation, until it has finished.
void HumanMovement(int n) {
    BeginHumanMovement(n);
    bool restarted = false;
    for (;;) {
        restarted = false;
        if (AnythingLeftToMove(n)) {
            // The find button works on the kind of unit the mode moves, so ships with moves left
            // do not enable it in token mode.
            const bool can_find = (MoveMode == 1 && AnyUnmovedTokens(n)) || (MoveMode == 2 && AnyShipWithMoves(n));
            EnableOnScreen(ButtonFindUnmoved, can_find);
            ShowBottomPanel();
            const int r = WaitForMapClick();
            ScreenBackground = BgMapScreen;
            if (r == ChoiceDone) {
                // Tokens aboard block the end of movement whatever the player would confirm, so
                // this test comes first.
                if (AnyCargoAboard(n)) {
                    Message(kCargoLeft);
                } else if (ConfirmMovementFinished(n) || !AnythingLeftToMove(n)) {
                    return;
                }
            } else if (r == ChoiceShipMovement || r == ChoiceTokenMovement) {
                SetTokenHighlight(g_source, UnmovedColour(g_source, n));
                SetShipHighlight(g_source, ShipAreaColour(g_source, n, 15));
                DrawMapView(0, 0);
            } else if (r == ChoiceRestart) {
                if (AskRestart(n)) BeginHumanMovement(n);
            } else if (r == ChoiceFindUnmoved) {
                const int p = FindUnmoved(n, MoveMode);
                // Must be 0 so that HandleMapClick takes p as a new source and not as a
                // destination.
                MoveSelectState = 0;
                RefreshAllHighlights(n);
                if (p >= 0) HandleMapClick(n, p);
            } else if (r == ChoiceMoveUndone) {
                // The board is not changed here; the choice reports an undo already done, and the
                // next step must start where the undone one did.
                g_source = UndoMove.from;
            } else if (r >= 0) {
                HandleMapClick(n, r);
            }
            continue;
        }
        // Nothing left to move.
        Message("You have no more tokens (or ships) to move.  Press FINISHED.");
        for (int id : {static_cast<int>(ButtonMoveTokens), static_cast<int>(ButtonMoveShips),
                       static_cast<int>(ButtonFindUnmoved)})
            EnableOnScreen(id, false);
        for (int id = ButtonCountFirst; id <= ButtonCountLast; ++id) EnableOnScreen(id, false);
        ShowBottomPanel();
        // Finishing, undoing or restarting leaves this wait. After the last two the outer loop
        // tests again whether anything is left to move.
        for (bool waiting = true; waiting;) {
            const int r = WaitForMapClick();
            if (r == ChoiceDone) {
                if (!AnyCargoAboard(n)) return;
                Message(kCargoLeft);
            } else if (r == ChoiceMoveUndone) {
                EnableOnScreen(ButtonMoveTokens, true);
                EnableOnScreen(ButtonMoveShips, Nations[n].ships_inplay > 0);
                g_source = UndoMove.from;
                waiting = false;
            } else if (r == ChoiceRestart) {
                if (AskRestart(n)) {
                    EnableOnScreen(ButtonMoveTokens, true);
                    BeginHumanMovement(n);
                    restarted = true;
                    waiting = false;
                }
            }
        }
        (void)restarted;
    }
}

void ComputerMovement(int n) {
    // Seed and board are saved before planning, so that REPLAY can start from the same position
    // and draw the same random numbers.
    const uint32_t seed = RandomSeed;
    PushWorldState();
    for (;;) {
        ClearTerrHighlights();
        ClearMessageArea();
        // The computer's screen has none of the human movement and ship-panel buttons.
        RemoveMovementScreen();
        char text[80];
        std::snprintf(text, sizeof text, "%s considers movement.", NationName[n]);
        ShowEventMessage(WaitNone, n, FocusNation, text, MediaNone);
        DrawNationTabs(GameScreenButtons, GameScreenFirstTab);
        RealMoveFlag = 1;
        // The prediction for later nations runs between a push and a pop of the world state, so
        // its trial moves do not reach the real plan.
        PushWorldState();
        PredictLaterNations(n);
        PopWorldState();
        PlanComputerMovement(n);
        RealMoveFlag = 0;
        if (ComputerMovesObserver != nullptr) ComputerMovesObserver(n);
        std::snprintf(text, sizeof text, "Movement for %s complete.", NationName[n]);
        ShowEventMessage(WaitNone, n, FocusNone, text, MediaNone);
        // REPLAY and CONTINUE go in behind the existing buttons, which are disabled first. Cutting
        // the count back to this value removes the pair before the others get their former state
        // back.
        const int first = GameScreenButtons.count;
        ButtonSet choice{};
        AppendButton(choice, MakeButton(218, 428, 100, 19, "REPLAY", ButtonReplay, StyleFramed, FontNormal));
        AppendButton(choice, MakeButton(319, 428, 100, 19, "CONTINUE", ButtonDone, StyleFramed, FontNormal));
        SaveAndDisableButtons(GameScreenButtons);
        AddGameScreenButtons(choice);
        DrawButtonSet(GameScreenButtons);
        ShowPage1();
        int r = ChoiceNone;
        while (r != ChoiceReplay && r != ChoiceDone) {
            // Automatic continuing counts as CONTINUE after a one-second pause.
            if (CheckAutoContinue()) {
                plat::Delay(1000);
                r = ChoiceDone;
            } else {
                r = WaitForChoice(GameScreenButtons, 0);
            }
        }
        GameScreenButtons.count = static_cast<int16_t>(first);
        RestoreButtonsEnabled(GameScreenButtons);
        if (r == ChoiceDone) break;
        RandomSeed = seed;
        // Restores the saved board but keeps it on the stack, since REPLAY may be chosen again;
        // DropWorldState discards it after the loop and the moves stand.
        PeekWorldState();
        RestoreMovementButtons();
    }
    DropWorldState();
    ClearBottomPanel();
    SetBackground(BgMapScreen);
    ShowPhaseName();
}

}  // namespace

void movement() {
    MessageRect = {169, 334, 300, 34};
    for (int p = 0; p < kTerritories; ++p) {
        CitySite& site = CityBuilt[p];
        site.flags &= static_cast<uint8_t>(~kCityPlanned);
        // Plans do not carry over between movements, and a site without a city keeps no owner or
        // round.
        if ((site.flags & kCityPresent) == 0) site.owner = site.round = 0;
    }
    // Taken before the loop so that the restore at the end has valid contents even when the file's
    // nation gets no turn in it.
    std::memcpy(g_temp_terr, Terr, sizeof Terr);
    const int file_nation = Options.file_nation >= 1 && Options.file_nation <= 9 ? Options.file_nation : 0;
    g_temp_nation = Nations[file_nation];
    OrderNationsMilitaryLast();
    // ComputerMovement pushes onto this stack, so it must exist before the first turn and be freed
    // after the last.
    AllocWorldStateStack();
    RoadbuildingInPlay = 0;
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (HasAdvance(n, kRoadbuilding)) RoadbuildingInPlay = 1;
    ShowMovementScreen();
    for (int i = 0; i < TurnOrderCount; ++i) {
        const int n = TurnOrder[i];
        if (n < 1 || n > kLastPlayableNation) continue;
        CurrentNation = n;
        ClearTokenHighlights();
        ClearShipHighlights();
        ClearMessageArea();
        EnableOnScreen(ButtonMoveTokens, true);
        EnableOnScreen(ButtonMoveShips, true);
        // By email just the nation of the file moves; the others keep their positions.
        const bool moves = Pbem() ? n == Options.file_nation : Nations[n].player_kind != kNotInPlay;
        if (!moves) continue;
        // Taken again for each turn: a restart must undo this nation's moves and keep those made
        // by earlier nations.
        std::memcpy(g_temp_terr, Terr, sizeof Terr);
        g_temp_nation = Nations[n];
        if (Nations[n].player_kind == kComputer) {
            ComputerMovement(n);
            RestoreMovementButtons();
            continue;
        }
        if (Pbem())
            ShowMessage("NOTE: Tax assessments, pop. expansions and ship maint./const.for the other players are not shown.");
        HumanMovement(n);
        if (RecordingMoves()) StoreRecording(n);
    }
    MoveMode = 0;
    RemoveMovementScreen();
    if (Pbem() && file_nation != 0) {
        // By email the moves leave this phase as the list made by StoreRecording, so the live
        // board returns to its state before them.
        std::memcpy(Terr, g_temp_terr, sizeof Terr);
        Nations[file_nation] = g_temp_nation;
    }
    FreeWorldStateStack();
    ClearTokenHighlights();
    ClearShipHighlights();
    ClearTerrHighlights();
}
