// The host's side of a play-by-email game: the check of the turn-in files against the stretch of
// the host's copies, the merge of the turn-ins held as game-state values, the trades by the
// offerers' orders of preference, the repeated deal, and the files placed as one step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/savefile.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "pbem/consolidation.h"
#include "pbem/exchange_files.h"
#include "pbem/host_files.h"
#include "pbem/pbem_edit.h"
#include "pbem/pbem_host.h"
#include "platform/files.h"
#include "tests/scratch_dir.h"
#include "tests/state_fixture.h"
#include "tests/turn_ins.h"
#include "core/state/primitives.h"
#include "trade/hands.h"
#include "ui/button_codes.h"

namespace fs = std::filesystem;

namespace {

// The literal file names in the tests spell this round as 03, as in IBER0312.hst, so a change here
// means changing those strings as well.
constexpr int kRound = 3;

// Every file under the working directory with its bytes.
std::map<std::string, std::string> Tree() {
    // Keys are paths relative to the working directory, so two snapshots can be compared with ==,
    // and a snapshot can be handed back to SetTree.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(fs::current_path())) {
        // Directories are left out. A test can therefore put a directory in the way of a write and
        // still compare the tree with an earlier snapshot.
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[fs::relative(e.path()).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
}

// Brings the files back to a snapshot by removing those it does not list and rewriting those it
// does. It creates no directories, so PBEM_OUT and PBEMCOPY must still exist when it runs.
void SetTree(const std::map<std::string, std::string>& tree) {
    // Tree() has returned a finished map before the first removal, so deleting files here does not
    // disturb a directory walk in progress.
    for (const auto& [path, bytes] : Tree())
        if (!tree.count(path)) fs::remove(path);
    for (const auto& [path, bytes] : tree) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
}

// The fixture for a host with four nations. Its helpers are static so that the captureless lambdas
// in the case tables can call them, and so that a test can call Prepare again for each row of a
// table.
class HostFiles : public ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        Prepare();
    }
    // A four-nation play-by-email game at the host, each player on its own slot.
    static void Prepare() {
        // The board is built first and the play-by-email settings are laid over it. Several tests
        // call this again between cases to drop what the previous case left in the live state.
        SetUpSmallGame(4);
        ApplyNationVariant();
        PlaceOneTokenEach();
        Options.flags |= kOptPbem;
        Options.humans = 4;
        Options.computers = 0;
        NationsInGame = 4;
        for (int n = 1; n <= 4; ++n) Nations[n].player_kind = kHuman;
        MakeConsistent();
        PbemGameId = 4242;
        for (int i = 0; i < 4; ++i) {
            // Slots count from 0 and nations from 1, so slot i plays nation i + 1 throughout.
            // Expected slot lists such as {1, 2, 3} therefore mean nations 2, 3 and 4.
            PbemPlayers[i].nation = static_cast<int8_t>(i + 1);
            PbemPlayers[i].start_area = static_cast<uint8_t>(10 * (i + 1));
            std::snprintf(PbemPlayers[i].name_address, sizeof PbemPlayers[i].name_address, "Player%d p%d@mail", i + 1,
                          i + 1);
        }
        // Slot 0, nation 1, is the host. That is why the AFRC file is the one expected in the
        // working directory while the other three go to PBEM_OUT.
        PbemHost = 0;
        Round = kRound;
        TradeSession = 1;
        for (int i = 0; i < 4; ++i) TurnOrder[i] = static_cast<int16_t>(i + 1);
        TurnOrderCount = 4;
        Mkdir("PBEM_OUT");
        Mkdir("PBEMCOPY");
    }

    // A card from its draw pile into nation n's hand.
    static void Give(int n, int card, int count = 1) {
        for (int i = 0; i < count; ++i) {
            // The card leaves the pile before it enters the hand, so the number of cards in the
            // game stays the same.
            TakeFromStock(card);
            Nations[n].goods[card]++;
        }
    }
    // Three of each of the cards 2n - 1 and 2n for nations 1..count.
    static void GiveHands(int count) {
        // Nation 1 gets cards 1 and 2, nation 2 gets 3 and 4, nation 3 gets 5 and 6. No two hands
        // share a card, so a card's number tells whose hand it came from.
        for (int n = 1; n <= count; ++n) {
            Give(n, 2 * n - 1, 3);
            Give(n, 2 * n, 3);
        }
    }

