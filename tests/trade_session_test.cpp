// The trading session: the checks of offers and responses, the execution of a trade with its log
// and the computers' memory, the computers' thresholds, and seeded sessions that replay alike.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/ai_trading.h"
#include "ai/score_gap.h"
#include "core/shell/integrity.h"
#include "core/shell/round_driver.h"
#include "core/state/cmdline.h"
#include "core/state/savefile.h"
#include "core/state/utils.h"
#include "hand_cards.h"
#include "state_fixture.h"
#include "trade/cards.h"
#include "trade/hands.h"
#include "trade/offers.h"
#include "trade/trade_execution.h"

namespace {

// Two commodities share a stack, so (id - 1) / 2 is its index: SALT, 6, lies in index 2. Ids from
// 19 up are calamities; the tests rely on TREACHERY being tradable and FAMINE not.
constexpr uint8_t OCHRE = 1, PAPYRUS = 3, IRON = 4, TIMBER = 5, SALT = 6, OIL = 7, GRAIN = 8, WINE = 9, CLOTH = 10,
                  SILVER = 11, TREACHERY = 20, FAMINE = 21;

bool CardsWhole() {
    IntegrityReport r;
    return !CheckCards(&r);
}

class TradeSession : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpSmallGame(4);
        MakeConsistent();
        DemoPlayers = 4;  // the summary screens go on by themselves
    }
};

// bluff is the card declared and replacement the one really given; equal values make an honest
// offer. Unfilled slots stay 0, which stands for no card. The lists are copied unchecked, so they
// must fit the arrays of TradeOffer.
TradeOffer Offer(std::vector<uint8_t> truly, uint8_t bluff, uint8_t replacement, std::vector<uint8_t> wanted) {
    TradeOffer o{};
    for (size_t i = 0; i < truly.size(); ++i) o.truly_stated[i] = truly[i];
    o.bluff[0] = bluff;
    o.bluff_replacement[0] = replacement;
    for (size_t i = 0; i < wanted.size(); ++i) o.wanted[i] = wanted[i];
    return o;
}

TEST_F(TradeSession, OffersAreCheckedBeforeTheyStand) {
    // PAPYRUS is held once and OCHRE twice, which the cases use: a card both truly stated and
    // given as replacement is needed twice, so PAPYRUS with PAPYRUS fails while two OCHRE pass.
    Give(1, {OCHRE, OCHRE, PAPYRUS, IRON, TIMBER, TREACHERY, FAMINE});
    Give(2, {OCHRE, PAPYRUS, IRON, TIMBER, OIL});  // one card short of the minimum of 6
    const std::string incomplete = "Your offer is incomplete.\n";
    const std::string replacement = "You must declare a bluff replacement.";
    struct Case {
        const char* what;
        int nation;
        TradeOffer offer;
        std::string problem;
    } cases[] = {
        {"no offer at all", 1, {}, ""},
        {"truthful", 1, Offer({OCHRE, PAPYRUS}, IRON, IRON, {SALT}), ""},
        {"a set of two given", 1, Offer({OCHRE, OCHRE}, SILVER, IRON, {SALT, SALT}), ""},
        {"no wanted commodity", 1, Offer({OCHRE, PAPYRUS}, IRON, IRON, {}), incomplete},
        {"no declared card", 1, Offer({OCHRE, PAPYRUS}, 0, 0, {SALT}), incomplete},
        {"one truly-stated card", 1, Offer({OCHRE}, IRON, IRON, {SALT}), incomplete},
        {"declared without replacement", 1, Offer({OCHRE, PAPYRUS}, IRON, 0, {SALT}), replacement},
        {"both faults", 1, Offer({OCHRE, PAPYRUS}, IRON, 0, {}), incomplete + replacement},
        {"SALT declared, TREACHERY given", 1, Offer({OCHRE, PAPYRUS}, SALT, TREACHERY, {WINE}), ""},
        {"a non-tradable calamity given", 1, Offer({OCHRE, PAPYRUS}, SALT, FAMINE, {WINE}),
         "Only commodities and tradable calamities can be traded."},
        {"a calamity truly stated", 1, Offer({TREACHERY, PAPYRUS}, SALT, IRON, {WINE}),
         "Only commodities and tradable calamities can be traded."},
        {"a truly-stated card not held", 1, Offer({OCHRE, CLOTH}, SALT, IRON, {WINE}),
         "Your hand does not hold the cards you give."},
        {"the one PAPYRUS given twice", 1, Offer({PAPYRUS, OCHRE}, PAPYRUS, PAPYRUS, {WINE}),
         "Your hand does not hold the cards you give."},
        {"a calamity wanted", 1, Offer({OCHRE, PAPYRUS}, IRON, IRON, {TREACHERY}), "Only commodities can be wanted."},
        {"too few cards held", 2, Offer({OCHRE, PAPYRUS}, IRON, IRON, {SALT}), "You hold too few trade goods to trade."},
    };
    for (const Case& c : cases) EXPECT_EQ(OfferProblem(c.nation, c.offer), c.problem) << c.what;

    auto response = [](std::vector<uint8_t> truly, uint8_t bluff, uint8_t given) {
        CounterOffer r{};
        for (size_t i = 0; i < truly.size(); ++i) r.truly_stated[i] = truly[i];
        r.bluff[0] = bluff;
        r.bluff_replacement[0] = given;
        return r;
    };
    EXPECT_EQ(ResponseProblem(1, CounterOffer{}), "");
    // GRAIN is not in the hand, yet this passes: a declared card need not be held, while the cards
    // really given must be.
    EXPECT_EQ(ResponseProblem(1, response({OCHRE, IRON}, GRAIN, TREACHERY)), "");
    EXPECT_EQ(ResponseProblem(1, response({OCHRE, IRON}, 0, 0)), incomplete);
    EXPECT_EQ(ResponseProblem(1, response({OCHRE, IRON}, GRAIN, 0)), replacement);
    EXPECT_EQ(ResponseProblem(1, response({OCHRE, IRON}, GRAIN, FAMINE)),
              "Only commodities and tradable calamities can be traded.");
    EXPECT_EQ(ResponseProblem(1, response({CLOTH, IRON}, GRAIN, TIMBER)), "Your hand does not hold the cards you give.");
}

