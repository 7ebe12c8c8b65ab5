/*
 * Rebuilds TurnOrder in rising nation number, limited to eight entries, and then relabels the
 * nation tabs.
 */
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "phases/stock.h"
#include "ui/input.h"

void SetTurnOrderByNumber() {
    TurnOrderCount = 0;
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (NationInPlay(n) && TurnOrderCount < 8) TurnOrder[TurnOrderCount++] = static_cast<int16_t>(n);
    LabelNationTabs(GameScreenButtons, GameScreenFirstTab);
}