    // ASSERT_TRUE leaves only this function, so after a failed write the caller runs on with the
    // failure already recorded.
    static void Place(const std::string& dir, const GameState& s, const std::string& base) {
        std::vector<PendingExchangeFile> files{ExchangeFileOf(dir, s, base.c_str(), "test")};
        std::string failed;
        ASSERT_TRUE(PlaceExchangeFiles(&files, &failed)) << failed;
    }
    // The live state as the answers the host sent for the stretch: in PBEM_OUT and as copies
    // (the host's own answer was played already).
    static void SendAnswers(int phase) {
        // The live phase must be set before the loop, since each answer is a copy of the live
        // state and carries the phase with it.
        Phase = static_cast<uint8_t>(phase);
        // Starts at slot 1 because slot 0 is the host's own.
        for (int i = 1; i < 4; ++i) {
            GameState a = Game;
            a.Options.file_nation = static_cast<int8_t>(i + 1);
            const std::string name = AnswerFileName(i + 1, Round, phase, TradeSession);
            std::snprintf(a.FileName, sizeof a.FileName, "%s", name.c_str());
            Place(kPbemOutDir, a, "");
            Place(kPbemCopyDir, a, "");
        }
    }
    // s as nation n's turn-in of the stretch whose answers were at phase.
    static std::string TurnInOf(int n, int phase, GameState s) {
        // The name comes from the phase of the answer and the round in s, not from s.Phase. A
        // turn-in that has moved on to COUNTER OFFERS is still named for DECLARE OFFERS, and a
        // changed round yields a different file name.
        const std::string base = ExchangeBaseName(n, s.Round, phase);
        s.Options.file_nation = static_cast<int8_t>(n);
        // snprintf writes only up to the terminator. Without the clearing, the tail of a longer
        // earlier name would stay in the buffer and could make otherwise equal states differ.
        std::memset(s.FileName, 0, sizeof s.FileName);
        std::snprintf(s.FileName, sizeof s.FileName, "%s", TurnInFileName(base).c_str());
        Place("", s, base);
        return TurnInFileName(base);
    }
    // Uses EXPECT_TRUE because gtest's ASSERT macros cannot be used in a function that returns a
    // value. After a failed parse the state is still returned, so later checks may fail as well.
    static std::unique_ptr<GameFileState> Parse(const std::string& path) {
        auto s = std::make_unique<GameFileState>();
        CaptureLiveState(s.get());
        const std::string bytes = Read(path);
        LoadResult r;
        EXPECT_TRUE(ParseGameFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), s.get(), &r)) << path;
        return s;
    }
};

// The stretch of DECLARE OFFERS: each played nation declares its offer in its own file and moves
// on to COUNTER OFFERS; nation 4 holds too few goods and sits out with the turn-in the host wrote.
class DeclareStretch : public HostFiles {
protected:
    void SetUp() override {
        HostFiles::SetUp();
        // Hands are dealt before the answers go out, so that the answers and the turn-ins derived
        // from them hold the same goods.
        GiveHands(3);
        Give(4, 7);
        SendAnswers(PhaseDeclareOffers);
        // Taken after SendAnswers, which set the phase, so every turn-in starts from the same
        // state as the answers.
        const GameState answer = Game;
        for (int n = 1; n <= 3; ++n) {
            GameState s = answer;
            s.Phase = PhaseCounterOffers;
            s.RandomSeed = 99;  // the same draws at every site
            TradeOffer& o = s.board.Nations[n].offer;
            // Nation n states card 2n - 1 twice, bluffs with 2n and wants the first card of the
            // next nation. Nation 1 offers 1, 1 and 2 for a 3; nation 3 wraps round and wants a 1.
            o.truly_stated[0] = o.truly_stated[1] = static_cast<uint8_t>(2 * n - 1);
            o.bluff[0] = o.bluff_replacement[0] = static_cast<uint8_t>(2 * n);
            o.wanted[0] = static_cast<uint8_t>(n == 3 ? 1 : 2 * n + 1);
            names.push_back(TurnInOf(n, PhaseDeclareOffers, s));
        }
        // Nobody played this one, so it keeps the phase and seed of the answer and holds no new
        // offer; only the sit-out mark is set.
        GameState sit = answer;
        sit.SitOut = 1;
        names.push_back(TurnInOf(4, PhaseDeclareOffers, sit));
    }
    // Turn-in names in nation order: nation n is at index n - 1, and the sit-out of nation 4 comes
    // last. The spoiling functions below rely on this order.
    std::vector<std::string> names;
};

