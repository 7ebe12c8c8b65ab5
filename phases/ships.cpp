// SHIP MAINTENANCE and SHIP CONSTRUCTION: every ship is paid for each round or lost; new ships
// cost two units from the treasury, the tokens of the site's territory, or one of each.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ai/movement_planner.h"
#include "ai/ship_planning.h"
#include "ai/world_state.h"
#include "core/state/config.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/terrnames.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "phases/round_phases.h"
#include "phases/ship_phases.h"
#include "platform/clock.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

bool Pbem() { return (Options.flags & kOptPbem) != 0; }
bool HasComputers() { return Options.computers > 0; }

// Under kOptPbem only Options.file_nation is decided here; otherwise each nation in play is.
bool Decides(int n) { return Pbem() ? n == Options.file_nation : Nations[n].player_kind != kNotInPlay; }

// Tokens of n in the territory a position belongs to (a second coast pays from its territory).
int TokensThere(int pos, int n) { return TerrAt(TerritoryOfPosition[pos]).NumTok[n - 1]; }

// count of n's tokens of the position's territory go to its stock.
void Levy(int pos, int n, int count) {
    // The board, tokens_inplay and stock change together, so the nation's tokens are moved and not
    // lost. The counters are uint8_t and would wrap below zero, so the caller checks first that
    // count tokens are there.
    RemoveTokens(TerritoryOfPosition[pos], n, 0, count);
    Nations[n].tokens_inplay = static_cast<uint8_t>(Nations[n].tokens_inplay - count);
    Nations[n].stock = static_cast<uint8_t>(Nations[n].stock + count);
}

// Treasury units go back to the stock just as levied tokens do. The caller makes sure the treasury
// covers count; a count of 0 changes nothing.
void PayFromTreasury(int n, int count) {
    Nations[n].treasury = static_cast<uint8_t>(Nations[n].treasury - count);
    Nations[n].stock = static_cast<uint8_t>(Nations[n].stock + count);
}

// Reads TurnOrder[0], so callers check that TurnOrderCount is above zero.
void NobodyDecided() {
    ShowEventMessage(250, TurnOrder[0], FocusNone, "", MediaNone);
}

