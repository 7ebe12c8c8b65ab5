/*
 * Runs the calamity phase: it trims the hands, lists the calamity cards still held and resolves
 * them one after another. ResolveCalamities builds CalamityList once and passes each handler an
 * index into it. DiscardResolvedCalamity uses that index to take the card out of the victim's
 * hand, but leaves the list alone, so the indices of later entries stay valid. Eliminations are
 * checked after each entry, and a victim no longer in play is passed over.
 */
#include "calamity/calamity_driver.h"

#include <algorithm>

#include "ai/score_gap.h"
#include "calamity/barbarians.h"
#include "calamity/calamity_handlers.h"
#include "calamity/flood_epidemic.h"
#include "calamity/loss_lists.h"
#include "calamity/calamity_phases.h"
#include "calamity/calamity_state.h"
#include "core/shell/integrity.h"
#include "core/shell/round_driver.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "trade/cards.h"
#include "trade/hands.h"
#include "ui/event_media.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/text.h"

HeldCalamity CalamityList[kCalamityListSize];
int32_t CalamityCnt;
int32_t TokensMostlyInPlay[10];
void (*CalamityObserver)(int, int, bool) = nullptr;

namespace {

constexpr int kCalamitiesKept = 2;

bool InPlay(int n) { return Nations[n].player_kind != kNotInPlay; }

int HeldCount(const Nation& nat) { return nat.calamities_held < kMaxCalamitiesHeld ? nat.calamities_held : kMaxCalamitiesHeld; }

// The order is that of the card numbers, because HandlerOfCalamity indexes with card -
// kFirstCalamity. A handler in the wrong place would resolve another card's calamity.
constexpr CalamityHandler kHandlers[kLastCardId - kFirstCalamity + 1] = {
    ResolveVolcanoEarthquake, ResolveTreachery,     ResolveFamine,         ResolveSuperstition,
    ResolveCivilWar,          ResolveSlaveRevolt,   ResolveFlood,          ResolveBarbarianHordes,
    ResolveEpidemic,          ResolveCivilDisorder, ResolveIconoclasm,     ResolvePiracy,
};

}  // namespace

int HasCalamities() {
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (Nations[n].calamities_held > 0) return 1;
    return 0;
}

std::string ZeusDiscards(int nation) {
    Nation& nat = Nations[nation];
    const int k = HeldCount(nat) - kCalamitiesKept;
    if (k <= 0) return "";
    std::string text = std::string("Zeus takes pity upon ") + NationName[nation] + " and discards ";
    for (int i = 0; i < k; ++i) {
        // The hand size is read again in each round because the removal below shortens the hand,
        // and the card is noted before it goes. With 5 held, 3 are discarded and the names are
        // joined as "A, B and C".
        const int r = ScaleRandom(Random(), HeldCount(nat));
        const int card = nat.calamity[r];
        ReturnCardToStack(card);
        if (i > 0) text += i == k - 1 ? " and " : ", ";
        text += CardName[card];
        RemoveCardFromHand(card, nat);
    }
    return text + ".";
}

void DiscardExtraCalamities() {
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        if (!InPlay(n)) continue;
        const std::string text = ZeusDiscards(n);
        if (!text.empty()) ShowEventMessage(WaitContinue, n, FocusNation, text.c_str(), MediaZeus);
    }
}

void ListHeldCalamities() {
    CalamityCnt = 0;
    // Cards form the outer loop, so lower card numbers are resolved first and nations follow in
    // number order within a card. Entries beyond kCalamityListSize are left out.
    for (int c = kFirstCalamity; c <= kLastCardId; ++c) {
        for (int n = 1; n <= kLastPlayableNation; ++n) {
            const Nation& nat = Nations[n];
            for (int k = 0; k < HeldCount(nat); ++k) {
                if (nat.calamity[k] != c || CalamityCnt >= kCalamityListSize) continue;
                CalamityList[CalamityCnt++] = {static_cast<uint8_t>(c), nat.calamity_from[k], static_cast<uint8_t>(n)};
            }
        }
    }
}

void DiscardResolvedCalamity(int index) {
    if (index < 0 || index >= CalamityCnt) return;
    const HeldCalamity& h = CalamityList[index];
    if (h.victim < 1 || h.victim > kLastPlayableNation) return;
    HeldDiscardsPending = 1;
    Nation& nat = Nations[h.victim];
    // One call removes one card, the first that matches, even if the hand holds another of the
    // same number.
    for (int k = 0; k < HeldCount(nat); ++k) {
        if (nat.calamity[k] != h.card) continue;
        RemoveCardFromHand(h.card, nat);
        ReturnCardToStack(h.card);
        return;
    }
}

CalamityHandler HandlerOfCalamity(int card) { return IsCalamity(card) ? kHandlers[card - kFirstCalamity] : nullptr; }

void ResolveCalamities() {
    if (!HasCalamities()) {
        ShowEventMessage(100, TurnOrder[0], FocusNation, "", MediaNone);
        return;
    }
    PlayPhaseMusic();
    MessageRect = kDefaultMessageRect;
    // This must come before the listing, or CalamityList would name cards that have already gone
    // back to the stack.
    if ((Options.flags & kOptExtraCalamities) == 0) DiscardExtraCalamities();
    ListHeldCalamities();
    int count = 0;
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (InPlay(n) && count < 8) TurnOrder[count++] = static_cast<int16_t>(n);
    for (int i = count; i < 8; ++i) TurnOrder[i] = 0;
    TurnOrderCount = static_cast<int16_t>(count);
    LabelNationTabs(GameScreenButtons, GameScreenFirstTab);
    ResetEventMedia();
    for (int16_t& g : GrainUsed) g = 0;
    for (int i = 0; i < CalamityCnt; ++i) {
        const HeldCalamity& h = CalamityList[i];
        // Tested again for each entry, since CheckEliminations below may have taken the victim out
        // after an earlier calamity.
        if (h.victim >= 1 && h.victim <= kLastPlayableNation && InPlay(h.victim)) {
            const int tokens = Nations[h.victim].tokens_inplay;
            // The percentage is cut to a whole number: of 55 tokens, 42 in play give 76 and set
            // the mark, while 41 give 74 and clear it. The test of TokensPerNation prevents a
            // division by zero.
            TokensMostlyInPlay[h.victim] = TokensPerNation > 0 && tokens * 100 / TokensPerNation > 75 ? 1 : 0;
            BuildScoreDifferences();
            // Set before the handler runs, because handlers such as ResolveBarbarianHordes pass
            // CurCalamity on with their messages.
            CurCalamity = h.card;
            if (CalamityObserver != nullptr) CalamityObserver(h.card, h.victim, false);
            if (CalamityHandler handler = HandlerOfCalamity(h.card)) handler(i);
            if (CalamityObserver != nullptr) CalamityObserver(h.card, h.victim, true);
        }
        CheckEliminations();
        CheckGameIntegrity();
    }
}

void ResetCalamityWorkState() {
    std::fill(std::begin(PirateVictims), std::end(PirateVictims), 0);
    std::fill(std::begin(FirstFactionMarks), std::end(FirstFactionMarks), 0);
    std::fill(std::begin(SecondFactionMarks), std::end(SecondFactionMarks), 0);
    for (RiverRecord& r : Rivers) r.score = 0;
    ResetBarbarianState();
}
