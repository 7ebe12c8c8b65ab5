/*
 * Works out the losses of a famine, first for the victim and then for the nations it spreads to.
 * ResolveFamine puts each loss in UnitsLost, lets a nation with Pottery and Grain lower it, and
 * passes what remains to the loss screen or the automatic picker. Both ways of choosing Grain
 * change UnitsLost and GrainUsed together through UseGrain, so the loss must be in UnitsLost
 * before either is called.
 */
#include "calamity/famine.h"

#include <algorithm>
#include <string>

#include "calamity/calamity_common.h"
#include "calamity/calamity_driver.h"
#include "calamity/calamity_handlers.h"
#include "calamity/calamity_state.h"
#include "calamity/loss_engine.h"
#include "core/state/primitives.h"
#include "phases/choice_screen.h"
#include "phases/conflict.h"
#include "phases/stock.h"
#include "platform/clock.h"
#include "platform/video.h"
#include "trade/cards.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/nation_panel.h"
#include "ui/pages.h"
#include "ui/text.h"

namespace {

constexpr int kFamine = 21;
constexpr int kPrimaryLoss = 10, kSecondaryTotal = 20, kSecondaryMost = 8, kGrainWorth = 4;

bool CanUseGrain(int n) { return HasAdvance(n, kPottery) && Nations[n].goods[kGrainCard] > 0; }

// UnitsLost drops below zero when Grain covers more than the loss; the screen and the loss calls
// get 0 instead.
int Loss(int n) { return std::max<int>(0, UnitsLost[n]); }

// Keeps UnitsLost plus 4 times GrainUsed constant, so a negative count takes a card back exactly.
// A loss of 10 with 3 cards becomes -2, and taking one back makes it 2. The cards in goods aren't
// touched here.
void UseGrain(int n, int cards) {
    GrainUsed[n] = static_cast<int16_t>(GrainUsed[n] + cards);
    UnitsLost[n] = static_cast<int8_t>(UnitsLost[n] - kGrainWorth * cards);
}

void DrawGrainScreen(int n, const char* message) {
    DrawPhaseBackground();
    ShowChoiceMessage(message);
    DrawLabelPair(293, "GRAIN", 346, "USED", 389);
    DrawLabelPair(303, "LOSSES", 336, "REDUCED TO", 409);
    DrawCountBox(310, 385, GrainUsed[n]);
    DrawCountBox(310, 405, Loss(n));
    DrawNationPanel(n);
}

void LoseUnits(int n, bool automatic, const char* title) {
    if (automatic)
        PickLossSites(n, Loss(n), kFamine, -1);
    else
        NationLosesUnits(n, Loss(n), title, kFamine, 0, 0);
}

}  // namespace

int GrainCardsByRule(int n, int loss) {
    const int grain = Nations[n].goods[kGrainCard];
    // With 3 or more Grain cards at most one is spent, and just when tokens are few for the
    // cities: with 3 cities the limit is 10, so 9 tokens spend a card and 10 don't.
    if (grain > 2) return Nations[n].tokens_inplay < 2 * Nations[n].cities_built + 4 ? 1 : 0;
    int value = 0;
    // A commodity counts as its number squared times its face value, so a set weighs more than its
    // cards apart.
    for (int c = 1; c <= kLastCommodity; ++c) value += Nations[n].goods[c] * Nations[n].goods[c] * CardFaceValue[c];
    // Grain is kept when the deduction would take the hand from 60 or more to below 60. With 2
    // Grain cards the deduction is 16: a value of 70 keeps them, while 50 or 80 lets them go.
    const bool use = value < 60 || value - kGrainWorth * grain * grain >= 60;
    if (!use) return 0;
    // At most 2 cards reach this line. With 2 cards, a loss of 4 gives 4 / 5 + 1 = 1, a loss of 6
    // gives 2, and from 8 upwards both are used.
    return kGrainWorth * grain > loss ? std::min(loss, 8) / 5 + 1 : grain;
}

// Draws the screen before and after the decision, with a pause each time, so that the fall in
// losses can be seen.
void PickGrainUse(int n) {
    const std::string message = Format("%s - choosing Grain reduction in Famine losses.", NationName[n]);
    DrawGrainScreen(n, message.c_str());
    CentreMapOnNation(n);
    ShowBottomPanel();
    plat::Delay(1000);
    UseGrain(n, std::min<int>(GrainCardsByRule(n, Loss(n)), Nations[n].goods[kGrainCard]));
    DrawGrainScreen(n, message.c_str());
    ShowBottomPanel();
    plat::Delay(2500);
}

