// The round driver: the next state of every state, the choice after ACCEPT TRADES, whether
// trading is possible, the autosaves written on the way and the stop after N rounds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/shell/autosave.h"
#include "core/shell/integrity.h"
#include "core/shell/round_driver.h"
#include "core/shell/save_files.h"
#include "core/state/cmdline.h"
#include "core/state/savefile.h"
#include "core/state/terrflag.h"
#include "platform/files.h"
#include "state_fixture.h"
#include "tests/ui_fixture.h"
#include "trade/trade_phases.h"

namespace {

// Puts five computer nations into chosen states by writing the global game state directly, then
// calls RunRoundState or one of the driver's smaller decisions and checks what comes back. Phase
// selects the state to run and afterwards holds the next one, while the autosaves left on disk are
// read back through their description text. Because those globals outlive a test, SetUp builds the
// game afresh and TearDown writes back the flag table and the demo count.
class RoundDriver : public testing::Test {
protected:
    void SetUp() override {
        SetUpSmallGame(5);
        NationsInGame = 5;
        DemoPlayers = 5;  // a game of computer nations whose screens go on by themselves
        InitTradingCards();
        // Every nation keeps its tokens through growth and the surplus removal.
        PlaceOneTokenEach();
        // The copy has to be taken before the next line overwrites entries of the table, since
        // TearDown writes it back.
        std::memcpy(saved_flags_, TerrFlag, sizeof TerrFlag);
        for (int n = 1; n <= 5; ++n) TerrFlag[10 * n].site = 5 << 3;
        std::memset(TerrInPlay, 1, sizeof TerrInPlay);
        // Zero switches the stop off. A limit left from another test would make a SHOW AST state
        // throw ProgramExit.
        SetStopAfterRounds(0);
        // The computer nations' screens go on by themselves, as in the self-running demo.
        DemoPlayers = 5;
    }
    void TearDown() override {
        DemoPlayers = 0;
        std::memcpy(TerrFlag, saved_flags_, sizeof TerrFlag);
    }
    TerrFlagRecord saved_flags_[kPositions];
    // Clears the whole hand first, so the nation holds exactly count goods cards, all in entry 1.
    // Calamities are counted in a separate field that stays as it was.
    static void GiveCards(int n, int count) {
        std::memset(Nations[n].goods, 0, sizeof Nations[n].goods);
        Nations[n].goods[1] = static_cast<uint8_t>(count);
    }
    ScratchDir dir_;
    uitest::ScreenLayer screen_;
};

// The description field starts at byte 24 and ends before byte 75, which is room for 50 characters
// and a zero. A missing or short file gives "", the value the tables use for "no new autosave".
std::string Description(const std::string& file) {
    const std::vector<uint8_t> b = ReadBytes(file);
    if (b.size() < 75) return "";
    return std::string(reinterpret_cast<const char*>(b.data() + 24));
}

TEST_F(RoundDriver, EveryStateLeadsToTheNextAndAutosavesWhereTheRoundSays) {
    // state, next, the description "savgamea.dat" carries afterwards ("" no new autosave)
    struct Case {
        PhaseId state, next;
        const char* saved;
    } cases[] = {
        {PhaseTaxation, PhasePopulationExpansion, "AutoSaved after TAXATION - R1"},
        {PhasePopulationExpansion, PhaseCensus, "AutoSaved after POPULATION EXPANSION - R1"},
        {PhaseCensus, PhaseShipMaintenance, "AutoSaved after CENSUS - R1"},
        {PhaseShipMaintenance, PhaseShipConstruction, "AutoSaved after SHIP MAINTENANCE - R1"},
        {PhaseShipConstruction, PhaseMovement, "AutoSaved after SHIP CONSTRUCTION - R1"},
        {PhaseMovement, PhaseConflict, "AutoSaved after MOVEMENT - R1"},
        {PhaseViewMovement, PhaseConflict, ""},
        {PhaseConflict, PhaseCityConstruction, "AutoSaved after CONFLICT - R1"},
        {PhaseCityConstruction, PhaseRemoveSurplus, "AutoSaved after CITY CONSTRUCTION - R1"},
        {PhaseRemoveSurplus, PhaseCitySupport, "AutoSaved after REMOVE SURPLUS - R1"},
        {PhaseCitySupport, PhaseAcquireGoods, "AutoSaved after CITY SUPPORT - R1"},
        {PhaseAcquireGoods, PhaseDeclareOffers, "AutoSaved after ACQUIRE GOODS - R1"},
        {PhaseDeclareOffers, PhaseCalamities, ""},
        {PhaseCounterOffers, PhaseAcceptTrades, "AutoSaved after COUNTER OFFERS - R1"},
        {PhaseAcceptTrades, PhaseCalamities, "AutoSaved after ACCEPT TRADES - R1"},
        {PhaseCalamities, PhaseMonotheismConvert, "AutoSaved after CALAMITIES - R1"},
        {PhaseMonotheismConvert, PhaseCitySupport2, "AutoSaved after MONOTHEISM CONVERT - R1"},
        {PhaseCitySupport2, PhaseAcquireAdvances, "AutoSaved after CITY SUPPORT - R1"},
        {PhaseAcquireAdvances, PhaseDiscardExcess, "AutoSaved after ACQUIRE VELTARIS - R1"},
        {PhaseDiscardExcess, PhaseShowAst, "AutoSaved after DISCARD EXCESS - R1"},
        {PhaseShowAst, PhaseTaxation, "AutoSaved after SHOW AST - R2"},
    };
    for (const Case& c : cases) {
        // Without this, the autosave of the previous row could pass for a new one in a row that
        // expects none.
        plat::RemoveFile("savgamea.dat");
        // The SHOW AST row raises Round to 2 before its save, so the round is set again for each
        // row.
        Round = 1;
        Phase = c.state;
        EXPECT_FALSE(RunRoundState());
        EXPECT_EQ(Phase, c.next) << "state " << c.state;
        EXPECT_EQ(Description("savgamea.dat"), c.saved) << "state " << c.state;
        // Rows without an autosave have no bytes to check.
        if (c.saved[0] != '\0') {
            const std::vector<uint8_t> b = ReadBytes("savgamea.dat");
            EXPECT_TRUE(SaveFileCrcOk(b.data(), b.size())) << "state " << c.state;
        }
    }
}

TEST_F(RoundDriver, ShowAstWritesTheEndOfRoundSaveBeforeTheChartStep) {
    // Round goes up between the two saves: "savgameb.dat" still says 4, while "savgamea.dat",
    // written later in the same call, says 5.
    Round = 4;
    Phase = PhaseShowAst;
    RunRoundState();
    EXPECT_EQ(Description("savgameb.dat"), "AutoSaved at end of Round 4");
    EXPECT_EQ(Round, 5);
    EXPECT_EQ(Description("savgamea.dat"), "AutoSaved after SHOW AST - R5");
}

// Only a self-running demo, which no player plays, writes its autosaves without waiting for the
// disk; any game with players keeps the synced write.
TEST_F(RoundDriver, OnlyADemoWritesItsAutosavesUnsynced) {
    // The 3 shows that a nonzero count is enough and that it need not match the number of nations.
    for (int demo : {0, 3, 8}) {
        DemoPlayers = static_cast<int16_t>(demo);
        EXPECT_EQ(AutosaveSync(), demo != 0 ? plat::WriteSync::kUnsynced : plat::WriteSync::kSynced) << demo;
    }
    DemoPlayers = 0;
}

TEST_F(RoundDriver, AnotherTradeSessionNeedsEnoughNationsWithEnoughGoods) {
    // Another session needs three nations that want to trade and hold enough cards, or two with
    // the variant, and a session number below the limit. Enough means min_goods for humans but six
    // for computers: with a minimum of 4, five cards fail for computers and four pass for humans.
    struct Case {
        const char* what;
        int log_count, wanting, cards, min_goods, sessions, session, human;
        bool two_variant;
        PhaseId next;
    } cases[] = {
        {"no trade this session", 0, 5, 9, 6, 4, 1, 0, false, PhaseCalamities},
        {"three of five want and hold enough", 1, 3, 9, 6, 4, 1, 0, false, PhaseDeclareOffers},
        {"two of five are too few", 1, 2, 9, 6, 4, 1, 0, false, PhaseCalamities},
        {"two suffice with the variant", 1, 2, 9, 6, 4, 1, 0, true, PhaseDeclareOffers},
        {"last session reached", 1, 5, 9, 6, 2, 2, 0, false, PhaseCalamities},
        {"computers need six cards", 1, 5, 5, 4, 4, 1, 0, false, PhaseCalamities},
        {"humans need min_goods", 1, 5, 4, 4, 4, 1, 1, false, PhaseDeclareOffers},
    };
    for (const Case& c : cases) {
        // Rows set the variant flag and the player kinds without clearing them, so each row starts
        // from the fixture's state again.
        SetUp();
        TradeLog.count = static_cast<uint8_t>(c.log_count);
        // The minimum sits in the high four bits and the session limit in the low four: 6 and 4
        // give 0x64.
        Options.trade_rules = static_cast<uint8_t>((c.min_goods << 4) | c.sessions);
        if (c.two_variant) Options.flags |= kOptTwoForTradeRound;
        TradeSession = static_cast<int16_t>(c.session);
        std::memset(WantsTrade, 0, sizeof WantsTrade);
        for (int n = 1; n <= 5; ++n) {
            WantsTrade[n] = n <= c.wanting ? 1 : 0;
            GiveCards(n, c.cards);
            if (c.human) Nations[n].player_kind = kHuman;
        }
        EXPECT_EQ(ChooseStateAfterAcceptTrades(), c.next) << c.what;
        // The session number goes up only when another session opens, for example from 1 to 2, and
        // stays put on the way to CALAMITIES.
        EXPECT_EQ(TradeSession, c.next == PhaseDeclareOffers ? c.session + 1 : c.session) << c.what;
    }
}

TEST_F(RoundDriver, TradingIsPossibleWithTwoNationsHoldingTheMinimum) {
    Options.trade_rules = 0x42;  // 4 goods
    for (int n = 1; n <= 5; ++n) GiveCards(n, 0);
    // One nation with enough cards has nobody to trade with.
    GiveCards(1, 4);
    EXPECT_EQ(TradingIsPossible(), 0);
    // Three goods and one calamity make the minimum of 4. The six cards asked of computer nations
    // after ACCEPT TRADES play no part here.
    GiveCards(2, 3);
    Nations[2].calamities_held = 1;  // calamities count as cards held
    EXPECT_EQ(TradingIsPossible(), 1);
    // A nation out of play is not counted even though it still holds its cards.
    Nations[2].player_kind = kNotInPlay;
    EXPECT_EQ(TradingIsPossible(), 0);
}

TEST_F(RoundDriver, DeclareOffersGoesOnToCalamitiesOrTrades) {
    // Empty hands make trading impossible, so the state skips the trade states altogether.
    for (int n = 1; n <= 5; ++n) GiveCards(n, 0);
    Phase = PhaseDeclareOffers;
    RunRoundState();
    EXPECT_EQ(Phase, PhaseCalamities);
    EXPECT_EQ(TradingEverPossible, 0);
    EXPECT_FALSE(plat::FileExists("savgamea.dat"));  // no autosave when trading is not possible

    // Cards for two nations taken from stack 0 so the card check still adds up.
    TradingStock[0].count = static_cast<int16_t>(TradingStock[0].count - 12);
    // The 12 cards taken from the stack come back as two hands of six, which keeps the total
    // unchanged.
    GiveCards(1, 6);
    GiveCards(2, 6);
    // A leftover wish from an earlier session, which DECLARE OFFERS has to clear.
    WantsTrade[3] = 1;
    Phase = PhaseDeclareOffers;
    RunRoundState();
    EXPECT_EQ(Phase, PhaseCounterOffers);
    EXPECT_EQ(TradingEverPossible, 1);
    EXPECT_EQ(WantsTrade[3], 0);
    EXPECT_EQ(Description("savgamea.dat"), "AutoSaved after DECLARE OFFERS - R1");
}

TEST_F(RoundDriver, MovementKeepsThePostMoveCopiesAndClearsTheRecordedMovesFlagAtConflict) {
    Options.flags |= kOptMovesRecorded;
    Phase = PhaseMovement;
    RunRoundState();
    EXPECT_EQ(PlaybackReady, 1);
    EXPECT_EQ(PlaybackRound, Round);
    // The copy must match the nations as the movement state leaves them, so nothing may change
    // them after it is taken.
    EXPECT_EQ(std::memcmp(PostMoveNations, Nations, sizeof Nations), 0);
    EXPECT_NE(Options.flags & kOptMovesRecorded, 0);
    // The first call left Phase at PhaseConflict, so this one runs the conflict state, and that is
    // where the flag goes.
    RunRoundState();
    EXPECT_EQ(Options.flags & kOptMovesRecorded, 0);
}

TEST_F(RoundDriver, LoopingEffectVolume) {
    EXPECT_EQ(LoopingEffectVolume(9), 56);
    EXPECT_EQ(LoopingEffectVolume(1), 1);
    // Level 0 gives the same 1 as level 1 and not zero.
    EXPECT_EQ(LoopingEffectVolume(0), 1);
    EXPECT_EQ(LoopingEffectVolume(4), 28);
}

TEST_F(RoundDriver, StopsWithStatusZeroAfterTheNthShowAst) {
    // The count is of SHOW AST states run since this call, not of the Round number: the first goes
    // on to TAXATION and the second ends the program.
    SetStopAfterRounds(2);
    Phase = PhaseShowAst;
    RunRoundState();
    EXPECT_EQ(Phase, PhaseTaxation);
    Phase = PhaseShowAst;
    try {
        RunRoundState();
        // Reached only if the call returns instead of throwing.
        ADD_FAILURE() << "no stop";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.status, 0);
    }
    SetStopAfterRounds(0);
}

TEST_F(RoundDriver, EndOfGameSaveRewritesThePhaseAutosave) {
    Round = 3;
    AutoSaveAfterPhase(PhaseDiscardExcess);
    // Round is now 9 in memory and 3 in the file, so a rewrite that loaded the autosave into the
    // live game would show in the next check.
    Round = 9;  // the live state moves on and stays for the final standings
    EXPECT_TRUE(AutoSaveEndOfGame());
    EXPECT_EQ(Round, 9);
    EXPECT_EQ(Description("savgamea.dat"), "AutoSaved at End of Game");
    const std::vector<uint8_t> b = ReadBytes("savgamea.dat");
    EXPECT_TRUE(SaveFileCrcOk(b.data(), b.size()));
}

}  // namespace