TEST_F(TradeSession, AnAcceptedOfferCountsItsWantsAndAResponseIsAddressed) {
    Give(1, {OCHRE, OCHRE, PAPYRUS, IRON, TIMBER, SALT});
    Give(3, {OIL, OIL, GRAIN, WINE, CLOTH, SILVER});
    Nations[1].offer = Offer({OCHRE, PAPYRUS}, IRON, IRON, {OIL, GRAIN, OIL});
    // ComposeMode 0 makes ValidateOffer check the nation's own offer, 1 the response behind
    // ComposedResponse. The answer -1 means accepted.
    ComposeMode = 0;
    EXPECT_EQ(ValidateOffer(1), -1);
    EXPECT_EQ(WantedCnt[1], 3);
    CollectOffers();
    ASSERT_EQ(OfferCnt, 1);
    CounterOffer r{};
    r.truly_stated[0] = OIL;
    r.truly_stated[1] = GRAIN;
    r.bluff[0] = r.bluff_replacement[0] = WINE;
    ComposeMode = 1;
    ComposedResponse = &r;
    // An index into OfferTable, so CollectOffers has to run first; entry 0 is nation 1's offer.
    AnsweredOffer = 0;
    EXPECT_EQ(ValidateOffer(3), -1);
    EXPECT_EQ(r.offerer, 1);
    EXPECT_EQ(r.responder, 3);
    EXPECT_EQ(OfferTable[0].last_responder, 3);
    // r is a local, so the global pointer to it must be cleared before the test returns.
    ComposedResponse = nullptr;
    ComposeMode = 0;
}

// One trade between nation 1 as offerer and nation 2 as responder. Each side's attitude moves by
// the honesty of the other: 15 up if the partner gave what it declared, 15 down if not.
struct ExecutionCase {
    const char* what;
    TradeOffer offer;
    CounterOffer response;
    std::vector<int> offerer_gains;    // card ids the offerer holds one more of afterwards
    int attitude_offerer_to_responder;  // change
    int attitude_responder_to_offerer;
    bool calamity_to_offerer;
};

CounterOffer Response(uint8_t a, uint8_t b, uint8_t bluff, uint8_t replacement) {
    CounterOffer r{};
    r.truly_stated[0] = a;
    r.truly_stated[1] = b;
    r.bluff[0] = bluff;
    r.bluff_replacement[0] = replacement;
    r.offerer = 1;
    r.responder = 2;
    return r;
}