TEST_F(DeclareStretch, EveryNextFileIsWrittenAndTheTurnInsConsumed) {
    ConsolidationResult r;
    ASSERT_EQ(RunConsolidation(PlayerTable{}, &r), "");
    // The suffix is the part the next files have in common, without the letters of the nation.
    // SendListText takes it in this form and puts each nation's letters in front.
    EXPECT_EQ(r.suffix, "0313.PLR");
    // The host's own answer stays here; the others go out by mail with copies kept.
    EXPECT_TRUE(Exists("AFRC0313.plR"));
    for (const char* n : {"IBER0313.plR", "ILLY0313.plR", "THRC0313.plR"}) {
        EXPECT_TRUE(Exists(std::string("PBEM_OUT/") + n)) << n;
        EXPECT_EQ(Read(std::string("PBEMCOPY/") + n), Read(std::string("PBEM_OUT/") + n)) << n;
    }
    EXPECT_EQ(r.listed_slots, (std::vector<int>{1, 2, 3}));
    // Consumed turn-ins, old answers and old copies are gone; the sit-out turn-in is new.
    for (const std::string& n : names) EXPECT_FALSE(Exists(n)) << n;
    // The whole listing is compared, not just the presence of the new names, so a leftover 0312
    // answer would fail here.
    EXPECT_EQ(Listing("PBEM_OUT"), (std::vector<std::string>{"IBER0313.plR", "ILLY0313.plR", "THRC0313.plR"}));
    EXPECT_EQ(Listing("PBEMCOPY"), Listing("PBEM_OUT"));
    EXPECT_EQ(r.sit_out_names, (std::vector<std::string>{"THRC0313.hst"}));
    EXPECT_EQ(HostFileToPlay(), "AFRC0313.plR");

    // The answers differ only in the fields of each file.
    const auto host = Parse("AFRC0313.plR");
    EXPECT_EQ(host->state.Phase, PhaseCounterOffers);
    EXPECT_NE(host->state.Options.flags & kOptLocalFile, 0);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(host->state.board.Nations[n].offer.truly_stated[0], 2 * n - 1) << n;
    for (const char* n : {"PBEM_OUT/IBER0313.plR", "PBEM_OUT/ILLY0313.plR", "PBEM_OUT/THRC0313.plR"}) {
        auto a = Parse(n);
        EXPECT_EQ(a->state.Options.flags & kOptLocalFile, 0) << n;
        EXPECT_EQ(a->state.SitOut, std::string(n).find("THRC") != std::string::npos ? 1 : 0) << n;
        // The fields that may differ from file to file are overwritten with the host's values. The
        // byte comparison that follows then catches a difference in anything else, such as the
        // board, the offers or the seed.
        a->state.Options = host->state.Options;
        std::memcpy(a->state.FileName, host->state.FileName, sizeof a->state.FileName);
        std::memcpy(a->description, host->description, sizeof a->description);
        a->state.SitOut = host->state.SitOut;
        a->state.AcceptancePending = host->state.AcceptancePending;
        EXPECT_EQ(SerializeGameState(*a), SerializeGameState(*host)) << n;
    }
    const auto sit = Parse("THRC0313.hst");
    // The sit-out turn-in belongs to the stretch that has just begun: its name and its phase are
    // both at COUNTER OFFERS, ready for the next consolidation.
    EXPECT_EQ(sit->state.Phase, PhaseCounterOffers);
    EXPECT_EQ(std::string(sit->pbem_base_name), "THRC0313");
    EXPECT_EQ(std::string(sit->description), "PBEM file for THRACE");
}

TEST_F(DeclareStretch, AFailedWriteChangesNothingAndARunAgainWritesTheSameFiles) {
    const auto before = Tree();
    ConsolidationResult r;
    ASSERT_EQ(RunConsolidation(PlayerTable{}, &r), "");
    // The outcome of a run with nothing in its way, kept as the standard for the run after the
    // failure.
    const auto undisturbed = Tree();
    SetTree(before);
    // The third answer cannot be written.
    Mkdir("PBEM_OUT/ILLY0313.plR");
    EXPECT_EQ(RunConsolidation(PlayerTable{}, &r), "PBEM_OUT\\ILLY0313.plR could not be written.");
    // The AFRC and IBER answers come before ILLY, so this also shows that nothing placed ahead of
    // the failure stays behind and that the turn-ins are still there.
    EXPECT_EQ(Tree(), before);
    fs::remove("PBEM_OUT/ILLY0313.plR");
    // The live state has been through two runs by now. Equal trees mean that none of it leaks into
    // the files and that the random draws repeat.
    ASSERT_EQ(RunConsolidation(PlayerTable{}, &r), "");
    EXPECT_EQ(Tree(), undisturbed);
}

TEST_F(DeclareStretch, RefusalsNameTheFileAndLeaveEveryFileAsItWas) {
    struct Case {
        const char* what;
        // A plain function pointer takes only captureless lambdas, so the names are passed in
        // instead of being read from the fixture.
        void (*spoil)(const std::vector<std::string>& turn_ins);
        const char* message;
    };
    const Case cases[] = {
        {"shared parts differ",
         [](const std::vector<std::string>& turn_ins) {
             auto s = Parse(turn_ins[1]);
             // Flips the lowest bit, 99 to 98, so that nation 2's file disagrees with the other
             // played turn-ins on a value they must share.
             s->state.RandomSeed ^= 1;
             TurnInOf(2, PhaseDeclareOffers, s->state);
         },
         "IBER0312.hst is an invalid save game.\n"},
        {"damaged",
         [](const std::vector<std::string>& turn_ins) {
             std::string b = Read(turn_ins[2]);
             // One flipped bit leaves the file's length and name as they were, so only a check of
             // its contents can notice it.
             b[4000] ^= 1;
             Write(turn_ins[2], b);
         },
         "ILLY0312.hst has been corrupted.\n"},
        {"no played turn-in",
         [](const std::vector<std::string>& turn_ins) {
             // All three played turn-ins are marked as sitting out. With nation 4's file that
             // makes four, and no file is left to supply the played state.
             for (int n = 1; n <= 3; ++n) {
                 auto s = Parse(turn_ins[static_cast<size_t>(n - 1)]);
                 s->state.SitOut = 1;
                 TurnInOf(n, PhaseDeclareOffers, s->state);
             }
         },
         "Every turn-in file of this consolidation sits out the trading session.\n"},
        {"two slots of one nation",
         [](const std::vector<std::string>&) {
             auto s = Parse("PBEMCOPY/IBER0312.plR");
             // Slot 2 played nation 3. Now slots 1 and 2 both claim nation 2 and nobody plays
             // nation 3. The change is made in a host's copy, not in a turn-in.
             s->state.PbemPlayers[2].nation = 2;
             Place(kPbemCopyDir, s->state, "");
         },
         "The players of this game do not match its nations.\n"},
    };
    const auto clean = Tree();
    for (const Case& c : cases) {
        SetTree(clean);
        c.spoil(names);
        // Taken after the spoiling, so the check is that the refused run changed nothing further,
        // not that the damage was undone.
        const auto before = Tree();
        ConsolidationResult r;
        EXPECT_EQ(RunConsolidation(PlayerTable{}, &r), c.message) << c.what;
        EXPECT_EQ(Tree(), before) << c.what;
    }
}

