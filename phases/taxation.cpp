/*
 * Runs the tax phase in two sweeps over the nations. In the first, Coinage holders set their rate,
 * by dialog or by AITaxRate, and CollectTax moves tokens from stock to treasury or sets
 * TaxRevoltFlag. The second sweep handles the flagged nations, sparing those with Democracy.
 * Keeping the sweeps apart means every flag is known, and every tax collected, before a city can
 * change hands.
 */
#include "phases/taxation.h"

#include <algorithm>
#include <cstdio>

#include "core/shell/help.h"
#include "core/state/cmdline.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "phases/choice_screen.h"
#include "phases/round_phases.h"
#include "platform/clock.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

// Indexed by nation number, with entry 0 unused. TaxationPhase clears it at its start, so the
// flags stay readable after the phase ends.
int32_t TaxRevoltFlag[10];

namespace {

constexpr int kMaxTaxRate = 3;
// These must equal the values WaitForChoice returns for the two arrows.
constexpr int kChoiceRateDown = -11, kChoiceRateUp = -12;

bool InPlay(int n) { return Nations[n].player_kind != kNotInPlay; }

// In a play-by-email game only the file's own nation is asked.
bool AskedHere(int n) { return (Options.flags & kOptPbem) == 0 || Options.file_nation == n; }


// Draws on Page1 and puts the former target back before showing the panel.
void DrawRateBox(int rate) {
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    DrawBevelBox(310, 385, 19, 19, 1 | 4);
    plat::SetColor(15);
    PrintNumberCentred(310, 389, 19, rate);
    plat::SetTarget(old);
    ShowBottomPanel();
}

// Drawn once per dialog. It does not show the panel itself; the DrawRateBox call that follows
// does.
void DrawRateControls() {
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    DrawSprite(ListArrowSprite[0], 296, 385);
    DrawSprite(ListArrowSprite[1], 330, 385);
    plat::SetColor(15);
    PrintRightAligned(292, 389, "TAX");
    PrintText(347, 389, "RATE");
    plat::SetTarget(old);
}

void AnnounceRate(int n, int rate) {
    char text[80];
    std::snprintf(text, sizeof text, "%s sets its Tax Rate to %d.", NationName[n], rate);
    ShowEventMessage(DemoPlayers > 0 ? 1500 : 2000, n, FocusNation, text, MediaNone);
}

}  // namespace

// A stock below twice the cities gives rate 1, which may still be too much: 4 cities with 3 stock
// get rate 1 and CollectTax flags the nation. Rate 3 needs round 9 or later, 25 stock and at most
// 6 cities, so its tax is at most 18.
int AITaxRate(int n) {
    const int c = Nations[n].cities_built, s = Nations[n].stock;
    int r = 2;
    if (s < 2 * c)
        r = 1;
    else if (Round >= 9 && s >= 25 && c <= 6)
        r = 3;
    while (r > 1 && r * c > s) --r;
    return r;
}

int CollectTax(int n) {
    Nation& r = Nations[n];
    const int tax = r.cities_built * r.tax_rate;
    // All or nothing: a stock equal to the tax pays in full, one token less pays none. The test
    // also keeps the subtraction below from going under zero.
    if (r.stock < tax) {
        TaxRevoltFlag[n] = 1;
        return 0;
    }
    r.stock = static_cast<uint8_t>(r.stock - tax);
    r.treasury = static_cast<uint8_t>(r.treasury + tax);
    return tax;
}

