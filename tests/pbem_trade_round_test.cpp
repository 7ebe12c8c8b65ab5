// A trading session of a play-by-email game between four sites: the offers, the counter offers
// and the acceptance travel to the host, which consolidates each step in its own run; the sites
// that hold too few cards sit the session out, and every site ends the round in step.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <string>

#include "pbem_sites.h"

namespace {

using namespace pbemsites;

TEST_F(PbemRoundTrip, ATradingSessionRunsThroughTheHostBetweenTheSites) {
    // Round 3 at DECLARE OFFERS, as a consolidation left it: IBERIA and ILLYRIA hold six cards
    // each, AFRICA (the host) and THRACE too few to trade, so the host sits them out.
    SetUpGame();
    Round = 3;
    Phase = PhaseDeclareOffers;
    TradeSession = 1;
    DealTradingHands();
    PlaceFirstFiles();
    const auto answers_of = [this](int phase) {
        std::vector<fs::path> out;
        for (int i = 1; i < kPlayers; ++i) out.push_back(Site(0) / "PBEM_OUT" / AnswerFileName(i + 1, 3, phase, 1));
        return out;
    };
    const auto mail_answers = [&](int phase) {
        for (int i = 1; i < kPlayers; ++i) Mail(0, AnswerFileName(i + 1, 3, phase, 1), i);
    };
    const auto play = [this](int slot, const std::string& script, const std::string& stop = "0") {
        const program::Result r = Play(slot, script, stop);
        EXPECT_EQ(r.status, 0) << "site " << slot << ": " << r.out;
    };
    const std::string resume = "click 220 225\nwait 500\n";
    // CONTINUE of the notice to send the turn-in, of a sit-out's notice.
    const std::string sent = "click 320 229\n";
    const std::string sit_out = "click 320 155\n";
    // FINISHED of the counter offers, NO to another session, CONTINUE of the acceptance order.
    const std::string no_more = "click 320 356\nwait 500\nclick 320 245\nwait 500\nclick 320 269\nwait 500\n" + sent;
    // HOST PROCESS, NO to the edit, CONTINUE of the send list.
    const std::string host = resume + "click 320 240\nwait 500\nclick 320 239\nwait 500\n";

    // DECLARE OFFERS. IBERIA declares both its kinds truly and a card from the picker as a bluff,
    // one of its own given in its place, and wants a card; ILLYRIA declares none; the short hands
    // have nothing to declare.
    mail_answers(PhaseDeclareOffers);
    play(1, resume + "click 20 430\nwait 300\nclick 70 430\nwait 300\nclick 620 140\nwait 300\nclick 20 430\nwait 300\n"
                      "click 580 185\nwait 300\nclick 320 356\nwait 500\n" + sent);
    play(2, resume + "click 320 356\nwait 500\n" + sent);
    for (int i : {0, 3}) play(i, resume + sent);
    std::vector<fs::path> turn_ins{Site(0) / "AFRC0312.hst"};
    for (int i = 1; i < kPlayers; ++i)
        turn_ins.push_back(Site(i) / "PBEM_OUT" / TurnInFileName(ExchangeBaseName(i + 1, 3, PhaseDeclareOffers)));
    ExpectTurnInsAgree(turn_ins);
    const SavedGame declared = ReadSaved(turn_ins[1]);
    ASSERT_TRUE(declared.ok);
    EXPECT_EQ(declared.state.state.board.Nations[kIberia].offer.bluff_replacement[0], 3);
    EXPECT_NE(declared.state.state.board.Nations[kIberia].offer.bluff[0], 0);
    for (int i = 1; i < kPlayers; ++i) Mail(i, turn_ins[static_cast<size_t>(i)].filename().string(), 0);

    // The host consolidates; its own nation and THRACE sit out, their turn-ins written here.
    // The host's run goes on into its own answer: CONTINUE of the offers and of its sit-out.
    play(0, host + "click 320 209\nwait 500\n" + sit_out);
    ExpectAnswersAgree(answers_of(PhaseCounterOffers));
    for (const char* n : {"AFRC0313.hst", "THRC0313.hst"}) EXPECT_TRUE(fs::exists(Site(0) / n)) << n;
    {
        const SavedGame a = ReadSaved(answers_of(PhaseCounterOffers)[2]);
        ASSERT_TRUE(a.ok);
        EXPECT_EQ(a.state.state.SitOut, 1);
    }

    // COUNTER OFFERS: ILLYRIA answers IBERIA's offer with its two kinds and a bluff of its own.
    mail_answers(PhaseCounterOffers);
    play(1, resume + no_more);
    play(2, resume + "click 533 124\nwait 500\nclick 20 430\nwait 300\nclick 70 430\nwait 300\nclick 580 140\n"
                      "wait 300\nclick 20 430\nwait 300\nclick 320 356\nwait 500\n" + no_more);
    play(3, resume + sit_out);
    for (int i : {1, 2}) Mail(i, TurnInFileName(ExchangeBaseName(i + 1, 3, PhaseCounterOffers)), 0);
    // Everyone without an offer sits ACCEPT TRADES out.
    play(0, host + "click 320 239\nwait 500\n" + sit_out);
    ExpectAnswersAgree(answers_of(PhaseAcceptTrades));
    {
        const SavedGame a = ReadSaved(answers_of(PhaseAcceptTrades)[0]);
        ASSERT_TRUE(a.ok);
        ASSERT_EQ(a.state.state.CounterOfferCnt, 1);
        EXPECT_EQ(a.state.state.CounterOfferTable[0].responder, kIllyria);
    }

    // ACCEPT TRADES: IBERIA ranks ILLYRIA's response 1ST and sends ACCEPT PREFERRED ORDER. Nothing
    // changes hands in its own run: its turn-in carries the rank for the host.
    mail_answers(PhaseAcceptTrades);
    play(1, resume + "click 443 212\nwait 300\nclick 320 356\nwait 500\n" + sent);
    for (int i : {2, 3}) play(i, resume + sit_out);
    {
        const std::string name = TurnInFileName(ExchangeBaseName(kIberia, 3, PhaseAcceptTrades));
        const SavedGame t = ReadSaved(Site(1) / "PBEM_OUT" / name);
        const SavedGame a = ReadSaved(answers_of(PhaseAcceptTrades)[0]);
        ASSERT_TRUE(t.ok && a.ok);
        const GameState& ranked = t.state.state;
        EXPECT_EQ(ranked.AcceptancePending, 1);
        ASSERT_EQ(ranked.RankedCnt, 1);
        EXPECT_EQ(ranked.RankedResponses[0].response.responder, kIllyria);
        EXPECT_EQ(ranked.RankedResponses[0].preference, 1);
        for (int n : {kIberia, kIllyria})
            EXPECT_EQ(std::memcmp(ranked.board.Nations[n].goods, a.state.state.board.Nations[n].goods,
                                  sizeof ranked.board.Nations[n].goods),
                      0)
                << NationCode[n];
        Mail(1, name, 0);
    }
    // The host consolidates the acceptance, carrying the trade out, and runs its own answer to
    // the end of the round (CONTINUE of the wrap-up).
    play(0, host + "click 320 439\nwait 500\nclick 320 396\nwait 500\n", "1");
    const std::vector<fs::path> last = answers_of(PhaseCalamities);
    ExpectAnswersAgree(last);
    {
        const SavedGame a = ReadSaved(last[0]);
        ASSERT_TRUE(a.ok);
        const Nation* nations = a.state.state.board.Nations;
        // The truly stated cards and the bluffs' replacements changed hands.
        EXPECT_EQ(nations[kIberia].goods[5] + nations[kIberia].goods[6], 3);
        EXPECT_EQ(nations[kIllyria].goods[3] + nations[kIllyria].goods[4], 3);
        EXPECT_EQ(nations[kIberia].goods[3] + nations[kIberia].goods[4], 3);
        const GameState& s = a.state.state;
        EXPECT_EQ(s.TradeLog.count, 1);
        EXPECT_EQ(s.PbemTraded[kIberia - 1], 0);
        EXPECT_EQ(s.PbemTraded[kIllyria - 1], 1);
        for (int n : {kAfrica, kThrace}) EXPECT_EQ(s.PbemTraded[n - 1], 255) << NationCode[n];
    }

    // The answers travel back; both partners' answers carry the acceptance to review. THRACE's
    // run shows the wrap-up and goes on; each partner's run shows the wrap-up and then, where
    // THRACE's went on, its review of the trade, each from its own side. Everyone plays on to the
    // end of the round, and every site ends it with the same board, seed and piles.
    for (int i : {0, 1}) {
        const SavedGame a = ReadSaved(last[static_cast<size_t>(i)]);
        ASSERT_TRUE(a.ok);
        EXPECT_EQ(a.state.state.AcceptancePending, 1) << last[static_cast<size_t>(i)];
    }
    mail_answers(PhaseCalamities);
    play(3, resume + "click 320 439\nwait 500\nshot after_wrapup.png\nclick 320 396\nwait 500\n", "1");
    const std::string went_on = ReadText(Site(3) / "after_wrapup.png");
    std::vector<std::string> reviews;
    for (int i : {1, 2}) {
        play(i, resume + "click 320 439\nwait 500\nshot review.png\nclick 320 439\nwait 500\n"
                         "click 320 460\nwait 500\nclick 320 396\nwait 500\n",
             "1");
        reviews.push_back(ReadText(Site(i) / "review.png"));
        EXPECT_NE(reviews.back(), went_on) << "site " << i;
    }
    EXPECT_NE(reviews[0], reviews[1]);
    std::vector<fs::path> ends;
    for (int i = 0; i < kPlayers; ++i) ends.push_back(Site(i) / "savgamea.dat");
    ExpectSitesInStep(ends);
    const SavedGame end = ReadSaved(ends[0]);
    ASSERT_TRUE(end.ok);
    EXPECT_EQ(end.state.state.Round, 4);
    EXPECT_EQ(end.state.state.Phase, PhaseTaxation);
}

}  // namespace
