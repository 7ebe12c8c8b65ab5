// The ACQUIRE GOODS phase and its screen: each nation's draw by its cities and its purchases,
// shown face up for the nation played here and face down for the others.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "core/shell/round_driver.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "platform/video.h"
#include "trade/acquire_screen.h"
#include "trade/acquisition.h"
#include "trade/cards.h"
#include "trade/hand_display.h"
#include "trade/hands.h"
#include "trade/trade_phases.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/screen_save.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

// The Button ids name buttons when they are enabled, disabled or relabelled; the Choice values are
// what WaitForChoice results are compared with. The two sets are not interchangeable.
constexpr int ButtonAcquireGoods = 138, ButtonBuyGoods = 139, ButtonStackRow = 140;
constexpr int ChoiceAcquireGoods = -50, ChoiceBuyGoods = -51, ChoiceStackRow = -52;
constexpr int kStackRowX = 236, kStackRowY = 110, kStackStep = 39;
constexpr int kBoughtX = 275;
constexpr int kColumnX[4] = {58, 95, 132, 169};  // Stored, Acqrd, Buy, Total

struct HandRow {
    int x, width;
};

bool Pbem() { return (Options.flags & kOptPbem) != 0; }

// In a play-by-email game only the nation the file belongs to is played here, even if others are
// human too. Otherwise every human nation is.
bool PlayedHere(int n) {
    return Pbem() ? n == Options.file_nation : Nations[n].player_kind == kHuman;
}

// An eighth nation row starts at y 379 (36 + 49 * 7) and would run into the hand at y 406, so the
// hand then begins further right and is narrower.
HandRow HandRowOf() { return NationsInGame >= 8 ? HandRow{209, 370} : HandRow{7, 500}; }

int RowY(int row) { return 36 + 49 * row; }

