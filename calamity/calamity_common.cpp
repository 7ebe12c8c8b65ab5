/*
 * Gives the calamity handlers the steps they share: who decides, how long a message waits, tokens
 * going back to stock, and the texts and loss strip on the screen. The helpers keep no state of
 * their own and work on the game's globals, such as Nations, CalamityList and MessageRect.
 * AnnounceNoCities also discards the card, so a handler that gets true from it has nothing left to
 * resolve.
 */
#include "calamity/calamity_common.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/state/cmdline.h"
#include "core/state/config.h"
#include "core/state/primitives.h"
#include "core/state/territory.h"
#include "phases/stock.h"
#include "calamity/calamity_driver.h"
#include "calamity/calamity_state.h"
#include "phases/conflict.h"
#include "platform/video.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/pages.h"
#include "ui/text.h"

bool DecidesByRule(int n) { return Nations[n].player_kind != kHuman || (Options.flags & kOptPbem) != 0; }

int CalamityPause() {
    if (ConfigFlag(kCfgPauseCalamity)) return WaitContinue;
    return DemoPlayers != 0 ? 1500 : 2000;
}

int CalamityPauseFor(int ms) { return ConfigFlag(kCfgPauseCalamity) ? WaitContinue : ms; }

const char* CalamityWord(int card) {
    switch (card) {
        case 19: return "Volcano";
        case 20: return "Treachery";
        case 21: return "Famine";
        case 22: return "Superstition";
        case 23: return "Civil War";
        case 24: return "Slave Revolt";
        case 25: return "Flood";
        case 26: return "Barbarian Hordes";
        case 27: return "Epidemic";
        case 28: return "Civil Disorder";
        case 29: return "Iconoclasm";
        case 30: return "Piracy";
        default: return "";
    }
}

bool OwnCityAt(int p, int n) { return p >= 0 && p < kPositions && CityStands(p) && CityBuilt[p].owner == n; }

// k is cut to what is there: 5 asked of 3 returns 3, and a k of 0 or less changes nothing. The map
// and the stock are changed by the same number, so callers should count with the result, not with
// k.
int TakeTokensToStock(int p, int n, int k) {
    const int taken = std::min<int>(k, std::max<int>(0, TokensAt(p, n)));
    if (taken <= 0) return 0;
    RemoveTokens(p, n, 0, taken);
    ReturnTokensToStock(n, taken);
    return taken;
}

void DrawLabelPair(int right_edge, const char* right_text, int left_x, const char* left_text, int y) {
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    SelectFont(FontNormal);
    plat::SetColor(5);
    PrintRightAligned(right_edge, y, right_text);
    PrintText(left_x, y, left_text);
    plat::SetTarget(old);
}

bool AnnounceNoCities(int index, int v, const char* format) {
    if (Nations[v].cities_built > 0) return false;
    char text[200];
    std::snprintf(text, sizeof text, format, NationName[v]);
    ShowEventMessage(WaitContinue, v, FocusNation, text, CurCalamity);
    DiscardResolvedCalamity(index);
    return true;
}

// Text beyond 599 characters is cut off to fit the buffer.
std::string Format(const char* format, ...) {
    char text[600];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

int CalamityTrader(int index) {
    if (index < 0 || index >= CalamityCnt) return 0;
    const int t = CalamityList[index].trader;
    // The range test comes first, so NationInPlay is not asked about a number outside the playable
    // nations.
    return t >= 1 && t <= kLastPlayableNation && NationInPlay(t) ? t : 0;
}

void ShowStep(int wait, int n, int p, const std::string& text) { ShowEventMessage(wait, n, p, text.c_str(), MediaNone); }

int ShowLossStrip(const ButtonSet& buttons, const char* title) {
    // The height is 20 while the strip is up and 35 afterwards, whatever it was on entry. The
    // buttons added below must be the same ones removed after the summary, or they would stay
    // among the game screen's.
    MessageRect.h = 20;
    SetBackground(BgMapScreen);
    ScreenBackground = BgMapScreen;
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    ShowPhaseName();
    AddGameScreenButtons(buttons);
    DrawButtonSet(GameScreenButtons);
    const int r = ShowUnitsLostSummary(0, title);
    RemoveGameScreenButtons(buttons);
    MessageRect.h = 35;
    return r;
}