TEST_F(DeclareStretch, AfterAHostMoveTheRunningHostKeepsItsOwnAnswerAndListsTheNewHosts) {
    PlayerTable edited;
    edited.edited = true;
    std::memcpy(edited.players, PbemPlayers, sizeof edited.players);
    // Slot 1, nation 2, becomes the host, while the program doing this run still belongs to slot
    // 0. Its AFRC answer therefore stays here, and the new host's IBER answer must go out by mail
    // like the rest.
    edited.host = 1;
    ConsolidationResult r;
    ASSERT_EQ(RunConsolidation(edited, &r), "");
    EXPECT_TRUE(Exists("AFRC0313.plR"));
    EXPECT_TRUE(Exists("PBEM_OUT/IBER0313.plR"));
    EXPECT_EQ(r.listed_slots, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Parse("PBEM_OUT/IBER0313.plR")->state.PbemHost, 1);
}

// The check of files: only this stretch's turn-ins count, in name order.
TEST_F(DeclareStretch, TheFileCheckCountsOnlyTurnInsOfThisStretch) {
    struct Case {
        const char* what;
        void (*spoil)(HostFiles&);
        std::vector<std::string> missing;
    };
    // Static because the captureless lambdas in the table below may use a static local without
    // capturing it. The file is read under its usual name and written back after the change.
    static auto rewrite = [](int n, void (*change)(GameState&)) {
        auto s = Parse(TurnInFileName(ExchangeBaseName(n, kRound, PhaseDeclareOffers)));
        change(s->state);
        TurnInOf(n, PhaseDeclareOffers, s->state);
    };
    const Case cases[] = {
        {"all present", [](HostFiles&) {}, {}},
        {"one held back", [](HostFiles&) { fs::remove("ILLY0312.hst"); }, {"ILLY0312.hst"}},
        {"another game", [](HostFiles&) { rewrite(2, [](GameState& s) { s.PbemGameId = 1; }); }, {"IBER0312.hst"}},
        {"an older round", [](HostFiles&) {
             // With round 2 in the state, TurnInOf writes under another name and leaves
             // ILLY0312.hst in place. The original is removed separately so that only the older
             // file remains.
             rewrite(3, [](GameState& s) { s.Round = kRound - 1; });
             fs::remove("ILLY0312.hst");
         }, {"ILLY0312.hst"}},
        {"session 1 in session 2", [](HostFiles&) { rewrite(1, [](GameState& s) { s.TradeSession = 2; }); },
         {"AFRC0312.hst"}},
        {"a damaged file counts", [](HostFiles&) {
             // Finding files and accepting them are separate steps. A damaged turn-in counts as
             // present here, and it is the consolidation that refuses it, as the refusal test
             // shows.
             std::string b = Read("IBER0312.hst");
             b[3000] ^= 1;
             Write("IBER0312.hst", b);
         }, {}},
        {"names ignore case", [](HostFiles&) { fs::rename("ILLY0312.hst", "illy0312.HST"); }, {}},
    };
    const auto before = Tree();
    for (const Case& c : cases) {
        SetTree(before);
        c.spoil(*this);
        const FileCheck f = CheckTurnInFiles();
        EXPECT_EQ(f.missing, c.missing) << c.what;
        // The expected list depends on the stretch alone, so it stays at four whatever was done to
        // the files.
        EXPECT_EQ(f.expected.size(), 4u) << c.what;
        // The order must ignore case too, since a turn-in may arrive as illy0312.HST. A plain byte
        // comparison would sort it after all the upper-case names.
        EXPECT_TRUE(std::is_sorted(f.found.begin(), f.found.end(),
                                   [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; }))
            << c.what;
    }
    // Session 2's answers: session 1's turn-ins of the same names are not this stretch's.
    SetTree(before);
    // The session has to change before SendAnswers, which copies it from the live state into the
    // new answers. The four turn-ins on disk still say session 1.
    TradeSession = 2;
    SendAnswers(PhaseDeclareOffers);
    EXPECT_EQ(CheckTurnInFiles().missing.size(), 4u);
}

