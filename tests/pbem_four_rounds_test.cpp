// A play-by-email game of four rounds between the host and three players, each in a working
// directory of its own and every run of the program a fresh process on the small data set. Only
// the files the notices name travel, byte for byte, as mail would.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/state/primitives.h"
#include "phases/advance_tables.h"
#include "pbem_sites.h"

namespace {

using namespace pbemsites;

int CardsHeldBy(const Nation& n) {
    int held = n.calamities_held;
    for (int c = 1; c <= 18; ++c) held += n.goods[c];
    return held;
}

// Places of each nation's own land (10 n + these), none of them open sea.
constexpr int kOwnLand[4] = {1, 3, 6, 8};

class PbemFourRounds : public PbemRoundTrip {
protected:
    // The prepared state of the first files: IBERIA holds Coinage and a city, ILLYRIA a city,
    // both six cards of two kinds; AFRICA (the host) three cards, THRACE FAMINE and one card,
    // too few to trade.
    void PrepareGame() {
        SetUpGame();
        for (int n = 1; n <= kPlayers; ++n) {
            if (n == kIberia || n == kIllyria) AddCity(10 * n, n);
            // Three tokens in each of three territories of its own (THRACE, FAMINE's victim, four),
            // so that no nation falls out of the game by its losses.
            for (int k = 0; k < (n == kThrace ? 4 : 3); ++k) {
                AddTokens(10 * n + kOwnLand[k], n, 3);
                Nations[n].tokens_inplay = static_cast<uint8_t>(Nations[n].tokens_inplay + 3);
                Nations[n].stock = static_cast<uint8_t>(Nations[n].stock - 3);
            }
        }
        Nations[kIberia].advance[kCoinage] = 1;
        Nations[kIberia].tax_rate = 3;
        // Seven of IBERIA's tokens stand in ILLYRIA's city, which has none of ILLYRIA's: they
        // take it in CONFLICT, and IBERIA, in its second epoch, pillages the most it may. So its
        // treasury, too small for a purchase when it declares after MOVEMENT, can pay one when
        // it draws: the deal waits for the purchase, which the host makes.
        RemoveTokens(30, kIllyria, 0, 1);
        Nations[kIllyria].tokens_inplay = static_cast<uint8_t>(Nations[kIllyria].tokens_inplay - 1);
        Nations[kIllyria].stock = static_cast<uint8_t>(Nations[kIllyria].stock + 1);
        AddTokens(30, kIberia, 7);
        Nations[kIberia].tokens_inplay = static_cast<uint8_t>(Nations[kIberia].tokens_inplay + 7);
        Nations[kIberia].stock = static_cast<uint8_t>(Nations[kIberia].stock - 7 - 15);
        Nations[kIberia].treasury = 15;
        Nations[kIberia].ast_square = 8;
        // ILLYRIA can pay for Pottery from its treasury.
        Nations[kIllyria].treasury = 44;
        Nations[kIllyria].stock = static_cast<uint8_t>(Nations[kIllyria].stock - 44);
        DealTradingHands();
        for (int card : {21, 1}) {
            TakeFromStock(card);
            AddCardToHand(card, Nations[kThrace], Nations[kThrace]);
        }
        for (int card : {9, 9, 10}) {  // WINE, WINE, CLOTH
            TakeFromStock(card);
            AddCardToHand(card, Nations[kAfrica], Nations[kAfrica]);
        }
        Round = 1;
        Phase = PhaseTaxation;
        PlaceFirstFiles();
    }

