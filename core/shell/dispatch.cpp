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
#include "phases/movement.h"
#include "phases/phase_state.h"
#include "phases/ship_panel.h"
#include "platform/video.h"
#include "trade/goods_screens.h"
#include "trade/trade_review.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/mouse.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/screen_save.h"
#include "ui/sprites.h"
#include "ui/text.h"

int16_t PostMoveViewShown = 0;
int16_t ClickedAdvance = 0;

namespace {

// Map-edge ids 27..34 and the direction each scrolls.
constexpr int kEdgeStep[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

bool PbemGame() { return (Options.flags & kOptPbem) != 0; }

// The button of the game screen with this id, or null (movement buttons exist only while the
// movement screen has added them).
Button* GameButton(int id) {
    for (int i = 0; i < GameScreenButtons.count; ++i)
        if (GameScreenButtons.buttons[i].id == id) return &GameScreenButtons.buttons[i];
    return nullptr;
}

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
    const int index = id - 9;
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

int Zoom() {
    if (OverviewMode) return ChoiceDone;
    CopyScreenToPage2();
    SaveAndDisableButtons(GameScreenButtons);
    // The buttons that act on the overview are enabled and drawn so, 37 with its new caption.
    SetButtonLabel(GameScreenButtons, 37, "UN-ZOOM");
    EnableButton(GameScreenButtons, 37);
    EnableButton(GameScreenButtons, 36);
    for (int i = 0; i < NationsInGame; ++i) EnableButton(GameScreenButtons, 9 + i);
    OverviewMode = 1;
    DrawOverviewMap(CurrentNation);
    while (WaitForChoice(GameScreenButtons, 0) != ChoiceDone) {
    }
    OverviewMode = 0;
    SetButtonLabel(GameScreenButtons, 37, "ZOOM");
    RestoreButtonsEnabled(GameScreenButtons);
    ShowPage2();
    DrawMapView(0, 0);
    return ChoiceNone;
}

int MoveTokensButton() {
    Button* b = GameButton(38);
    if (!b || b->pressed) return ChoiceNone;
    DrawGameButton(38, true);
    MoveMode = 1;
    MoveSelectState = 0;
    SetMoveCountButtons(PanelArea);
    DrawGameButton(39, false);
    ShowBottomPanel();
    return -3;
}

int MoveShipsButton() {
    Button* b = GameButton(39);
    if (!b || b->pressed) return ChoiceNone;
    DrawGameButton(39, true);
    MoveMode = 2;
    MoveSelectState = 0;
    DrawGameButton(38, false);
    for (int id = 196; id <= 200; ++id) {
        SetGameButtonEnabled(id, 0);
        DrawGameButton(id, false);
    }
    ShowBottomPanel();
    return -2;
}

void CountButton(int id) {
    Button* b = GameButton(id);
    if (!b || b->pressed) return;
    for (int k = 196; k <= 200; ++k) DrawGameButton(k, k == id);
    ShowBottomPanel();
    MoveCountChoice = static_cast<uint8_t>(id - 195);
}

bool ValidPosition(int p) { return p >= 0 && p < kPositions; }

int UndoMoveButton() {
    const int n = CurrentNation;
    const UndoRecord u = UndoMove;
    if (n >= 1 && n <= 9 && ValidPosition(u.from) && ValidPosition(u.to)) {
        if (u.kind == 1) {
            RemoveTokens(u.to, n, 0, u.count);
            if (u.first_hop == 1) TerrAt(u.from).unmoved[n - 1] = static_cast<int8_t>(TerrAt(u.from).unmoved[n - 1] + u.count);
            SetTokenHighlight(u.from, 14);
            MoveSelectState = 1;
            AddTokens(u.from, n, u.count);
            --HopCount;
            SetTokenHighlight(u.to, TerrAt(u.to).unmoved[n - 1] > 0 ? 15 : 5);
            SetGameButtonEnabled(40, 0);
            DrawGameButton(40, false);
            SetMoveCountButtons(u.from);
            DrawMapView(0, 0);
        } else if (u.kind == 2) {
            MoveShip(u.to, u.from, n);
            const int slot = TerrAt(u.from).selected_ship[n - 1];
            if (slot < kMaxShips) ++Nations[n].ship_moves[slot];
            SelectNextShipInArea(u.to);
            MoveSelectState = 1;
            SetShipHighlight(u.from, 14);
            SetGameButtonEnabled(40, 0);
            DrawGameButton(40, false);
            ClearTerrHighlights();
            SetTerrHighlight(u.from, 15);
            PanelArea = u.from;
            RefreshShipPanel(u.from);
            CentreMapOnTerritory(u.from);
        }
    }
    ShowBottomPanel();
    if (PbemGame() && MoveCountCurrent > 0) {
        --MoveCountCurrent;
        std::vector<MoveRecord>& rec = MoveLists[kMoveNations - 1];
        if (!rec.empty()) rec.pop_back();
    }
    return -4;
}

int PostMoveView() {
    if (PostMoveViewShown) return ChoiceDone;
    if (!PlaybackReady) return ChoiceNone;
    const int16_t saved_y = MessageRect.y, saved_h = MessageRect.h;
    MessageRect.y = 332;
    MessageRect.h = 123;
    SaveScreenArea(MessageRect.x, 332, MessageRect.x + MessageRect.w - 1, 454);
    SaveAndDisableButtons(GameScreenButtons);
    char caption[12];
    std::snprintf(caption, sizeof caption, "%d", static_cast<int>(PlaybackRound));
    SetButtonLabel(GameScreenButtons, 257, caption);
    for (int id : {257, 36, 35, 28, 31, 33, 30}) SetGameButtonEnabled(id, 1);
    ClearBottomPanel();
    char text[80];
    std::snprintf(text, sizeof text, "Map shows Round %d post movement state.", static_cast<int>(PlaybackRound));
    ShowMessageCentred(text);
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
    Game.board = *live;
    PostMoveViewShown = 0;
    std::snprintf(caption, sizeof caption, "%d", static_cast<int>(Round));
    SetButtonLabel(GameScreenButtons, 257, caption);
    RestoreButtonsEnabled(GameScreenButtons);
    MessageRect.y = saved_y;
    MessageRect.h = saved_h;
    DrawMapView(0, 0);
    RestoreScreenArea(Page1Handle, MessageRect.x, 332);
    ShowBottomPanel();
    return ChoiceNone;
}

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
    if (RestoreGame() == ChoiceCancel) return;
    Options.flags = static_cast<uint16_t>(Options.flags & ~kOptNewGame);
    ReleaseTurnBlocks();
    if (CurrentButtonSet) RestoreButtonsEnabled(*CurrentButtonSet);
    JumpToGameRestart();
}

[[noreturn]] void StartNewGame() {
    ShowPage2();
    FreeSprites();
    FreeMapData();
    ReleaseTurnBlocks();
    if (CurrentButtonSet) RestoreButtonsEnabled(*CurrentButtonSet);
    JumpToTitleRestart();
}

void ShowWithPage1(void (*screen)()) {
    CopyScreenToPage1();
    screen();
    ShowPage1();
}

}  // namespace

