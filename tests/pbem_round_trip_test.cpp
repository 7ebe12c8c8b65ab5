// Play-by-email rounds between four working directories, each run of the program a fresh
// process on the small data set: the host and three players play their first files to the stop
// after MOVEMENT, the turn-ins travel to the host as mail would (exactly the files the notices
// name, byte for byte), the host consolidates and goes into its own answer, and the answers
// travel back, round after round.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "pbem_sites.h"

namespace {

using namespace pbemsites;

// START NEW (the first extra button), FINISHED of the movement and YES, CONTINUE of the notice.
constexpr char kFirstStretch[] = "click 220 225\nwait 500\nclick 400 430\nwait 500\nclick 320 262\nwait 500\nclick 320 225\n";
// FINISHED of VIEW MOVEMENT and of the acquisition of goods: the round runs on to its end.
const std::string kRestOfRound = "click 369 434\nwait 500\nclick 320 396\nwait 500\n";
// RESUME (the first extra button), then the rest of the round.
const std::string kThroughTheRound = "click 220 225\nwait 500\n" + kRestOfRound;
// HOST PROCESS (the first extra button), NO to the edit, CONTINUE of the send list.
const std::string kConsolidate = "click 220 225\nwait 500\nclick 320 240\nwait 500\nclick 320 239\nwait 500\n";

// FINISHED of the movement, YES and CONTINUE of the notice: the turn-in after MOVEMENT.
const std::string kEndOfMovement = "click 400 430\nwait 500\nclick 320 262\nwait 500\nclick 320 225\n";

TEST_F(PbemRoundTrip, TheTurnInsOfEveryPlayerAreConsolidatedAndTheAnswersTravelBack) {
    WriteFirstFiles();
    for (int i = 1; i < kPlayers; ++i) Mail(0, FirstFileName(i + 1), i);
    for (int i = 0; i < kPlayers; ++i) {
        const program::Result r = Play(i, kFirstStretch);
        ASSERT_EQ(r.status, 0) << "site " << i << ": " << r.out;
    }
    // The host's own turn-in stays with it; every other one is named in its site's notice.
    ASSERT_TRUE(fs::exists(Site(0) / "AFRC0100.hst"));
    for (int i = 1; i < kPlayers; ++i) {
        const std::string name = TurnInFileName(ExchangeBaseName(i + 1, 1, 0));
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_NE(ReadText(Site(i) / "sendhost.txt").find(upper.substr(0, 8)), std::string::npos) << i;
        Mail(i, name, 0);
    }
    const auto before_host = ReadText(Site(0) / "PBEMCOPY" / "IBER0100.1ST");

    // The host consolidates; then its own answer runs through the round without a stop.
    const program::Result h = Play(0, kConsolidate + kRestOfRound, "1");
    EXPECT_EQ(h.status, 0) << h.out;
    const std::string list = ReadText(Site(0) / "sendlist.txt");
    EXPECT_EQ(list,
              "      Email the following files located in the PBEM_OUT sub-directory:\n\n"
              "IBER0106.PLR to player2\nILLY0106.PLR to player3\nTHRC0106.PLR to player4\n");
    for (const char* n : {"AFRC0100.hst", "IBER0100.hst", "ILLY0100.hst", "THRC0100.hst"})
        EXPECT_FALSE(fs::exists(Site(0) / n)) << n;
    EXPECT_NE(ReadText(Site(0) / "PBEMCOPY" / "IBER0106.plR"), before_host);
    EXPECT_FALSE(fs::exists(Site(0) / "PBEMCOPY" / "IBER0100.1ST"));

    // The answers agree but for the fields of each file.
    std::vector<fs::path> answers;
    for (const char* n : {"IBER0106.plR", "ILLY0106.plR", "THRC0106.plR"}) answers.push_back(Site(0) / "PBEM_OUT" / n);
    ExpectAnswersAgree(answers);
    SavedGame first = ReadSaved(answers[0]);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.state.state.Phase, PhaseViewMovement);
    // Every nation's part is as its own site left it.
    for (int i = 1; i < kPlayers; ++i) {
        const int n = i + 1;
        const SavedGame t = ReadSaved(Site(i) / "PBEM_OUT" / TurnInFileName(ExchangeBaseName(n, 1, 0)));
        ASSERT_TRUE(t.ok) << n;
        EXPECT_EQ(std::memcmp(&t.state.state.board.Nations[n], &first.state.state.board.Nations[n], sizeof(Nation)), 0)
            << n;
        for (int k = 0; k < kTerrRecords; ++k)
            EXPECT_EQ(t.state.state.board.Terr[k].NumTok[n - 1], first.state.state.board.Terr[k].NumTok[n - 1]) << n;
    }

