/*
 * Carries out clicks on the buttons shared by the screens and turns the rest into result codes.
 * InstallDispatcher registers DispatchButton as the click handler, so a click inside a nested
 * WaitForChoice loop comes back through it; Zoom and PostMoveView rely on this to be closed by
 * their own button. ChoiceNone means that the screen has nothing further to do, while other codes
 * tell it to change mode or finish. Screens opened from here first keep the old picture in a page
 * or saved area, and restarting a game releases the turn's memory before jumping away.
 */
#include "core/shell/dispatch.h"

#include <cstring>
#include <memory>

#include "core/shell/fullmap.h"
#include "core/shell/help.h"
#include "core/shell/restart.h"
#include "core/shell/save_dialogs.h"
#include "core/shell/scoring.h"
#include "core/shell/settings.h"
#include "core/shell/system_menu.h"
#include "core/state/exit.h"
#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/territory.h"
#include "pbem/pbem_lists.h"
#include "phases/advances_overview.h"
#include "phases/ast_chart.h"
#include "phases/census.h"
#include "phases/move_recording.h"
#include "phases/movement.h"
#include "phases/phase_state.h"
#include "phases/ship_panel.h"
#include "platform/video.h"
#include "trade/goods_screens.h"
#include "trade/trade_review.h"
#include "ui/button_codes.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/mouse.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/screen_save.h"
#include "ui/sprites.h"
#include "ui/text.h"

// Nonzero while PostMoveView has the recorded board laid over the live one; a second click on the
// round button then closes the view.
int16_t PostMoveViewShown = 0;
// Offset of the clicked advance from ButtonAdvanceFirst, set just before ChoiceAdvance is returned
// so the screen can tell which one was meant.
int16_t ClickedAdvance = 0;

