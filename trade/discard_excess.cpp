/*
 * Brings each hand back to kMaxGoodsKept by discarding commodities, then deals with the discard
 * piles. CheckExcessGoods is the entry: it resets the turn order and tabs, and calls
 * DiscardExcessGoods only if some nation is over the limit. A human picks cards one at a time and
 * each goes straight to its discard pile. A computer's cards are first gathered in Nations[0], a
 * scratch holding, so that the choice can still be revised before they are returned and shown.
 * Both screens share one button set, so each sets the state of both buttons itself.
 */
#include "trade/discard_excess.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/shell/round_driver.h"
#include "core/state/cmdline.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "phases/advance_tables.h"
#include "platform/video.h"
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
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

constexpr int ButtonDiscardRow = 141;
constexpr int ChoiceDiscardRow = -53;
constexpr int kRowX = 50, kRowY = 200, kRowWidth = 500;
constexpr int kShownX = 80;  // a computer's discards

bool Pbem() { return (Options.flags & kOptPbem) != 0; }
bool InPlay(int n) { return Nations[n].player_kind != kNotInPlay; }
int Held(const Nation& nat, int c) { return static_cast<int8_t>(nat.goods[c]); }

bool IsMiningGoods(int c) {
    // Entry 0 of MiningGoods is passed over, so the search starts at 1.
    for (int i = 1; i < kMiningChoices; ++i)
        if (MiningGoods[i] == c) return true;
    return false;
}

// Stack number from 1: cards 5 and 6 both give 3.
int StackNumber(int c) { return (c + 1) / 2; }

