// The calamity screens on a four-nation hot-seat board of the real data set: two humans and two
// computers. The first human suffers a famine, chooses its losses and assigns the secondary
// losses; the second human, a secondary victim, chooses its own; then the second human takes a
// computer's city by treachery, and the other calamities strike the computers with their
// messages over the map.
#include <cstdio>

#include "calamity/calamity_driver.h"
#include "calamity/calamity_handlers.h"
#include "calamity/calamity_phases.h"
#include "calamity/calamity_state.h"
#include "core/shell/dispatch.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "platform/input.h"
#include "platform/system.h"
#include "tests/calamity_cards.h"
#include "tests/real_board.h"
#include "trade/cards.h"
#include "trade/hands.h"
#include "trade/trade_phases.h"
#include "ui/mouse.h"

namespace {

void Deal(int n, int card, int from) { DealCard(n, card, from); }

void Strike(int card) {
    ListHeldCalamities();
    for (int i = 0; i < CalamityCnt; ++i) {
        if (CalamityList[i].card != card) continue;
        CurCalamity = card;
        HandlerOfCalamity(card)(i);
        CheckEliminations();
    }
}

}  // namespace

int main() {
    if (const int status = realboard::StartScreenProgram("calamity_screens_demo", 4)) return status;
    realboard::PlaceHomeUnits(3);
    const int h1 = TurnOrder[0], h2 = TurnOrder[1], c1 = TurnOrder[2], c2 = TurnOrder[3];
    Options.humans = 2;
    Options.computers = 2;
    Nations[c1].player_kind = kComputer;
    Nations[c2].player_kind = kComputer;
    // The others have units enough for the famine's twenty points to be assigned.
    for (int k = 1; k < 4; ++k) AddTokens(Nations[TurnOrder[k]].terr_occp[0] - 1, TurnOrder[k], 6);
    for (int k = 0; k < 4; ++k) realboard::MatchStockToMap(TurnOrder[k]);
    RandomSeed = 42;
    InitTradingCards();
    Round = 3;
    Phase = PhaseCalamities;
    MarkMouseVisible();
    ShowMouse();
    Deal(h1, 21, 255);
    Strike(21);
    // Cities for the calamities that reduce them.
    for (int n : {c1, c2})
        for (int i = 0; i < 3 && i < Nations[n].terr_occp_count; ++i) AddCity(Nations[n].terr_occp[i] - 1, n);
    Deal(c1, 20, h2);
    Strike(20);
    Deal(c2, 22, 255);
    Strike(22);
    Deal(c1, 24, 255);
    Strike(24);
    for (int i = 0; i < 4 && i < Nations[c1].terr_occp_count; ++i) AddCity(Nations[c1].terr_occp[i] - 1, c1);
    Deal(c1, 28, 255);
    Strike(28);
    for (int i = 0; i < 2 && i < Nations[c2].terr_occp_count; ++i) AddCity(Nations[c2].terr_occp[i] - 1, c2);
    Deal(c2, 19, 255);
    Strike(19);
    FreeSprites();
    FreeMapData();
    plat::Shutdown();
    return 0;
}