TEST_F(DeclareStretch, AMissingNationIsPlayedFromTheCopyLastSent) {
    fs::remove("ILLY0312.hst");
    // Stands in for an answer the host has yet to play. Taking back another nation's file must
    // leave it untouched.
    Write("AFRC0313.plR", "the host's own unplayed answer");
    std::string file;
    // The caller names the turn-in that is missing, and the file put back is the answer with the
    // same base name: ILLY0312.hst leads to ILLY0312.plR.
    EXPECT_EQ(TakeBackFileSent("ILLY0312.hst", &file), -71);
    EXPECT_EQ(file, "ILLY0312.plR");
    EXPECT_EQ(Read("ILLY0312.plR"), Read("PBEMCOPY/ILLY0312.plR"));
    EXPECT_EQ(Read("AFRC0313.plR"), "the host's own unplayed answer");
    EXPECT_TRUE(Exists("PBEMCOPY/ILLY0312.plR"));
    // The first stretch takes back the first file.
    fs::remove("PBEMCOPY/ILLY0312.plR");
    // The copy here ends in .1ST instead of .plR, yet asking for the .hst name must still find it,
    // with a different return value from the ordinary case.
    Write("PBEMCOPY/ILLY0100.1ST", "first");
    EXPECT_EQ(TakeBackFileSent("ILLY0100.hst", &file), -92);
    EXPECT_EQ(Read("ILLY0100.1ST"), "first");
}

TEST_F(HostFiles, TheMissingAndSendListsNameTheirPlayers) {
    // Slot 3 played nation 4. With no slot left for that nation, the list must fall back to its
    // "can't find" text instead of naming a wrong player.
    PbemPlayers[3].nation = 5;  // nobody plays THRACE now
    EXPECT_EQ(MissingListText({"IBER0312.hst", "THRC0312.hst"}),
              "    The following files for this consolidation are missing:\n\n"
              "IBER0312.hst from Player2 p2@mail\n"
              "THRC0312.hst can't find who is playing this file\n");
    EXPECT_EQ(SendListText({1, 2}, "0313.PLR"),
              "      Email the following files located in the PBEM_OUT sub-directory:\n\n"
              "IBER0313.PLR to Player2 p2@mail\n"
              "ILLY0313.PLR to Player3 p3@mail\n");
}

TEST_F(HostFiles, TheEditScreenKeepsOnlyTheEditsTheHostAccepted) {
    // The confirmation is passed as a captureless lambda, which can read a static local but not
    // the loop's case. Each case copies its own answer in here first.
    static bool intended;
    struct Case {
        const char* what;
        const char* revised;  // slot 1's revised text
        std::vector<int> clicks;
        bool intended;
        int want_host, want_edited, want_last;
        const char* want_name;
    };
    const Case cases[] = {
        {"nothing changed", "", {ButtonDone}, true, 0, 0, ChoiceDone, "Player2 p2@mail"},
        {"a revised text", "Bo new@mail", {ButtonDone}, true, 0, 1, ChoiceDone, "Bo new@mail"},
        {"a host change confirmed", "", {ButtonPbemHostRight, ButtonDone}, true, 1, 1, ChoiceDone, "Player2 p2@mail"},
        {"a host change not confirmed keeps the screen", "", {ButtonPbemHostRight, ButtonDone}, false, 1, 0, ChoiceNone,
         "Player2 p2@mail"},
        {"CANCEL keeps neither", "Bo new@mail", {ButtonPbemHostRight, ButtonCancel}, true, 0, 0, ChoiceDone,
         "Player2 p2@mail"},
        {"the arrows stop at the first and last slot", "",
         {ButtonPbemHostLeft, ButtonPbemHostRight, ButtonPbemHostRight, ButtonPbemHostRight, ButtonPbemHostRight},
         true, 3, 0, ChoiceNone, "Player2 p2@mail"},
    };
    for (const Case& c : cases) {
        // The previous case may have changed the host or a player's name, so both the game and the
        // edit screen start afresh.
        Prepare();
        ResetPbemEdit();
        // Set after the reset and before the screen opens. Where the text is left blank, the
        // player's old name is expected to survive DONE.
        std::snprintf(RevisedNames[1], sizeof RevisedNames[1], "%s", c.revised);
        intended = c.intended;
        BeginEditPbemUserInfo();
        int last = ChoiceNone;
        // Only the last click's result is kept. An unconfirmed host change gives ChoiceNone after
        // DONE, so the screen stays up with the new host showing but nothing marked as edited.
        for (int id : c.clicks) last = EditPbemUserInfoButton(id, [] { return intended; });
        EXPECT_EQ(last, c.want_last) << c.what;
        EXPECT_EQ(PbemHost, c.want_host) << c.what;
        // The mark is set only when DONE goes through with a change. Moving the host by the arrows
        // alone, or leaving by CANCEL, keeps it at 0.
        EXPECT_EQ(PlayerInfoEdited, c.want_edited) << c.what;
        EXPECT_STREQ(PbemPlayers[1].name_address, c.want_name) << c.what;
    }
}