    // The answers travel back; each player's file runs through the round to the chart step, and
    // every site ends the round in the same state.
    for (int i = 1; i < kPlayers; ++i) {
        const std::string name = AnswerFileName(i + 1, 1, PhaseViewMovement, 1);
        EXPECT_NE(list.find(name.substr(0, 8)), std::string::npos);
        Mail(0, name, i);
        const program::Result r = Play(i, kThroughTheRound, "1");
        ASSERT_EQ(r.status, 0) << "site " << i << ": " << r.out;
    }
    ExpectSitesAtStartOf(2);
}

TEST_F(PbemRoundTrip, EverySiteStaysInStepRoundAfterRound) {
    WriteFirstFiles();
    for (int i = 1; i < kPlayers; ++i) Mail(0, FirstFileName(i + 1), i);
    for (int i = 0; i < kPlayers; ++i) ASSERT_EQ(Play(i, kFirstStretch).status, 0) << i;
    constexpr int kRounds = 3;
    for (int round = 1; round <= kRounds + 1; ++round) {
        // The turn-ins of the stretch played from the first files or from last round's answers.
        const int played_round = round == 1 ? 1 : round - 1;
        const int played_phase = round == 1 ? PhaseTaxation : PhaseViewMovement;
        std::vector<fs::path> turn_ins;
        for (int i = 0; i < kPlayers; ++i) {
            const std::string name = TurnInFileName(ExchangeBaseName(i + 1, played_round, played_phase));
            turn_ins.push_back(i == 0 ? Site(0) / name : Site(i) / "PBEM_OUT" / name);
        }
        ExpectTurnInsAgree(turn_ins);
        const SavedGame t = ReadSaved(turn_ins[0]);
        ASSERT_TRUE(t.ok);
        EXPECT_EQ(t.state.state.Round, round);
        EXPECT_EQ(t.state.state.Phase, PhaseViewMovement);
        if (round > kRounds) break;
        for (int i = 1; i < kPlayers; ++i) Mail(i, turn_ins[static_cast<size_t>(i)].filename().string(), 0);

        // The host consolidates and plays its own answer on to its next turn-in; the answers
        // travel back and every player does the same.
        const program::Result h = Play(0, kConsolidate + kRestOfRound + kEndOfMovement);
        ASSERT_EQ(h.status, 0) << "round " << round << ": " << h.out;
        std::vector<fs::path> answers;
        for (int i = 1; i < kPlayers; ++i)
            answers.push_back(Site(0) / "PBEM_OUT" / AnswerFileName(i + 1, round, PhaseViewMovement, 1));
        ExpectAnswersAgree(answers);
        for (int i = 1; i < kPlayers; ++i) {
            // In round 2 the second player's mail program saves the answer under a name of its own.
            const bool renamed = round == 2 && i == 2;
            Mail(0, answers[static_cast<size_t>(i - 1)].filename().string(), i, renamed ? "attach1.dat" : "");
            const program::Result r = Play(i, "click 220 225\nwait 500\n" + kRestOfRound + kEndOfMovement);
            ASSERT_EQ(r.status, 0) << "round " << round << ", site " << i << ": " << r.out;
            if (renamed) {
                EXPECT_NE(r.out.find("attach1.dat was renamed to ILLY0206.plR"), std::string::npos) << r.out;
            }
        }
    }
}

TEST_F(PbemRoundTrip, AfterAHostMoveTheOldHostKeepsItsOwnAnswerAndMailsTheNewHosts) {
    WriteFirstFiles();
    for (int i = 1; i < kPlayers; ++i) Mail(0, FirstFileName(i + 1), i);
    for (int i = 0; i < kPlayers; ++i) ASSERT_EQ(Play(i, kFirstStretch).status, 0) << i;
    for (int i = 1; i < kPlayers; ++i) Mail(i, TurnInFileName(ExchangeBaseName(i + 1, 1, 0)), 0);
    // HOST PROCESS, YES to the edit; the host moves to player 2 (confirmed), then the send list.
    const program::Result h = Play(0,
                                   "click 220 225\nwait 500\nclick 320 262\nwait 500\nclick 377 224\nwait 100\n"
                                   "click 320 294\nwait 500\nclick 320 262\nwait 500\nclick 320 239\nwait 500\n" +
                                       kRestOfRound,
                                   "1");
    EXPECT_EQ(h.status, 0) << h.out;
    EXPECT_EQ(ReadText(Site(0) / "sendlist.txt"),
              "      Email the following files located in the PBEM_OUT sub-directory:\n\n"
              "IBER0106.PLR to player2\nILLY0106.PLR to player3\nTHRC0106.PLR to player4\n");
    const SavedGame moved = ReadSaved(Site(0) / "PBEM_OUT" / "IBER0106.plR");
    ASSERT_TRUE(moved.ok);
    EXPECT_EQ(moved.state.state.PbemHost, 1);
    EXPECT_EQ(moved.state.state.Options.flags & kOptLocalFile, 0);
    // The old host's own answer stayed here, and it played it.
    EXPECT_TRUE(fs::exists(Site(0) / "AFRC0106.plR"));
    EXPECT_FALSE(fs::exists(Site(0) / "PBEM_OUT" / "AFRC0106.plR"));
    const SavedGame played = ReadSaved(Site(0) / "savgamea.dat");
    ASSERT_TRUE(played.ok);
    EXPECT_EQ(played.state.state.Options.file_nation, 1);
    EXPECT_EQ(played.state.state.PbemHost, 1);
}