TEST_F(TradeSession, ATradeMovesTheGivenCardsLogsItAndChangesTheAttitudes) {
    const ExecutionCase cases[] = {
        {"both honest", Offer({OCHRE, PAPYRUS}, IRON, IRON, {OIL}), Response(OIL, GRAIN, WINE, WINE),
         {OIL, GRAIN, WINE}, 15, 15, false},
        {"the offerer bluffs", Offer({OCHRE, PAPYRUS}, SILVER, IRON, {OIL}), Response(OIL, GRAIN, WINE, WINE),
         {OIL, GRAIN, WINE}, 15, -15, false},
        {"the responder bluffs", Offer({OCHRE, PAPYRUS}, IRON, IRON, {OIL}), Response(OIL, GRAIN, SILVER, WINE),
         {OIL, GRAIN, WINE}, -15, 15, false},
        {"the responder passes a calamity", Offer({OCHRE, PAPYRUS}, IRON, IRON, {OIL}),
         Response(OIL, GRAIN, CLOTH, TREACHERY), {OIL, GRAIN, TREACHERY}, -15, 15, true},
    };
    for (const ExecutionCase& c : cases) {
        // Starts each case from a new state, since the trade of the previous one has changed
        // hands, attitudes and log.
        SetUp();
        Give(1, {OCHRE, PAPYRUS, IRON, TIMBER, SALT, SALT});
        Give(2, {OIL, GRAIN, WINE, CLOTH, SILVER, TREACHERY});
        // Nation n is found at index n - 1, so this is what nation 1 thinks of nation 2. From 95 a
        // step of 15 up would be 110 and is held at 100, a step down gives 80.
        Nations[1].trade_attitude[1] = 95;  // rises to 100 at most
        // Likewise -10 would fall to -25 and is held at -15, or rises to 5.
        Nations[2].trade_attitude[0] = -10;  // falls to -15 at least
        Nations[1].offer = c.offer;
        CollectOffers();
        // Written straight into the table in place of a composed response, so shown, the three
        // cards as declared, has to be filled in here: the two truly stated and then the bluff.
        CounterOfferTable[0] = c.response;
        std::memcpy(CounterOfferTable[0].shown, c.response.truly_stated, 2);
        CounterOfferTable[0].shown[2] = c.response.bluff[0];
        CounterOfferCnt = 1;
        // ExecuteTrade takes a place in the ranked list, so the ranking must be made first; 0 is
        // the single response.
        RankResponses(1);
        ASSERT_EQ(RankedCnt, 1) << c.what;
        const Nation before1 = Nations[1], before2 = Nations[2];
        ASSERT_TRUE(ExecuteTrade(0)) << c.what;
        // TREACHERY is skipped here because calamities are not counted in goods; its slot and
        // giver are checked below.
        for (int card : c.offerer_gains) {
            if (IsCommodity(card)) {
                EXPECT_EQ(Nations[1].goods[card], before1.goods[card] + 1) << c.what << card;
            }
        }
        EXPECT_EQ(Nations[1].goods[OCHRE], 0) << c.what;
        EXPECT_EQ(Nations[2].goods[OCHRE], 1) << c.what;
        EXPECT_EQ(Nations[2].goods[IRON], 1) << c.what;  // the card really given, whatever was declared
        EXPECT_EQ(CardsHeld(1) + CardsHeld(2), 12) << c.what;
        EXPECT_TRUE(CardsWhole()) << c.what;
        ASSERT_EQ(TradeLog.count, 1) << c.what;
        EXPECT_EQ(TradeLog.offerer[0], 1);
        EXPECT_EQ(TradeLog.responder[0], 2);
        EXPECT_EQ(TradeLog.session[0], 1);
        const int step1 = c.attitude_offerer_to_responder, step2 = c.attitude_responder_to_offerer;
        EXPECT_EQ(Nations[1].trade_attitude[1], std::clamp(95 + step1, -15, 100)) << c.what;
        EXPECT_EQ(Nations[2].trade_attitude[0], std::clamp(-10 + step2, -15, 100)) << c.what;
        if (c.calamity_to_offerer) {
            ASSERT_EQ(Nations[1].calamities_held, 1) << c.what;
            EXPECT_EQ(Nations[1].calamity[0], TREACHERY);
            EXPECT_EQ(Nations[1].calamity_from[0], 2);
            EXPECT_EQ(Nations[2].calamity_passed[0], 1);
        } else {
            EXPECT_EQ(Nations[2].calamities_held, before2.calamities_held) << c.what;
        }
        EXPECT_EQ(Nations[1].offer.truly_stated[0], 0) << c.what;
        EXPECT_EQ(CounterOfferCnt, 0) << c.what;
    }
}