void ReleaseTurnBlocks() {
    // The move lists are the only such blocks so far; the world-state stack of the computer
    // players and the scratch copies of the board and the draw piles are released here too once
    // their modules keep them on the heap.
    FreeMoveLists();
}

void RefreshShipPanel(int p) {
    if (!ValidPosition(p)) return;
    const int n = CurrentNation;
    const int t = TerritoryOfPosition[p];
    SetTokenHighlight(t, n >= 1 && n <= 9 && TerrAt(t).unmoved[n - 1] > 0 ? 15 : 5);
    DrawShipPanel(p);
    DrawMapView(0, 0);
    ShowBottomPanel();
}

void InstallDispatcher() { SetButtonClickHandler(DispatchButton); }

int DispatchButton(int id) {
    if (id < 3 || id > 263) return ChoiceNone;
    if (id >= 9 && id <= 16) {
        NationTab(id);
        return ChoiceNone;
    }
    if (id >= 27 && id <= 34) {
        DrawMapView(kEdgeStep[id - 27][0], kEdgeStep[id - 27][1]);
        return ChoiceNone;
    }
    if (id >= 43 && id <= 50) {
        ShipPanelButton(id);
        return id == 46 ? -2 : ChoiceNone;
    }
    if (id >= 142 && id <= 165) {
        ClickedAdvance = static_cast<int16_t>(id - 142);
        return -62;
    }
    if (id >= 196 && id <= 200) {
        CountButton(id);
        return ChoiceNone;
    }
    switch (id) {
        case 3:
            ShowWithPage1([] { ShowAstChart(2); });
            return ChoiceNone;
        case 4:
            ShowWithPage1(ShowCensusTrack);
            return ChoiceNone;
        case 5:
            ShowSystemMenu();
            return ChoiceNone;
        case 6:
            ShowAdvancesOverview();
            return ChoiceNone;
        case 7:
            ShowGoodsHeld();
            return ChoiceNone;
        case 8:
            ShowFullMapView();
            return ChoiceNone;
        case 35:
            MapScrollX = (MouseX - 481) / 7 - 3;
            MapScrollY = (2 * (MouseY - 368)) / 7 - 4;
            DrawMapView(0, 0);
            return ChoiceNone;
        case 36:
            UnitDisplay = UnitDisplay == 3 ? 0 : 3;
            if (OverviewMode)
                DrawOverviewMap(CurrentNation);
            else
                DrawMapView(0, 0);
            return ChoiceNone;
        case 37:
            return Zoom();
        case 38:
            return MoveTokensButton();
        case 39:
            return MoveShipsButton();
        case 40:
            return UndoMoveButton();
        case 79:
            ShowUnderMenu();
            SaveGameToSlot();
            return ChoiceDone;
        case 80:
            Restore();
            return ChoiceDone;
        case 81:
            StartNewGame();
        case 82:
            ShowUnderMenu();
            ShowToggles();
            return ChoiceDone;
        case 83:
            ShowUnderMenu();
            ShowHelp();
            return ChoiceDone;
        case 86:
            ShowPage2();
            ShowScoringHistory();
            return ChoiceDone;
        case 87:
            ExitMessage[0] = '\0';
            ExitProgram();
        case 226:
            ShowUnderMenu();
            ShowAudioVisuals();
            return ChoiceDone;
        case 257:
            return PostMoveView();
        case 259:
            Review();
            return ChoiceNone;
        case 263:
            ShowPage2();
            ShowPbemPlayers();
            LoadedBackground = 0;
            return ChoiceDone;
        default:
            break;
    }
    return ButtonResultCode(id);
}