TEST_F(PbemRoundTrip, AnEliminationEndsTheGameAtTheHostAndAtAPlayer) {
    WriteFirstFiles(true);
    Mail(0, FirstFileName(2), 1);
    // A turn-in of an earlier stretch lies at both sites, and a file of another kind.
    const fs::path old = fs::current_path();
    fs::current_path(Site(0));
    std::snprintf(PbemBaseName, sizeof PbemBaseName, "ILLY0312");
    Options.file_nation = 3;
    std::string failed;
    ASSERT_TRUE(WriteExchangeFile("", "ILLY0312.hst", "a turn-in", &failed)) << failed;
    fs::current_path(old);
    fs::copy_file(Site(0) / "ILLY0312.hst", Site(1) / "ILLY0312.hst");
    for (int i : {0, 1}) {
        Write((Site(i) / "notes.plx").string(), "notes");
        // START NEW, CONTINUE of the elimination, EXIT of the final standings.
        const program::Result r = Play(i, "click 220 225\nwait 500\nclick 320 409\nwait 500\nclick 320 356\n");
        EXPECT_EQ(r.status, 0) << i << ": " << r.out;
        EXPECT_FALSE(fs::exists(Site(i) / "ILLY0312.hst")) << i;
        EXPECT_TRUE(fs::exists(Site(i) / "notes.plx")) << i;
    }
    Options.file_nation = 1;
    EXPECT_EQ(PbemEliminationText(4),
              "The elimination of THRACE means that this game has come to a conclusion. As the host, send the last "
              "batch of .PLR files to the other players so that they can see the Final Standings.");
    Options.file_nation = 2;
    EXPECT_EQ(PbemEliminationText(4), "The elimination of THRACE means that this game has come to a conclusion. ");
}

TEST_F(PbemRoundTrip, AFileHeldBackIsPlayedByTheHostFromItsCopy) {
    WriteFirstFiles();
    for (int i = 1; i < kPlayers; ++i) Mail(0, FirstFileName(i + 1), i);
    for (int i = 1; i < kPlayers; ++i) ASSERT_EQ(Play(i, kFirstStretch).status, 0) << i;
    Mail(1, "IBER0100.hst", 0);
    Mail(2, "ILLY0100.hst", 0);
    // THRACE's file is held back and the host has not played its own. HOST PROCESS (below START
    // NEW of the host's own first file) shows both missing; FINISHED, then QUIT TO DOS, changes
    // nothing.
    const auto tree = [this] {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(Site(0)))
            if (e.is_regular_file() && e.path().filename().string()[0] != '.' && e.path().filename() != "missing.txt")
                out[e.path().string()] = ReadText(e.path());
        return out;
    };
    const auto before = tree();
    ASSERT_EQ(Play(0, "click 220 265\nwait 500\nclick 320 209\nwait 500\nclick 320 409\n").status, 0);
    EXPECT_EQ(ReadText(Site(0) / "missing.txt"),
              "    The following files for this consolidation are missing:\n\n"
              "AFRC0100.hst from player1\nTHRC0100.hst from player4\n");
    EXPECT_EQ(tree(), before);
    // HOST PLAYS MISSING, THRACE: its first file comes back from the copy and is played here.
    ASSERT_EQ(Play(0, std::string("click 220 265\nwait 500\nclick 320 264\nwait 500\nclick 320 246\nwait 500\n") +
                          "click 400 430\nwait 500\nclick 320 262\nwait 500\nclick 320 225\n")
                  .status,
              0);
    EXPECT_TRUE(fs::exists(Site(0) / "THRC0100.hst"));
    EXPECT_FALSE(fs::exists(Site(0) / "THRC0100.1ST"));
    EXPECT_TRUE(fs::exists(Site(0) / "PBEMCOPY" / "THRC0100.1ST"));
    EXPECT_TRUE(fs::exists(Site(0) / "AFRC0100.1ST"));  // the host's unplayed first file survives
    // The host plays its own, then consolidates.
    ASSERT_EQ(Play(0, kFirstStretch).status, 0);
    const program::Result h = Play(0, kConsolidate + kRestOfRound, "1");
    EXPECT_EQ(h.status, 0) << h.out;
    EXPECT_TRUE(fs::exists(Site(0) / "PBEM_OUT" / "THRC0106.plR"));
    // The late file is of a stretch gone by: not counted, not merged.
    Mail(3, "THRC0100.hst", 0);
    const fs::path old = fs::current_path();
    fs::current_path(Site(0));
    const FileCheck c = CheckTurnInFiles();
    fs::current_path(old);
    EXPECT_TRUE(c.found.empty());
}