// Added to the game screen's buttons for each ship asked about and taken off again once the answer
// is in.
const ButtonSet kMaintenanceButtons = [] {
    ButtonSet s{};
    AppendButton(s, MakeButton(220, 385, 200, 19, "MAINTAIN FROM TREASURY", ButtonMaintainFromTreasury, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(220, 405, 200, 19, "MAINTAIN BY LEVY", ButtonMaintainByLevy, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(220, 425, 200, 19, "DON'T MAINTAIN", ButtonDontMaintain, StyleFramed, FontNormal));
    return s;
}();

// The first two are unlabelled hot areas; HumanConstruction draws the arrow sprites at the same
// coordinates, so both must move together.
const ButtonSet kConstructionButtons = [] {
    ButtonSet s{};
    AppendButton(s, MakeButton(251, 385, 13, 19, "", ButtonPrev, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(376, 385, 13, 19, "", ButtonNext, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(169, 405, 100, 19, "FROM TREASURY", ButtonBuildFromTreasury, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(269, 405, 100, 19, "BY LEVY", ButtonBuildByLevy, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(369, 405, 100, 19, "BY BOTH", ButtonBuildByBoth, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(219, 425, 100, 19, "RESTART", ButtonRestart, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(319, 425, 100, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    return s;
}();

void RedrawPhaseScreen() {
    SetBackground(BgMapScreen);
    ScreenBackground = BgMapScreen;
    CopyBufferRect(Page2Handle, 0, 0, 640, 480, Page1Handle, 0, 0);
    ShowPhaseName();
}

// Does not return until there is a choice. Construction passes mode 1 and also handles answers of
// 0 and above, as an index into ChoiceList.
int WaitButton(int mode) {
    int r = ChoiceNone;
    while (r == ChoiceNone) r = WaitForChoice(GameScreenButtons, mode);
    return r;
}

// Asks about each ship in slot order. s advances only when the ship is kept: this relies on
// RemoveShip closing the gap and lowering ships_inplay. With three ships and slot 1 given up, the
// ship from slot 2 is next asked about as slot 1.
void HumanMaintenance(int n) {
    for (int s = 0; s < Nations[n].ships_inplay && s < kMaxShips;) {
        RedrawPhaseScreen();
        AddGameScreenButtons(kMaintenanceButtons);
        // The slot stores the position plus one.
        const int p = Nations[n].ship[s] - 1;
        ClearTerrHighlights();
        SetTerrHighlight(p, 15);
        CentreMapOnTerritory(p);
        // Only what the nation can pay is offered. With an empty treasury and no token in the
        // territory, DON'T MAINTAIN is the one maintenance choice left enabled.
        SetButtonEnabled(GameScreenButtons, ButtonMaintainFromTreasury, Nations[n].treasury >= 1);
        SetButtonEnabled(GameScreenButtons, ButtonMaintainByLevy, TokensThere(p, n) >= 1);
        DrawButtonSet(GameScreenButtons);
        DrawNationPanel(n);
        char text[120];
        std::snprintf(text, sizeof text, "%s, select maintenance options for\nShip #%d in %s", NationName[n], s + 1,
                      TerritoryName(p));
        ClearMessageArea();
        ShowMessageCentred(text);
        DrawNationTabs(GameScreenButtons, GameScreenFirstTab);
        ShowPage1();
        const int r = WaitButton(0);
        RemoveGameScreenButtons(kMaintenanceButtons);
        if (r == ChoiceDontPay) {
            RemoveShip(s, n);
            continue;
        }
        if (r == ChoiceByLevy) Levy(p, n, 1);
        if (r == ChoiceFromTreasury) PayFromTreasury(n, 1);
        ++s;
    }
}

// Planning movement inside a ship phase must not leave another Phase behind, so the old value is
// put back.
void PlanMovementKeepingPhase(int n) {
    const uint8_t phase = Phase;
    PlanComputerMovement(n);
    Phase = phase;
}

// keep has one bit per slot as the slots stood at the start. Going from the top slot down, a
// removal cannot shift a slot still to be tested: with four ships and keep = 5, slot 3 goes first
// and then slot 1.
void DropShipsOutside(int n, unsigned keep) {
    for (int s = Nations[n].ships_inplay - 1; s >= 0; --s)
        if (!(keep & (1u << s))) RemoveShip(s, n);
}

}  // namespace

void (*ShipObserver)(int, ShipEvent) = nullptr;
void PredictionHousekeeping(int i, const char* format) {
    const int n = TurnOrder[i];
    // The last nation in the order has nobody after it who could use the prediction, and without
    // computer nations nobody uses it at all.
    if (!HasComputers() || i + 1 >= TurnOrderCount) return;
    const uint32_t start = plat::Hundredths();
    if (Round >= 7) {
        char text[80];
        std::snprintf(text, sizeof text, format, NationName[n]);
        ShowEventMessage(WaitNone, n, FocusNone, text, MediaNone);
    }
    // The live world is set aside while world A is loaded, played on by n's planned movement and
    // saved again. World A so gathers the expected moves of the nations already done, and the pop
    // brings the live world back.
    PushWorldState();
    RestoreWorldStateA();
    PlanComputerMovement(n);
    SaveWorldStateA();
    PopWorldState();
    // Keeps the message up for at least a quarter of a second when planning was quicker.
    if (Round >= 7)
        while (plat::Hundredths() - start < 25) plat::Delay(10);
}

KeepCombination KeepCombinations[kKeepCombinations];
int32_t KeepCombinationCount = 0;

void OrderNationsMilitaryLast() {
    // Before the first census the nations in play stand in nation order.
    int16_t order[10];
    int listed = 0;
    if (CensusCount > 0) {
        for (int i = 0; i < CensusCount && i < 10; ++i) order[listed++] = CensusOrder[i];
    } else {
        for (int n = 1; n <= kLastPlayableNation; ++n)
            if (Nations[n].player_kind != kNotInPlay) order[listed++] = static_cast<int16_t>(n);
    }
    int count = 0;
    // The first pass takes the nations without kMilitary, the second those with it, and each keeps
    // the listed order. A census order of 3, 5, 1 in which only 3 holds the advance gives 5, 1, 3.
    for (int military = 0; military <= 1; ++military)
        for (int i = 0; i < listed; ++i) {
            const int n = order[i];
            if (n < 1 || n > kLastPlayableNation || HasAdvance(n, kMilitary) != (military == 1)) continue;
            // TurnOrder is filled with eight nations at most; further ones are left out.
            if (count < 8) TurnOrder[count++] = static_cast<int16_t>(n);
        }
    TurnOrderCount = static_cast<int16_t>(count);
    LabelNationTabs(GameScreenButtons, GameScreenFirstTab);
}

// pos1 is the position plus one, as the ship slot stores it. The message and the observer come
// before the change, so they describe the ship while it is still in its slot. A kept ship costs
// one token or one treasury unit, and the caller makes sure it can be paid.
void ReportShipMaintenance(int slot, int dropped, int pos1, int by_levy, int n) {
    const int p = pos1 - 1;
    char text[120];
    if (dropped)
        std::snprintf(text, sizeof text, "%s doesn't maintain a ship in %s.", NationName[n], TerritoryName(p));
    else
        std::snprintf(text, sizeof text, "%s maintains a ship in %s using %s.", NationName[n], TerritoryName(p),
                      by_levy ? "Levy" : "Treasury");
    ShowEventMessage(ConfigFlag(kCfgPauseShipMaint) ? WaitContinue : 1000, n, p, text, MediaNone);
    if (ShipObserver != nullptr) ShipObserver(n, dropped ? ShipDropped : ShipKept);
    if (dropped) {
        plat::Delay(500);
        RemoveShip(slot, n);
    } else if (by_levy) {
        Levy(p, n, 1);
    } else {
        PayFromTreasury(n, 1);
    }
}

// visited has 16 entries, one per mask, and carries the progress from call to call, so the caller
// clears it before a new search. With four ships, size 2 and must_drop 4, successive calls return
// 10, 9, 3 and then -1.
int NextKeepCombination(int n, int size, unsigned must_keep, unsigned must_drop, uint8_t* visited) {
    // One bit for each ship owned: three ships give 7, which rules out masks naming slot 3.
    const unsigned existing = (1u << std::min<int>(Nations[n].ships_inplay, kMaxShips)) - 1;
    for (int m = 15; m >= 0; --m) {
        const unsigned mask = static_cast<unsigned>(m);
        if (visited[m] || (mask & ~existing) != 0 || (mask & must_drop) != 0 || (mask & must_keep) != must_keep) continue;
        if (__builtin_popcount(mask) != size) continue;
        visited[m] = 1;
        return m;
    }
    return -1;
}

// Plans a movement with the whole fleet in the predicted world and wants to keep only the ships
// that plan uses. If the treasury cannot pay for them all, subsets of the affordable size are
// scored and one of the best is kept. The trials run between a push and a pop of the live world;
// payments and losses follow after it.
void AIShipMaintenance(int n) {
    Nation& nat = Nations[n];
    if (nat.ships_inplay == 0) return;
    PushWorldState();
    RestoreWorldStateA();
    const uint32_t start = plat::Hundredths();
    char text[100];
    std::snprintf(text, sizeof text, "%s considers ship maintenance.", NationName[n]);
    ShowEventMessage(WaitNone, n, nat.ship[0] - 1, text, MediaNone);
    // A second level on the stack: predicting the later nations and planning change the world, and
    // the matching pop undoes that before the treasury is looked at.
    PushWorldState();
    PredictLaterNations(n);
    PlanMovementKeepingPhase(n);
    unsigned used = 0;
    // Planned moves without a valid ship slot are passed over, as they would shift by a bad
    // amount.
    for (int i = 0; i < PlannedMoves.ship_count; ++i)
        if (PlannedMoves.ship[i].ship >= 0 && PlannedMoves.ship[i].ship < kMaxShips) used |= 1u << PlannedMoves.ship[i].ship;
    PopWorldState();
    const int ships = std::min<int>(nat.ships_inplay, kMaxShips);
    unsigned keep = used & ((1u << ships) - 1);
    const int wanted = __builtin_popcount(keep);
    KeepCombinationCount = 0;
    // Computer nations pay for maintenance from the treasury only, so an empty treasury keeps no
    // ship.
    if (nat.treasury == 0) {
        keep = 0;
    } else if (nat.treasury < wanted) {
        static const char* const kSpin[4] = {"|", "/", "-", "\\"};
        uint8_t visited[16] = {};
        // ~keep & 15 bars the ships the plan did not use. If it used slots 0, 1 and 3 (mask 11)
        // and the treasury holds 2, the first subset tried is 10, slots 1 and 3.
        for (int m; KeepCombinationCount < kKeepCombinations &&
                    (m = NextKeepCombination(n, nat.treasury, 0, ~keep & 15u, visited)) >= 0;) {
            std::snprintf(text, sizeof text, "%s considers ship maintenance. %s", NationName[n],
                          kSpin[KeepCombinationCount % 4]);
            ShowEventMessage(WaitTextOnly, n, FocusNone, text, MediaNone);
            // The stacked world is loaded again before ships are dropped, so the board changes of
            // the previous trial do not carry over into this one.
            PeekWorldState();
            DropShipsOutside(n, static_cast<unsigned>(m));
            PlanMovementKeepingPhase(n);
            KeepCombination& c = KeepCombinations[KeepCombinationCount++];
            for (int s = 0; s < kMaxShips; ++s) c.keep[s] = (m >> s) & 1;
            // Clamped because the score is an int16_t: an evaluation of 40000 would otherwise turn
            // negative and sort last.
            c.score = static_cast<int16_t>(std::clamp(EvaluatePosition(n), -32768, 32767));
        }
        KeepCombination* const end = KeepCombinations + KeepCombinationCount;
        // After sorting, top counts the entries that share the best score: 40, 40, 25 gives 2, and
        // chance decides between those two.
        std::stable_sort(KeepCombinations, end, [](const KeepCombination& a, const KeepCombination& b) { return a.score > b.score; });
        int top = 0;
        while (top < KeepCombinationCount && KeepCombinations[top].score == KeepCombinations[0].score) ++top;
        keep = 0;
        if (top > 0) {
            const KeepCombination& c = KeepCombinations[ScaleRandom(Random(), top)];
            for (int s = 0; s < kMaxShips; ++s) keep |= c.keep[s] ? 1u << s : 0u;
        }
    }
    // The real ships and treasury must be back before anything is reported or paid.
    PopWorldState();
    while (plat::Hundredths() - start < 75) plat::Delay(10);
    // From the top slot down, so that a removed ship does not shift the slots whose keep bits are
    // still to be read. A ship the plan had no use for is dropped even when the treasury could pay
    // for it.
    for (int s = nat.ships_inplay - 1; s >= 0; --s) ReportShipMaintenance(s, !(keep & (1u << s)), nat.ship[s], 0, n);
}

// The start of both ship phases: the predicted world, the message area, the background and the
// stack of the predictions.
void BeginShipPhase() {
    // World A starts as a copy of the live world and is then carried forward nation by nation. The
    // stack allocated below must exist before the first push, and each phase frees it at its end.
    if (HasComputers()) SaveWorldStateA();
    MessageRect = {169, 340, 300, 35};
    SetBackground(BgMapScreen);
    ScreenBackground = BgMapScreen;
    AllocWorldStateStack();
}

void ShipMaintenancePhase() {
    BeginShipPhase();
    bool nobody = true;
    for (int i = 0; i < TurnOrderCount; ++i) {
        const int n = TurnOrder[i];
        CurrentNation = n;
        if (n >= 1 && n <= kLastPlayableNation && Decides(n)) {
            if (Nations[n].player_kind == kHuman) {
                // Tested before the maintenance, which may take the nation's last ship away.
                if (Nations[n].ships_inplay > 0) nobody = false;
                HumanMaintenance(n);
            } else if (Nations[n].player_kind == kComputer) {
                if (Nations[n].ships_inplay > 0) nobody = false;
                AIShipMaintenance(n);
            }
        }
        PredictionHousekeeping(i, "Maintenance housekeeping for %s");
    }
    // Freed only after the last prediction, which still pushes onto the stack.
    FreeWorldStateStack();
    if (nobody && TurnOrderCount > 0) NobodyDecided();
}

// The result also stays in ChoiceList and ChoiceCount, which HumanConstruction steps through. A
// nation with two tokens or fewer in play and no city gets no site.
int ListShipSites(int n) {
    ChoiceCount = 0;
    std::fill(std::begin(ChoiceList), std::end(ChoiceList), -1);
    const Nation& nat = Nations[n];
    if (nat.tokens_inplay <= 2 && nat.cities_built == 0) return 0;
    for (int p = 0; p < kPositions; ++p) {
        if (!IsCoastal(TerrFlag[p])) continue;
        const int tokens = TokensThere(p, n);
        // Each site needs at least one token of n in its territory: one token and one treasury
        // unit will do, but a treasury of two with no token there will not.
        if (tokens >= 2 || (tokens >= 1 && nat.treasury >= 1)) ChoiceList[ChoiceCount++] = p;
    }
    return ChoiceCount;
}

// Takes no payment; that is the caller's part. The ships count and the selection belong to the
// position itself, not to its territory, so two coasts keep them apart, and the new ship becomes
// the selected one.
bool PlaceShip(int pos, int n) {
    Nation& nat = Nations[n];
    // A nation has four ship slots: a fifth ship is never built.
    if (nat.ships_inplay >= kMaxShips) return false;
    const int slot = nat.ships_inplay;
    nat.ship[slot] = static_cast<int16_t>(pos + 1);
    nat.ship_cargo[slot] = 0;
    ++nat.ships_inplay;
    ++TerrAt(pos).ships[n - 1];
    TerrAt(pos).selected_ship[n - 1] = static_cast<uint8_t>(slot);
    return true;
}

void BuildShip(int pos, int levy, int treasury, int n) {
    // A ship the nation cannot pay for is not built.
    if (Nations[n].ships_inplay >= kMaxShips || Nations[n].treasury < treasury || TokensThere(pos, n) < levy) return;
    char text[120];
    std::snprintf(text, sizeof text, "%s constructed a ship in %s using %s.", NationName[n], TerritoryName(pos),
                  levy > 0 && treasury > 0 ? "Treasury and Levy" : treasury > 0 ? "Treasury" : "Levy");
    // Shown half a second before the board changes; the text is used again below when the nation's
    // building is set to pause.
    ShowEventMessage(WaitNone, n, pos, text, MediaNone);
    plat::Delay(500);
    PayFromTreasury(n, treasury);
    if (levy > 0) Levy(pos, n, levy);
    PlaceShip(pos, n);
    if (ShipObserver != nullptr) ShipObserver(n, ShipBuilt);
    if (ConfigFlag(kCfgPauseShipBuild))
        ShowEventMessage(WaitContinue, n, pos, text, MediaNone);
    else
        plat::Delay(1000);
}

namespace {

// The board and the nation as they stood before its construction began. DoShipContruction fills
// both for each nation, and RESTART copies them back.
TerrRecord g_restart_terr[kTerrRecords];
Nation g_restart_nation;

// Called after the payment, which may have used up the tokens of a site. The list is therefore
// built anew and the index fitted to it, as the list can be shorter or empty.
void BuildShipHere(int pos, int n, int* index) {
    PlaceShip(pos, n);
    CentreMapOnTerritory(pos);
    DrawNationPanel(n);
    DrawMapView(0, 0);
    ListShipSites(n);
    *index = ClampChoice(*index);
}

// Expects ChoiceList to be filled already by ListShipSites. Ends by FINISHED, with four ships, or
// when no site is left after a purchase.
void HumanConstruction(int n) {
    RedrawPhaseScreen();
    DrawSprite(ListArrowSprite[0], 251, 385);
    DrawSprite(ListArrowSprite[1], 376, 385);
    AddGameScreenButtons(kConstructionButtons);
    DrawButtonSet(GameScreenButtons);
    ClearMessageArea();
    ShowMessage("CANDIDATE SITES FOR SHIP CONSTRUCTION");
    DrawNationTabs(GameScreenButtons, GameScreenFirstTab);
    int index = 0;
    bool changed = true;
    while (Nations[n].ships_inplay < kMaxShips && ChoiceCount > 0) {
        const int site = ChoiceList[index];
        const int tokens = TokensThere(site, n);
        const int treasury = Nations[n].treasury;
        DrawBevelBox(265, 385, 110, 19, 1 | 2);
        plat::SetColor(5);
        PrintCentred(265, 389, 110, TerritoryName(site));
        // A ship costs two in all: two treasury units, two tokens of the site's territory, or one
        // of each.
        SetButtonEnabled(GameScreenButtons, ButtonBuildFromTreasury, treasury >= 2);
        SetButtonEnabled(GameScreenButtons, ButtonBuildByLevy, tokens >= 2);
        SetButtonEnabled(GameScreenButtons, ButtonBuildByBoth, treasury >= 1 && tokens >= 1);
        for (int id : {ButtonBuildFromTreasury, ButtonBuildByLevy, ButtonBuildByBoth})
            RedrawButtonById(GameScreenButtons, id);
        ClearTerrHighlights();
        SetTerrHighlight(site, 15);
        // Only a new site, a purchase or a restart centres the map again; after other answers it
        // is just redrawn.
        if (changed) {
            DrawNationPanel(n);
            CentreMapOnTerritory(site);
        } else {
            DrawMapView(0, 0);
        }
        ShowBottomPanel();
        changed = false;
        const int r = WaitButton(1);
        if (r >= 0) {
            changed = r != index;
            index = r;
        } else if (r == ChoiceNext || r == ChoicePrev) {
            // The arrows stop at both ends of the list: at index 0 ChoicePrev leaves 0, and
            // changed stays false.
            const int next = std::clamp(index + (r == ChoiceNext ? 1 : -1), 0, ChoiceCount - 1);
            changed = next != index;
            index = next;
        } else if (r == ChoiceFromTreasury || r == ChoiceByLevy || r == ChoiceByBoth) {
            // levy is the share paid in tokens and 2 - levy the treasury's share: 2 and 0, 0 and
            // 2, or 1 and 1.
            const int levy = r == ChoiceByLevy ? 2 : r == ChoiceByBoth ? 1 : 0;
            if (2 - levy > 0) PayFromTreasury(n, 2 - levy);
            if (levy > 0) Levy(site, n, levy);
            BuildShipHere(site, n, &index);
            changed = true;
        } else if (r == ChoiceRestart) {
            char text[80];
            std::snprintf(text, sizeof text, "Restart %s Ship Construction?", NationAdjective[n]);
            if (ConfigFlag(kCfgRestartConfirm) && AskYesNo(text) != ChoiceYes) continue;
            // Only this nation has acted since the copies were made, so putting back the board and
            // its own record undoes all ships and payments. The site list must follow, as it was
            // worked out from the changed board.
            std::memcpy(Terr, g_restart_terr, sizeof Terr);
            Nations[n] = g_restart_nation;
            ListShipSites(n);
            index = 0;
            changed = true;
        } else if (r == ChoiceDone) {
            break;
        }
    }
    RemoveGameScreenButtons(kConstructionButtons);
}

}  // namespace

void DoShipContruction() {
    BeginShipPhase();
    // MoveMode is 2 while ships are being built and goes back to 1 after the last nation.
    MoveMode = 2;
    bool nobody = true;
    for (int i = 0; i < TurnOrderCount; ++i) {
        const int n = TurnOrder[i];
        if (n < 1 || n > kLastPlayableNation) continue;
        CurrentNation = n;
        // Taken before any purchase of this nation, so a restart leaves earlier nations' ships in
        // place.
        std::memcpy(g_restart_terr, Terr, sizeof Terr);
        g_restart_nation = Nations[n];
        const Nation& nat = Nations[n];
        // ListShipSites comes last in the test because it also fills ChoiceList for the nation
        // about to choose.
        if (nat.player_kind != kNotInPlay && (nat.tokens_inplay > 2 || nat.cities_built > 0) && ListShipSites(n) > 0) {
            if (nat.player_kind == kHuman && nat.ships_inplay < kMaxShips && (!Pbem() || n == Options.file_nation)) {
                nobody = false;
                HumanConstruction(n);
            } else if (nat.player_kind == kComputer) {
                // The planner decides for the computer nations only.
                const int chosen = PlanShipConstruction(n);
                // A negative answer means that no plan was chosen and the nation builds nothing.
                if (chosen >= 0) {
                    nobody = false;
                    const ShipPlan plan = ShipPlans[chosen];
                    // BuildShip tests the price and the free slots again for each ship, so a plan
                    // that asks for more than the nation can still pay simply ends up with fewer
                    // ships.
                    for (int r = 0; r < plan.count && r < 3; ++r) BuildShip(plan.site[r], plan.levy[r], plan.treasury[r], n);
                }
            }
        }
        PredictionHousekeeping(i, "Construction housekeeping for %s");
    }
    MoveMode = 1;
    FreeWorldStateStack();
    if (nobody && TurnOrderCount > 0) NobodyDecided();
}
