// The stop points of a play-by-email file, one round-driver state at a time from prepared
// states: where the run stops, what the turn-in then carries, and where it goes on instead.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/shell/round_driver.h"
#include "core/shell/title_menu.h"
#include "core/state/cmdline.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "headless_child.h"
#include "pbem/exchange_files.h"
#include "state_fixture.h"
#include "trade/hands.h"
#include "trade/trade_phases.h"
#include "ui/input.h"
#include "ui_fixture.h"

namespace fs = std::filesystem;

namespace {

// Exit codes of a child whose RunRoundState came back. A stop point ends the process inside the
// call with status 0, so 50 means the run went on to the expected state and 51 that it went on to
// another one.
constexpr int kNoStop = 50, kWrongState = 51;

// AFRICA's file of a five-nation game in round 1, loaded from "AFRC0106.plR"; IBERIA hosts.
class PbemStops : public testing::Test {
protected:
    void SetUp() override {
        SetUpSmallGame(5);
        NationsInGame = 5;
        InitTradingCards();
        PlaceOneTokenEach();
        // TearDown copies the flags back, so that what a test changes in them does not reach the
        // next test in the same process.
        std::memcpy(saved_flags_, TerrFlag, sizeof TerrFlag);
        std::memset(TerrInPlay, 1, sizeof TerrInPlay);
        // With 0 there is no stop by round count, so a child that ends by itself did so for the
        // reason under test.
        SetStopAfterRounds(0);
        DemoPlayers = 5;  // message boxes go on by themselves
        SetupNationTabs(5);
        Options.humans = 5;
        Options.computers = 0;
        Options.flags |= kOptPbem;
        Options.file_nation = kAfrica;
        for (int n = 1; n <= 5; ++n) {
            Nations[n].player_kind = kHuman;
            PbemPlayers[n - 1].nation = static_cast<int8_t>(n);
        }
        // Slots count from 0 and slot n - 1 plays nation n, so slot 1 is nation 2, IBERIA. AFRICA
        // is therefore not the host, and its turn-in is looked for in the PBEM_OUT directory.
        PbemHost = 1;
        std::snprintf(PbemBaseName, sizeof PbemBaseName, "AFRC0106");
        LoadedFileName = "AFRC0106.plR";
        // Three bytes are enough: the live state is already prepared, and the tests look only at
        // whether these files are still there afterwards.
        for (const char* f : {"AFRC0106.plR", "savgameb.dat"}) WriteBytes(f, {1, 2, 3});
    }
    void TearDown() override {
        DemoPlayers = 0;
        std::memcpy(TerrFlag, saved_flags_, sizeof TerrFlag);
    }
    // Cards drawn from the first stacks, so that the card check still adds up.
    static void GiveCards(int n, int count) {
        // The stacks 0, 1 and 2 take turns: seven cards are three from stack 0 and two each from
        // stacks 1 and 2.
        for (int k = 0; k < count; ++k) DrawFromStack(k % 3, n);
    }
    // Runs the state in a child that answers the notices: the acceptance order (CONTINUE at y 290
    // with five nations) and the turn-in notice (y 220). The waits of the phase's own messages
    // may take clicks too, so the two are offered again and again.
    static int Run(PhaseId state, PhaseId next, const std::string& first = "") {
        // The child's function captures nothing, so the two states reach it through statics set
        // before the child starts.
        static PhaseId s_state, s_next;
        s_state = state;
        s_next = next;
        std::string clicks = first;
        for (int i = 0; i < 10; ++i) clicks += "wait 10\nclick 320 295\nwait 10\nclick 320 225\n";
        return headless::RunInChild(clicks, []() -> int {
            uitest::ScreenLayer screen;
            Phase = s_state;
            RunRoundState();
            return Phase == s_next ? kNoStop : kWrongState;
        });
    }
    static std::unique_ptr<GameFileState> TurnIn() {
        auto s = std::make_unique<GameFileState>();
        const ExchangeRead r = ReadExchangeFile(kPbemOutDir, "AFRC0106.hst", s.get(), nullptr);
        EXPECT_EQ(r, ExchangeRead::Ok);
        return s;
    }
    TerrFlagRecord saved_flags_[kPositions];
    ScratchDir dir_;
};

// Each case prepares the live state, runs one state in a child and reads the result back from the
// turn-in, which must name the state after the one that stopped.
TEST_F(PbemStops, EveryAlwaysStopEndsTheRunWithTheNextStateInTheTurnIn) {
    struct Case {
        const char* what;
        PhaseId state, next;
        int session;
        void (*prepare)();
        const char* first_clicks = "";
    } cases[] = {
        {"ACQUIRE GOODS while a nation with a city may buy a card", PhaseAcquireGoods, PhaseDeclareOffers, 1,
         [] {
             AddCity(30, kIllyria);
             // The 20 units come out of the stock, so that the nation's total stays the same.
             Nations[kIllyria].treasury = 20;
             Nations[kIllyria].stock = static_cast<uint8_t>(Nations[kIllyria].stock - 20);
         },
         "wait 100\nclick 365 327\n"},  // FINISHED of the acquisition
        {"DECLARE OFFERS while two other nations can trade", PhaseDeclareOffers, PhaseCounterOffers, 1,
         [] {
             GiveCards(2, 7);
             GiveCards(3, 7);
         }},
        {"ACCEPT TRADES with no one wishing another session", PhaseAcceptTrades, PhaseCalamities, 1, [] {}},
        {"COUNTER OFFERS with another nation's offer out", PhaseCounterOffers, PhaseAcceptTrades, 1,
         [] {
             GiveCards(2, 7);
             TradeOffer& o = Nations[2].offer;
             int k = 0;
             // Takes the first three goods cards in the hand, lowest number first: the first two
             // become the true part of the offer and the third the bluff. With two cards of good 1
             // and one of good 4, truly_stated is 1, 1 and bluff[0] is 4. The comma raises k only
             // after the card is stored.
             for (int c = 1; c <= 18 && k < 3; ++c)
                 for (int i = 0; i < Nations[2].goods[c] && k < 3; ++i) (k < 2 ? o.truly_stated[k] : o.bluff[0]) = static_cast<uint8_t>(c), ++k;
         }},
        {"DISCARD EXCESS after a choice of advances", PhaseDiscardExcess, PhaseShowAst, 1,
         [] { AdvanceChoicePending = 1; }},
        {"DISCARD EXCESS after a choice of city support", PhaseDiscardExcess, PhaseShowAst, 1,
         [] { SupportChoicePending = 1; }},
    };
    // The preparations add up from case to case, so the order matters: nation 2 has 7 cards from
    // DECLARE OFFERS on and 14 at COUNTER OFFERS. Only the files, the session and the two pending
    // choices are set afresh.
    for (const Case& c : cases) {
        // An old turn-in would otherwise satisfy the checks of a case that wrote none.
        fs::remove_all(kPbemOutDir);
        WriteBytes("AFRC0106.plR", {1, 2, 3});
        WriteBytes("savgameb.dat", {1, 2, 3});
        TradeSession = static_cast<int16_t>(c.session);
        AdvanceChoicePending = SupportChoicePending = 0;
        c.prepare();
        EXPECT_EQ(Run(c.state, c.next, c.first_clicks), 0) << c.what;
        auto s = TurnIn();
        EXPECT_EQ(s->state.Phase, c.next) << c.what;
        EXPECT_STREQ(s->description, "AFRICA to Host file") << c.what;
        if (c.state == PhaseAcceptTrades) {
            EXPECT_EQ(s->state.AcceptancePending, 1);
        }
        if (c.state == PhaseAcquireGoods) {
            EXPECT_EQ(s->state.CardDrawPending, 1);  // the host repeats the deal
        }
        if (c.state == PhaseCounterOffers) {
            EXPECT_NE(childreport::ReadText("random.txt").find("AFRICA - "), std::string::npos);
        }
        for (const char* gone : {"AFRC0106.plR", "savgamea.dat", "savgameb.dat"})
            EXPECT_FALSE(fs::exists(gone)) << c.what << ": " << gone;
        EXPECT_EQ(childreport::ReadText("sendhost.txt"),
                  "Email the file AFRC0106.HST located in\nsub-directory to the person hosting this PBEM game.\n");
    }
}

TEST_F(PbemStops, AStateWithoutAChoiceGoesOn) {
    struct Case {
        const char* what;
        PhaseId state, next;
    } cases[] = {
        {"DISCARD EXCESS with nothing chosen after CALAMITIES", PhaseDiscardExcess, PhaseShowAst},
        {"DECLARE OFFERS when no two nations can trade", PhaseDeclareOffers, PhaseCalamities},
        {"CITY CONSTRUCTION without a city to place", PhaseCityConstruction, PhaseRemoveSurplus},
    };
    // The loaded file must survive here, since only an ended stretch removes it; the cases can
    // share the one from SetUp.
    for (const Case& c : cases) {
        AdvanceChoicePending = SupportChoicePending = 0;
        EXPECT_EQ(Run(c.state, c.next), kNoStop) << c.what;
        EXPECT_FALSE(fs::exists("PBEM_OUT/AFRC0106.hst")) << c.what;
        EXPECT_TRUE(fs::exists("AFRC0106.plR")) << c.what;
    }
    // A deal that no purchase can change is final: the stretch goes on.
    AddCity(30, kIllyria);
    // ILLYRIA has a city as in the stopping case, but no units were moved to its treasury. The
    // acquisition still waits for its FINISHED click.
    EXPECT_EQ(Run(PhaseAcquireGoods, PhaseDeclareOffers, "wait 100\nclick 365 327\n"), kNoStop);
    EXPECT_FALSE(fs::exists("PBEM_OUT/AFRC0106.hst"));
}

TEST_F(PbemStops, ASitOutEndsTheTradingStepsWithoutATurnIn) {
    for (const PhaseId state : {PhaseDeclareOffers, PhaseCounterOffers, PhaseAcceptTrades}) {
        // The run before this one removed the file, so each state needs a new one.
        WriteBytes("AFRC0106.plR", {1, 2, 3});
        SitOut = 1;
        std::string clicks;  // CONTINUE lies 30 pixels below the wrapped notice
        // The height of the notice depends on its wrapping, so 25 clicks from y 100 to 460 sweep
        // the column where the button can lie.
        for (int y = 100; y < 470; y += 15) clicks += "wait 10\nclick 320 " + std::to_string(y) + "\n";
        static PhaseId s_state;
        s_state = state;
        // Any return from the state gives 50, whatever phase follows; only a program that ends by
        // itself gives 0.
        EXPECT_EQ(headless::RunInChild(clicks,
                                       []() -> int {
                                           uitest::ScreenLayer screen;
                                           Phase = s_state;
                                           RunRoundState();
                                           return kNoStop;
                                       }),
                  0)
            << "state " << state;
        EXPECT_FALSE(fs::exists("AFRC0106.plR"));
        // Neither place may hold a turn-in: players' files go to PBEM_OUT, a host's own to the
        // working directory.
        EXPECT_FALSE(fs::exists("PBEM_OUT/AFRC0106.hst"));
        EXPECT_FALSE(fs::exists("AFRC0106.hst"));
    }
}

}  // namespace
