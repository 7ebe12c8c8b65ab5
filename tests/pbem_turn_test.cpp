// The files of a play-by-email player: the first files of a new game, the turn-in at a stop
// point with what it deletes and "sendhost.txt", the sit-out, and the refusal to delete anything
// when the turn-in cannot be written.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/shell/title_menu.h"
#include "core/state/exit.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/savefile.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "headless_child.h"
#include "pbem/exchange_files.h"
#include "pbem/pbem_lists.h"
#include "pbem/pbem_setup.h"
#include "pbem/pbem_turn.h"
#include "platform/files.h"
#include "scratch_dir.h"
#include "state_fixture.h"
#include "ui_fixture.h"

namespace fs = std::filesystem;

namespace {

// The helpers set the program's global state and plant or parse files under relative paths. A test
// builds a game, lets the program write, then reads the result back and checks which planted names
// are left.
class PbemFiles : public ScratchDirTest {
protected:
    // A play-by-email game of `players` nations 1..players, slot k playing nation k + 1, the host
    // in slot `host`, at round 1 before TAXATION with every first token placed.
    static void NewGame(int players, int host) {
        SetUpSmallGame(players);
        ApplyNationVariant();
        Options.humans = static_cast<int8_t>(players);
        Options.computers = 0;
        Options.flags |= kOptPbem;
        NationsInGame = players;
        for (int n = 1; n <= players; ++n) Nations[n].player_kind = kHuman;
        // Slot and nation differ by one: slot 2 plays nation 3, starts in area 30 and is
        // player3@mail, so a mixed-up slot shows in the addresses and numbers alike.
        for (int i = 0; i < players; ++i) {
            PbemPlayers[i].nation = static_cast<int8_t>(i + 1);
            PbemPlayers[i].start_area = static_cast<uint8_t>(10 * (i + 1));
            std::snprintf(PbemPlayers[i].name_address, sizeof PbemPlayers[i].name_address, "player%d@mail", i + 1);
        }
        PbemHost = static_cast<int16_t>(host);
        PlaceOneTokenEach();
        RandomSeed = 4242;
        // Nation 3 values position 30 at 23. Each nation has its own number at its own position,
        // so a lost or swapped row shows when a file is read back.
        for (int n = 1; n <= players; ++n) TerrValue[n][10 * n] = static_cast<int8_t>(20 + n);
    }
    static std::unique_ptr<GameFileState> Parsed(const std::string& dir, const std::string& name, ExchangeRead* r) {
        auto s = std::make_unique<GameFileState>();
        *r = ReadExchangeFile(dir, name, s.get(), nullptr);
        return s;
    }
    // The names mix letter case and extensions across both directories. All but notes.pl have to
    // go when a new game's first files are placed.
    static std::vector<std::string> EarlierGame() {
        return {"EGYP0312.plR", "THRC0106.hst", "ASIA0100.1st", "notes.pl", "PBEM_OUT/ASSY0106.hst",
                "PBEM_OUT/CRET0312.pl2", "PBEM_OUT/EGYP0100.1ST"};
    }
};

TEST_F(PbemFiles, TheFirstFilesDifferOnlyInTheirNationAndReplaceAnEarlierGame) {
    for (const int players : {3, 5}) {
        for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
        Mkdir("PBEM_OUT");
        for (const std::string& f : EarlierGame()) Write(f, "an earlier game");
        NewGame(players, 1);
        PlacePbemInitialFiles();

        std::vector<uint8_t> common;
        for (int i = 0; i < players; ++i) {
            const int n = i + 1;
            // The host is slot 1, nation 2: its file stays in the working directory, while the
            // others lie in PBEM_OUT to be mailed. The local-file flag checked below follows the
            // same split.
            const std::string dir = i == 1 ? "" : kPbemOutDir;
            const std::string name = std::string(ExchangeNationCode(n, Options)) + "0100.1ST";
            EXPECT_EQ(FirstFileName(n), name);
            ExchangeRead r;
            auto s = Parsed(dir, name, &r);
            ASSERT_EQ(r, ExchangeRead::Ok) << name;
            EXPECT_EQ(s->description, std::string("Initial PBEM file for ") + NationName[n]);
            EXPECT_EQ((s->state.Options.flags & kOptLocalFile) != 0, i == 1) << name;
            EXPECT_EQ(s->state.PbemGameId, 4242u);
            EXPECT_EQ(s->state.TerrValue[n][10 * n], 20 + n);  // the territory values travel
            EXPECT_EQ(s->state.PbemHost, 1);
            // Everything else is the same in every file.
            s->state.Options.file_nation = 0;
            // What remains after blanking the nation, the local flag and the two texts is compared
            // byte for byte with slot 0's file. The texts are cleared over their whole length,
            // since characters left behind a shorter one would count as a difference.
            s->state.Options.flags &= static_cast<uint16_t>(~kOptLocalFile);
            std::memset(s->state.FileName, 0, sizeof s->state.FileName);
            std::memset(s->description, 0, sizeof s->description);
            const std::vector<uint8_t> bytes = SerializeGameState(*s);
            if (i == 0) common = bytes;
            EXPECT_EQ(bytes, common) << name;
        }
        EXPECT_FALSE(fs::exists(std::string("PBEM_OUT/") + FirstFileName(2)));  // the host's stays here
        for (const std::string& f : EarlierGame()) EXPECT_EQ(fs::exists(f), f == "notes.pl") << f;
    }
}

TEST_F(PbemFiles, FirstFilesThatCannotBeWrittenLeaveTheEarlierGame) {
    for (const char* f : {"EGYP0312.plR", "THRC0106.hst", "ASIA0100.1st"}) Write(f, "an earlier game");
    Write("PBEM_OUT", "a file where the directory should be");
    NewGame(4, 0);
    try {
        PlacePbemInitialFiles();
        ADD_FAILURE() << "no exit";
    } catch (const ProgramExit&) {
        EXPECT_STREQ(ExitMessage, "PBEM_OUT could not be written.");
    }
    for (const char* f : {"EGYP0312.plR", "THRC0106.hst", "ASIA0100.1st"}) EXPECT_TRUE(fs::exists(f)) << f;
    // AFRICA is the host here, so its first file would belong in the working directory and not in
    // the blocked PBEM_OUT. Its absence shows that the failure leaves no partial set behind.
    EXPECT_FALSE(fs::exists("AFRC0100.1ST"));
}

// A player's program at a stop point: AFRICA loaded "AFRC0106.plR" and now stands at COUNTER
// OFFERS. Runs EndPbemTurn in a child that clicks CONTINUE of the notice.
class TurnIn : public PbemFiles {
protected:
    // AFRICA sits in slot 0, so host 0 makes it the host's own nation and another value a player
    // elsewhere. The planted files hold only an x because the tests just ask whether they exist.
    // AFRC0012.hst carries AFRICA's code and has to go with a turn-in, while THRC0106.hst carries
    // another nation's and has to stay.
    void Prepare(int host, bool host_plays_missing) {
        NewGame(4, host);
        Options.file_nation = kAfrica;
        Round = 1;
        Phase = PhaseCounterOffers;
        std::snprintf(PbemBaseName, sizeof PbemBaseName, "AFRC0106");
        LoadedFileName = "AFRC0106.plR";
        HostPlaysMissing = host_plays_missing ? 1 : 0;
        Mkdir("PBEM_OUT");
        for (const char* f : {"AFRC0106.plR", "savgamea.dat", "savgameb.dat", "THRC0106.hst", "PBEM_OUT/AFRC0012.hst",
                              "PBEM_OUT/notes.hst"})
            Write(f, "x");
    }
    // EndPbemTurn does not come back, which is why the lambda has no return: the child's exit
    // status is the result. State changes die with the child, so the parent still holds what
    // Prepare set and can run again; only the files stay changed.
    static int Run() {
        return headless::RunInChild("wait 10\nclick 320 225\n", []() -> int {
            uitest::ScreenLayer screen;
            EndPbemTurn();
        });
    }
};

TEST_F(TurnIn, LiesWhereItsPlayerMailsItFromAndDeletesWhatWasPlayed) {
    // The turn-in goes to PBEM_OUT only when it has to be mailed. When AFRICA is the host, or the
    // host plays for a missing nation, it goes straight into the working directory, where the host
    // collects the turn-ins.
    struct Case {
        const char* what;
        int host;
        bool missing;
        const char* dir;
    } cases[] = {
        {"another player's", 2, false, "PBEM_OUT"},
        {"the host's own", 0, false, ""},
        {"a missing nation's played by the host", 2, true, ""},
    };
    for (const Case& c : cases) {
        // The last two cases both write AFRC0106.hst to the working directory, so without
        // clearing, the third could pass on the second's file.
        for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
        Prepare(c.host, c.missing);
        EXPECT_EQ(Run(), 0) << c.what;
        ExchangeRead r;
        auto s = Parsed(c.dir, "AFRC0106.hst", &r);
        ASSERT_EQ(r, ExchangeRead::Ok) << c.what;
        EXPECT_EQ(s->description, std::string("AFRICA to Host file"));
        EXPECT_EQ(s->state.Phase, PhaseCounterOffers);  // the next state
        EXPECT_STREQ(s->state.FileName, "AFRC0106.hst");
        for (const char* gone : {"AFRC0106.plR", "savgamea.dat", "savgameb.dat", "PBEM_OUT/AFRC0012.hst"})
            EXPECT_FALSE(fs::exists(gone)) << c.what << ": " << gone;
        for (const char* kept : {"THRC0106.hst", "PBEM_OUT/notes.hst"}) EXPECT_TRUE(fs::exists(kept)) << c.what << kept;
        const std::string text = Read("sendhost.txt");
        if (std::string(c.dir).empty())
            EXPECT_EQ(text, "The file AFRC0106.HST has been written.  When the other\nplayers have returned their "
                            "files, put them in the\nthe " +
                                plat::WorkingDirectory() + " directory.\n")
                << c.what;
        else
            EXPECT_EQ(text, "Email the file AFRC0106.HST located in\nsub-directory to the person hosting this PBEM game.\n");
    }
}

TEST_F(TurnIn, ThatCannotBeWrittenDeletesNothingAndARerunWritesTheSameBytes) {
    Prepare(2, false);
    // fs::remove takes a directory only when it is empty, so the two planted files go first.
    fs::remove("PBEM_OUT/AFRC0012.hst");
    fs::remove("PBEM_OUT/notes.hst");
    fs::remove("PBEM_OUT");
    Write("PBEM_OUT", "not a directory");
    // The run is expected to fail before any notice, so the child gets no clicks and no screen,
    // and ends with status 1.
    const auto status = headless::RunInChild("", []() -> int {
        EndPbemTurn();
    });
    EXPECT_EQ(status, 1);
    for (const char* kept : {"AFRC0106.plR", "savgamea.dat", "savgameb.dat"}) EXPECT_TRUE(fs::exists(kept)) << kept;

    fs::remove("PBEM_OUT");
    Mkdir("PBEM_OUT");
    EXPECT_EQ(Run(), 0);
    const std::string first = Read("PBEM_OUT/AFRC0106.hst");
    EXPECT_FALSE(first.empty());
    // The run before deleted the loaded file, so it is put back. The second child starts from the
    // same parent state, so its turn-in has to match the first.
    Write("AFRC0106.plR", "x");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Read("PBEM_OUT/AFRC0106.hst"), first);
}

