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

#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/savefile.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "game_data_fixture.h"
#include "calamity/elimination.h"
#include "pbem/consolidation.h"
#include "pbem/exchange_files.h"
#include "pbem/host_files.h"
#include "program_run.h"
#include "saved_game.h"
#include "scratch_dir.h"
#include "state_fixture.h"
#include "turn_ins.h"
#include "trade/cards.h"
#include "trade/hands.h"

namespace fs = std::filesystem;

namespace {

using childreport::ReadText;

constexpr int kPlayers = 4;

class PbemRoundTrip : public ScratchDirTest {
protected:
    fs::path Data() const { return root_ / "data"; }
    fs::path Site(int slot) const { return root_ / ("site" + std::to_string(slot)); }

    // A four-nation game in the live state, slot k playing nation k + 1 and slot 0 hosting.
    void SetUpGame(bool fourth_without_units = false) {
        gamedata::WriteDataSet(Data(), ComputeBoardVariant(kPlayers, true), true);
        for (int i = 0; i < kPlayers; ++i) fs::create_directories(Site(i));
        SetUpSmallGame(kPlayers);
        ApplyNationVariant();
        InitTradingCards();
        Options.humans = kPlayers;
        Options.computers = 0;
        Options.flags = kOptPbem | kOptMoreThanThree | 0x0400;
        NationsInGame = kPlayers;
        for (int n = 1; n <= kPlayers; ++n) Nations[n].player_kind = kHuman;
        for (int i = 0; i < kPlayers; ++i) {
            PbemPlayers[i].nation = static_cast<int8_t>(i + 1);
            PbemPlayers[i].start_area = static_cast<uint8_t>(10 * (i + 1));
            std::snprintf(PbemPlayers[i].name_address, sizeof PbemPlayers[i].name_address, "player%d", i + 1);
        }
        PlaceOneTokenEach();
        if (fourth_without_units) {
            TerrRecord& t = TerrAt(40);
            t.NumOccupyingNations = 0;
            t.OccpNat[3] = 0;
            t.NumTok[3] = 0;
            Nations[4].terr_occp_count = 0;
            Nations[4].terr_occp[0] = 0;
            Nations[4].tokens_inplay = 0;
        }
        MakeConsistent();
        for (int n = 1; n <= kPlayers; ++n) TerrValue[n][10 * n] = static_cast<int8_t>(20 + n);
        std::memcpy(TerrValueBase, TerrValue, sizeof TerrValue);
    }

    // The first files of the game, as the host's program leaves them: its own in its working
    // directory, the others in PBEM_OUT with copies in PBEMCOPY.
    void WriteFirstFiles(bool fourth_without_units = false) {
        SetUpGame(fourth_without_units);
        Round = 1;
        Phase = PhaseTaxation;
        PlaceFirstFiles();
    }
    // The files of the game prepared in the live state, as the host's program leaves them: the
    // first files in round 1, later the answers of a consolidation that led there.
    void PlaceFirstFiles() {
        const auto name = [](int n) {
            return Round == 1 && Phase == PhaseTaxation ? FirstFileName(n) : AnswerFileName(n, Round, Phase, TradeSession);
        };
        PbemGameId = RandomSeed = 12345;
        const fs::path old = fs::current_path();
        fs::current_path(Site(0));
        std::vector<PendingExchangeFile> files;
        for (int i = 0; i < kPlayers; ++i) {
            const int n = i + 1;
            Options.file_nation = static_cast<int8_t>(n);
            if (i == 0)
                Options.flags |= kOptLocalFile;
            else
                Options.flags &= static_cast<uint16_t>(~kOptLocalFile);
            files.push_back(PrepareExchangeFile(i == 0 ? "" : kPbemOutDir, name(n), "Initial PBEM file"));
            if (i != 0) {
                PendingExchangeFile copy = files.back();
                copy.dir = kPbemCopyDir;
                files.push_back(copy);
            }
        }
        fs::create_directories(kPbemOutDir);
        fs::create_directories(kPbemCopyDir);
        std::string failed;
        EXPECT_TRUE(PlaceExchangeFiles(&files, &failed)) << failed;
        fs::current_path(old);
    }