// Filled during static initialisation. The card row starts disabled and is switched on by the
// human's screen.
const bool kTemplateFilled = [] {
    ButtonSet s{};
    AppendButton(s, MakeButton(265, 347, 110, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    Button row = MakeButton(kRowX, kRowY, kRowWidth, kCardHeight, "", ButtonDiscardRow, StyleHotArea, FontNormal);
    row.enabled = 0;
    AppendButton(s, row);
    ExcessGoodsTemplate = s;
    return true;
}();

ButtonSet& Buttons() { return ExcessGoodsButtons; }

// Title, the nation's name and the buttons over the background.
void DrawScreenFrame(int nation) {
    // Copies the background from page 2, so DiscardExcessGoods has to call SetBackground before
    // any screen is drawn.
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    PrintOutlined(0, 8, 640, 5, "Discard Excess Goods");
    PrintOutlined(0, 30, 640, 5, NationName[nation]);
    plat::SetTarget(old);
    CurrentNation = nation;
    LabelNationTabs(Buttons(), ExcessGoodsFirstTab);
}

void PrintRemaining(int nation) {
    // Restores the background under the number first; otherwise the new figure would be printed
    // over the old one. Only this small rectangle is then sent to the screen.
    CopyBufferRect(Page2Handle, 200, 268, 60, 16, Page1Handle, 200, 268);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    SelectFont(FontNormal);
    plat::SetColor(13);
    PrintText(204, 270, std::to_string(std::max(0, CardsHeld(nation) - kMaxGoodsKept)).c_str());
    plat::SetTarget(old);
    BlitPage1Rect(200, 268, 60, 16);
}

bool HoldsCommodity(int nation) {
    for (int c = 1; c <= kLastCommodity; ++c)
        if (Held(Nations[nation], c) > 0) return true;
    return false;
}

void HumanDiscards(int nation) {
    DrawDiscardGoodsScreen(nation);
    // The hand is shown hidden until the player has answered the reveal question, and only then
    // face up.
    ShowHiddenHandRow(kRowX, kRowY, kRowWidth, nation);
    AskRevealGoods(nation, 1);
    ShowHandRow(kRowX, kRowY, kRowWidth, nation);
    DrawPointsPanel(585, 209, nation, 1, 5);
    // The second test ends the loop for a hand that is still too large but has only calamities
    // left, which cannot be discarded here.
    while (CardsHeld(nation) > kMaxGoodsKept && HoldsCommodity(nation)) {
        PrintRemaining(nation);
        if (WaitForChoice(Buttons(), 0) != ChoiceDiscardRow) continue;
        DiscardChoicePending = 1;
        const int card = CommodityAt(LayOutHand(nation, kRowWidth), MouseX - kRowX);
        // A click that hits no held commodity removes nothing, and the player is asked again.
        if (!DiscardCommodity(nation, card)) continue;
        ShowHandRow(kRowX, kRowY, kRowWidth, nation);
        DrawPointsPanel(585, 209, nation, 1, 5);
    }
    PrintRemaining(nation);
}

}  // namespace

// Returns the held commodity whose set is worth least, or 0 if there is none. The rating is count
// squared times face value: three cards of value 2 rate 18, above a single card of value 9 with 9.
int RankHoldingsForDiscard(int nation) {
    struct Entry {
        int card, rating;
    };
    std::vector<Entry> entries;
    const Nation& nat = Nations[nation];
    const bool mining = nat.advance[kMining] != 0;
    for (int c = kLastCommodity; c >= 1; --c) {
        int n = Held(nat, c);
        if (n <= 0) continue;
        // With Mining, a set of the listed goods rates as if it had one card more: two cards of
        // value 3 rate 27 and not 12, which makes them less likely to go.
        if (mining && IsMiningGoods(c)) ++n;
        entries.push_back({c, n * n * CardFaceValue[c]});
    }
    if (entries.empty()) return 0;
    // Entries go in from the highest id down and the sort is stable, so on equal ratings the
    // lowest id ends up last and is returned.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.rating > b.rating; });
    return entries.back().card;
}

// Moves the surplus from the nation to Nations[0] without touching the discard piles.
void ChooseComputerDiscards(int nation) {
    Nation& chosen = Nations[0];
    Nation& nat = Nations[nation];
    std::memset(chosen.goods, 0, sizeof chosen.goods);
    while (CardsHeld(nation) > kMaxGoodsKept) {
        const int c = RankHoldingsForDiscard(nation);
        if (c == 0) break;
        int higher = 0;
        // Looks for a card already chosen from a higher stack than c. For c = 5 the stack number
        // is 3, so the search runs from 18 down to 7, the first card of stack 4.
        for (int h = kLastCommodity; h >= 2 * StackNumber(c) + 1; --h) {
            if (Held(chosen, h) > 0) {
                higher = h;
                break;
            }
        }
        // Taking the dearer card back in exchange for c leaves the hand size unchanged, so the
        // loop goes round again. It still ends, because each exchange lowers the stacks of the
        // chosen cards.
        if (higher != 0) {
            --chosen.goods[higher];
            ++nat.goods[higher];
        }
        --nat.goods[c];
        ++chosen.goods[c];
    }
}

// The room is 50 + 500 - 80 = 470 pixels. Fifteen cards at pitch 40 need 560 plus a card width, so
// the pitch drops in steps of 2, here to 32 or less; it stops at 2.
int DiscardRowPitch(int count) {
    // A long run of discards would go past the screen's edge at the full pitch.
    int pitch = CardPitch;
    while (pitch > 2 && (count - 1) * pitch + kCardWidth > kRowX + kRowWidth - kShownX) pitch -= 2;
    return pitch;
}

bool DiscardCommodity(int nation, int card) {
    if (!IsCommodity(card) || Held(Nations[nation], card) <= 0) return false;
    --Nations[nation].goods[card];
    ReturnCardToStack(card);
    return true;
}

void DrawDiscardGoodsScreen(int nation) {
    DrawScreenFrame(nation);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    SelectFont(FontNormal);
    plat::SetColor(13);
    PrintText(70, 185, "Choose goods to discard ...");
    PrintText(80, 270, "Remaining to discard:");
    plat::SetTarget(old);
    SetButtonStyle(Buttons(), ButtonDone, StyleHotArea);
    // FINISHED is out of use here: HumanDiscards ends by itself once the surplus is gone.
    DisableButton(Buttons(), ButtonDone);
    EnableButton(Buttons(), ButtonDiscardRow);
    DrawButtonSet(Buttons());
    DrawNationTabs(Buttons(), ExcessGoodsFirstTab);
    ShowPage1();
}

void ComputerDiscardsGoods(int nation) {
    DrawScreenFrame(nation);
    char text[60];
    std::snprintf(text, sizeof text, "%s discards...", NationName[nation]);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    SelectFont(FontNormal);
    plat::SetColor(13);
    PrintText(90, 186, text);
    plat::SetTarget(old);
    SetButtonStyle(Buttons(), ButtonDone, StyleFramed);
    EnableButton(Buttons(), ButtonDone);
    DisableButton(Buttons(), ButtonDiscardRow);
    ChooseComputerDiscards(nation);
    int chosen = 0;
    for (int c = 1; c <= kLastCommodity; ++c) chosen += Held(Nations[0], c);
    const int pitch = DiscardRowPitch(chosen);
    int x = kShownX;
    plat::SetTarget(Page1Handle);
    for (int c = 1; c <= kLastCommodity; ++c) {
        for (int i = 0; i < Held(Nations[0], c); ++i) {
            // The cards left the nation's hand in ChooseComputerDiscards; here they reach the
            // discard piles, one return for each card drawn.
            ReturnCardToStack(c);
            DrawSprite(CardTinySprite[c - 1], x, kRowY);
            x += pitch;
        }
    }
    // Cleared only after the loop above has read it, so that the returned cards do not also remain
    // in the scratch holding.
    std::memset(Nations[0].goods, 0, sizeof Nations[0].goods);
    plat::SetTarget(old);
    DrawButtonSet(Buttons());
    DrawNationTabs(Buttons(), ExcessGoodsFirstTab);
    ShowPage1();
    for (int r = ChoiceNone; r != ChoiceDone;) {
        // With automatic continuation the discards stay visible for a second before the screen
        // moves on.
        if (CheckAutoContinue()) {
            Delay(1000);
            break;
        }
        r = WaitForChoice(Buttons(), 0);
    }
}

void DiscardExcessGoods() {
    CardPitch = 40;
    SetPitch = 10;
    SetBackground(BgTradeExcess);
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        if (!InPlay(n) || CardsHeld(n) <= kMaxGoodsKept) continue;
        // By email only the nation of the game file chooses here. Other nations that are not
        // computers keep their hands and merely set DiscardChoicePending.
        const bool played = Pbem() ? n == Options.file_nation : Nations[n].player_kind == kHuman;
        if (played)
            HumanDiscards(n);
        else if (Nations[n].player_kind == kComputer)
            ComputerDiscardsGoods(n);
        else
            DiscardChoicePending = 1;
    }
}

void CheckExcessGoods() {
    int count = 0;
    // Lists the nations by number, replacing any order by cities, and zeroes the unused entries.
    // This precedes the labelling of the tabs.
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (InPlay(n) && count < 8) TurnOrder[count++] = static_cast<int16_t>(n);
    for (int i = count; i < 8; ++i) TurnOrder[i] = 0;
    TurnOrderCount = static_cast<int16_t>(count);
    LabelNationTabs(Buttons(), ExcessGoodsFirstTab);
    bool excess = false;
    for (int n = 1; n <= kLastPlayableNation; ++n) excess = excess || (InPlay(n) && CardsHeld(n) > kMaxGoodsKept);
    if (excess)
        DiscardExcessGoods();
    else
        ShowEventMessage(100, TurnOrder[0], FocusNation, "", MediaNone);
    // Comes last so that the cards just discarded are included when the piles are restored. By
    // email the piles are left alone and only the flag is set.
    if (Pbem())
        ReturnPilesPending = 1;
    else
        RestoreDiscardPiles();
}