void SetTaxRateDialog(int n) {
    Nation& r = Nations[n];
    // The highest rate the stock can pay for all cities: 10 stock and 4 cities give 2, while 3
    // stock and 4 cities give 0, which means a revolt at any rate. Without cities the division is
    // skipped.
    const int max = r.cities_built > 0 ? std::min(kMaxTaxRate, r.stock / r.cities_built) : kMaxTaxRate;
    if (!AskedHere(n)) {
        // Played at another site: taxed at the rate its dialog there starts from, so that every
        // site collects the same tax.
        r.tax_rate = static_cast<uint8_t>(max == 0 ? 1 : std::clamp<int>(r.tax_rate, 1, max));
        return;
    }
    const int32_t saved_topic = HelpSubTopic;
    HelpSubTopic = -50;
    char text[160];
    if (max == 0) {
        std::snprintf(text, sizeof text,
                      "%s, a tax revolt is unavoidable.\nThe tax rate has been set to 1 to minimize the effect.",
                      NationName[n]);
        ShowEventMessage(WaitNone, n, FocusNation, "", MediaNone);
        ShowMessageCentred(text);
        ShowBottomPanel();
        plat::Delay(4000);
        r.tax_rate = 1;
        HelpSubTopic = saved_topic;
        return;
    }
    ShowEventMessage(WaitNone, n, FocusNation, "", MediaNone);
    const ButtonSet buttons = AmountButtons();
    AddGameScreenButtons(buttons);
    DrawButtonSet(GameScreenButtons);
    DrawRateControls();
    std::snprintf(text, sizeof text, "%s, set your tax rate.", NationName[n]);
    ShowMessage(text);
    // The former rate is the starting point, lowered if the stock no longer bears it: 3 with a
    // maximum of 2 starts at 2.
    int rate = std::clamp<int>(r.tax_rate, 1, max);
    DrawRateBox(rate);
    // Only Done leaves the loop. An arrow at either end changes nothing, and the nation's own rate
    // is written only after the loop.
    for (;;) {
        const int choice = WaitForChoice(GameScreenButtons, 0);
        if (choice == ChoiceDone) break;
        if (choice == kChoiceRateDown && rate > 1) --rate;
        if (choice == kChoiceRateUp && rate < max) ++rate;
        DrawRateBox(rate);
    }
    r.tax_rate = static_cast<uint8_t>(rate);
    RemoveGameScreenButtons(buttons);
    HelpSubTopic = saved_topic;
}

// The revolt itself comes with the losses of cities; until then the nation only pays nothing.
void TaxRevolt(int, int) {}

void TaxationPhase() {
    MessageRect = kDefaultMessageRect;
    TurnOrderCount = 0;
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (InPlay(n) && TurnOrderCount < 8) TurnOrder[TurnOrderCount++] = static_cast<int16_t>(n);
    LabelNationTabs(GameScreenButtons, GameScreenFirstTab);
    // Cleared before the early return below, so a phase without cities leaves no flags from the
    // round before.
    std::fill(std::begin(TaxRevoltFlag), std::end(TaxRevoltFlag), 0);
    bool any_city = false;
    for (int n = 1; n <= kLastPlayableNation; ++n) any_city = any_city || (InPlay(n) && Nations[n].cities_built > 0);
    if (!any_city) {
        ShowEventMessage(100, TurnOrder[0], FocusNation, "", MediaNone);
        return;
    }
    const uint32_t start = plat::Hundredths();
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        if (!InPlay(n) || Nations[n].cities_built == 0) continue;
        CurrentNation = n;
        ShowEventMessage(WaitNone, n, FocusNation, "", MediaNone);
        // Nations without Coinage are taxed at the rate they already have.
        if (HasAdvance(n, kCoinage)) {
            if (Nations[n].player_kind == kHuman) {
                SetTaxRateDialog(n);
            } else {
                const int rate = AITaxRate(n);
                if (rate != Nations[n].tax_rate) {
                    Nations[n].tax_rate = static_cast<uint8_t>(rate);
                    AnnounceRate(n, rate);
                }
            }
        }
        CollectTax(n);
    }
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        if (TaxRevoltFlag[n] == 0) continue;
        if (HasAdvance(n, kDemocracy)) {
            char text[80];
            std::snprintf(text, sizeof text, "Democrary spares %s from a Tax Revolt.", NationName[n]);
            ShowEventMessage(3000, n, FocusNation, text, MediaNone);
        } else {
            DrawNationTabs(GameScreenButtons, GameScreenFirstTab);
            const Nation& r = Nations[n];
            // The cities the stock cannot pay for: 5 cities at rate 2 with 7 stock can pay for 7 /
            // 2 = 3, so 2 revolt. The max guards against dividing by a zero rate.
            TaxRevolt(n, r.cities_built - r.stock / std::max<int>(1, r.tax_rate));
        }
    }
    const uint32_t elapsed = plat::Hundredths() - start;
    // Keeps the phase on screen for at least half a second: after 20 hundredths it waits another
    // 300 ms.
    if (elapsed < 50) plat::Delay((50 - elapsed) * 10);
}