// The consolidation table in memory: the turn-ins of one stretch (started at `answered`, each at
// `phase`) with the offers, the responses and each offerer's ranks, and what every next file
// carries.
struct Response {
    // Rank 1 is the offerer's first choice and higher numbers come later. Rank 0 means unranked,
    // and such a response leads to no trade.
    int offerer, responder, rank;
};
struct ConsolidationCase {
    const char* what;
    // The two differ because the turn-ins have moved on: answers sent at DECLARE OFFERS come back
    // at COUNTER OFFERS.
    int answered, phase;
    bool acceptance;  // the turn-ins carry the offerers' ranks
    std::vector<int> offerers;
    std::vector<Response> responses;
    std::vector<std::pair<int, int>> trades;  // offerer, responder
    int want_phase;
    std::vector<int> sit_outs;       // nations whose answers sit out, each with a turn-in the host wrote
    int sit_out_phase = 0;           // the state of those turn-ins
    int sit_out_session = 1;
    std::vector<int> wants = {};     // nations wanting another session
    std::vector<int> short_hands = {};  // nations holding fewer goods than the minimum
    int session = 1;
    std::vector<int> sitting_out = {};  // turn-ins that sat out the stretch
};

class ConsolidationTable : public HostFiles {
protected:
    // Reads a file that is still in memory, since these tests place nothing on disk. It hides the
    // fixture's version that takes a path.
    static std::unique_ptr<GameFileState> Parse(const PendingExchangeFile& f) {
        auto s = std::make_unique<GameFileState>();
        CaptureLiveState(s.get());
        LoadResult r;
        EXPECT_TRUE(ParseGameFile(f.bytes.data(), f.bytes.size(), s.get(), &r)) << f.name;
        return s;
    }
    static bool In(const std::vector<int>& v, int n) { return std::find(v.begin(), v.end(), n) != v.end(); }

