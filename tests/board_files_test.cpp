// The board files: the territory flags with their adjustments, shapes, outlines, adjacency with the
// territories out of play removed, the route tables, and the refusal of bad board data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/state/datapaths.h"
#include "core/state/exit.h"
#include "core/state/mapdata.h"
#include "core/state/primitives.h"
#include "core/state/routes.h"
#include "core/state/savefile.h"
#include "core/state/terrflag.h"
#include "platform/files.h"
#include "state_fixture.h"

namespace {

// Runs f and returns the fatal message it ended with, or "(no exit)".
std::string FatalText(const std::function<void()>& f) {
    // The capture takes in whatever f prints. The handler below swallows ProgramExit, so the
    // normal and the fatal path both reach GetCapturedStdout, which ends the capture; left open,
    // it would clash with the one the next call starts.
    testing::internal::CaptureStdout();
    std::string result = "(no exit)";
    try {
        f();
    } catch (const ProgramExit& e) {
        // The text is copied out of the global ExitMessage, so a later fatal end cannot change the
        // result. A fatal end must also carry a nonzero status.
        result = ExitMessage;
        EXPECT_NE(e.status, 0);
    }
    testing::internal::GetCapturedStdout();
    return result;
}

// A synthetic board: every position in play for every variant except those listed out.
struct TestBoard {
    // Fields that the constructor leaves alone start at zero, so a start nation, terrain bit or
    // map flag found after loading was set by the test or by the loader itself.
    TerrFlagRecord flags[kPositions] = {};
    std::vector<std::vector<int16_t>> land, coast, sea;
    TestBoard() : land(kPositions), coast(kPositions), sea(kPositions) {
        for (int p = 0; p < kPositions; ++p) {
            TerrFlagRecord& r = flags[p];
            r.token_x = static_cast<int16_t>(p * 10);
            r.token_y = static_cast<int16_t>(p * 3);
            r.limit_x = 100;
            r.view_col = 1;
            r.view_row = 2;
            std::memset(r.in_play, 1, sizeof r.in_play);
            // A ring of neighbours.
            land[p] = {static_cast<int16_t>((p + 1) % kPositions), static_cast<int16_t>((p + kPositions - 1) % kPositions)};
            coast[p] = land[p];
            // Sea neighbours run one way: position 48 lists 50, but 50 lists 52. The loader
            // therefore has to accept a table that is not symmetric.
            sea[p] = {static_cast<int16_t>((p + 2) % kPositions)};
        }
    }
    // The file is a 16-bit version followed by the records exactly as they lie in memory, so a
    // change to the layout of TerrFlagRecord changes the file as well.
    std::vector<uint8_t> FlagFile(int16_t version = 3) const {
        std::vector<uint8_t> b;
        Put16(b, version);
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(flags);
        b.insert(b.end(), raw, raw + sizeof flags);
        return b;
    }
    // Puts a 32-bit length in front of the words. It counts bytes, not words, and leaves out its
    // own four: three words give a length of 6 and a block of 10 bytes.
    static std::vector<uint8_t> Counted(const std::vector<int16_t>& words) {
        std::vector<uint8_t> b;
        Put32(b, static_cast<uint32_t>(words.size() * 2));
        for (int16_t w : words) Put16(b, w);
        return b;
    }
    // Each list becomes its length and then its neighbours, with no position number, so the order
    // of the lists is what ties them to positions. The ring entry of position 5 is written as 2,
    // 6, 4.
    static std::vector<uint8_t> AdjFile(const std::vector<std::vector<int16_t>>& lists) {
        std::vector<int16_t> w;
        for (const auto& l : lists) {
            w.push_back(static_cast<int16_t>(l.size()));
            w.insert(w.end(), l.begin(), l.end());
        }
        return Counted(w);
    }
    // A record is span count, first row, last row, then a start and end column per span. Position
    // 0 has three spans on two rows: 10 to 20 on row 100, 30 to 40 on the same row because its
    // start is negative, and 12 to 22 on row 101. Every other position p gets one span, 0 to 5 on
    // row p.
    static std::vector<uint8_t> ShapeFile() {
        std::vector<int16_t> w;
        for (int p = 0; p < kPositions; ++p) {
            if (p == 0) {
                w.insert(w.end(), {3, 100, 101, 10, 20, -30, 40, 12, 22});
            } else {
                w.insert(w.end(), {1, static_cast<int16_t>(p), static_cast<int16_t>(p), 0, 5});
            }
        }
        return Counted(w);
    }
    // Writes the same outline count times: three columns, the row above the first one drawn, then
    // 5, -5 and 7. A negative column stays on the current row, so 5 and 5 share row 101 and 7 lies
    // on row 102.
    static std::vector<uint8_t> BorderFile(int count) {
        std::vector<int16_t> w;
        for (int t = 0; t < count; ++t) w.insert(w.end(), {3, 100, 5, -5, 7});
        return Counted(w);
    }
    // Coast routes from 3 to 9 and from 3 to 12, sea routes from 20 to 21; four path rows.
    static std::vector<uint8_t> RouteFile() {
        // Layout: path blob size in bytes, coast count, 1040 coast slots, sea count, 2760 sea
        // slots, blob. A slot takes eight bytes: from, to, a 16-bit path count and a 32-bit first
        // path row. Unused slots are written as zeros, which keeps the sea count at offset 8 +
        // 1040 * 8 = 8328 whatever the coast count is.
        std::vector<uint8_t> b;
        Put32(b, 16);
        Put32(b, 2);
        for (int i = 0; i < 1040; ++i) {
            const bool used = i < 2;
            b.push_back(used ? 3 : 0);
            b.push_back(used ? (i == 0 ? 9 : 12) : 0);
            Put16(b, used ? 1 : 0);
            Put32(b, used ? static_cast<uint32_t>(i) : 0);
        }
        Put32(b, 1);
        for (int i = 0; i < 2760; ++i) {
            // The one sea route owns two paths, rows 2 and 3 of the blob; the two coast routes use
            // rows 0 and 1.
            b.push_back(i == 0 ? 20 : 0);
            b.push_back(i == 0 ? 21 : 0);
            Put16(b, i == 0 ? 2 : 0);
            Put32(b, i == 0 ? 2 : 0);
        }
        for (int row = 0; row < 4; ++row) b.insert(b.end(), {static_cast<uint8_t>(4 + row), 255, 255, 255});
        return b;
    }
    // The player count goes into the name of the route file and nowhere else; the contents are the
    // same for every count.
    void WriteAll(int player_count) const {
        WriteBytes("terrflag.dat", FlagFile());
        WriteBytes("mapdataz.dat", ShapeFile());
        WriteBytes("borders1.dat", BorderFile(65));
        WriteBytes("borders2.dat", BorderFile(92));
        WriteBytes("landadj.dat", AdjFile(land));
        WriteBytes("coastadj.dat", AdjFile(coast));
        WriteBytes("seaadj.dat", AdjFile(sea));
        WriteBytes(std::to_string(player_count) + ".RL", RouteFile());
    }
};

// Fixture for the tests on synthetic boards. The scratch directory is a member, so it exists
// before SetUp runs and lasts as long as the test, which writes and loads its files under bare
// names.
class BoardFiles : public testing::Test {
protected:
    void SetUp() override {
        SetUpSmallGame(4);
        // RoutePrefix is a global that goes in front of the route file name, and one test below
        // points it at a drive, so it is set again before each test.
        RoutePrefix = "";
    }
    ScratchDir dir_;
};

// Checks what the loader changes on the way in: pieces are shifted 8 right and 6 down, overview
// positions are scaled, and open seas and islands are marked by the program rather than by the
// file.
TEST_F(BoardFiles, FlagFileShiftsScalesAndMarksSeasAndIslands) {
    TestBoard b;
    b.flags[3].token_x = 1716;
    b.flags[4].token_x = -10;
    b.flags[4].token_y = -10;
    b.flags[17].limit_x = 200;       // BLACK SEA: never a marker
    b.flags[20].map_flags = 0x07;    // open sea and island from the file are not believed
    WriteBytes("terrflag.dat", b.FlagFile());
    ReadTerrFlagFile();
    // Overview positions fit the unshifted file values: 1716 * 4 / 11 = 624, while the shifted
    // 1724 would give 626. For position 4, -40 / 11 is cut toward zero to -3, and the y of -10 is
    // halved to -5.
    EXPECT_EQ(OverviewTokenX[3], 624);
    EXPECT_EQ(int{TerrFlag[3].token_x}, 1724);
    EXPECT_EQ(OverviewTokenX[4], -3);
    EXPECT_EQ(OverviewTokenY[4], -5);
    EXPECT_EQ(int{TerrFlag[4].token_y}, -4);
    EXPECT_EQ(int{TerrFlag[17].limit_x}, kNoLimitMarker);
    EXPECT_TRUE(IsOpenSea(TerrFlag[17]));
    EXPECT_EQ(TerrFlag[20].map_flags, kMapAiFlag);
    EXPECT_TRUE(IsIsland(TerrFlag[85]));
    EXPECT_EQ(int{TerrFlag[5].limit_y}, 6);
    EXPECT_EQ(AiTerritoryMarks[8][120], 1);
    EXPECT_EQ(AiTerritoryMarks[1][140], 1);
    EXPECT_EQ(AiTerritoryMarks[0][140], 0);
}

// The file holds one set of start nations, and ApplyNationVariant alters it for the number of
// players. With three, nation 1 moves from 155 to 73 and 18 keeps nation 2; with more, 155 keeps
// nation 1 and 18 is cleared.
TEST_F(BoardFiles, NationVariantsAdjustStartsAndCoasts) {
    TestBoard b;
    SetStartNation(b.flags[155], 1);
    SetStartNation(b.flags[18], 2);
    SetStartNation(b.flags[5], 7);
    SetStartNation(b.flags[120], 9);
    b.flags[12].terrain |= kTerrainCoastal;
    WriteBytes("terrflag.dat", b.FlagFile());
    struct Case {
        int players;
        int cirta, numidia, etruria, caucasus, nubia;
        bool armenia_coastal;
    };
    // Six players come before seven on purpose of the check: six clears the starts at 5 and 120,
    // and seven expects 7 and 9 there again, which holds only if reading the file restores them.
    // Position 12 loses its coast with five and six players.
    for (const Case& c : {Case{3, 0, 1, 2, 7, 9, true}, Case{4, 1, 0, 0, 7, 9, true}, Case{5, 1, 0, 0, 7, 9, false},
                          Case{6, 1, 0, 0, 0, 0, false}, Case{7, 1, 0, 0, 7, 9, true}}) {
        PlayerCount = c.players;
        // The option bit and PlayerCount are separate globals and have to agree, so they are set
        // together before the variant is applied.
        Options.flags = c.players > 3 ? kOptMoreThanThree : 0;
        ReadTerrFlagFile();  // read again at every set-up: nothing accumulates
        ApplyNationVariant();
        EXPECT_EQ(StartNation(TerrFlag[155]), c.cirta) << c.players;
        EXPECT_EQ(StartNation(TerrFlag[73]), c.numidia) << c.players;
        EXPECT_EQ(StartNation(TerrFlag[18]), c.etruria) << c.players;
        EXPECT_EQ(StartNation(TerrFlag[5]), c.caucasus) << c.players;
        EXPECT_EQ(StartNation(TerrFlag[120]), c.nubia) << c.players;
        EXPECT_EQ(IsCoastal(TerrFlag[12]), c.armenia_coastal) << c.players;
        EXPECT_STREQ(NationName[2], c.players == 3 ? "ITALY" : "IBERIA");
    }
}

// The variant is the index into each record's in_play array. Three players without the option give
// 1; with it, the expected values are the player count plus 5, so 4 gives 9 and 8 gives 13.
TEST_F(BoardFiles, TerritoriesInPlayFollowTheBoardVariant) {
    TestBoard b;
    b.flags[30].in_play[9] = 0;
    b.flags[31].in_play[1] = 0;
    WriteBytes("terrflag.dat", b.FlagFile());
    ReadTerrFlagFile();
    EXPECT_EQ(ComputeBoardVariant(3, false), 1);
    EXPECT_EQ(ComputeBoardVariant(4, true), 9);
    EXPECT_EQ(ComputeBoardVariant(8, true), 13);
    BoardVariant = 9;
    SelectTerritoriesInPlay();
    EXPECT_EQ(TerrInPlay[30], 0);
    EXPECT_EQ(TerrInPlay[31], 1);
    // Selecting a second time must replace the first choice completely: 30 comes back into play
    // and 31 leaves it.
    BoardVariant = 1;
    SelectTerritoriesInPlay();
    EXPECT_EQ(TerrInPlay[30], 1);
    EXPECT_EQ(TerrInPlay[31], 0);
}

// Shape records are kept word for word, while outlines are moved by the same 8 columns and 6 rows
// as the pieces.
TEST_F(BoardFiles, ShapesAndOutlinesAreStoredAsTheViewUsesThem) {
    TestBoard b;
    b.WriteAll(4);
    LoadMapShapes();
    const int16_t* s = TerrShapes[0];
    EXPECT_EQ(std::vector<int16_t>(s, s + 9), (std::vector<int16_t>{3, 100, 101, 10, 20, -30, 40, 12, 22}));
    EXPECT_EQ(TerrShapes[159][1], 159);
    const int16_t* o = TerrBorders[0];
    // Row 100 becomes 106 and column 5 becomes 13. The sign is a row mark, not part of the column,
    // so -5 has to become -13 and not 3.
    EXPECT_EQ(std::vector<int16_t>(o, o + 5), (std::vector<int16_t>{3, 106, 13, -13, 15}));
    // The two outline files are joined into one table: 65 from the first and 92 from the second
    // make 157, so index 156 is the last outline of borders2.dat.
    EXPECT_EQ(TerrBorders[156][1], 106);
    FreeMapData();
    EXPECT_EQ(TerrShapes[0], nullptr);
    EXPECT_EQ(TerrBorders[0], nullptr);
}

// The adjacency loader drops neighbours according to TerrInPlay, so the flags must be read and the
// variant selected before it runs.
TEST_F(BoardFiles, OutOfPlayPositionsLeaveTheAdjacencyLists) {
    TestBoard b;
    b.flags[50].in_play[9] = 0;  // out of play with four nations
    // The absent position is listed twice and between others, so removal must catch each
    // occurrence and close the gaps in order: 50, 11, 50, 9 becomes 11, 9.
    b.land[10] = {50, 11, 50, 9};
    b.land[50] = {49, 51};
    // With its sole neighbour out of play, this list must shrink to a count of zero.
    b.sea[48] = {50};
    b.WriteAll(4);
    ReadTerrFlagFile();
    BoardVariant = 9;
    SelectTerritoriesInPlay();
    LoadAdjacencyAndRoutes();
    EXPECT_EQ(AdjCount(LandAdj[10]), 2);
    EXPECT_EQ(AdjAt(LandAdj[10], 0), 11);
    EXPECT_EQ(AdjAt(LandAdj[10], 1), 9);
    EXPECT_FALSE(AdjContains(LandAdj[49], 50));
    EXPECT_FALSE(AdjContains(CoastAdj[51], 50));
    EXPECT_EQ(AdjCount(SeaAdj[48]), 0);
    EXPECT_EQ(AdjCount(LandAdj[50]), 2);  // its own list still names its neighbours
    // The matrix has to match the lists after removal: no entry from 10 to 50, yet one from 50 to
    // 49, because the list of 50 itself is kept.
    EXPECT_EQ(LandAdjMatrix[10][11], 1);
    EXPECT_EQ(LandAdjMatrix[10][50], 0);
    EXPECT_EQ(LandAdjMatrix[50][49], 1);
}

TEST_F(BoardFiles, RouteTablesAndIndexes) {
    TestBoard b;
    b.WriteAll(7);
    PlayerCount = 7;
    EXPECT_EQ(RouteFileName(7), "7.RL");
    RoutePrefix = "D:\\";
    EXPECT_EQ(RouteFileName(5), "D:\\5.RL");
    RoutePrefix = "";
    ReadTerrFlagFile();
    BoardVariant = 12;
    SelectTerritoriesInPlay();
    LoadAdjacencyAndRoutes();
    EXPECT_EQ(CoastRouteTable.count, 2);
    // The index holds the first table entry that starts at a position, or -1 if there is none.
    // Both coast routes start at 3, so the answer is 0 and not 1.
    EXPECT_EQ(CoastRouteIndex[3], 0);
    EXPECT_EQ(SeaRouteIndex[20], 0);
    EXPECT_EQ(CoastRouteIndex[4], -1);
    EXPECT_EQ(SeaRouteIndex[3], -1);
    const RouteTableEntry& e = SeaRouteTable.entries[0];
    // first_path counts rows of four bytes, not bytes. The sea route has first_path 2, so its path
    // begins at byte 8, where RouteFile wrote 4 + 2 = 6.
    EXPECT_EQ(RoutePaths[4 * e.first_path], 6);
}

TEST_F(BoardFiles, MissingFilesEndTheProgramNamingThem) {
    TestBoard b;
    b.WriteAll(4);
    ReadTerrFlagFile();
    SelectTerritoriesInPlay();
    struct Case {
        const char* file;
        const char* message;
        void (*load)();
    };
    const Case cases[] = {
        {"terrflag.dat", "Can't open file - terrflag.dat\n", ReadTerrFlagFile},
        {"mapdataz.dat", "Can't find mapdataz.dat\n", LoadMapShapes},
        {"borders2.dat", "Can't find borders2.dat\n", LoadMapShapes},
        {"coastadj.dat", "Can't find coastadj.dat\n", LoadAdjacencyAndRoutes},
        {"4.RL", "Can't open file - 4.RL\n", LoadAdjacencyAndRoutes},
    };
    for (const Case& c : cases) {
        // Writing the full set again restores the file that the previous case removed, so exactly
        // one file is missing each time.
        b.WriteAll(4);
        // If the removal failed, the file would still be there or would never have been written,
        // and the message check would prove nothing.
        ASSERT_EQ(std::remove(c.file), 0);
        EXPECT_EQ(FatalText(c.load), c.message);
    }
}

// Each case replaces one file of a good set with damaged bytes and expects the loader to end the
// program with a message that contains the file's name.
TEST_F(BoardFiles, BadBoardDataIsRefusedWithTheFileNamed) {
    TestBoard good;
    struct Case {
        const char* what;
        const char* file;
        std::function<std::vector<uint8_t>()> bytes;
        void (*load)();
    };
    // The change is made on a fresh board, so damage from one case cannot leak into the next or
    // into the good set.
    auto flags_with = [&](std::function<void(TestBoard&)> change) {
        TestBoard b;
        change(b);
        return b.FlagFile();
    };
    auto adj_with = [&](std::function<void(TestBoard&)> change) {
        TestBoard b;
        change(b);
        return TestBoard::AdjFile(b.land);
    };
    // Replaces the record of position 0 and keeps the rest valid. In the case 2, 5, 5, 0, 5, 7, 9
    // both starts are non-negative, so the second span opens row 6 although the last row is 5.
    auto shape_words = [](std::vector<int16_t> first) {
        std::vector<int16_t> w = first;
        for (int p = 1; p < kPositions; ++p) w.insert(w.end(), {1, 1, 1, 0, 5});
        return TestBoard::Counted(w);
    };
    // Overwrites bytes in place, so the file keeps its length. Offset 0 is the blob size, 4 the
    // coast count, 8 the start of the first coast route and 12 its first path. The bytes 0x88,
    // 0x13 read as 0x1388 = 5000, far more than the 1040 slots.
    auto route_with = [](size_t offset, std::vector<uint8_t> value) {
        std::vector<uint8_t> r = TestBoard::RouteFile();
        std::copy(value.begin(), value.end(), r.begin() + static_cast<long>(offset));
        return r;
    };
    const Case cases[] = {
        {"wrong version", "terrflag.dat", [&] { return good.FlagFile(4); }, ReadTerrFlagFile},
        {"short", "terrflag.dat",
         [&] {
             auto f = good.FlagFile();
             f.resize(1000);
             return f;
         },
         ReadTerrFlagFile},
        {"start nation 12", "terrflag.dat", [&] { return flags_with([](TestBoard& b) { SetStartNation(b.flags[9], 12); }); },
         ReadTerrFlagFile},
        {"scroll column 40", "terrflag.dat", [&] { return flags_with([](TestBoard& b) { b.flags[9].view_col = 40; }); },
         ReadTerrFlagFile},
        {"neighbour 160", "landadj.dat", [&] { return adj_with([](TestBoard& b) { b.land[7] = {160}; }); },
         LoadAdjacencyAndRoutes},
        {"negative neighbour", "landadj.dat", [&] { return adj_with([](TestBoard& b) { b.land[7] = {-1}; }); },
         LoadAdjacencyAndRoutes},
        {"count past the data", "landadj.dat",
         [&] {
             auto f = TestBoard::AdjFile(good.land);
             // The first four bytes are the byte count, so index 4 is the low byte of the first
             // list's length.
             f[4] = 150;  // position 0 claims 150 neighbours
             return f;
         },
         LoadAdjacencyAndRoutes},
        {"byte count past the file", "landadj.dat",
         [&] {
             auto f = TestBoard::AdjFile(good.land);
             // The byte count at the front stays as it was and now claims two bytes more than the
             // file holds.
             f.resize(f.size() - 2);
             return f;
         },
         LoadAdjacencyAndRoutes},
        {"row past the map", "mapdataz.dat", [&] { return shape_words({1, 560, 600, 0, 5}); }, LoadMapShapes},
        {"column past the map", "mapdataz.dat", [&] { return shape_words({1, 5, 5, 0, 1800}); }, LoadMapShapes},
        {"more rows than the shape", "mapdataz.dat", [&] { return shape_words({2, 5, 5, 0, 5, 7, 9}); },
         LoadMapShapes},
        {"outline column past the map", "borders1.dat",
         [&] {
             std::vector<int16_t> w{1, 5, -5000};
             for (int t = 1; t < 65; ++t) w.insert(w.end(), {1, 5, 5});
             return TestBoard::Counted(w);
         },
         LoadMapShapes},
        {"outline below the map", "borders2.dat",
         [&] {
             std::vector<int16_t> w{2, 566, 5, 2000};  // rows 567 and 568
             for (int t = 1; t < 92; ++t) w.insert(w.end(), {1, 5, 5});
             return TestBoard::Counted(w);
         },
         LoadMapShapes},
        {"coast route count 5000", "4.RL", [&] { return route_with(4, {0x88, 0x13, 0, 0}); }, LoadAdjacencyAndRoutes},
        {"path past the blob", "4.RL", [&] { return route_with(8 + 4, {0, 0, 0, 9}); }, LoadAdjacencyAndRoutes},
        {"route position 200", "4.RL", [&] { return route_with(8, {200}); }, LoadAdjacencyAndRoutes},
        {"blob larger than the file", "4.RL", [&] { return route_with(0, {0, 1, 0, 0}); }, LoadAdjacencyAndRoutes},
    };
    for (const Case& c : cases) {
        good.WriteAll(4);
        // The good flag file has to be loaded before the damaged one is written: this call lies
        // outside FatalText, and a fatal end here would escape the loop.
        ReadTerrFlagFile();
        BoardVariant = 9;
        SelectTerritoriesInPlay();
        WriteBytes(c.file, c.bytes());
        const std::string text = FatalText(c.load);
        EXPECT_NE(text, "(no exit)") << c.what;
        EXPECT_NE(text.find(c.file == std::string("terrflag.dat") ? "terrflag.dat" : c.file), std::string::npos)
            << c.what << ": " << text;
    }
}

// The generated data set, when the build has produced it.
TEST(RealDataSet, LoadsForEveryPlayerCount) {
    const std::string data = QUORVANE_TEST_DATA;
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    // The loaders open their files by bare name, so the test has to run inside the data directory.
    if (chdir(data.c_str()) != 0) GTEST_SKIP() << "no data set at " << data;
    for (const char* f : {"terrflag.dat", "mapdataz.dat", "borders1.dat", "borders2.dat", "landadj.dat",
                          "coastadj.dat", "seaadj.dat", "3.RL", "4.RL", "5.RL", "6.RL", "7.RL", "8.RL"}) {
        if (!plat::FileExists(f)) {
            // GTEST_SKIP returns at once, so the old directory must be restored first or later
            // tests would run in the data directory.
            ASSERT_EQ(chdir(old), 0);
            GTEST_SKIP() << "the data set has no " << f;
        }
    }
    RoutePrefix = "";
    for (int players = 3; players <= 8; ++players) {
        PlayerCount = players;
        Options.flags = players > 3 ? kOptMoreThanThree : 0;
        // The steps depend on each other: the variant picks which in_play flags count, the
        // selection fills TerrInPlay, and the adjacency loader filters by it. The lambda captures
        // nothing and works on the globals set above.
        const std::string fatal = FatalText([] {
            ReadTerrFlagFile();
            BoardVariant = ComputeBoardVariant(PlayerCount, MoreThanThree(Options));
            SelectTerritoriesInPlay();
            ApplyNationVariant();
            LoadMapShapes();
            LoadAdjacencyAndRoutes();
        });
        EXPECT_EQ(fatal, "(no exit)") << players << " players";
        int in_play = 0;
        for (int p = 0; p < kTerritories; ++p) {
            if (TerrInPlay[p] == 0) continue;
            ++in_play;
            // No position in play may still name one that is out of play, in any of the three
            // tables.
            for (const int16_t* list : {LandAdj[p], CoastAdj[p], SeaAdj[p]})
                for (int i = 0; i < AdjCount(list); ++i) EXPECT_NE(TerrInPlay[AdjAt(list, i)], 0) << p;
        }
        EXPECT_GT(in_play, 0) << players;
        // A game on this board: tokens, a ship and a city placed through the primitives, then
        // written, read and written again byte for byte.
        SetUpSmallGame(players);
        int placed = 0;
        for (int p = 0; p < kTerritories && placed < players; ++p) {
            if (TerrInPlay[p] == 0 || IsOpenSea(TerrFlag[p])) continue;
            // Nations are numbered from 1, so the count after the increment is the nation's
            // number; its slot in a ships array is n - 1.
            const int n = ++placed;
            AddTokens(p, n, 2);
            // The test books the two tokens itself, so the nation's stock and tokens_inplay agree
            // with what now stands on the map.
            Nations[n].stock = static_cast<uint8_t>(Nations[n].stock - 2);
            Nations[n].tokens_inplay = 2;
            ASSERT_TRUE(AddCity(p, n));
            // The break makes this run at most once: the ship goes to the first sea neighbour, and
            // a territory without one gets no ship.
            for (int i = 0; i < AdjCount(SeaAdj[p]); ++i) {
                const int q = AdjAt(SeaAdj[p], i);
                Nations[n].ships_inplay = 1;
                // Ship slots hold the position plus one. The slot and the map count are both set
                // up at p first, so that MoveShip has a ship there to move to q.
                Nations[n].ship[0] = static_cast<int16_t>(p + 1);
                ++TerrAt(p).ships[n - 1];
                MoveShip(p, q, n);
                break;
            }
        }
        EXPECT_EQ(placed, players);
        // The CRC is appended separately, and reading comes after it. Both writes use the same
        // title, so any difference between the two files comes from state that was lost or changed
        // in reading.
        std::vector<uint8_t> file = WriteSaveGame("real board");
        AppendCrc(&file);
        const LoadResult r = ReadSaveGame(file.data(), file.size());
        ASSERT_TRUE(r.ok) << r.error;
        std::vector<uint8_t> again = WriteSaveGame("real board");
        AppendCrc(&again);
        EXPECT_EQ(again, file) << players;
        for (int p = 0; p < kPositions; ++p) {
            if (CoastRouteIndex[p] >= 0) {
                EXPECT_EQ(CoastRouteTable.entries[CoastRouteIndex[p]].from, p);
            }
            if (SeaRouteIndex[p] >= 0) {
                EXPECT_EQ(SeaRouteTable.entries[SeaRouteIndex[p]].from, p);
            }
        }
    }
    ASSERT_EQ(chdir(old), 0);
}

}  // namespace