TEST_F(TurnIn, ASitOutWritesNothingAndTellsWhy) {
    // Two things vary the text. When AFRICA is the host (slot 0), the sentence about returning no
    // files is left out; at ACCEPT TRADES the reason is the missing initial offer instead of too
    // few goods.
    struct Case {
        int phase;
        int host;
        const char* text;
    } cases[] = {
        {PhaseDeclareOffers, 2,
         "The other nations have entered Trade Session 2 - Declare Trade Offers. You have insufficient trade goods to "
         "participate.\n  \n Do not return any files to the host at this time."},
        {PhaseCounterOffers, 0,
         "The other nations have entered Trade Session 2 - Make Counter Offers. You have insufficient trade goods to "
         "participate.\n  \n"},
        {PhaseAcceptTrades, 3,
         "The other nations have entered Trade Session 2 - Accept Trades. You did not put out an initial offer so "
         "there is nothing for you to accept at this time.\n  \n Do not return any files to the host at this time."},
    };
    for (const Case& c : cases) {
        Prepare(c.host, false);
        // Prepare sets COUNTER OFFERS, so the case's own phase has to come after it.
        Phase = static_cast<uint8_t>(c.phase);
        TradeSession = 2;
        SitOut = 1;
        EXPECT_EQ(SitOutNotice(), c.text);
        // The texts differ in length, so the button's height does too: 25 clicks run down the
        // column at x 320, from y 100 to 460 in steps of 15, until one meets it.
        std::string clicks;  // CONTINUE lies 30 pixels below the wrapped text
        for (int y = 100; y < 470; y += 15) clicks += "wait 10\nclick 320 " + std::to_string(y) + "\n";
        const auto status = headless::RunInChild(clicks, []() -> int {
            uitest::ScreenLayer screen;
            SitOutTradeSession();
        });
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(fs::exists("AFRC0106.plR"));
        EXPECT_FALSE(fs::exists("AFRC0106.hst"));
        EXPECT_FALSE(fs::exists("PBEM_OUT/AFRC0106.hst"));
        // A sit-out deletes the loaded file but, unlike a turn-in, keeps the saves.
        EXPECT_TRUE(fs::exists("savgamea.dat"));
    }
}

TEST_F(PbemFiles, TheAcceptanceOrderNamesEachNationsPlayer) {
    NewGame(4, 0);
    const int16_t order[4] = {3, 1, 4, 2};
    std::memcpy(TurnOrder, order, sizeof order);
    EXPECT_EQ(AcceptanceOrderText(),
              "      The order for Trading Acceptance this time is:\n\n"
              "ILLYRIA - player3@mail\nAFRICA - player1@mail\nTHRACE - player4@mail\nIBERIA - player2@mail\n");
    // Here the lambda returns a status itself, because the notice comes back to its caller after
    // CONTINUE.
    const auto status = headless::RunInChild("wait 10\nclick 320 265\n", [] {
        uitest::ScreenLayer screen;
        ShowTradeAcceptanceOrder();
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Read("random.txt"), AcceptanceOrderText());
}

}  // namespace