    program::Result Play(int slot, const std::string& script, const std::string& stop_after_rounds = "0") const {
        program::Run run;
        run.work = Site(slot);
        run.args = {"/NT", "/NS"};
        run.env = {{"QUORVANE_DATA", Data().string()},
                   {"QUORVANE_SHOT_DIR", Site(slot).string()},
                   {"QUORVANE_STOP_AFTER_ROUNDS", stop_after_rounds},
                   {"QUORVANE_WATCHDOG_MS", "30000"},
                   {"QUORVANE_AUDIO", slot % 2 == 0 ? "none" : "record"}};
        run.script = script;
        return program::Start(run);
    }

    // The answers of one consolidation agree but for the fields of each file.
    static void ExpectAnswersAgree(const std::vector<fs::path>& answers) {
        SavedGame first = ReadSaved(answers[0]);
        ASSERT_TRUE(first.ok) << answers[0];
        EXPECT_TRUE(first.crc_ok);
        for (size_t i = 1; i < answers.size(); ++i) {
            SavedGame a = ReadSaved(answers[i]);
            ASSERT_TRUE(a.ok) << answers[i];
            a.state.state.Options = first.state.state.Options;
            a.state.state.SitOut = first.state.state.SitOut;
            a.state.state.AcceptancePending = first.state.state.AcceptancePending;
            std::memcpy(a.state.state.FileName, first.state.state.FileName, sizeof a.state.state.FileName);
            std::memcpy(a.state.description, first.state.description, sizeof a.state.description);
            EXPECT_EQ(SerializeGameState(a.state), SerializeGameState(first.state)) << answers[i];
        }
    }
    // The sites' states agree on the board, the seed and the draw and discard piles.
    static void ExpectSitesInStep(const std::vector<fs::path>& files) {
        const SavedGame first = ReadSaved(files[0]);
        ASSERT_TRUE(first.ok) << files[0];
        const GameState& b = first.state.state;
        for (size_t i = 1; i < files.size(); ++i) {
            const SavedGame g = ReadSaved(files[i]);
            ASSERT_TRUE(g.ok) << files[i];
            const GameState& a = g.state.state;
            EXPECT_EQ(std::memcmp(&a.board, &b.board, sizeof(Board)), 0) << files[i];
            EXPECT_EQ(a.RandomSeed, b.RandomSeed) << files[i];
            EXPECT_EQ(std::memcmp(a.TradingStock, b.TradingStock, sizeof a.TradingStock), 0) << files[i];
            EXPECT_EQ(std::memcmp(a.DiscardStack, b.DiscardStack, sizeof a.DiscardStack), 0) << files[i];
        }
    }
    // The turn-ins of one stretch, site k playing nation k + 1: the shared parts agree, and each
    // nation's part agrees at every site but its own, where its player decided.
    static void ExpectTurnInsAgree(const std::vector<fs::path>& files) {
        std::vector<SavedGame> g;
        for (const fs::path& f : files) {
            g.push_back(ReadSaved(f));
            ASSERT_TRUE(g.back().ok) << f;
        }
        for (int k = 1; k <= kPlayers; ++k) {
            const size_t ref = k == 1 ? 1 : 0;
            const GameState& b = g[ref].state.state;
            for (size_t i = 0; i < g.size(); ++i) {
                if (static_cast<int>(i) == k - 1 || i == ref) continue;
                const GameState& a = g[i].state.state;
                EXPECT_EQ(std::memcmp(&a.board.Nations[k], &b.board.Nations[k], sizeof(Nation)), 0)
                    << files[i] << ", nation " << k;
                for (int t = 0; t < kTerrRecords; ++t)
                    EXPECT_EQ(a.board.Terr[t].NumTok[k - 1], b.board.Terr[t].NumTok[k - 1]) << files[i] << ", " << t;
            }
        }
        const GameState& b = g[0].state.state;
        for (size_t i = 1; i < g.size(); ++i) {
            const GameState& a = g[i].state.state;
            EXPECT_EQ(a.RandomSeed, b.RandomSeed) << files[i];
            EXPECT_EQ(std::memcmp(a.TradingStock, b.TradingStock, sizeof a.TradingStock), 0) << files[i];
            EXPECT_EQ(std::memcmp(a.DiscardStack, b.DiscardStack, sizeof a.DiscardStack), 0) << files[i];
            EXPECT_EQ(SharedPartsDiffer(b, a), "") << files[i];
        }
    }
    // Mail: the file copied byte for byte from the sender's PBEM_OUT into the receiver's directory.
    // A mail program may save it under a name of its own (as).
    void Mail(int from, const std::string& name, int to, const std::string& as = "") const {
        std::error_code ec;
        fs::copy_file(Site(from) / "PBEM_OUT" / name, Site(to) / (as.empty() ? name : as),
                      fs::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << name << ": " << ec.message();
    }
};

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
    const SavedGame host = ReadSaved(Site(0) / "savgamea.dat");
    ASSERT_TRUE(host.ok);
    EXPECT_EQ(host.state.state.Round, 2);
    EXPECT_EQ(host.state.state.Phase, PhaseTaxation);
    std::vector<fs::path> ends;
    for (int i = 0; i < kPlayers; ++i) ends.push_back(Site(i) / "savgamea.dat");
    ExpectSitesInStep(ends);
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
    Options.trade_rules = 0x32;
    for (int i = 0; i < kPlayers; ++i) TurnOrder[i] = static_cast<int16_t>(i + 1);
    TurnOrderCount = kPlayers;
    for (int n : {kIberia, kIllyria})
        for (int card : {2 * n - 1, 2 * n})
            for (int k = 0; k < 3; ++k) {
                TakeFromStock(card);
                ++Nations[n].goods[card];
            }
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

TEST_F(PbemRoundTrip, ATradingSessionRunsThroughTheHostBetweenTheSites) {
    // Round 3 at DECLARE OFFERS, as a consolidation left it: IBERIA and ILLYRIA hold six cards
    // each, AFRICA (the host) and THRACE too few to trade, so the host sits them out.
    SetUpGame();
    Round = 3;
    Phase = PhaseDeclareOffers;
    TradeSession = 1;
    Options.trade_rules = 0x32;
    for (int i = 0; i < kPlayers; ++i) TurnOrder[i] = static_cast<int16_t>(i + 1);
    TurnOrderCount = kPlayers;
    for (int n : {kIberia, kIllyria})
        for (int card : {2 * n - 1, 2 * n})
            for (int k = 0; k < 3; ++k) {
                TakeFromStock(card);
                ++Nations[n].goods[card];
            }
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

    // ACCEPT TRADES: IBERIA accepts ILLYRIA's response (ACCEPT OFFER, CONTINUE of the details and
    // of the note that follows).
    mail_answers(PhaseAcceptTrades);
    play(1, resume + "click 463 212\nwait 500\nclick 320 439\nwait 500\nclick 320 254\nwait 500\n" + sent);
    for (int i : {2, 3}) play(i, resume + sit_out);
    Mail(1, TurnInFileName(ExchangeBaseName(kIberia, 3, PhaseAcceptTrades)), 0);
    // The host consolidates the acceptance and runs its own answer to the end of the round.
    play(0, host + "click 320 396\nwait 500\n", "1");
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
    }

    // The answers travel back (the partners: CONTINUE of the wrap-up and of the review); everyone plays on to the end of the round, and every site ends
    // it with the same board, seed and piles.
    mail_answers(PhaseCalamities);
    for (int i : {1, 2})
        play(i, resume + "click 320 439\nwait 500\nclick 320 439\nwait 500\nclick 320 460\nwait 500\nclick 320 396\nwait 500\n",
             "1");
    play(3, resume + "click 320 396\nwait 500\n", "1");
    std::vector<fs::path> ends;
    for (int i = 0; i < kPlayers; ++i) ends.push_back(Site(i) / "savgamea.dat");
    ExpectSitesInStep(ends);
    const SavedGame end = ReadSaved(ends[0]);
    ASSERT_TRUE(end.ok);
    EXPECT_EQ(end.state.state.Round, 4);
    EXPECT_EQ(end.state.state.Phase, PhaseTaxation);
}

}  // namespace