namespace {

// The direction each map edge scrolls, from ButtonEdgeFirst on.
constexpr int kEdgeStep[ButtonEdgeLast - ButtonEdgeFirst + 1][2] = {
    {-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

bool PbemGame() { return (Options.flags & kOptPbem) != 0; }

// The button of the game screen with this id, or null (movement buttons exist only while the
// movement screen has added them).
Button* GameButton(int id) {
    for (int i = 0; i < GameScreenButtons.count; ++i)
        if (GameScreenButtons.buttons[i].id == id) return &GameScreenButtons.buttons[i];
    return nullptr;
}

// Draws into Page1 and then puts the previous drawing target back. Callers finish with
// ShowBottomPanel once all their buttons are drawn. An id that is not on the game screen is
// ignored.
void DrawGameButton(int id, bool pressed) {
    Button* b = GameButton(id);
    if (!b) return;
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    if (pressed)
        DrawButtonDown(*b);
    else
        DrawButtonUp(*b);
    plat::SetTarget(old);
}

void SetGameButtonEnabled(int id, int v) {
    if (Button* b = GameButton(id)) b->enabled = static_cast<uint8_t>(v);
}

void NationTab(int id) {
    const int index = id - ButtonNationTabFirst;
    // There are tabs for more nations than may be playing; those past NationsInGame do nothing.
    if (index < 0 || index >= NationsInGame) return;
    const int n = TurnOrder[index];
    if (OverviewMode) {
        DrawOverviewMap(n);
        return;
    }
    DrawNationPanel(n);
    CentreMapOnNation(n);
    ShowBottomPanel();
}

// Shows the overview until the same button is clicked again. That click enters Zoom a second time,
// where OverviewMode makes it return ChoiceDone and so ends the wait loop of the first call.
int Zoom() {
    if (OverviewMode) return ChoiceDone;
    CopyScreenToPage2();
    SaveAndDisableButtons(GameScreenButtons);
    // The buttons that act on the overview are enabled and drawn so, ZOOM with its new caption.
    SetButtonLabel(GameScreenButtons, ButtonZoom, "UN-ZOOM");
    EnableButton(GameScreenButtons, ButtonZoom);
    EnableButton(GameScreenButtons, ButtonToggleUnits);
    for (int i = 0; i < NationsInGame; ++i) EnableButton(GameScreenButtons, ButtonNationTabFirst + i);
    OverviewMode = 1;
    DrawOverviewMap(CurrentNation);
    while (WaitForChoice(GameScreenButtons, 0) != ChoiceDone) {
    }
    OverviewMode = 0;
    SetButtonLabel(GameScreenButtons, ButtonZoom, "ZOOM");
    RestoreButtonsEnabled(GameScreenButtons);
    ShowPage2();
    // The picture kept in Page2 predates the overview, where the unit display may have been
    // toggled, so the map is drawn afresh.
    DrawMapView(0, 0);
    return ChoiceNone;
}

// Token and ship movement exclude each other: choosing one draws the other button up and drops any
// half-made selection by clearing MoveSelectState. A button already pressed, or not on the screen,
// changes nothing.
int MoveTokensButton() {
    Button* b = GameButton(ButtonMoveTokens);
    if (!b || b->pressed) return ChoiceNone;
    DrawGameButton(ButtonMoveTokens, true);
    MoveMode = 1;
    MoveSelectState = 0;
    SetMoveCountButtons(PanelArea);
    DrawGameButton(ButtonMoveShips, false);
    ShowBottomPanel();
    return ChoiceTokenMovement;
}

int MoveShipsButton() {
    Button* b = GameButton(ButtonMoveShips);
    if (!b || b->pressed) return ChoiceNone;
    DrawGameButton(ButtonMoveShips, true);
    MoveMode = 2;
    MoveSelectState = 0;
    DrawGameButton(ButtonMoveTokens, false);
    // Counts apply to tokens only, so ship mode disables all the count buttons and draws them up.
    for (int id = ButtonCountFirst; id <= ButtonCountLast; ++id) {
        SetGameButtonEnabled(id, 0);
        DrawGameButton(id, false);
    }
    ShowBottomPanel();
    return ChoiceShipMovement;
}

void CountButton(int id) {
    Button* b = GameButton(id);
    if (!b || b->pressed) return;
    // One pass draws the chosen button down and all the others up, so exactly one count looks
    // selected.
    for (int k = ButtonCountFirst; k <= ButtonCountLast; ++k) DrawGameButton(k, k == id);
    ShowBottomPanel();
    // The first count button means 1, so ButtonCountFirst + 4 stores 5.
    MoveCountChoice = static_cast<uint8_t>(id - ButtonCountFirst + 1);
}

bool ValidPosition(int p) { return p >= 0 && p < kPositions; }

// Reverses the move held in UndoMove, kind 1 for tokens and kind 2 for a ship. The nation and both
// positions are checked first because they index the board arrays. Either kind disables the undo
// button afterwards, so the same record cannot be undone twice by clicking again.
int UndoMoveButton() {
    const int n = CurrentNation;
    const UndoRecord u = UndoMove;
    if (n >= 1 && n <= 9 && ValidPosition(u.from) && ValidPosition(u.to)) {
        if (u.kind == 1) {
            RemoveTokens(u.to, n, 0, u.count);
            // Only a first hop gives the tokens their unmoved state back: with 2 unmoved at the
            // origin and 3 returning, the count becomes 5. Tokens on a later hop had already
            // moved, so the count stays.
            if (u.first_hop == 1) TerrAt(u.from).unmoved[n - 1] = static_cast<int8_t>(TerrAt(u.from).unmoved[n - 1] + u.count);
            SetTokenHighlight(u.from, 14);
            MoveSelectState = 1;
            AddTokens(u.from, n, u.count);
            --HopCount;
            // Colour 15 marks a territory where the nation still has unmoved tokens, 5 one where
            // it has none; the origin gets 14 because it is selected again.
            SetTokenHighlight(u.to, TerrAt(u.to).unmoved[n - 1] > 0 ? 15 : 5);
            SetGameButtonEnabled(ButtonUndoMove, 0);
            DrawGameButton(ButtonUndoMove, false);
            SetMoveCountButtons(u.from);
            DrawMapView(0, 0);
        } else if (u.kind == 2) {
            MoveShip(u.to, u.from, n);
            const int slot = TerrAt(u.from).selected_ship[n - 1];
            // Gives the ship back the move it spent. A slot of kMaxShips or more is no ship of the
            // array and must not index it.
            if (slot < kMaxShips) ++Nations[n].ship_moves[slot];
            SelectNextShipInArea(u.to);
            MoveSelectState = 1;
            SetShipHighlight(u.from, 14);
            SetGameButtonEnabled(ButtonUndoMove, 0);
            DrawGameButton(ButtonUndoMove, false);
            ClearTerrHighlights();
            SetTerrHighlight(u.from, 15);
            PanelArea = u.from;
            RefreshShipPanel(u.from);
            CentreMapOnTerritory(u.from);
        }
    }
    ShowBottomPanel();
    // In a play-by-mail game the moves are also recorded, so the record of the undone move has to
    // go too.
    if (PbemGame()) DropLastMoveRecord();
    return ChoiceMoveUndone;
}

// Shows the board as it stood after the recorded round's movement, until the round button is
// clicked again. The live board, the message rectangle, the buttons and the screen area are all
// kept first and put back before returning.
int PostMoveView() {
    if (PostMoveViewShown) return ChoiceDone;
    if (!PlaybackReady) return ChoiceNone;
    const int16_t saved_y = MessageRect.y, saved_h = MessageRect.h;
    MessageRect.y = 332;
    MessageRect.h = 123;
    // The area covers rows 332 to 454, the same 123 rows that MessageRect now spans (332 + 123 - 1
    // = 454).
    SaveScreenArea(MessageRect.x, 332, MessageRect.x + MessageRect.w - 1, 454);
    SaveAndDisableButtons(GameScreenButtons);
    char caption[12];
    std::snprintf(caption, sizeof caption, "%d", static_cast<int>(PlaybackRound));
    SetButtonLabel(GameScreenButtons, ButtonRound, caption);
    for (int id : {ButtonRound, ButtonToggleUnits, ButtonMiniMap, ButtonEdgeUp, ButtonEdgeRight, ButtonEdgeDown,
                   ButtonEdgeLeft})
        SetGameButtonEnabled(id, 1);
    ClearBottomPanel();
    char text[80];
    std::snprintf(text, sizeof text, "Map shows Round %d post movement state.", static_cast<int>(PlaybackRound));
    ShowMessageCentred(text);
    // Must be set before the wait loop: the closing click runs this function again and gets
    // ChoiceDone only through this flag.
    PostMoveViewShown = 1;
    // The board of the round's movement laid over the live one while the view is shown: every
    // territory record (the empty record 0 included), every city site, the nations 0..10.
    const auto live = std::make_unique<Board>(Game.board);
    std::memcpy(Terr, PostMoveTerr, sizeof Terr);
    std::memcpy(CityBuilt, PostMoveCityBuilt, sizeof CityBuilt);
    std::memcpy(Nations, PostMoveNations, sizeof(Nation) * 11);
    DrawMapView(0, 0);
    ShowBottomPanel();
    while (WaitForChoice(GameScreenButtons, 0) != ChoiceDone) {
    }
    // Puts the whole live board back, dropping the overlay. It has to happen before the map is
    // redrawn below, or the old round would stay on the screen.
    Game.board = *live;
    PostMoveViewShown = 0;
    std::snprintf(caption, sizeof caption, "%d", static_cast<int>(Round));
    SetButtonLabel(GameScreenButtons, ButtonRound, caption);
    RestoreButtonsEnabled(GameScreenButtons);
    MessageRect.y = saved_y;
    MessageRect.h = saved_h;
    DrawMapView(0, 0);
    RestoreScreenArea(Page1Handle, MessageRect.x, 332);
    ShowBottomPanel();
    return ChoiceNone;
}

// Shows the trading wrap-up over the whole 640 by 480 screen, then brings the old picture back
// through Page2 and leaves a copy in Page1 for later drawing. ScreenBackground is kept in a local
// and put back at the end.
void Review() {
    SaveScreenArea(0, 0, 639, 479);
    const uint8_t background = ScreenBackground;
    ShowTradingWrapup();
    RestoreScreenArea(Page2Handle, 0, 0);
    ShowPage2();
    CopyScreenToPage1();
    LoadedBackground = 0;
    ScreenBackground = background;
}

// The screen under the system menu again, and composed in Page1 for the entry's own screen.
void ShowUnderMenu() {
    ShowPage2();
    CopyScreenToPage1();
}

void Restore() {
    ShowUnderMenu();
    // A cancelled or refused restore leaves the current game as it was; everything below assumes
    // that the loaded game is already live.
    if (RestoreGame() == ChoiceCancel) return;
    Options.flags = static_cast<uint16_t>(Options.flags & ~kOptNewGame);
    ReleaseTurnBlocks();
    // The jump leaves the screens that disabled buttons without running their own restore, so the
    // enabled states are put back here first.
    if (CurrentButtonSet) RestoreButtonsEnabled(*CurrentButtonSet);
    JumpToGameRestart();
}

[[noreturn]] void StartNewGame() { ReleaseGameForTitle(); }

// Keeps the current picture in Page1 while the given screen runs and shows Page1 afterwards, so a
// screen passed here must leave that page alone for the old picture to return.
void ShowWithPage1(void (*screen)()) {
    CopyScreenToPage1();
    screen();
    ShowPage1();
}

}  // namespace

// Gives up the running game and goes to the title. Sprites, map data and turn blocks are freed
// before the jump, because nothing after it in this function runs.
void ReleaseGameForTitle() {
    ShowPage2();
    FreeSprites();
    FreeMapData();
    ReleaseTurnBlocks();
    if (CurrentButtonSet) RestoreButtonsEnabled(*CurrentButtonSet);
    JumpToTitleRestart();
}

void ReleaseTurnBlocks() {
    // The move lists are the only such blocks so far; the world-state stack of the computer
    // players and the scratch copies of the board and the draw piles are released here too once
    // their modules keep them on the heap.
    FreeMoveLists();
}

// Redraws the ship panel and the map for a position after its ships have changed. The highlight
// again shows whether the current nation has unmoved tokens there; the nation test comes first
// because n - 1 indexes the array.
void RefreshShipPanel(int p) {
    if (!ValidPosition(p)) return;
    const int n = CurrentNation;
    const int t = TerritoryOfPosition[p];
    SetTokenHighlight(t, n >= 1 && n <= 9 && TerrAt(t).unmoved[n - 1] > 0 ? 15 : 5);
    DrawShipPanel(n, p);
    DrawMapView(0, 0);
    ShowBottomPanel();
}

void InstallDispatcher() { SetButtonClickHandler(DispatchButton); }

// Entry point for every click. Ranges of ids are tested before the switch on single ids, and an id
// that none of them handles goes to ButtonResultCode for the screen to interpret.
int DispatchButton(int id) {
    if (id < ButtonIdFirst || id > ButtonIdLast) return ChoiceNone;
    if (id >= ButtonNationTabFirst && id <= ButtonNationTabLast) {
        NationTab(id);
        return ChoiceNone;
    }
    if (id >= ButtonEdgeFirst && id <= ButtonEdgeLast) {
        // The edges run row by row from the top left, so ButtonEdgeFirst + 4 picks {1, 0}.
        DrawMapView(kEdgeStep[id - ButtonEdgeFirst][0], kEdgeStep[id - ButtonEdgeFirst][1]);
        return ChoiceNone;
    }
    if (id >= ButtonShipPanelFirst && id <= ButtonShipPanelLast) {
        ShipPanelButton(id);
        // The click may have changed the ships of PanelArea, so the panel is redrawn before the
        // result is returned.
        RefreshShipPanel(PanelArea);
        return id == ButtonShipPanelToShipMovement ? ChoiceShipMovement : ChoiceNone;
    }
    if (id >= ButtonAdvanceFirst && id <= ButtonAdvanceLast) {
        ClickedAdvance = static_cast<int16_t>(id - ButtonAdvanceFirst);
        return ChoiceAdvance;
    }
    if (id >= ButtonCountFirst && id <= ButtonCountLast) {
        CountButton(id);
        return ChoiceNone;
    }
    switch (id) {
        case ButtonAst:
            ShowWithPage1([] { ShowAstChart(2); });
            return ChoiceNone;
        case ButtonCensus:
            ShowWithPage1(ShowCensusTrack);
            return ChoiceNone;
        case ButtonSystem:
            ShowSystemMenu();
            return ChoiceNone;
        case ButtonTools:
            ShowAdvancesOverview();
            return ChoiceNone;
        case ButtonGoods:
            ShowGoodsHeld();
            return ChoiceNone;
        case ButtonFullMap:
            ShowFullMapView();
            return ChoiceNone;
        case ButtonMiniMap:
            // Turns the mouse position on the mini-map into a scroll position, 7 pixels a column
            // and 3.5 a row. At (551, 403) the sums are 70 / 7 - 3 = 7 and 70 / 7 - 4 = 6.
            MapScrollX = (MouseX - 481) / 7 - 3;
            MapScrollY = (2 * (MouseY - 368)) / 7 - 4;
            DrawMapView(0, 0);
            return ChoiceNone;
        case ButtonToggleUnits:
            // Switches between 3 and 0; any other value goes to 3 first.
            UnitDisplay = UnitDisplay == 3 ? 0 : 3;
            if (OverviewMode)
                DrawOverviewMap(CurrentNation);
            else
                DrawMapView(0, 0);
            return ChoiceNone;
        case ButtonZoom:
            return Zoom();
        case ButtonMoveTokens:
            return MoveTokensButton();
        case ButtonMoveShips:
            return MoveShipsButton();
        case ButtonUndoMove:
            return UndoMoveButton();
        case ButtonSaveGame:
            ShowUnderMenu();
            SaveGameToSlot();
            // ChoiceDone, unlike ChoiceNone, ends the wait loop of the menu that holds this
            // button; the other menu entries below do the same.
            return ChoiceDone;
        case ButtonRestoreGame:
            Restore();
            return ChoiceDone;
        case ButtonStartNewGame:
            // No return is needed: StartNewGame is [[noreturn]], so control cannot run on into the
            // next case.
            StartNewGame();
        case ButtonToggles:
            ShowUnderMenu();
            ShowToggles();
            return ChoiceDone;
        case ButtonHelp:
            ShowUnderMenu();
            ShowHelp();
            return ChoiceDone;
        case ButtonScoring:
            ShowPage2();
            ShowScoringHistory();
            return ChoiceDone;
        case ButtonQuitToDos:
            ExitMessage[0] = '\0';
            ExitProgram();
        case ButtonAudioVisuals:
            ShowUnderMenu();
            ShowAudioVisuals();
            return ChoiceDone;
        case ButtonRound:
            return PostMoveView();
        case ButtonTradeReview:
            Review();
            return ChoiceNone;
        case ButtonShowPbem:
            ShowPage2();
            ShowPbemPlayers();
            LoadedBackground = 0;
            return ChoiceDone;
        default:
            break;
    }
    return ButtonResultCode(id);
}