    // A run that must end normally; what it printed comes with a failure. The notices of an
    // earlier run are gone first, so that only this run's count.
    program::Result Run(int slot, const std::string& script, const std::string& stop = "0") {
        for (const char* notice : {"sendhost.txt", "sendlist.txt"}) fs::remove(Site(slot) / notice);
        const program::Result r = Play(slot, script, stop);
        EXPECT_EQ(r.status, 0) << "site " << slot << ": " << r.out;
        return r;
    }
};

// START NEW / RESUME / HOST PROCESS: the first extra button of the title menu.
const std::string kFirst = "click 220 225\nwait 500\n";
// FINISHED of the movement and YES.
const std::string kMove = "click 400 430\nwait 500\nclick 320 262\nwait 500\n";
// CONTINUE of the notice to mail the turn-in (a player) or to keep it (the host).
const std::string kSent = "click 320 229\n";
const std::string kKept = "click 320 225\n";

// FINISHED of VIEW MOVEMENT; ACQUIRE GOODS and FINISHED of the own draw; FINISHED of the deal
// watched.
const std::string kViewMovement = "click 369 434\nwait 500\n";
const std::string kDraw = "click 365 280\nwait 500\nclick 365 327\nwait 500\n";
const std::string kDrawAndBuy = "click 365 280\nwait 500\nclick 365 304\nwait 500\nclick 365 327\nwait 500\n";
const std::string kConflict = "click 320 445\nwait 500\n";
const std::string kSeeDeal = "click 365 327\nwait 500\n";
// The offer of the first two kinds of the hand, a card of the picker claimed as a bluff with the
// first kind given in its place, a card wanted, FINISHED; FINISHED without an offer.
const std::string kBluffOffer =
    "click 20 430\nwait 300\nclick 70 430\nwait 300\nclick 620 140\nwait 300\nclick 20 430\nwait 300\n"
    "click 580 185\nwait 300\nclick 320 356\nwait 500\n";
const std::string kNoOffer = "click 320 356\nwait 500\n";
// CONTINUE of the send list's second screen (two sit-outs, three) and of a sit-out's notice.
const std::string kOneSitOut = "click 320 179\nwait 500\n";
const std::string kTwoSitOuts = "click 320 209\nwait 500\n";
const std::string kThreeSitOuts = "click 320 239\nwait 500\n";
const std::string kSitOut = "click 320 155\n";
// The counter offer to the first offer: its tab, the first two kinds, a bluff from the picker
// with the first kind in its place, FINISHED.
const std::string kCounterOffer =
    "click 533 124\nwait 500\nclick 20 430\nwait 300\nclick 70 430\nwait 300\nclick 580 140\nwait 300\n"
    "click 20 430\nwait 300\nclick 320 356\nwait 500\n";
// FINISHED of the counter offers, NO or YES to another session, CONTINUE of the acceptance order.
const std::string kNoMoreTrade = "click 320 356\nwait 500\nclick 320 245\nwait 500\nclick 320 269\nwait 500\n";
const std::string kMoreTrade = "click 320 356\nwait 500\nclick 320 265\nwait 500\nclick 320 269\nwait 500\n";
// The first response ranked 1ST and the second 2ND, ACCEPT PREFERRED ORDER.
const std::string kRankTwo = "click 443 212\nwait 300\nclick 471 262\nwait 300\nclick 320 356\nwait 500\n";
// The first response ranked 1ST, ACCEPT PREFERRED ORDER.
const std::string kRankFirst = "click 443 212\nwait 300\nclick 320 356\nwait 500\n";
// CONTINUE of the message that two nations want a second session.
const std::string kSecondSession = "click 320 254\nwait 500\n";
// CONTINUE of the trading wrap-up and of a partner's review of its trade.
const std::string kWrapUp = "click 320 439\nwait 500\n";
// The review is shot (into the site's directory) before its CONTINUE.
std::string Review(int session) {
    return "shot review" + std::to_string(session) + ".png\nclick 320 439\nwait 500\n";
}
// CONTINUE of the calamities' two screens; FINISHED of the chart step.
const std::string kCalamities = "click 320 437\nwait 500\nclick 320 437\nwait 500\n";
const std::string kChart = "click 320 396\nwait 500\n";
// The Coinage holder's tax rate one lower, FINISHED.
const std::string kLowerTax = "click 300 390\nclick 320 410\nwait 1000\n";
// DON'T BUY of the purchase declaration.
const std::string kDontBuy = "click 435 359\nwait 500\n";
// CONTINUE of the advances overview; Pottery from the treasury, ACQUIRE and FINISHED; FINISHED.
const std::string kOverview = "click 320 435\nwait 500\n";
const std::string kBuyPottery = [] {
    std::string s = "click 73 61\n";
    for (int i = 0; i < AdvanceCost[kPottery]; ++i) s += "click 604 277\n";
    return s + "click 526 347\nclick 149 347\nwait 1000\n";
}();
const std::string kAdvancesWrapUp = "click 320 463\nwait 500\n";
const std::string kNoAdvance = "click 149 347\nwait 1000\n";
// The first kind of the hand discarded.
const std::string kDiscardFirst = "click 70 220\nwait 500\n";
// HOST PROCESS, NO to the edit, CONTINUE of the send list (three rows).
const std::string kHostProcess = kFirst + "click 320 240\nwait 500\nclick 320 239\nwait 500\n";

// One stretch of the game: the host consolidates the turn-ins and plays its own answer (host),
// then each player plays the answer mailed to it (players[k] for slot k + 1).
struct Stretch {
    std::string what;
    std::string host;
    std::string players[3];
    int answer_phase;  // the state the answers resume at
    // Checks of the answers, given those of the stretch before.
    void (*check)(const GameState& before, const GameState& answer) = nullptr;
    std::string stop = "0";  // QUORVANE_STOP_AFTER_ROUNDS of the runs
    int renamed = 0;         // a player whose mail program saves its answer as "attach1.dat"
};

TEST_F(PbemFourRounds, FourRoundsBetweenTheHostAndThreePlayers) {
    PrepareGame();
    for (int i = 1; i < kPlayers; ++i) Mail(0, FirstFileName(i + 1), i);
    // Round 1 to MOVEMENT. IBERIA lowers its tax rate at its own site; ILLYRIA, with a treasury,
    // sees one more message before its movement (CONTINUE) and declares no purchase.
    Run(0, kFirst + kMove + kKept);
    Run(1, kFirst + kLowerTax + kMove + kSent);
    Run(2, kFirst + "click 320 437\nwait 500\n" + kMove + kDontBuy + kSent);
    Run(3, kFirst + kMove + kSent);

    std::vector<Stretch> stretches = {
        // VIEW MOVEMENT to ACQUIRE GOODS: IBERIA takes ILLYRIA's city; IBERIA draws (ACQUIRE
        // GOODS) and buys a card (BUY GOODS, FINISHED), the others only see the deal (FINISHED).
        {"round 1 after MOVEMENT", kHostProcess + kViewMovement + kConflict + kSeeDeal + kKept,
         {kFirst + kViewMovement + kConflict + kDrawAndBuy + kSent,
          kFirst + kViewMovement + kConflict + kSeeDeal + kSent,
          kFirst + kViewMovement + kConflict + kSeeDeal + kSent},
         PhaseViewMovement},
        // DECLARE OFFERS, after the host repeated the deal. IBERIA declares its first two kinds
        // truly and a card from the picker as a bluff, its first kind given in its place, and
        // wants a card; ILLYRIA and AFRICA declare none; THRACE, with too few cards, sits out.
        {"round 1 after ACQUIRE GOODS", kHostProcess + kOneSitOut + kNoOffer + kKept,
         {kFirst + kBluffOffer + kSent, kFirst + kNoOffer + kSent, kFirst + kSitOut},
         PhaseDeclareOffers, [](const GameState&, const GameState& a) {
             // IBERIA's purchase was made in the host's deal, and paid: 15 + 2 in tax + 3 pillaged - 18.
             EXPECT_EQ(a.board.Nations[kIberia].cards_bought, 1);
             EXPECT_EQ(a.board.Nations[kIberia].treasury, 2);
             EXPECT_EQ(a.CardDrawPending, 0);
         }},
        // COUNTER OFFERS: THRACE sits out (its turn-in written by the host); ILLYRIA and AFRICA
        // each answer IBERIA's offer with their first two kinds and a bluff of their own; IBERIA
        // and ILLYRIA want another session.
        {"round 1 after DECLARE OFFERS", kHostProcess + kOneSitOut + kCounterOffer + kNoMoreTrade + kKept,
         {kFirst + kMoreTrade + kSent, kFirst + kCounterOffer + kMoreTrade + kSent, kFirst + kSitOut},
         PhaseCounterOffers, [](const GameState&, const GameState& a) {
             // IBERIA's offer of two cards claims a third it does not give (the bluff).
             const TradeOffer& o = a.board.Nations[kIberia].offer;
             EXPECT_NE(o.truly_stated[0] * o.truly_stated[1], 0);
             EXPECT_NE(o.bluff[0], 0);
             EXPECT_NE(o.bluff_replacement[0], 0);
         }},
        // ACCEPT TRADES: IBERIA ranks ILLYRIA's response 1ST and AFRICA's 2ND; everyone else
        // sits out. CONTINUE of the message that two nations want another session.
        {"round 1 after COUNTER OFFERS", kHostProcess + kThreeSitOuts + kSitOut,
         {kFirst + kRankTwo + kSecondSession + kSent, kFirst + kSitOut, kFirst + kSitOut},
         PhaseAcceptTrades, [](const GameState&, const GameState& a) {
             // Both responses to IBERIA's offer, the host's first.
             ASSERT_EQ(a.CounterOfferCnt, 2);
             for (int i = 0; i < 2; ++i) EXPECT_EQ(a.CounterOfferTable[i].offerer, kIberia);
             EXPECT_EQ(a.CounterOfferTable[0].responder, kAfrica);
             EXPECT_EQ(a.CounterOfferTable[1].responder, kIllyria);
         }},
        // Both want another session: DECLARE OFFERS of session 2, after the review of the trade
        // (both partners) and the wrap-up. ILLYRIA offers with a bluff, IBERIA declares none.
        {"round 1 after ACCEPT TRADES of session 1", kHostProcess + kOneSitOut + kWrapUp + kNoOffer + kKept,
         {kFirst + Review(1) + kWrapUp + kNoOffer + kSent, kFirst + Review(1) + kWrapUp + kBluffOffer + kSent,
          kFirst + kWrapUp + kSitOut},
         PhaseDeclareOffers,
         [](const GameState& before, const GameState& a) {
             EXPECT_EQ(a.TradeSession, 2);
             // The host carried out the trade IBERIA ranked best, not the first response: three
             // of ILLYRIA's cards (TIMBER and SALT, the kinds it holds) went to IBERIA.
             EXPECT_EQ(a.PbemTraded[kIberia - 1], 0);
             EXPECT_EQ(a.PbemTraded[kIllyria - 1], 1);
             EXPECT_EQ(a.PbemTraded[kAfrica - 1], 255);
             EXPECT_EQ(CardsHeldBy(a.board.Nations[kAfrica]), 3);
             const auto kinds = [](const GameState& g, int n) {
                 return g.board.Nations[n].goods[5] + g.board.Nations[n].goods[6];
             };
             EXPECT_EQ(kinds(a, kIberia), kinds(before, kIberia) + 3);
             EXPECT_EQ(kinds(a, kIllyria), kinds(before, kIllyria) - 3);
         }},
        // COUNTER OFFERS of session 2: IBERIA answers ILLYRIA's offer, AFRICA does not.
        {"round 1 after DECLARE OFFERS of session 2", kHostProcess + kOneSitOut + kNoMoreTrade + kKept,
         {kFirst + kCounterOffer + kNoMoreTrade + kSent, kFirst + kNoMoreTrade + kSent, kFirst + kSitOut},
         PhaseCounterOffers},
        // ACCEPT TRADES of session 2: ILLYRIA ranks IBERIA's response first.
        {"round 1 after COUNTER OFFERS of session 2", kHostProcess + kThreeSitOuts + kSitOut,
         {kFirst + kSitOut, kFirst + kRankFirst + kSent, kFirst + kSitOut},
         PhaseAcceptTrades, [](const GameState&, const GameState& a) {
             ASSERT_EQ(a.CounterOfferCnt, 1);
             EXPECT_EQ(a.CounterOfferTable[0].offerer, kIllyria);
             EXPECT_EQ(a.CounterOfferTable[0].responder, kIberia);
         }},
        // CALAMITIES to DISCARD EXCESS: the wrap-up of session 2's trade, which both partners
        // review; FAMINE strikes THRACE; ILLYRIA buys Pottery from its treasury, IBERIA buys
        // nothing and discards down to eight cards.
        {"round 1 after ACCEPT TRADES", kHostProcess + kWrapUp + kCalamities + kKept,
         {kFirst + kWrapUp + Review(2) + kCalamities + kOverview + kNoAdvance + kDiscardFirst + kSent,
          kFirst + kWrapUp + Review(2) + kCalamities + kOverview + kBuyPottery + kSent,
          kFirst + kWrapUp + kCalamities + kSent},
         PhaseCalamities, [](const GameState&, const GameState& a) {
             EXPECT_EQ(a.PbemTraded[kIllyria - 1], 0);
             EXPECT_EQ(a.PbemTraded[kIberia - 1], 1);
             EXPECT_EQ(a.TradeLog.count, 1);
         }},
        // SHOW AST to round 2's MOVEMENT: ILLYRIA's purchase shown in the wrap-up of the
        // advances, the chart step, taxation (IBERIA lowers its rate again) and the movement.
        {"round 1 after DISCARD EXCESS", kHostProcess + kAdvancesWrapUp + kChart + kMove + kKept,
         {kFirst + kAdvancesWrapUp + kChart + kLowerTax + kMove + kSent,
          kFirst + kAdvancesWrapUp + kChart + kMove + kSent,
          kFirst + kAdvancesWrapUp + kChart + kMove + kSent},
         PhaseShowAst, [](const GameState&, const GameState& a) {
             EXPECT_TRUE(a.board.Nations[kIllyria].advance[kPottery]);
             EXPECT_EQ(CardsHeldBy(a.board.Nations[kIberia]), 8);
         }},
    };
    // Rounds 2 to 4: nobody offers; the wrap-up has no trade to show (none of round 1's). IBERIA
    // buys no advance and discards down to eight cards. In round 3 ILLYRIA's mail program saves
    // its answer as "attach1.dat". Round 4 ends every site's run after SHOW AST.
    for (int round = 2; round <= 4; ++round) {
        const std::string r = "round " + std::to_string(round);
        const bool last = round == 4;
        const std::string next = last ? "" : kMove;
        stretches.push_back({r + " after MOVEMENT", kHostProcess + kViewMovement + kSeeDeal + kNoOffer + kKept,
                             {kFirst + kViewMovement + kDraw + kNoOffer + kSent,
                              kFirst + kViewMovement + kSeeDeal + kNoOffer + kSent,
                              kFirst + kViewMovement + kSeeDeal + kSent},
                             PhaseViewMovement, nullptr, "0", round == 3 ? 2 : 0});
        stretches.push_back({r + " after DECLARE OFFERS", kHostProcess + kKept,
                             {kFirst + kNoAdvance + kDiscardFirst + kSent, kFirst + kSent, kFirst + kSent},
                             PhaseCalamities,
                             [](const GameState&, const GameState& a) {
                                 EXPECT_EQ(a.TradeLog.count, 0);
                                 for (int n = 1; n <= kPlayers; ++n) EXPECT_EQ(a.PbemTraded[n - 1], 255) << n;
                             }});
        stretches.push_back({r + " after DISCARD EXCESS", kHostProcess + kChart + next + (last ? "" : kKept),
                             {kFirst + kChart + (last ? "" : kLowerTax + kMove + kSent),
                              kFirst + kChart + (last ? "" : next + kSent),
                              kFirst + kChart + (last ? "" : next + kSent)},
                             PhaseShowAst, nullptr, last ? "1" : "0"});
    }
    auto before = std::make_unique<GameState>();
    for (const Stretch& s : stretches) {
        SCOPED_TRACE(s.what);
        std::map<int, fs::path> played;
        for (int i = 0; i < kPlayers; ++i)
            if (const fs::path f = TurnInNamed(i); !f.empty()) played[i] = f;
        ExpectTurnInsAgree(played);
        for (int i = 1; i < kPlayers; ++i) MailToHost(i);
        Run(0, s.host, s.stop);
        std::vector<fs::path> answers;
        std::map<int, std::string> renamed;
        if (s.renamed != 0) renamed[s.renamed] = "attach1.dat";
        for (const std::string& name : MailSendList(renamed)) answers.push_back(Site(0) / "PBEM_OUT" / name);
        ASSERT_EQ(answers.size(), 3u);
        ExpectAnswersAgree(answers);
        const SavedGame answer = ReadSaved(answers[0]);
        EXPECT_EQ(answer.state.state.Phase, s.answer_phase);
        if (s.check) s.check(*before, answer.state.state);
        *before = answer.state.state;
        for (int i = 1; i < kPlayers; ++i) {
            const program::Result r = Run(i, s.players[i - 1], s.stop);
            if (i == s.renamed) {  // the start-up pass gives the file its name back
                const std::string name = answers[static_cast<size_t>(i - 1)].filename().string();
                EXPECT_NE(r.out.find("attach1.dat was renamed to " + name), std::string::npos) << r.out;
            }
        }
    }
    // Both partners of each of round 1's trades reviewed it, each from its own side.
    for (const char* shot : {"review1.png", "review2.png"}) {
        const std::string iberia = ReadText(Site(1) / shot), illyria = ReadText(Site(2) / shot);
        EXPECT_FALSE(iberia.empty()) << shot;
        EXPECT_FALSE(illyria.empty()) << shot;
        EXPECT_NE(iberia, illyria) << shot;
    }
    // Every site ends round 4 in the same state.
    ExpectSitesAtStartOf(5);
}

}  // namespace