ButtonSet MakeTemplate() {
    ButtonSet s{};
    AppendButton(s, MakeButton(310, 271, 110, 19, "ACQUIRE GOODS", ButtonAcquireGoods, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(310, 295, 110, 19, "BUY GOODS", ButtonBuyGoods, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(310, 318, 110, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    // An unlabelled area over the stack row, 351 wide for nine steps of 39. It starts disabled and
    // is switched on only while ChooseStack waits for a pick.
    Button row = MakeButton(kStackRowX, kStackRowY, 351, 46, "", ButtonStackRow, StyleHotArea, FontNormal);
    row.enabled = 0;
    AppendButton(s, row);
    AppendGlobalButtonRow(s, 7, 381);
    return s;
}

// Initialising this constant runs the lambda during program start-up, which is what fills
// AcquireGoodsTemplate.
const bool kTemplateFilled = [] {
    AcquireGoodsTemplate = MakeTemplate();
    return true;
}();

ButtonSet& Buttons() { return AcquireGoodsButtons; }

// Drawing goes to page 1, and the caller's target is put back afterwards. The caller still has to
// blit the changed area.
void OnPage1(void (*draw)(int), int arg) {
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    draw(arg);
    plat::SetTarget(old);
}

// picture counts from 0 while card numbers count from 1, with 0 meaning no card, so callers pass
// card - 1.
void ShowCard(int picture, int x, int y) {
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    DrawSprite(CardTinySprite[picture], x, y);
    plat::SetTarget(old);
    BlitPage1Rect(x, y, kCardWidth, kCardHeight);
}

void PrintAt(int x, int y, int colour, const char* text) {
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    SelectFont(FontNormal);
    plat::SetColor(colour);
    PrintText(x, y, text);
    plat::SetTarget(old);
    BlitPage1Rect(x, y, std::max(TextWidth(text) + 2, 1), 14);
}

// The message above the stack row; the area of the draws is cleared with it.
void ShowDrawCaption(int colour, const char* text) {
    // Page 2 holds the clean background. The 112 pixels from y 96 cover the caption and both rows
    // of draws, at y 110 and 160, so this must run before new cards are shown.
    CopyBufferRect(Page2Handle, kStackRowX, 96, 360, 112, Page1Handle, kStackRowX, 96);
    BlitPage1Rect(kStackRowX, 96, 360, 112);
    PrintAt(kStackRowX + 10, 98, colour, text);
}

// Stacks count from 0 in the code and from 1 on screen.
void ShowStackEmpty(int stack, int x, int y) {
    char text[32];
    std::snprintf(text, sizeof text, "Stack %d Empty", stack + 1);
    PrintAt(x, y + 16, 5, text);
}

// A figure printed on the card back of a column of the nation's row.
void ShowFigure(int row, int column, const char* text) {
    const int x = kColumnX[column], y = RowY(row);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    // Drawing the card back again wipes the old figure, so a column can be updated by calling this
    // repeatedly.
    DrawSprite(CardTinySprite[kCardBackPicture], x, y);
    SelectFont(FontLarge);
    plat::SetColor(15);
    PrintCentred(x, 50 + 49 * row, kCardWidth, text);
    SelectFont(FontNormal);
    plat::SetTarget(old);
    BlitPage1Rect(x, y, kCardWidth, kCardHeight);
}

void ShowFigure(int row, int column, int value) { ShowFigure(row, column, std::to_string(value).c_str()); }

void ShowNationName(int n) {
    // The background is restored first, or a longer previous name would show around the new one.
    CopyBufferRect(Page2Handle, 220, 28, 400, 22, Page1Handle, 220, 28);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    PrintOutlined(220, 30, 400, 5, NationName[n]);
    plat::SetTarget(old);
    BlitPage1Rect(220, 28, 400, 22);
}

void ShowHand(int n, bool face_up) {
    const HandRow r = HandRowOf();
    if (face_up)
        ShowHandRow(r.x, 406, r.width, n);
    else
        ShowHiddenHandRow(r.x, 406, r.width, n);
}

void SetEnabled(int id, bool on) {
    if (on)
        EnableButtonOnScreen(Buttons(), id);
    else
        DisableButtonOnScreen(Buttons(), id);
}

// Draws on the current target, which callers must have set to page 1. A highlight of -1 marks no
// nation. The Stored figure comes from HandAtStart, so it keeps the count from before the deal
// while hands grow.
void DrawAcquisitionRows(int highlight) {
    for (int k = 0; k < NationsInGame && k < 8; ++k) {
        const int n = TurnOrder[k];
        // An invalid entry leaves its row blank instead of moving later nations up, so a row
        // number stays equal to the place in TurnOrder.
        if (n < 1 || n > kLastPlayableNation) continue;
        const Sprite& token = TokenSprite[n];
        DrawSprite(token, (53 - token.width) / 2, RowY(k) + 4);
        SelectFont(FontSmall);
        plat::SetColor(k == highlight ? 15 : 5);
        PrintCentred(0, RowY(k) + 30, 53, NationName[n]);
        DrawSprite(CardTinySprite[kCardBackPicture], kColumnX[0], RowY(k));
        SelectFont(FontLarge);
        plat::SetColor(15);
        PrintCentred(kColumnX[0], 50 + 49 * k, kCardWidth, std::to_string(HandAtStart[k]).c_str());
        SelectFont(FontNormal);
    }
}

}  // namespace

void DrawAcquisitionOrder(int highlight) {
    // Only the token and name strip is wiped, since the Stored cards from x 58 are drawn over
    // themselves. The blit is wider to take in that column, and the figures further right stay as
    // they are.
    CopyBufferRect(Page2Handle, 0, 36, 57, 49 * 8, Page1Handle, 0, 36);
    OnPage1(DrawAcquisitionRows, highlight);
    BlitPage1Rect(0, 36, 91, 49 * 8);
}

void DrawInitialDrawingScreen() {
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    PrintOutlined(0, 8, 640, 5, "Acquire Goods");
    SelectFont(FontNormal);
    plat::SetColor(13);
    const char* heads[4] = {"Stored", "Acqrd", "Buy", "Total"};
    for (int c = 0; c < 4; ++c) PrintCentred(kColumnX[c], 21, kCardWidth, heads[c]);
    DrawAcquisitionRows(-1);
    plat::SetTarget(old);
    // The buttons are disabled before the set is drawn, so they first appear that way.
    // InteractiveTurn enables them as the turn allows.
    DisableButton(Buttons(), ButtonAcquireGoods);
    DisableButton(Buttons(), ButtonBuyGoods);
    DisableButton(Buttons(), ButtonDone);
    DisableButton(Buttons(), ButtonStackRow);
    LabelNationTabs(Buttons(), AcquireGoodsFirstTab);
    DrawButtonSet(Buttons());
    DrawNationTabs(Buttons(), AcquireGoodsFirstTab);
    ShowPage1();
}

void DrawCardsForCities(int row, int nation) {
    (void)row;
    ShowDrawCaption(5, "You acquired...");
    CardsDrawn = 0;
    // The call deals the cards and the loop shows the results one by one. Stack 2, draw 1 lands at
    // x 314, y 160. An empty stack yields card 0, which is named on screen but not counted.
    for (const CityDraw& d : DrawCityCards(nation)) {
        const int x = kStackRowX + kStackStep * d.stack, y = kStackRowY + 50 * d.draw;
        if (d.card != 0) {
            ShowCard(d.card - 1, x, y);
            ++CardsDrawn;
        } else {
            ShowStackEmpty(d.stack, x, y);
        }
        Delay(50);
    }
}

// Deals as DrawCardsForCities does but shows card backs, so only the number of cards and the empty
// stacks become known. It also prints the Acqrd figure itself, which for an open draw is left to
// the caller.
void DrawCardsForCitiesHidden(int row, int nation) {
    char text[60];
    std::snprintf(text, sizeof text, "%s acquires...", NationName[nation]);
    ShowDrawCaption(5, text);
    CardsDrawn = 0;
    for (const CityDraw& d : DrawCityCards(nation)) {
        const int x = kStackRowX + kStackStep * d.stack, y = kStackRowY + 50 * d.draw;
        if (d.card != 0) {
            ShowCard(kCardBackPicture, x, y);
            ++CardsDrawn;
        } else {
            ShowStackEmpty(d.stack, x, y);
        }
        Delay(50);
    }
    ShowFigure(row, 1, CardsDrawn);
    ShowHand(nation, false);
    Delay(1500);
}

namespace {

// After a card was bought: the card, the treasury and the hand.
void ShowPurchase(int row, int nation, int card) {
    ++CardsBought;
    ShowDrawCaption(5, "You bought...");
    ShowCard(card - 1, kBoughtX, kStackRowY);
    DrawTreasuryBox(nation);
    ShowHand(nation, true);
    DrawPointsPanel(585, 415, nation, 1, 5);
    ShowFigure(row, 2, CardsBought);
}

// The stack the nation picks under "Allow purchase from any stack", -1 when it cancels.
int ChooseStack(int nation) {
    ShowDrawCaption(15, "Choose stack to buy from...");
    bool shown[kStacks] = {};
    // Stops at the first stack that costs more than the treasury holds. Stacks not reached, and
    // empty ones, stay false in shown and cannot be picked.
    for (int s = 0; s < kStacks && StackPrice(s) <= Nations[nation].treasury; ++s) {
        const int x = kStackRowX + kStackStep * s;
        if (TradingStock[s].count > 0) {
            shown[s] = true;
            ShowCard(kCardBackPicture, x, kStackRowY);
            PrintAt(x + 12, kStackRowY + 14, 15, std::to_string(s + 1).c_str());
        } else {
            ShowStackEmpty(s, x, kStackRowY);
        }
    }
    // The choice borrows the FINISHED button as CANCEL and turns BUY GOODS off. BuyTradeCard puts
    // both back after either outcome.
    SetEnabled(ButtonStackRow, true);
    SetEnabled(ButtonBuyGoods, false);
    SetButtonLabel(Buttons(), ButtonDone, "CANCEL");
    RedrawButtonById(Buttons(), ButtonDone);
    ShowBottomPanel();
    int chosen = -1;
    for (;;) {
        const int r = WaitForChoice(Buttons(), 0);
        if (r == ChoiceDone) break;
        if (r != ChoiceStackRow) continue;
        // A click at x 330 gives dx 94, so stack 2 with 16 left over. The remainder must lie
        // within the card's width, so a click in the gap between cards is ignored and the wait
        // goes on.
        const int dx = MouseX - kStackRowX;
        const int s = dx / kStackStep;
        if (s >= 0 && s < kStacks && dx - s * kStackStep < kCardWidth && shown[s]) {
            chosen = s;
            break;
        }
    }
    SetEnabled(ButtonStackRow, false);
    return chosen;
}

}  // namespace

// Buys from the ninth stack unless the option allows any. A cancelled choice gives stack -1 and so
// card 0, which skips the purchase but still restores the buttons below.
void BuyTradeCard(int row, int nation) {
    int stack = kNinthStack;
    if ((Options.flags & kOptBuyAnyStack) != 0) stack = ChooseStack(nation);
    const int card = stack >= 0 ? BuyCardFromStack(nation, stack) : 0;
    if (card != 0) {
        // In a play-by-email game this flag makes DrawTradingCards undo the whole deal at the end.
        if (Pbem()) CardDrawPending = 1;
        ShowPurchase(row, nation, card);
    }
    // Asked again after each attempt, because a purchase changes what the nation may still buy.
    SetEnabled(ButtonBuyGoods, MayBuyTradeCard(nation) != 0);
    SetButtonLabel(Buttons(), ButtonDone, "FINISHED");
    EnableButtonOnScreen(Buttons(), ButtonDone);
}

void ShowNinthStackNotice() {
    SaveAndDisableButtonsOnScreen(Buttons());
    const char* text =
        "One or more nations drawing earlier has the possibility of buying a card from the 9th stack.  This "
        "means that the card you actually receive from the 9th stack may be different than the one shown to "
        "you at this time.  These differences will be resolved at the next host consolidation.";
    SelectFont(FontNormal);
    int widest = 0;
    // This pass is for measuring: its result sets the box height. A bottom of 150 gives a box 200
    // high at y 140; the later call draws the text.
    const int bottom = DrawWrappedText(230, 0, 180, 2, text, &widest, 0);
    const int h = bottom + 50;
    const int y = (480 - h) / 2;
    SaveScreenArea(220, y, 419, y + h - 1);
    // The box is drawn straight onto the screen, so the pointer is hidden meanwhile. Each
    // HideMouse is paired with a RestoreMouse, here and when the saved area is put back.
    HideMouse();
    const int old = plat::Target();
    plat::SetTarget(plat::kScreen);
    DrawBevelBox(220, y, 200, h, 3);
    plat::SetColor(5);
    DrawWrappedText(230, y + 10, 180, 2, text, &widest, 1);
    ButtonSet field{};
    AppendButton(field, MakeButton(255, y + h - 29, 130, 19, "Continue", ButtonDone, StyleFramed, FontNormal));
    field.buttons[0].label_colour = 67;
    DrawButton(field.buttons[0]);
    plat::SetTarget(old);
    plat::MarkScreenDirty();
    RestoreMouse();
    // The loop waits on its own one-button set, while the phase's buttons stay disabled until the
    // notice is closed.
    while (WaitForChoice(field, 0) != ChoiceDone) {
    }
    HideMouse();
    RestoreScreenArea(plat::kScreen, 220, y);
    plat::MarkScreenDirty();
    RestoreMouse();
    RestoreButtonsEnabledOnScreen(Buttons());
}

namespace {

// Runs one nation's open turn: reveal the hand, draw for the cities once, buy if allowed, finish.
// CardsDrawn and CardsBought must already be 0, as DrawTradingCards leaves them.
void InteractiveTurn(int row, int n) {
    SetEnabled(ButtonBuyGoods, false);
    SetEnabled(ButtonDone, false);
    DrawTreasuryBox(n);
    DrawAcquisitionOrder(row);
    ShowNationName(n);
    ClearPointsPanel(585, 415, 1);
    // The hand stays face down until AskRevealGoods returns, so players sharing the screen do not
    // see each other's cards.
    ShowHand(n, false);
    AskRevealGoods(n, 1);
    SetEnabled(ButtonAcquireGoods, true);
    ShowHand(n, true);
    DrawPointsPanel(585, 415, n, 1, 5);
    // A pending flag at this point means a nation earlier in the order may still buy, so the ninth
    // stack could change before this nation's purchase is settled.
    if (Pbem() && CardDrawPending && Nations[n].cities_built >= 9 && TradingStock[kNinthStack].count > 0)
        ShowNinthStackNotice();
    CardsBought = 0;
    for (;;) {
        const int r = WaitForChoice(Buttons(), 0);
        // The button is disabled after the draw, and this test then keeps the cities from being
        // dealt a second time. FINISHED is enabled only once the draw is done, so the turn cannot
        // end without it.
        if (r == ChoiceAcquireGoods && GetButtonEnabled(Buttons(), ButtonAcquireGoods)) {
            DrawCardsForCities(row, n);
            ShowHand(n, true);
            DrawPointsPanel(585, 415, n, 1, 5);
            ShowFigure(row, 1, CardsDrawn);
            SetEnabled(ButtonAcquireGoods, false);
            // A purchase declared beforehand is carried out at once from the ninth stack, and a
            // declared refusal rules buying out. Without either, the player decides with the BUY
            // GOODS button.
            if (BuyDeclaration[n] == ChoiceYes) {
                SetEnabled(ButtonBuyGoods, false);
                ShowMessageContinue("View Good Bought");
                const int card = BuyCardFromStack(n, kNinthStack);
                if (card != 0) ShowPurchase(row, n, card);
            } else if (BuyDeclaration[n] == ChoiceNo) {
                SetEnabled(ButtonBuyGoods, false);
            } else {
                const bool may = MayBuyTradeCard(n) != 0;
                SetEnabled(ButtonBuyGoods, may);
                // The mere chance to buy leaves the deal open, whether or not the player then uses
                // it.
                if (may && Pbem()) CardDrawPending = 1;
            }
            SetEnabled(ButtonDone, true);
        } else if (r == ChoiceBuyGoods) {
            BuyTradeCard(row, n);
        } else if (r == ChoiceDone && GetButtonEnabled(Buttons(), ButtonDone)) {
            break;
        }
    }
    ShowFigure(row, 1, CardsDrawn);
    ShowFigure(row, 2, CardsBought);
    ShowFigure(row, 3, CardsHeld(n));
}

void HiddenTurn(int row, int n) {
    SaveAndDisableButtonsOnScreen(Buttons());
    DrawAcquisitionOrder(-1);
    ShowNationName(n);
    DrawCardsForCitiesHidden(row, n);
    int bought = 0;
    bool unknown = false;
    // Outside play-by-email the computer decides on its purchases. In a file, a declared purchase
    // is made from the ninth stack. A nation that has declared nothing but may buy is left open,
    // shown as "?" for both its purchase and its total.
    if (!Pbem()) {
        bought = ComputerBuysTradeCards(n);
    } else if (BuyDeclaration[n] == ChoiceYes) {
        bought = BuyCardFromStack(n, kNinthStack) != 0 ? 1 : 0;
    } else if (BuyDeclaration[n] == 0 && MayBuyTradeCard(n)) {
        CardDrawPending = 1;
        unknown = true;
    }
    ShowFigure(row, 1, CardsDrawn);
    ShowFigure(row, 2, unknown ? std::string("?").c_str() : std::to_string(bought).c_str());
    ShowFigure(row, 3, unknown ? std::string("?").c_str() : std::to_string(CardsHeld(n)).c_str());
    RestoreButtonsEnabledOnScreen(Buttons());
}

bool AnyCities() {
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (Nations[n].player_kind != kNotInPlay && Nations[n].cities_built > 0) return true;
    return false;
}

// The deal of a play-by-email file, undone when a purchase is still open: the host repeats it.
struct DealCopy {
    std::array<CardStack, kStacks> stock;
    // Nations are numbered from 1, so the array has one entry more than the highest number.
    std::array<Nation, kLastPlayableNation + 1> nations;
};

}  // namespace

// Runs the whole phase, one nation after another in turn order. Without any cities in play it
// shows a message and returns before anything is dealt.
void DrawTradingCards() {
    if (!AnyCities()) {
        ShowEventMessage(100, TurnOrder[0], FocusNation, "", MediaNone);
        return;
    }
    PlayPhaseMusic();
    DealCopy copy{};
    // The copy must be taken before the first card moves, since it is what the end of the phase
    // may put back.
    if (Pbem()) {
        std::copy(TradingStock, TradingStock + kStacks, copy.stock.begin());
        std::copy(Nations, Nations + kLastPlayableNation + 1, copy.nations.begin());
        TraceCheckpoint("DrawTradingCards");
    }
    OrderNationsForAcquisition();
    // Counted after the order is settled and before the screen is drawn, which prints these
    // figures.
    for (int k = 0; k < 8; ++k) HandAtStart[k] = k < NationsInGame ? CardsHeld(TurnOrder[k]) : 0;
    DrawsPerStack = (Options.flags & kOptTwoPerCity) != 0 ? 2 : 1;
    SetBackground(NationsInGame >= 8 ? BgTradeDraw8 : BgTradeDraw);
    DrawInitialDrawingScreen();
    bool own_turn = false;
    for (int k = 0; k < NationsInGame && k < 8; ++k) {
        const int n = TurnOrder[k];
        if (n < 1 || n > kLastPlayableNation) continue;
        Nations[n].cards_bought = 0;
        CurrentNation = n;
        StackBought[n] = -1;
        CardsDrawn = CardsBought = 0;
        // A nation without cities gets no turn at all, so it cannot buy either.
        if (Nations[n].cities_built == 0) {
            ShowFigure(k, 1, 0);
            ShowFigure(k, 2, 0);
            ShowFigure(k, 3, CardsHeld(n));
            Delay(500);
        } else if (PlayedHere(n)) {
            own_turn = true;
            InteractiveTurn(k, n);
        } else {
            HiddenTurn(k, n);
        }
    }
    DrawAcquisitionOrder(-1);
    // The file's nation may have had no turn, for instance without cities. The screen then waits
    // for FINISHED, so the result can be read before the phase ends.
    if (Pbem() && !own_turn && Options.file_nation >= 1 && Options.file_nation <= kLastPlayableNation) {
        ShowNationName(Options.file_nation);
        DrawTreasuryBox(Options.file_nation);
        SetEnabled(ButtonDone, true);
        while (WaitForChoice(Buttons(), 0) != ChoiceDone) {
        }
    }
    if (Pbem() && CardDrawPending) {
        std::copy(copy.stock.begin(), copy.stock.end(), TradingStock);
        for (int n = 1; n <= kLastPlayableNation; ++n) {
            // cards_bought is saved and put back, so the count survives while hands, treasury and
            // the rest of the nation return to their state before the deal.
            const uint8_t bought = Nations[n].cards_bought;
            Nations[n] = copy.nations[static_cast<size_t>(n)];
            Nations[n].cards_bought = bought;
        }
    }
}