    void Run(const ConsolidationCase& c) {
        Options.trade_rules = 0x62;  // 6 goods, 2 sessions
        for (int n = 1; n <= 4; ++n)
            if (!In(c.short_hands, n)) {
                // Two lots of three make exactly the minimum of 6 goods. A nation listed under
                // short_hands gets no cards at all and so falls below it.
                Give(n, 2 * n - 1, 3);
                Give(n, 2 * n, 3);
            }
        Phase = static_cast<uint8_t>(c.phase);
        TradeSession = static_cast<int16_t>(c.session);
        AcceptancePending = c.acceptance ? 1 : 0;
        CounterOfferCnt = 0;
        for (int o : c.offerers) {
            TradeOffer& t = Nations[o].offer;
            t.truly_stated[0] = static_cast<uint8_t>(2 * o - 1);
            t.truly_stated[1] = static_cast<uint8_t>(2 * o);
            t.bluff[0] = t.bluff_replacement[0] = static_cast<uint8_t>(2 * o - 1);
        }
        for (const Response& r : c.responses) {
            CounterOffer& x = CounterOfferTable[CounterOfferCnt++];
            // Rows are added in the order of c.responses, so a response's index there is also its
            // row in this table. The loop over the turn-ins below looks rows up that way.
            x.offerer = static_cast<uint8_t>(r.offerer);
            x.responder = static_cast<uint8_t>(r.responder);
            x.truly_stated[0] = static_cast<uint8_t>(2 * r.responder - 1);
            x.truly_stated[1] = static_cast<uint8_t>(2 * r.responder);
            x.bluff[0] = x.bluff_replacement[0] = static_cast<uint8_t>(2 * r.responder);
        }
        const GameState base = Game;
        std::vector<TurnIn> turn_ins = TurnInsOf(base);
        for (int n = 1; n <= 4; ++n) {
            GameState& s = turn_ins[static_cast<size_t>(n - 1)].file->state;
            // Each nation's wish is put only into its own file, so the merge has to collect the
            // wishes from all four to count them.
            s.WantsTrade[n] = In(c.wants, n) ? 1 : 0;
            s.SitOut = In(c.sitting_out, n) ? 1 : 0;
            s.RankedCnt = 0;
            // After COUNTER OFFERS each responder's file holds its own responses only; an answer
            // of ACCEPT TRADES carries them all.
            if (!c.acceptance) s.CounterOfferCnt = 0;
            for (const Response& r : c.responses) {
                // The pointer difference is the response's index, which picks the matching row
                // from the full table in base, untouched by the clearing of the file's own count.
                const CounterOffer& row = base.CounterOfferTable[&r - c.responses.data()];
                if (!c.acceptance && r.responder == n) s.CounterOfferTable[s.CounterOfferCnt++] = row;
                if (!c.acceptance || r.offerer != n) continue;
                // Ranks go only into the file of the offerer who gave them, each with a full copy
                // of the response it ranks.
                RankedResponse& e = s.RankedResponses[s.RankedCnt++];
                e.response = row;
                e.preference = static_cast<uint8_t>(r.rank);
            }
        }
        // The third argument is the state a pending deal starts from. No deal is due in these
        // cases, so none is given.
        const ConsolidationResult out = ConsolidateTurnIns(turn_ins, c.answered, nullptr, PlayerTable{});
        ASSERT_EQ(out.refused, "") << c.what;
        EXPECT_EQ(Phase, c.want_phase) << c.what;
        // The host's own answer stays here; the others go out.
        EXPECT_EQ(out.local_slot, 0) << c.what;
        EXPECT_EQ(out.listed_slots, (std::vector<int>{1, 2, 3})) << c.what;
        EXPECT_EQ(out.files[0].dir, "") << c.what;
        // The four answers come first in nation order, followed by one turn-in for each nation
        // that sits out. That is why the sit-outs are read from index 4 + k further down.
        ASSERT_EQ(out.files.size(), 4 + c.sit_outs.size()) << c.what;
        for (int n = 1; n <= 4; ++n) {
            const auto a = Parse(out.files[static_cast<size_t>(n - 1)]);
            EXPECT_EQ(a->state.Phase, c.want_phase) << c.what << ": " << n;
            EXPECT_EQ(a->state.SitOut, In(c.sit_outs, n) ? 1 : 0) << c.what << ": " << n;
            const bool traded = std::any_of(c.trades.begin(), c.trades.end(),
                                            [n](const std::pair<int, int>& t) { return t.first == n || t.second == n; });
            // A nation reviews the acceptance if its turn-in was played or if it traded. With
            // turn-ins 2 and 3 sitting out and a trade between 1 and 2, nation 2 still gets 1 and
            // nation 3 gets 0.
            EXPECT_EQ(a->state.AcceptancePending, c.acceptance && (traded || !In(c.sitting_out, n)) ? 1 : 0)
                << c.what << ": " << n;
        }
        for (size_t k = 0; k < c.sit_outs.size(); ++k) {
            const int n = c.sit_outs[k];
            // The name belongs to the stretch now starting, while the state inside may already be
            // past it: a sit-out of ACCEPT TRADES has that phase in its name and CALAMITIES or
            // DECLARE OFFERS in its state.
            EXPECT_EQ(out.sit_out_names[k], TurnInFileName(ExchangeBaseName(n, kRound, c.want_phase))) << c.what;
            const auto t = Parse(out.files[4 + k]);
            EXPECT_EQ(t->state.Options.file_nation, n) << c.what;
            EXPECT_EQ(t->state.Phase, c.sit_out_phase) << c.what << ": " << n;
            EXPECT_EQ(t->state.TradeSession, c.sit_out_session) << c.what << ": " << n;
            EXPECT_EQ(t->state.SitOut, 1) << c.what << ": " << n;  // never a base file
            EXPECT_EQ(t->state.board.Nations[n].offer.truly_stated[0], 0) << c.what << ": " << n;
            if (c.want_phase == PhaseAcceptTrades) {
                EXPECT_EQ(t->state.AcceptancePending, 1) << c.what << ": " << n;
            }
        }
        uint8_t want[9];
        // By nation minus 1: 255 for no trade, 0 for the offerer and 1 for the responder. A trade
        // between 1 and 3 gives 0, 255, 1 and then 255 to the end.
        std::memset(want, 255, sizeof want);
        for (auto [o, p] : c.trades) {
            want[o - 1] = 0;
            want[p - 1] = 1;
            // Responder p gives one card 2p - 1 and two of 2p, counting the replacement for its
            // bluff. An offerer trading with nation 3 thus ends with a single card 5, of which it
            // had none before.
            EXPECT_EQ(Nations[o].goods[2 * p - 1], 1) << c.what << ": " << o << " got " << p << "'s cards";
            // Both partners review the same record of their trade.
            EXPECT_EQ(std::memcmp(&PbemTradeRecords[o - 1], &PbemTradeRecords[p - 1], sizeof(TradeDetail)), 0) << c.what;
            EXPECT_EQ(PbemTradeRecords[o - 1].offerer_side.truly_stated[0], 2 * o - 1) << c.what;
            EXPECT_EQ(PbemTradeRecords[p - 1].responder_side.truly_stated[0], 2 * p - 1) << c.what;
        }
        if (c.acceptance) {
            EXPECT_EQ(std::vector<uint8_t>(PbemTraded, PbemTraded + 9), std::vector<uint8_t>(want, want + 9)) << c.what;
            EXPECT_EQ(TradeLog.count, c.trades.size()) << c.what;
        }
    }
};