TEST_F(PbemRoundTrip, BothPartnersOfATradeReviewItInTheirOwnRun) {
    // IBERIA offers two of its cards and bluffs with a third; ILLYRIA responds, IBERIA ranks the
    // response first, and the host's acceptance merge carries the trade out.
    SetUpGame();
    Round = 3;
    DealTradingHands();
    TradeOffer& offer = Nations[kIberia].offer;
    offer.truly_stated[0] = 3;
    offer.truly_stated[1] = 4;
    offer.bluff[0] = offer.bluff_replacement[0] = 4;
    offer.bluff[1] = 9;  // what it claims and does not give
    offer.bluff_replacement[1] = 3;
    CounterOffer& response = CounterOfferTable[CounterOfferCnt++];
    response.offerer = kIberia;
    response.responder = kIllyria;
    response.truly_stated[0] = 5;
    response.truly_stated[1] = 6;
    response.bluff[0] = response.bluff_replacement[0] = 6;
    Phase = PhaseCalamities;
    AcceptancePending = 1;
    std::vector<TurnIn> turn_ins = TurnInsOf(Game, kPlayers);
    GameState& ranks = turn_ins[kIberia - 1].file->state;
    ranks.RankedResponses[0].response = response;
    ranks.RankedResponses[0].preference = 1;
    ranks.RankedCnt = 1;
    const ConsolidationResult out = ConsolidateTurnIns(turn_ins, PhaseAcceptTrades, nullptr, PlayerTable{});
    ASSERT_EQ(out.refused, "");
    ASSERT_EQ(PbemTraded[kIberia - 1], 0);
    ASSERT_EQ(PbemTraded[kIllyria - 1], 1);

    // Each partner's answer arrives by mail; its run opens with the wrap-up, then the review.
    std::vector<std::string> shots;
    for (int n : {kIberia, kIllyria}) {
        const PendingExchangeFile& f = out.files[static_cast<size_t>(n - 1)];
        std::ofstream(Site(n - 1) / f.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
        // RESUME, CONTINUE of the wrap-up and of the review, then CONTINUE of the advances
        // overview and FINISHED of the purchase: the round runs on to its end.
        const program::Result r = Play(n - 1,
                                       "click 220 225\nwait 500\nshot wrapup.png\nclick 320 439\nwait 500\n"
                                       "shot review.png\nclick 320 439\nwait 500\nclick 320 460\nwait 500\n"
                                       "click 320 396\nwait 500\n",
                                       "1");
        ASSERT_EQ(r.status, 0) << NationCode[n] << ": " << r.out;
        shots.push_back(ReadText(Site(n - 1) / "review.png"));
        EXPECT_NE(shots.back(), ReadText(Site(n - 1) / "wrapup.png")) << NationCode[n];
        const SavedGame a = ReadSaved(Site(n - 1) / "savgamea.dat");
        ASSERT_TRUE(a.ok) << NationCode[n];
        EXPECT_EQ(a.state.state.AcceptancePending, 0) << NationCode[n];
        // The truly stated cards and the bluff's replacements changed hands.
        EXPECT_EQ(a.state.state.board.Nations[kIberia].goods[5], 1) << NationCode[n];
        EXPECT_EQ(a.state.state.board.Nations[kIberia].goods[6], 2) << NationCode[n];
        EXPECT_EQ(a.state.state.board.Nations[kIllyria].goods[3], 2) << NationCode[n];
    }
    EXPECT_NE(shots[0], shots[1]);  // each reviews from its own side
}

}  // namespace