TEST_F(TradeSession, ATradeWhoseCardsAreNotHeldIsRefusedBeforeAnythingMoves) {
    Give(1, {OCHRE, PAPYRUS, IRON, TIMBER, SALT, SALT});
    Give(2, {OIL, GRAIN, WINE, CLOTH, SILVER, OIL});
    Nations[1].offer = Offer({OCHRE, PAPYRUS}, IRON, IRON, {OIL});
    CollectOffers();
    CounterOfferTable[0] = Response(OIL, GRAIN, GRAIN, GRAIN);  // one GRAIN only
    CounterOfferCnt = 1;
    RankResponses(1);
    // GRAIN is stated once and given once more as the replacement, but nation 2 holds a single
    // one. The refusal has to come before the first card moves, as a trade stopped halfway would
    // leave the hands changed.
    const GameState before = Game;
    EXPECT_FALSE(ExecuteTrade(0));
    EXPECT_EQ(std::memcmp(&before.board, &Game.board, sizeof(Board)), 0);
    EXPECT_EQ(TradeLog.count, 0);
}

TEST_F(TradeSession, APassedCalamityMovesInTheOtherComputersBeliefs) {
    Give(1, {OCHRE, PAPYRUS, IRON, TIMBER, SALT, TREACHERY});
    Give(2, {OIL, GRAIN, WINE, CLOTH, SILVER, OIL});
    Nations[1].calamity_from[0] = 3;  // nation 3 traded it to nation 1 earlier
    // Nation 3 believes that nation 1 holds the calamity it passed on. When nation 1 gives it to
    // nation 2, that belief moves from index 0 to index 1, while the card records its latest
    // giver, 1, and nation 1 notes a pass of its own.
    Nations[3].calamity_passed[0] = 1;
    Nations[1].offer = Offer({OCHRE, PAPYRUS}, IRON, TREACHERY, {OIL});
    CollectOffers();
    CounterOfferTable[0] = Response(OIL, GRAIN, WINE, WINE);
    CounterOfferCnt = 1;
    RankResponses(1);
    ASSERT_TRUE(ExecuteTrade(0));
    ASSERT_EQ(Nations[2].calamities_held, 1);
    EXPECT_EQ(Nations[2].calamity_from[0], 1);
    EXPECT_EQ(Nations[1].calamity_passed[1], 1);
    EXPECT_EQ(Nations[3].calamity_passed[0], 0);
    EXPECT_EQ(Nations[3].calamity_passed[1], 1);
}

TEST_F(TradeSession, ComputerThresholdsAndMeasures) {
    BuildScoreDifferences();
    WorstCalamityRating = 0;
    EXPECT_EQ(TradeThreshold(1, 2, 10, 0, nullptr), 12);  // an offer matching no wanted commodity
    EXPECT_EQ(TradeThreshold(1, 2, 10, 1, nullptr), 10);
    Nations[1].hostility[1] = 4;
    Nations[1].calamity_passed[1] = 1;
    // The base of 20 grows by the hostility of 4 towards nation 2 and by 30 for the one calamity
    // passed to it, giving 54.
    EXPECT_EQ(TradeThreshold(1, 2, 20, 1, nullptr), 20 + 4 + 30);
    Round = 60;  // beyond the 45 rounds of the history
    // Rounds past the end of the history read its last entry, index 44. Nation 2 is ahead by 160
    // points there, which counts as 3; seen from nation 2 the difference is negative and counts as
    // 0.
    ScoreHistory[1][44] = 100;
    ScoreHistory[2][44] = 260;
    EXPECT_EQ(ScoreLead(1, 2), 3);
    EXPECT_EQ(ScoreLead(2, 1), 0);
    EXPECT_EQ(DeckCount(SALT), 9);
    EXPECT_EQ(DeckCount(OCHRE), 7);
    struct {
        int card, advance, rating;
    } ratings[] = {{22, -1, -15}, {22, kEnlightenment, -1}, {24, kMining, -20}, {27, kMedicine, -8}, {19, -1, 0}};
    for (const auto& r : ratings) {
        // Clears the advance set by the previous row, which would otherwise still affect this
        // rating. A row with -1 tests the calamity with no advance: card 22 then rates -15,
        // against -1 with kEnlightenment.
        std::memset(Nations[1].advance, 0, sizeof Nations[1].advance);
        if (r.advance >= 0) Nations[1].advance[r.advance] = 1;
        EXPECT_EQ(CalamityRating(r.card, 1), r.rating) << r.card;
    }
}

