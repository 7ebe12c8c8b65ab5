// The placement screen of a person whose stock cannot pay the full growth: the stock is placed
// token by token on the territories that still have growth allowed, until none is left.
#include <cstdio>

#include "calamity/loss_lists.h"
#include "core/state/config.h"
#include "core/state/nation.h"
#include "core/state/primitives.h"
#include "core/state/terrnames.h"
#include "phases/choice_screen.h"
#include "phases/population.h"
#include "phases/stock.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/pages.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

const ButtonSet kPopExpansionButtons = [] {
    ButtonSet s{};
    // The two hot areas have no label; they lie on the arrows that DrawPlacementFrame draws at the
    // same coordinates.
    AppendButton(s, MakeButton(251, 390, 13, 19, "", ButtonPrev, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(376, 390, 13, 19, "", ButtonNext, StyleHotArea, FontNormal));
    AppendButton(s, MakeButton(169, 410, 100, 19, "DISTRIBUTE ALL", ButtonDistributeAll, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(269, 410, 100, 19, "ADD ONE", ButtonAddOne, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(369, 410, 100, 19, "ADD MAX", ButtonAddMax, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(219, 430, 100, 19, "RESTART", ButtonRestart, StyleFramed, FontNormal));
    AppendButton(s, MakeButton(319, 430, 100, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    return s;
}();

// One token from the stock to position p, within its allowance; false when none could go.
bool PlaceOne(int n, int p) {
    TerrRecord& t = TerrAt(p);
    if (Nations[n].stock == 0 || t.unmoved[n - 1] <= 0) return false;
    AddTokens(p, n, 1);
    // The allowance falls with each token: a territory allowed 2 takes two calls and refuses the
    // third.
    --t.unmoved[n - 1];
    TakeTokensFromStock(n, 1);
    return true;
}

void DrawPlacementFrame(int n) {
    DrawPhaseBackground();
    DrawArrowPair(251, 376, 390);
    // The drawing target is shared, so the earlier one is put back after the caption is drawn on
    // page 1.
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    plat::SetColor(5);
    SelectFont(FontNormal);
    PrintRightAligned(303, 374, "LEFT IN");
    PrintText(336, 374, "STOCK");
    plat::SetTarget(old);
    char text[160];
    std::snprintf(text, sizeof text,
                  "%s, you have insufficient stock for full expansion. Choose territories to be expanded.",
                  NationName[n]);
    ShowChoiceMessage(text);
}

void SetPlacementButtons(int n) {
    // FINISHED opens only when the stock is used up. The phase calls this screen with a stock
    // below the full need, so the allowances have room for all of it.
    const bool placed = Nations[n].stock == 0;
    SetButtonEnabled(GameScreenButtons, ButtonDone, placed ? 1 : 0);
    for (const int id : {ButtonDistributeAll, ButtonAddOne, ButtonAddMax})
        SetButtonEnabled(GameScreenButtons, id, placed ? 0 : 1);
    DrawButtonSet(GameScreenButtons);
}

// Passes over the list, one token to every entry with allowance left, until the stock is out.
void DistributeAll(int n) {
    // Allowances of 2, 1 and 2 with a stock of 4 get 1, 1, 1 in the first pass and one more for
    // the first entry in the second. A pass that places nothing ends the loop.
    for (bool any = true; any && Nations[n].stock > 0;) {
        any = false;
        // PlaceOne must stand left of the ||; the other way round, no more tokens would be placed
        // in a pass after its first success.
        for (int i = 0; i < ChoiceCount && Nations[n].stock > 0; ++i) any = PlaceOne(n, ChoiceList[i]) || any;
    }
}

}  // namespace

void ManualPopExpansion(int n) {
    MessageRect.h = 21;
    // The copy predates the allowances, so RESTART has to set them again after putting it back.
    const Board saved = Game.board;
    SetGrowthAllowance(n);
    AddGameScreenButtons(kPopExpansionButtons);
    DrawPlacementFrame(n);
    ListAreasForChoice(n, AreasGrowthAllowance, 0);
    int current = 0;
    bool moved = true;
    for (int r = ChoiceNone; r != ChoiceDone;) {
        // An empty list gives -1, and the adding branches below then do nothing.
        const int p = ChoiceCount > 0 ? ChoiceList[current] : -1;
        DrawCountBox(310, 370, Nations[n].stock);
        DrawNameBox(265, 390, 110, p >= 0 ? TerritoryName(p) : "");
        SetPlacementButtons(n);
        // The map is focused again only after a change of territory or board, not after each
        // input.
        if (moved) FocusChoice(p, n);
        ShowBottomPanel();
        r = WaitForChoice(GameScreenButtons, 1);
        const int before = current;
        bool board_changed = false;
        // A result of 0 or more is an index into the list; the button codes tested below are
        // separate.
        if (r >= 0) {
            current = r;
        } else if (r == ChoicePrev || r == ChoiceNext) {
            current = StepChoice(current, r);
        } else if (p >= 0 && r == ChoiceAddOne) {
            board_changed = PlaceOne(n, p);
        } else if (p >= 0 && r == ChoiceAddMax) {
            while (PlaceOne(n, p)) board_changed = true;
            // The loop may have stopped because the stock ran out; what is left of the allowance
            // at p is then dropped.
            TerrAt(p).unmoved[n - 1] = 0;
        } else if (p >= 0 && r == ChoiceDistributeAll) {
            DistributeAll(n);
            TerrAt(p).unmoved[n - 1] = 0;
            board_changed = true;
        } else if (r == ChoiceRestart) {
            char text[120];
            std::snprintf(text, sizeof text, "Restart %s Population Expansion?", NationAdjective[n]);
            // A refusal goes straight back to waiting: r is not ChoiceDone, and neither list nor
            // board has changed.
            if (ConfigFlag(kCfgRestartConfirm) && AskYesNo(text) != ChoiceYes) continue;
            Game.board = saved;
            SetGrowthAllowance(n);
            current = 0;
            board_changed = true;
        }
        // Territories whose allowance is spent drop out, so the list may now be shorter than
        // current and the index must be clamped before its next use.
        ListAreasForChoice(n, AreasGrowthAllowance, 0);
        current = ClampChoice(current);
        moved = board_changed || current != before;
    }
    RemoveGameScreenButtons(kPopExpansionButtons);
    // Gives the message area back the height it had before this screen lowered it to 21.
    MessageRect.h = 35;
}
