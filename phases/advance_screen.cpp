/*
 * Runs the screen on which a person buys advances and shows what a computer nation bought.
 * PersonAcquiresAdvances waits for a choice, changes the shared purchase state through the rules
 * in advance_purchase, and has DrawPersonScreen compose the whole screen again. That drawing
 * brings StillNeeded up to date, then enables the buttons, then draws from the same globals, so a
 * handler need not draw parts itself. ShowComputerPurchase expects the purchase to be done
 * already, as it reads BoughtList, PurchaseGoods and TreasuryPaid.
 */
#include "phases/advance_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ai/advance_choice.h"
#include "core/shell/dispatch.h"
#include "core/state/config.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "phases/advance_purchase.h"
#include "phases/advance_tables.h"
#include "phases/goods_value.h"
#include "platform/clock.h"
#include "platform/video.h"
#include "trade/cards.h"
#include "trade/hand_display.h"
#include "trade/hands.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

constexpr int kGrain = 8;
constexpr int kHandX = 7, kHandY = 406, kHandWidth = 570;
constexpr int kRowX = 266, kRowY = 98, kRowWidth = 336;
constexpr int kPointsX = 585, kPointsY = 415;
constexpr int kTextX = 262, kTextY = 152, kTextBottom = 334;
constexpr int kCaptionRight = 546;         // the payment captions end here
constexpr int kValueX = 566, kValueW = 32;  // the figures, between the treasury arrows
constexpr int kTreasuryLeftX = 601, kTreasuryLeftY = 369;
constexpr int kBoughtColour = 15, kCaptionColour = 5, kTextColour = 14;
constexpr uint32_t kRepeatMs = 150;