TEST_F(TradeSession, AComputerWithNothingToRankDeclaresNoOfferAndAnswersNone) {
    Give(1, {SILVER, SILVER, CLOTH, CLOTH, WINE, WINE});  // no other nation holds a card
    AIPrepareOffer(1);
    EXPECT_EQ(WantedCnt[1], 0);
    EXPECT_EQ(Nations[1].offer.truly_stated[0], 0);
    AIEvaluateOffers(1);
    EXPECT_EQ(CounterOfferCnt, 0);
}

TEST_F(TradeSession, TheAcceptanceOrderMixesTheNationsWithTheDrawsOfACardShuffle) {
    // Both shuffles must start from 1, 2, 3, 4: then equal draws give the same permutation and the
    // turn order can be compared with the cards entry by entry.
    SetTurnOrderInNationOrder();
    RandomSeed = 77;
    ShuffleTurnOrder(4);
    const uint32_t after = RandomSeed;
    std::vector<int> order(TurnOrder, TurnOrder + 4);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    RandomSeed = 77;
    uint8_t cards[4] = {1, 2, 3, 4};
    ShuffleCards(4, cards);
    EXPECT_EQ(RandomSeed, after);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(TurnOrder[i], cards[i]);
}

// Four computers with goods of the low stacks, so that they have sets to complete.
void DealSessionHands() {
    // Eight cards each, above the minimum of 6, with overlaps between the hands so that a
    // commodity wanted by one nation is held by another.
    Give(1, {OCHRE, OCHRE, PAPYRUS, IRON, TIMBER, SALT, OIL, GRAIN});
    Give(2, {OCHRE, PAPYRUS, PAPYRUS, IRON, IRON, SALT, WINE, GRAIN});
    Give(3, {OCHRE, PAPYRUS, TIMBER, TIMBER, SALT, OIL, OIL, WINE});
    Give(4, {OCHRE, IRON, TIMBER, SALT, SALT, GRAIN, GRAIN, CLOTH});
    for (int n = 1; n <= 4; ++n) {
        Nations[n].ai_trade_trait = static_cast<uint8_t>(n % 2);
        for (int k = 0; k < 9; ++k) Nations[n].trade_attitude[k] = 50;
    }
    FillPreRolledTable();
    BuildScoreDifferences();
}

Board PlaySession(uint32_t seed) {
    RandomSeed = seed;
    DeclareTradeOffers();
    MakeCounterOffers();
    // Zeroed just before the trades, so the count afterwards is that of this session.
    TradeLog.count = 0;
    AcceptTrades();
    return Game.board;
}

TEST_F(TradeSession, SeededSessionsReplayAlikeAlsoAfterARestoreInAcceptTrades) {
    DealSessionHands();
    const GameState start = Game;
    const Board first = PlaySession(4242);
    const int trades = TradeLog.count;
    // Without a trade the comparisons below would hold for an idle session too.
    EXPECT_GE(trades, 1);
    EXPECT_TRUE(CardsWhole());
    Game = start;
    const Board second = PlaySession(4242);
    EXPECT_EQ(std::memcmp(&first, &second, sizeof(Board)), 0);
    EXPECT_EQ(TradeLog.count, trades);

    // The same session saved after COUNTER OFFERS and restored in ACCEPT TRADES.
    Game = start;
    // Plays the first two steps of PlaySession by hand to stop between COUNTER OFFERS and ACCEPT
    // TRADES.
    RandomSeed = 4242;
    DeclareTradeOffers();
    MakeCounterOffers();
    Phase = PhaseAcceptTrades;
    std::vector<uint8_t> bytes = WriteSaveGame("session");
    AppendCrc(&bytes);
    // Wipes the session, so that the hands, offers and responses AcceptTrades works on must come
    // from the loaded bytes.
    ResetGameState();
    OfferCnt = 0;
    const LoadResult loaded = ReadSaveGame(bytes.data(), bytes.size(), nullptr);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    // OfferCnt was set to 0 above, so the offer table is rebuilt from the restored offers before
    // trades are accepted. The seed is not set again, so the draws have to continue where the
    // first two steps left them.
    CollectOffers();
    TradeLog.count = 0;
    AcceptTrades();
    EXPECT_EQ(std::memcmp(&first, &Game.board, sizeof(Board)), 0);
    EXPECT_EQ(TradeLog.count, trades);
}

}  // namespace
