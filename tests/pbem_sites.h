// Four play-by-email sites in working directories of their own, each run of the program a fresh
// process on the small data set, with files moving between them as mail would.
#pragma once

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <strings.h>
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

namespace pbemsites {

namespace fs = std::filesystem;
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
    // Trading in nation order, at most two sessions of three cards or more; IBERIA and ILLYRIA
    // each hold three cards of each of their two kinds.
    static void DealTradingHands() {
        Options.trade_rules = 0x32;
        for (int i = 0; i < kPlayers; ++i) TurnOrder[i] = static_cast<int16_t>(i + 1);
        TurnOrderCount = kPlayers;
        for (int n : {kIberia, kIllyria})
            for (int card : {2 * n - 1, 2 * n})
                for (int k = 0; k < 3; ++k) {
                    TakeFromStock(card);
                    ++Nations[n].goods[card];
                }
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
    // Every site's last autosave: all in step, at the start of the round.
    void ExpectSitesAtStartOf(int round) const {
        std::vector<fs::path> ends;
        for (int i = 0; i < kPlayers; ++i) ends.push_back(Site(i) / "savgamea.dat");
        ExpectSitesInStep(ends);
        const SavedGame end = ReadSaved(ends[0]);
        ASSERT_TRUE(end.ok);
        EXPECT_EQ(end.state.state.Round, round);
        EXPECT_EQ(end.state.state.Phase, PhaseTaxation);
    }
    // The turn-ins of one stretch, site k playing nation k + 1: the shared parts agree, and each
    // nation's part agrees at every site but its own, where its player decided.
    static void ExpectTurnInsAgree(const std::vector<fs::path>& files) {
        std::map<int, fs::path> played;
        for (size_t i = 0; i < files.size(); ++i) played[static_cast<int>(i)] = files[i];
        ExpectTurnInsAgree(played);
    }
    // The same for the turn-ins played at some of the sites, by slot.
    static void ExpectTurnInsAgree(const std::map<int, fs::path>& played) {
        std::vector<SavedGame> g;
        std::vector<int> slot;
        std::vector<fs::path> files;
        for (const auto& [i, f] : played) {
            g.push_back(ReadSaved(f));
            ASSERT_TRUE(g.back().ok) << f;
            slot.push_back(i);
            files.push_back(f);
        }
        for (int k = 1; k <= kPlayers; ++k) {
            size_t ref = 0;
            while (ref < g.size() && slot[ref] == k - 1) ++ref;
            if (ref == g.size()) continue;
            const GameState& b = g[ref].state.state;
            for (size_t i = 0; i < g.size(); ++i) {
                if (slot[i] == k - 1 || i == ref) continue;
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
            // The discard piles hold those of the answer played, below the cards the site's own
            // nation discarded in the stretch.
            for (int k = 0; k < 9; ++k) {
                const int common = std::min<int>(a.DiscardStack[k].count, b.DiscardStack[k].count);
                EXPECT_EQ(std::memcmp(a.DiscardStack[k].cards, b.DiscardStack[k].cards, static_cast<size_t>(common)), 0)
                    << files[i] << ", discard pile " << k;
            }
            EXPECT_EQ(SharedPartsDiffer(b, a), "") << files[i];
        }
    }
    // The file of the directory whose name matches name without regard to case; empty if none.
    static fs::path FindFile(const fs::path& dir, const std::string& name) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file() && strcasecmp(e.path().filename().c_str(), name.c_str()) == 0) return e.path();
        return {};
    }
    // The host's send list mailed: every file "sendlist.txt" names, from the host's PBEM_OUT to the
    // player the line names ("playerN" plays slot N - 1); renamed holds the name a player's mail
    // program saves its file under. Returns the names mailed, in the list's order.
    std::vector<std::string> MailSendList(const std::map<int, std::string>& renamed = {}) const {
        std::vector<std::string> mailed;
        std::istringstream list(ReadText(Site(0) / "sendlist.txt"));
        std::string line;
        std::getline(list, line);
        while (std::getline(list, line)) {
            const size_t to = line.find(" to player");
            if (to == std::string::npos) continue;
            const int slot = std::atoi(line.c_str() + to + 10) - 1;
            const fs::path file = FindFile(Site(0) / "PBEM_OUT", line.substr(0, to));
            EXPECT_FALSE(file.empty()) << line;
            if (file.empty() || slot < 1 || slot >= kPlayers) continue;
            const auto as = renamed.find(slot);
            Mail(0, file.filename().string(), slot, as == renamed.end() ? "" : as->second);
            mailed.push_back(file.filename().string());
        }
        return mailed;
    }
    // The turn-in the site's "sendhost.txt" names, where it lies: in PBEM_OUT when it is to be
    // mailed, in the working directory when the notice keeps it there; empty without a notice.
    fs::path TurnInNamed(int slot) const {
        const std::string notice = ReadText(Site(slot) / "sendhost.txt");
        for (const std::string head : {"Email the file ", "The file "}) {
            if (notice.compare(0, head.size(), head) != 0) continue;
            const std::string name = notice.substr(head.size(), notice.find(' ', head.size()) - head.size());
            const fs::path file = FindFile(head[0] == 'E' ? Site(slot) / "PBEM_OUT" : Site(slot), name);
            EXPECT_FALSE(file.empty()) << notice;
            return file;
        }
        return {};
    }
    // The turn-in "sendhost.txt" names, mailed from the player's PBEM_OUT to the host; returns
    // its name, empty when the notice keeps the file where it is (the host's own).
    std::string MailToHost(int slot) const {
        const fs::path file = TurnInNamed(slot);
        if (file.empty() || file.parent_path().filename() != "PBEM_OUT") return "";
        Mail(slot, file.filename().string(), 0);
        return file.filename().string();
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

}  // namespace pbemsites