TEST_F(ConsolidationTable, EveryNextFileGoesOnAsTheMergedStateDecides) {
    constexpr int D = PhaseDeclareOffers, C = PhaseCounterOffers, A = PhaseAcceptTrades, K = PhaseCalamities;
    // In the first acceptance case, offerers 1 and 2 both rank nation 3 first. Offerer 1 trades
    // with it, so offerer 2 falls back on its rank 2, nation 4. Where the ranks are only 3 and 4,
    // the 3 counts as the best. In the last-session case three nations want another session, but
    // session 2 of 2 is over, so the sit-outs go on to CALAMITIES.
    const ConsolidationCase cases[] = {
        // After COUNTER OFFERS and ACCEPT TRADES.
        {"no offer in any file after COUNTER OFFERS", D, C, false, {}, {}, {}, K, {}},
        {"an offer keeps COUNTER OFFERS; a short hand sits out", D, C, false, {1}, {}, {}, C, {4}, C, 1, {}, {4}},
        {"no counter offer in any file after ACCEPT TRADES", C, A, false, {1, 2}, {}, {}, K, {}},
        {"a nation without an offer sits out ACCEPT TRADES, too few want another session", C, A, false, {1},
         {{1, 2, 0}}, {}, A, {2, 3, 4}, K, 1, {1}},
        {"enough want another session: the sit-outs go on to the next DECLARE OFFERS", C, A, false, {1},
         {{1, 2, 0}}, {}, A, {2, 3, 4}, D, 2, {1, 2, 3}},
        {"the last session: the sit-outs go on to CALAMITIES", C, A, false, {1}, {{1, 2, 0}}, {}, A, {2, 3, 4}, K, 2,
         {1, 2, 3}, {}, 2},
        // The acceptance merge: the trades by the offerers' ranks.
        {"rank 2 when rank 1's responder has traded", A, K, true, {1, 2}, {{1, 3, 1}, {2, 3, 1}, {2, 4, 2}},
         {{1, 3}, {2, 4}}, K, {}},
        {"no rank, no trade", A, K, true, {1}, {{1, 2, 0}, {1, 3, 0}}, {}, K, {}},
        {"two offerers never share a responder", A, K, true, {1, 2}, {{1, 3, 1}, {2, 3, 1}}, {{1, 3}}, K, {}},
        {"gaps in the ranks hide no response", A, K, true, {1}, {{1, 2, 3}, {1, 3, 4}}, {{1, 2}}, K, {}},
        {"best of several", A, K, true, {1}, {{1, 2, 2}, {1, 3, 1}, {1, 4, 3}}, {{1, 3}}, K, {}},
        {"an offerer that responded and traded makes no trade of its own", A, K, true, {1, 2},
         {{1, 2, 1}, {2, 3, 1}}, {{1, 2}}, K, {}},
        {"a turn-in that sat out gets no acceptance to review; short hands sit out the next session", A, D, true,
         {1}, {{1, 2, 1}}, {{1, 2}}, D, {4}, D, 2, {}, {4}, 2, {4}},
        {"a responder whose turn-in sat out reviews its trade", A, K, true, {1}, {{1, 2, 1}, {1, 3, 2}}, {{1, 2}}, K,
         {}, 0, 1, {}, {}, 1, {2, 3}},
    };
    for (const ConsolidationCase& c : cases) {
        // Run deals hands and fills the offer tables in the live state, so every case needs a
        // fresh game.
        Prepare();
        Run(c);
    }
}

TEST_F(HostFiles, TheRepeatedDealDrawsByCitiesAndChargesForTheNinthStack) {
    for (int twice : {0, 1}) {
        Prepare();
        if (twice) Options.flags |= kOptTwoPerCity;
        ASSERT_TRUE(AddCity(21, 2));
        ASSERT_TRUE(AddCity(22, 2));
        Nations[2].treasury = 20;
        // The 20 tokens in the treasury come out of the nation's stock, which keeps its total of
        // tokens unchanged.
        Nations[2].stock = static_cast<uint8_t>(Nations[2].stock - 20);
        Nations[2].cards_bought = 1;
        CardDrawPending = 1;
        Phase = PhaseDeclareOffers;
        // Taken with the draw still pending and the cities and treasury in place. It goes to the
        // merge as the state from which the deal is worked out.
        const GameState base = Game;
        std::vector<TurnIn> turn_ins = TurnInsOf(base);
        const ConsolidationResult out = ConsolidateTurnIns(turn_ins, PhaseAcquireGoods, &base, PlayerTable{});
        ASSERT_EQ(out.refused, "");
        // Two cities give 2 cards, or 4 with the two-per-city option, and the bought card adds
        // one: 3 or 5 in all. The purchase takes 18 from the treasury of 20, which leaves the 2
        // checked next.
        EXPECT_EQ(CardsHeld(2), 2 * (1 + twice) + 1) << twice;
        EXPECT_EQ(Nations[2].treasury, 2) << twice;
        EXPECT_EQ(CardDrawPending, 0);
        // Nation 1 has no city and bought nothing, so the deal must pass it by.
        EXPECT_EQ(CardsHeld(1), 0);
    }
}

}  // namespace