void ChooseGrainUse(int n) {
    ButtonSet buttons{};
    AppendButton(buttons, MakeButton(296, 385, 13, 19, "", ButtonPrev, StyleHotArea, FontNormal));
    AppendButton(buttons, MakeButton(330, 385, 13, 19, "", ButtonNext, StyleHotArea, FontNormal));
    AppendButton(buttons, MakeButton(270, 425, 100, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    AddGameScreenButtons(buttons);
    CurrentNation = n;
    const std::string message = Format("%s - choose Grain reduction of Famine losses.", NationName[n]);
    CentreMapOnNation(n);
    for (int r = ChoiceNone; r != ChoiceDone;) {
        DrawGrainScreen(n, message.c_str());
        DrawArrowPair(296, 330, 385);
        DrawButtonSet(GameScreenButtons);
        ShowBottomPanel();
        r = WaitForChoice(GameScreenButtons, 0);
        // Adding stops once the loss is zero or less, so the last card may cover more than needed
        // but no further one can be wasted.
        if (r == ChoiceNext && UnitsLost[n] >= 1 && GrainUsed[n] < Nations[n].goods[kGrainCard]) UseGrain(n, 1);
        if (r == ChoicePrev && GrainUsed[n] > 0) UseGrain(n, -1);
    }
    RemoveGameScreenButtons(buttons);
}

void ResolveFamine(int index) {
    const int v = CalamityList[index].victim;
    MessageRect = kDefaultMessageRect;
    MessageRect.h = 21;
    CurrentNation = v;
    const bool automatic = DecidesByRule(v);
    const std::string intro = Format("Famine ravages %s.", NationName[v]);
    ShowEventMessage(WaitContinue, v, FocusNation, intro.c_str(), CurCalamity);
    if (automatic) ClearBottomPanel();
    ClearUnitsLost();
    // A nation with fewer than 10 unit points owes just what it has.
    UnitsLost[v] = static_cast<int8_t>(std::min(kPrimaryLoss, UnitPoints(v)));
    if (CanUseGrain(v)) automatic ? PickGrainUse(v) : ChooseGrainUse(v);
    if (Loss(v) < 1) {
        const std::string text = Format("Your usage of Grain has prevented Famine in %s.", NationName[v]);
        ShowEventMessage(WaitContinue, v, FocusNation, text.c_str(), MediaNone);
    } else {
        const std::string title = Format("%s, choose sites of Famine losses.", NationName[v]);
        LoseUnits(v, automatic, title.c_str());
    }
    // Cleared first because the victim and nations out of play are skipped below and would keep an
    // old capacity. A nation with 5 unit points gets 5, one with 12 gets 8.
    for (int16_t& c : SecondaryCapacity) c = 0;
    for (int j = 1; j <= kLastPlayableNation; ++j)
        if (NationInPlay(j) && j != v) SecondaryCapacity[j] = static_cast<int16_t>(std::min(kSecondaryMost, UnitPoints(j)));
    const std::string title = Format("%s, assign secondary losses for Famine.", NationName[v]);
    if (!SpreadSecondaryLosses(v, -1, kSecondaryTotal, kFamine, title.c_str())) ClearUnitsLost();
    // The victim's own figure may still be here and must not enter the copy below. The loop reads
    // that copy because choosing Grain changes UnitsLost.
    UnitsLost[v] = 0;
    int8_t assigned[14];
    std::copy(UnitsLost, UnitsLost + 14, assigned);
    for (int j = 1; j <= kLastPlayableNation; ++j) {
        if (assigned[j] == 0 || !NationInPlay(j)) continue;
        // Put back so that the Grain code starts from the assigned loss.
        UnitsLost[j] = assigned[j];
        const bool rule = DecidesByRule(j);
        if (CanUseGrain(j)) {
            if (rule) {
                PickGrainUse(j);
                plat::Delay(2000);
            } else {
                ChooseGrainUse(j);
            }
        }
        // Grain may cover it all: 8 assigned and 2 cards leave 0, and no sites are asked for.
        if (UnitsLost[j] <= 0) continue;
        const std::string also = Format("Famine also ravages %s.\nChoose sites of losses.", NationName[j]);
        LoseUnits(j, rule, also.c_str());
    }
    MessageRect = kDefaultMessageRect;
    DiscardResolvedCalamity(index);
}