ButtonSet MakeTemplate() {
    ButtonSet s{};
    AppendGlobalButtonRow(s, 7, 381);
    AppendButton(s, MakeButton(94, 338, 110, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(282, 338, 110, 19, "RESTART", ButtonRestart, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(471, 338, 110, 19, "ACQUIRE", ButtonAcquireAdvance, StyleFramed, FontNormal));
    // These areas have no face of their own. The arrow areas share their coordinates with the
    // sprites DrawSelection draws, so the two must be moved together.
    const struct {
        int id, x, y, w, h;
    } areas[] = {{ButtonTreasuryLess, 553, 268, 13, 19}, {ButtonTreasuryMore, 598, 268, 13, 19},
                 {ButtonMiningPrev, 478, 169, 13, 19},   {ButtonMiningNext, 555, 169, 13, 19},
                 {ButtonPurchaseRow, kRowX, kRowY, kRowWidth, kCardHeight},
                 {ButtonHandRow, kHandX, kHandY, kHandWidth, kCardHeight}};
    for (const auto& a : areas) {
        Button b = MakeButton(a.x, a.y, a.w, a.h, "", a.id, StyleHotArea, FontNormal);
        // The arrows repeat while held: their click must not wait for the release.
        if (a.id == ButtonTreasuryLess || a.id == ButtonTreasuryMore) b.no_flash = 1;
        AppendButton(s, b);
    }
    for (int i = 0; i < kAdvanceCount; ++i) {
        // Two columns of 12, 23 pixels apart: advance 0 stands at 18, 52 and advance 13 at 132,
        // 75.
        const int bx = i < 12 ? 18 : 132, by = 52 + 23 * (i % 12);
        // The ids follow the advance index, and the rest of the screen finds a button by adding
        // the index to ButtonAdvanceFirst.
        AppendButton(s, MakeButton(bx, by, 110, 19, AdvanceName[i], ButtonAdvanceFirst + i, StyleFramed, FontNormal));
    }
    return s;
}

// The initialiser runs with the program's static initialisation and fills the template without an
// explicit call; the value itself only carries it.
const bool kTemplateFilled = [] {
    AdvanceScreenTemplate = MakeTemplate();
    return true;
}();

ButtonSet& Buttons() { return AdvanceScreenButtons; }

// The range is tested first, so -1, nothing selected, never indexes AdvanceState.
bool AvailableSelected() {
    return ClickedAdvance >= 0 && ClickedAdvance < kAdvanceCount && AdvanceState[ClickedAdvance] == kAdvanceAvailable;
}

// The hand row leaves room at its right end for the GRAIN cards set aside against Famine.
int HandWidth() {
    const int grain = SetAsideGrain();
    // Cards overlap with 10 pixels showing, so three of them take a card's width plus 20, and 8
    // more pixels separate them from the hand.
    return grain > 0 ? kHandWidth - (kCardWidth + 10 * (grain - 1)) - 8 : kHandWidth;
}

void Print(int x, int y, int colour, const char* text) {
    plat::SetColor(colour);
    PrintText(x, y, text);
}

void PrintRight(int right, int y, int colour, const char* text) {
    plat::SetColor(colour);
    PrintRightAligned(right, y, text);
}

void PrintValue(int y, int value) {
    plat::SetColor(kTextColour);
    PrintNumberCentred(kValueX, y, kValueW, value);
}

void Underlined(int x, int y, int colour, const char* text) {
    Print(x, y, colour, text);
    // The -1 ends the line on the last pixel of the text.
    plat::Line(x, y + TextHeight, x + TextWidth(text) - 1, y + TextHeight);
}

// The 2-pixel frame of each advance's button in the colours of its groups.
void DrawAdvanceFrames() {
    for (int i = 0; i < kAdvanceCount; ++i) {
        const Button* b = FindButton(Buttons(), ButtonAdvanceFirst + i);
        if (!b) continue;
        const int frame = AdvanceFrame[i];
        // A value above 255 packs two colours, the left one in the high byte: 0x0305 gives 3 on
        // the left and 5 on the right. A smaller value colours both halves.
        const int left = frame > 255 ? frame >> 8 : frame, right = frame > 255 ? frame & 0xFF : frame;
        // The frame lies just outside the button: at x 18 with width 110 it runs from 16 to 129,
        // and the colours change after 72.
        const int x1 = b->x - 2, x2 = b->x + b->width + 1, y1 = b->y - 2, y2 = b->y + b->height + 1;
        const int mid = (x1 + x2) / 2;
        plat::SetColor(left);
        // FillRect takes both x values first, then both y values.
        plat::FillRect(x1, mid, y1, y1 + 1);
        plat::FillRect(x1, mid, y2 - 1, y2);
        plat::FillRect(x1, x1 + 1, y1, y2);
        plat::SetColor(right);
        plat::FillRect(mid + 1, x2, y1, y1 + 1);
        plat::FillRect(mid + 1, x2, y2 - 1, y2);
        plat::FillRect(x2 - 1, x2, y1, y2);
    }
}

void DrawPoints(int s) {
    SelectFont(FontNormal);
    plat::SetColor(kCaptionColour);
    PrintCentred(kPointsX, kPointsY - 10, 50, "POINTS");
    PrintNumberCentred(kPointsX, kPointsY, 50, BestGoodsValue(s));
}

// The caller passes the figure because a person's contribution is still in the treasury and must
// be subtracted, while a computer nation's payment has already left it.
void DrawTreasuryLeft(int s, int left) {
    DrawSprite(NationMarkSprite[s], kTreasuryLeftX - 27, kTreasuryLeftY - 7);
    SelectFont(FontNormal);
    Print(kTreasuryLeftX, kTreasuryLeftY, kTextColour, std::to_string(left).c_str());
}

// The GRAIN cards used against Famine, dimmed at the right end of the hand row.
void DrawSetAsideGrain() {
    const int grain = SetAsideGrain();
    if (grain <= 0) return;
    SelectFont(FontSmall);
    PrintRight(kHandX + kHandWidth, 392, kTextColour, "Already used to reduce Famine losses.");
    HandLayout layout;
    // Ends flush with the right edge of the hand row and takes the width that HandWidth leaves
    // free; change the two together.
    const int x = kHandX + kHandWidth - kCardWidth - 10 * (grain - 1);
    for (int i = 0; i < grain; ++i) layout.cards.push_back({10 * i, static_cast<uint8_t>(kGrain)});
    DrawCardLayout(x, kHandY, layout);
    DarkenRectangle(x, kHandY, kCardWidth + 10 * (grain - 1), kCardHeight);
}

const char* MiningName() {
    // Both table indices are bounded, so an out-of-range choice still gives a name from the table.
    const int k = std::clamp<int>(MiningChoice, 0, 5);
    return MiningGoodsName[std::min<int>(MiningNameIndex[k], kMiningChoices - 1)];
}

// The purchase row under its caption and, while Mining may be applied, the Mining choice.
void DrawPurchase(const char* mining_caption) {
    SelectFont(FontNormal);
    Print(kRowX, 84, kCaptionColour, "Goods toward purchase");
    DrawCardLayout(kRowX, kRowY, LayOutCommodities(PurchaseGoods, kRowWidth));
    // The goods row is drawn in any case; only the Mining part depends on MiningActive.
    if (!MiningActive) return;
    plat::SetColor(kCaptionColour);
    PrintCentred(478, 155, 90, mining_caption);
    plat::SetColor(kTextColour);
    PrintCentred(491, 173, 64, MiningName());
}

// The selected advance: its name, its text and, when it can be bought, the payment panel.
void DrawSelection(int s) {
    const int a = ClickedAdvance;
    if (a < 0 || a >= kAdvanceCount) return;
    SelectFont(FontNormal);
    Underlined(kRowX, 60, kBoughtColour, AdvanceName[a]);
    const bool available = AdvanceState[a] == kAdvanceAvailable;
    SelectFont(FontSmall);
    plat::SetColor(kTextColour);
    int ignored;
    // With the payment panel beside it the text is 196 wide and ends at 458, left of the panel's
    // line at 470. Without the panel it may run to 628.
    DrawWrappedText(kTextX, kTextY, available ? 196 : 366, 0, AdvanceText[a], &ignored, 1);
    if (!available) return;
    DrawPurchase("Apply Mining to");
    if (MiningActive) {
        DrawSprite(ListArrowSprite[0], 478, 169);
        DrawSprite(ListArrowSprite[1], 555, 169);
    }
    // Credit above the cost is not shown: credit 90 toward a cost of 80 appears as 80.
    const int32_t credit = std::min<int32_t>(CreditToward[a], AdvanceCost[a]);
    const struct {
        const char* caption;
        int y;
        int32_t value;
    } rows[] = {{"Carry Forward", 196, CarryForward},
                {"Credits", 214, credit},
                {"Goods", 232, PurchaseGoodsValue()},
                {"From Treas.", 272, TreasuryContribution},
                {StillNeeded < 0 ? "Excess" : "Still needed", 308, StillNeeded < 0 ? -StillNeeded : StillNeeded}};
    for (const auto& r : rows) {
        PrintRight(kCaptionRight, r.y, kCaptionColour, r.caption);
        PrintValue(r.y, r.value);
    }
    DrawSprite(ListArrowSprite[0], 553, 268);
    DrawSprite(ListArrowSprite[1], 598, 268);
    plat::SetColor(kCaptionColour);
    plat::Line(470, 298, 612, 298);
    DrawTreasuryLeft(s, Nations[s].treasury - TreasuryContribution);
}

void SetEnabled(int id, bool on) { SetButtonEnabled(Buttons(), id, on ? 1 : 0); }

// Which of the screen's own buttons a person may use now.
void EnableForPerson(int s) {
    const bool selected = AvailableSelected();
    const bool can_acquire = selected && StillNeeded <= 0 && BoughtCount[s] < 5;
    for (int id : {ButtonHandRow, ButtonPurchaseRow, ButtonTreasuryLess}) SetEnabled(id, selected);
    // The treasury can be raised only while something is still needed; lowering it needs just an
    // available selection.
    SetEnabled(ButtonTreasuryMore, selected && StillNeeded >= 1);
    SetEnabled(ButtonMiningPrev, selected && MiningActive);
    SetEnabled(ButtonMiningNext, selected && MiningActive);
    SetEnabled(ButtonAcquireAdvance, can_acquire);
    // Exactly one of ACQUIRE and FINISHED is enabled. Once the price is covered, the person has to
    // acquire the advance or change the selection or payment before finishing.
    SetEnabled(ButtonDone, !can_acquire);
    // Before the first purchase there is nothing bought to undo.
    SetEnabled(ButtonRestart, BoughtCount[s] > 0);
}

// The advances this phase bought in the colour of a purchase.
void MarkBought(int s) {
    // The limit of 5 matches the most purchases AcquireSelectedAdvance allows in a phase.
    for (int k = 0; k < BoughtCount[s] && k < 5; ++k)
        SetButtonColour(Buttons(), ButtonAdvanceFirst + BoughtList[s][k], kBoughtColour);
}

void DrawFrame(int s) {
    SetBackground(BgBuyAdvances);
    // Copying the full 640 by 480 background covers whatever the last composition left on page 1.
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    PrintOutlined(0, 8, 640, 5, "Acquire Veltaris Tools");
    PrintOutlined(256, 30, 380, 5, NationName[s]);
    DrawAdvanceFrames();
    plat::SetTarget(old);
    CurrentNation = s;
    LabelNationTabs(Buttons(), AdvanceScreenFirstTab);
    DrawButtonSet(Buttons());
    DrawNationTabs(Buttons(), AdvanceScreenFirstTab);
}

// The person's screen composed whole: the hand of the scratch record face up or face down.
void DrawPersonScreen(int s, bool face_up) {
    ComputeStillNeeded();
    // Enabled before DrawFrame, which draws the buttons in the state they have at that moment.
    EnableForPerson(s);
    DrawFrame(s);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    if (face_up) {
        // Record 0 is the scratch hand, so cards moved to the purchase row are missing here. Face
        // down, neither the points nor the selection is drawn.
        DrawHandCards(kHandX, kHandY, HandWidth(), 0);
        DrawPoints(s);
        DrawSelection(s);
    } else {
        DrawCardBacks(kHandX, kHandY, HandWidth(), s);
    }
    DrawSetAsideGrain();
    plat::SetTarget(old);
    ShowPage1();
}

void StepTreasury(int s, int step) {
    // Stays between 0 and the treasury: with 12 there, a step up from 12 remains at 12.
    TreasuryContribution = std::clamp<int32_t>(TreasuryContribution + step, 0, Nations[s].treasury);
    ComputeStillNeeded();
}

// One step at the click, then one every 150 ms while the button is held.
void TreasuryArrow(int s, int step) {
    StepTreasury(s, step);
    DrawPersonScreen(s, true);
    uint32_t next = plat::Millis() + kRepeatMs;
    for (;;) {
        PollMouse();
        if (MouseButtons == 0) break;
        if (plat::Millis() >= next) {
            StepTreasury(s, step);
            DrawPersonScreen(s, true);
            // Counted from the planned time and not from the present, so a slow redraw does not
            // stretch the rhythm; the steps stay due at 150, 300 and 450 ms.
            next += kRepeatMs;
        }
        // A short pause keeps the loop from running the processor flat out while the button is
        // held.
        plat::Delay(10);
    }
}

void PressOnly(int advance) {
    // An advance of -1 matches no index and so releases every button.
    for (int i = 0; i < kAdvanceCount; ++i) SetButtonPressed(Buttons(), ButtonAdvanceFirst + i, i == advance);
}

void Select(int s, int advance) {
    PressOnly(advance);
    SelectAdvance(s, advance);
}

// The start of the turn on the screen: nothing selected, the hand face down until the person
// has revealed it.
void StartScreen(int s) {
    // Selecting -1 still matters: it copies the nation into the scratch record and empties the
    // purchase row before either is drawn.
    Select(s, -1);
    DrawPersonScreen(s, false);
    AskRevealGoods(s, 1);
    DrawPersonScreen(s, true);
}

bool ConfirmRestart(int s) {
    // With the setting off, the restart goes ahead unasked.
    if (!ConfigFlag(kCfgRestartConfirm)) return true;
    char text[80];
    std::snprintf(text, sizeof text, "Restart %s Tool Acquisition?", NationAdjective[s]);
    return AskYesNo(text) == ChoiceYes;
}

}  // namespace

bool PersonAcquiresAdvances(int s) {
    // Expects BeginAdvanceTurn to have run, because a restart goes back to the copies taken there.
    // The count is cleared before the states are worked out, and if those report nothing to buy,
    // the function returns false without showing the screen.
    BoughtCount[s] = 0;
    BuildMiningList(s);
    if (!UpdateAdvanceStates(s, -1, 1)) return false;
    StartScreen(s);
    for (;;) {
        // The GOODS screen values the hand afresh, which sets the Mining choice back to NONE.
        const int32_t mining_choice = MiningChoice;
        const int r = WaitForChoice(Buttons(), 0);
        // The inner maximum keeps the upper bound at 0 when MiningCount is 0, since clamp needs
        // bounds in order.
        if (r == ChoiceNone) MiningChoice = std::clamp<int32_t>(mining_choice, 0, std::max(0, MiningCount - 1));
        if (r == ChoiceDone) break;
        if (r == ChoiceRestart) {
            if (!ConfirmRestart(s)) {
                // The question box has been over the screen, so it is drawn again although nothing
                // changed.
                DrawPersonScreen(s, true);
                continue;
            }
            RestartAdvanceTurn(s);
            // The hand starts face down again and has to be revealed anew.
            StartScreen(s);
            continue;
        }
        if (r == ChoiceTreasuryLess || r == ChoiceTreasuryMore) {
            TreasuryArrow(s, r == ChoiceTreasuryMore ? 1 : -1);
            // TreasuryArrow has already redrawn after its last step, so the common redraw below is
            // skipped.
            continue;
        }
        if (r == ChoiceMiningPrev || r == ChoiceMiningNext) {
            // The choice stops at either end instead of wrapping: with 3 entries, a step on from 2
            // stays at 2.
            MiningChoice = std::clamp<int32_t>(MiningChoice + (r == ChoiceMiningNext ? 1 : -1), 0, MiningCount - 1);
        } else if (r == ChoiceAdvance) {
            // Selecting afresh empties the purchase row and renews the scratch hand, so cards laid
            // out for the previous advance are back in the hand.
            Select(s, ClickedAdvance);
        } else if (r == ChoiceHandRow) {
            // The layout is rebuilt with the width used for drawing, so that the mouse position
            // falls on the card shown there. A position that yields no commodity is turned down by
            // MoveCardToPurchase.
            MoveCardToPurchase(CommodityAt(LayOutHand(0, HandWidth()), MouseX - kHandX));
        } else if (r == ChoicePurchaseRow) {
            // Like the hand, but measured from the left edge of the purchase row and laid out from
            // PurchaseGoods.
            MoveCardToHand(CommodityAt(LayOutCommodities(PurchaseGoods, kRowWidth), MouseX - kRowX));
        } else if (r == ChoiceAcquireAdvance && AcquireSelectedAdvance(s)) {
            // Reached only after a successful purchase; a refused one falls through to the redraw
            // with the selection kept.
            Select(s, -1);
            MarkBought(s);
        }
        DrawPersonScreen(s, true);
    }
    return true;
}

void ShowComputerPurchase(int s, int32_t credits_used) {
    PressOnly(-1);
    for (int id : {ButtonHandRow, ButtonPurchaseRow, ButtonTreasuryLess, ButtonTreasuryMore, ButtonMiningPrev,
                   ButtonMiningNext, ButtonAcquireAdvance, ButtonDone, ButtonRestart})
        SetEnabled(id, false);
    // The colours are set before DrawFrame, which draws the buttons.
    MarkBought(s);
    DrawFrame(s);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    // The backs take the full width, because this view shows no GRAIN set aside.
    DrawCardBacks(kHandX, kHandY, kHandWidth, s);
    DrawPurchase("Applied Mining to");
    if (credits_used != 0) {
        // Shown only when credits counted; the goods and treasury rows appear even at 0.
        PrintRight(kCaptionRight, 214, kCaptionColour, "Credits Used");
        PrintValue(214, credits_used);
    }
    PrintRight(kCaptionRight, 232, kCaptionColour, "Goods Used");
    PrintValue(232, PurchaseGoodsValue());
    PrintRight(kCaptionRight, 272, kCaptionColour, "Treasury Used");
    PrintValue(272, TreasuryPaid);
    DrawTreasuryLeft(s, Nations[s].treasury);
    plat::SetTarget(old);
    ShowPage1();
    ShowAcquiredMessage(s, BoughtCount[s], BoughtList[s]);
}

std::string AcquiredMessageText(int nation, int count, const int16_t* list) {
    // A nation outside the table leaves the name empty instead of reading past the end.
    std::string text = std::string(nation >= 0 && nation < kNationRecords ? NationName[nation] : "") + " has acquired \n";
    count = std::clamp(count, 0, 5);
    for (int i = 0; i < count; ++i) {
        const int a = list[i];
        text += a >= 0 && a < kAdvanceCount ? AdvanceName[a] : "";
        // Separators depend on how many names follow: three advances read "A, B and C", two read
        // "A and B", each with a line break after the separator. A single name gets none.
        if (i + 2 < count) text += ", \n";
        else if (i + 2 == count) text += " and \n";
    }
    return text + ".";
}

void ShowAcquiredMessage(int nation, int count, const int16_t* list) {
    // The box disables and restores the buttons of the screen under it but the advance buttons.
    ButtonSet* const screen = CurrentButtonSet;
    // This reduced set is local, so CurrentButtonSet must point back to the screen's own set
    // before the function returns.
    ButtonSet others{};
    if (screen)
        for (int i = 0; i < screen->count; ++i) {
            const Button& b = screen->buttons[i];
            if (b.id < ButtonAdvanceFirst || b.id > ButtonAdvanceLast) AppendButton(others, b);
        }
    // With no current set, the box is shown with none as well.
    CurrentButtonSet = screen ? &others : nullptr;
    SelectFont(FontNormal);
    ShowMessageContinue(AcquiredMessageText(nation, count, list).c_str());
    CurrentButtonSet = screen;
}
