// The game state as one value: a board put aside and put back is the board as it was, and game
// files read into states of their own leave the live game alone and compare field by field.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/state/game_state.h"
#include "core/state/primitives.h"
#include "core/state/savefile.h"
#include "core/state/terrflag.h"
#include "state_fixture.h"

namespace {

template <class T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Tokens, a move, a city and a ship on a five-nation board.
void PlaceSomeUnits() {
    SetUpSmallGame(5);
    for (TerrFlagRecord& f : TerrFlag) f = TerrFlagRecord{};
    AddTokens(10, 1, 4);
    AddTokens(11, 2, 2);
    AddCity(20, 3);
    Nations[1].ships_inplay = 1;
    Nations[1].ship[0] = 11;
    TerrAt(10).ships[0] = 1;
}

TEST(GameStateValue, ABoardPutAsideAndPutBackIsByteIdentical) {
    PlaceSomeUnits();
    std::vector<Board> stack;
    stack.push_back(Game.board);
    const Board before = Game.board;

    MoveTokens(10, 12, 1, 0, 3);
    RemoveTokens(11, 2, 0, 2);
    MoveShip(10, 13, 1);
    ReduceCity(20, 3);
    AddCity(30, 4);
    ASSERT_FALSE(SameBytes(Game.board, before));
    EXPECT_EQ(TerrAt(12).NumTok[0], 3);

    Game.board = stack.back();
    stack.pop_back();
    EXPECT_TRUE(SameBytes(Game.board, before));
    EXPECT_EQ(TerrAt(10).NumTok[0], 4);
    EXPECT_EQ(Nations[2].terr_occp_count, 1);
}

// A game file of the live state, CRC included.
std::vector<uint8_t> FileOfLiveState() {
    std::vector<uint8_t> bytes = WriteSaveGame("state test");
    AppendCrc(&bytes);
    return bytes;
}

// A file read into a state of its own, starting from the state at program start.
std::unique_ptr<GameFileState> ReadIntoOwnState(const std::vector<uint8_t>& bytes) {
    auto file = std::make_unique<GameFileState>();
    file->state = GameState{};
    LoadResult r;
    EXPECT_TRUE(ParseGameFile(bytes.data(), bytes.size(), file.get(), &r)) << r.error;
    return file;
}

TEST(GameStateValue, TwoFilesHeldAsTwoStatesCompareFieldByField) {
    PlaceSomeUnits();
    Round = 4;
    Nations[2].treasury = 7;
    TradeLog.count = 1;
    const std::vector<uint8_t> first = FileOfLiveState();
    Round = 5;
    Nations[2].treasury = 9;
    AddTokens(40, 4, 1);
    ScoreHistory[4][4] = 12;
    const std::vector<uint8_t> second = FileOfLiveState();

    SetUpSmallGame(3);
    const GameState live = Game;
    const auto a = ReadIntoOwnState(first);
    const auto b = ReadIntoOwnState(second);
    // The live game is untouched by either read.
    EXPECT_EQ(Game.PlayerCount, 3);
    EXPECT_TRUE(SameBytes(Game.board, live.board));

    const GameState& x = a->state;
    const GameState& y = b->state;
    EXPECT_EQ(x.Round, 4);
    EXPECT_EQ(y.Round, 5);
    EXPECT_EQ(x.board.Nations[2].treasury, 7);
    EXPECT_EQ(y.board.Nations[2].treasury, 9);
    EXPECT_EQ(y.board.Terr[41].NumTok[3], 1);
    EXPECT_EQ(x.board.Terr[41].NumTok[3], 0);
    EXPECT_FALSE(SameBytes(x.ScoreHistory, y.ScoreHistory));
    // Everything the second file did not change is the same in both.
    EXPECT_EQ(x.PlayerCount, y.PlayerCount);
    EXPECT_EQ(x.RandomSeed, y.RandomSeed);
    EXPECT_TRUE(SameBytes(x.Options, y.Options));
    EXPECT_TRUE(SameBytes(x.board.Nations[1], y.board.Nations[1]));
    EXPECT_TRUE(SameBytes(x.board.CityBuilt, y.board.CityBuilt));
    EXPECT_TRUE(SameBytes(x.TradingStock, y.TradingStock));
    EXPECT_TRUE(SameBytes(x.TradeLog, y.TradeLog));
    EXPECT_TRUE(SameBytes(x.PostMove, y.PostMove));
    EXPECT_TRUE(SameBytes(x.PreRolled, y.PreRolled));

    // Either state made live writes its own file again.
    Game = x;
    EXPECT_EQ(FileOfLiveState(), first);
    Game = y;
    EXPECT_EQ(FileOfLiveState(), second);
}

TEST(GameStateValue, ResetGivesTheStateAtProgramStart) {
    PlaceSomeUnits();
    MoveLists[3].resize(5);
    ResetGameState();
    const GameState fresh{};
    EXPECT_TRUE(SameBytes(Game.board, fresh.board));
    EXPECT_EQ(RandomSeed, 1u);
    EXPECT_EQ(TokensPerNation, 55);
    EXPECT_EQ(Options.trade_rules, 0x62);
    EXPECT_TRUE(MoveLists[3].empty());
}

TEST(GameStateValue, ANewGameKeepsOnlyTheSetUpChoices) {
    PlaceSomeUnits();
    Game.Options.flags |= kOptPbem;
    PbemPlayers[2].nation = 4;
    std::strcpy(PbemBaseName, "THRC0101");
    RandomSeed = 77;
    CityBuilt[5].round = 3;
    Fought[1][2] = 1;
    const GameState s = NewGameState(Game);
    EXPECT_EQ(s.Options.flags, Game.Options.flags);
    EXPECT_EQ(s.PlayerCount, 5);
    EXPECT_EQ(s.PbemPlayers[2].nation, 4);
    EXPECT_STREQ(s.PbemBaseName, "THRC0101");
    EXPECT_EQ(s.RandomSeed, 77u);
    EXPECT_EQ(s.Round, 1);
    EXPECT_EQ(s.board.Terr[160].index, 160);
    EXPECT_EQ(s.board.Terr[11].NumTok[0], 0);
    EXPECT_EQ(s.board.CityBuilt[5].round, 0);
    EXPECT_EQ(s.Fought[1][2], 0);
}

}  // namespace
