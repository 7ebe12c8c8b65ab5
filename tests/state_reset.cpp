/*
 * Puts the global game state back to its program-start values by assigning or zero-filling one
 * variable after another, so that a test inherits nothing from the one before it in the same
 * process. The variables are independent here and nothing is derived from them, so the order of
 * the groups does not matter. A new global of this kind needs a line here, or its value leaks from
 * test to test.
 */
#include "tests/state_reset.h"

#include "ai/ai_state.h"
#include "core/state/nation.h"
#include "core/state/savestate.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "pbem/pbem_state.h"
#include "phases/phase_state.h"
#include "trade/trade_state.h"

void ResetGameStateForTest() {
    // The board and the game's counters.
    ZeroFill(Terr);
    // Zero-filling Terr leaves the index of each record at 0 as well. A test that needs numbered
    // records must call ClearTerr afterwards.
    ZeroFill(CityBuilt);
    ZeroFill(PreMoveTerr);
    ZeroFill(PreMoveCityBuilt);
    ZeroFill(PostMoveTerr);
    ZeroFill(PostMoveCityBuilt);
    Options = GameOptions{3, 0, 0, 0x62, 0x0400};
    Round = 0;
    Phase = 0;
    CurrentNation = 0;
    NationsInGame = 0;
    PlayerCount = 0;
    CensusCount = 0;
    ZeroFill(CensusOrder);
    TurnOrderCount = 0;
    ZeroFill(TurnOrder);
    TradeSession = 0;
    CardDrawPending = 0;
    CensusInvalid = 0;
    PlaybackReady = 0;
    PlaybackRound = 0;
    // The generator starts from 1, not 0, so each test that draws numbers after a reset sees the
    // same sequence, beginning with 346.
    RandomSeed = 1;
    ConfigStamp = 0;
    ZeroFill(LoadedPbemBaseName);

    // The nations.
    ZeroFill(Nations);
    ZeroFill(PostMoveNations);
    ZeroFill(PreTradeNations);
    // InitNationRecords sets this again from PlayerCount, for example to 47 for three players.
    TokensPerNation = 55;

    // Trade.
    ZeroFill(TradingStock);
    ZeroFill(DiscardStack);
    ZeroFill(HeldDiscards);
    HeldDiscardsPending = 0;
    ReturnPilesPending = 0;
    ZeroFill(CounterOfferTable);
    CounterOfferCnt = 0;
    ZeroFill(RankedResponses);
    RankedCnt = 0;
    AcceptancePending = 0;
    ZeroFill(TradeLog);
    ZeroFill(PbemTradeRecords);
    ZeroFill(PbemTraded);
    SitOut = 0;
    ZeroFill(WantsTrade);
    TradingEverPossible = 0;
    // Zero is the program-start value. SetUpSmallGame writes -1 into each entry when it builds a
    // game.
    ZeroFill(StackBought);
    ZeroFill(WantedCnt);
    ZeroFill(BuyDeclaration);

    // The phases.
    for (std::vector<MoveRecord>& list : MoveLists) std::vector<MoveRecord>().swap(list);
    // The lists above are swapped with empty temporaries, which frees their storage too, where
    // clear() would keep the capacity.
    ZeroFill(MoveCount);
    MoveCountCurrent = 0;
    ZeroFill(BoughtCount);
    ZeroFill(BoughtList);
    ZeroFill(GoodsUsed);
    ZeroFill(GrainUsed);
    ZeroFill(Fought);
    ZeroFill(SurplusRemoved);
    ZeroFill(ScoreHistory);
    ZeroFill(CouldNotPopulate);

    // The computer players.
    ZeroFill(PreRolled);
    ZeroFill(TerrValue);
    ZeroFill(TerrValueBase);
    ZeroFill(TerrPlanFlags);
    ZeroFill(CitySiteValue);
    ZeroFill(TerrAnalysis);
    ZeroFill(TargetStack);
    ZeroFill(LastSessionPicky);

    // Play by email.
    ZeroFill(PbemPlayers);
    PbemHost = 0;
    ZeroFill(PbemBaseName);
    PbemGameId = 0;
    ZeroFill(FileName);
}
