// The computer players' territory plan files: the name table, loading and the priority bonus.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/ai_state.h"
#include "ai/terrpref.h"
#include "core/state/datapaths.h"
#include "core/state/primitives.h"
#include "state_fixture.h"

namespace {

// Sets the nations in play: a string of kinds by nation 1..9, '-' out, 'c' computer, 'h' human.
void SetKinds(int players, const char* kinds) {
    // The count is set apart from the kinds and need not match them: some cases pass 4 players
    // with five letters.
    PlayerCount = players;
    // Reads nine characters, so kinds must have one for every nation, including those that are
    // out.
    for (int n = 1; n <= 9; ++n) {
        const char k = kinds[n - 1];
        Nations[n].player_kind = k == 'h' ? kHuman : k == 'c' ? kComputer : kNotInPlay;
    }
}

std::string NameFor(int nation) {
    // The preset text shows when MakeBpmFileName leaves the buffer alone. Names such as
    // "ITAL33.bpm" need 11 bytes with the NUL.
    char buffer[16] = "unchanged";
    MakeBpmFileName(buffer, nation);
    return buffer;
}

// A name is four letters for the nation, the number of players and a variant digit: ITAL32 is
// nation 2 with three players, variant 2. The variant depends on which neighbours are in play and
// on whether the nation or a neighbour is human.
TEST(TerritoryPlans, FileNamesByNationPlayersAndNeighbours) {
    struct Case {
        int players;
        const char* kinds;
        int nation;
        const char* name;
    };
    const Case cases[] = {
        {3, "ccc------", 2, "ITAL33.bpm"},  // no Thrace, computer
        {3, "chc------", 2, "ITAL30.bpm"},  // human with Illyria
        {3, "cc-c-----", 2, "ITAL32.bpm"},  // Thrace in play
        {4, "ccccc----", 2, "IBER40.bpm"},
        {6, "ccccccc-c", 2, "IBER61.bpm"},
        {4, "hc-cc----", 1, "AFRC41.bpm"},  // Illyria missing
        {4, "hcccc----", 1, "AFRC40.bpm"},
        {4, "ccccc----", 1, "AFRC41.bpm"},  // a computer Africa
        {3, "cch------", 3, "ILLY32.bpm"},  // human with nation 2, no Thrace
        {3, "ccc------", 3, "ILLY31.bpm"},
        {3, "cccc-----", 3, "ILLY33.bpm"},  // Thrace in play
        {4, "cchcc----", 3, "ILLY40.bpm"},
        {4, "cchc-----", 3, "ILLY41.bpm"},
        {4, "cch-c----", 3, "ILLY42.bpm"},
        {6, "cccc-ccc-", 4, "THRC60.bpm"},
        {6, "cc-cccc-c", 4, "THRC61.bpm"},
        {4, "cc-cc----", 4, "THRC40.bpm"},
        {5, "ccccc----", 4, "THRC51.bpm"},
        {7, "ccccccccc", 4, "THRC70.bpm"},
        {7, "cc-cccccc", 4, "THRC71.bpm"},
        {7, "ccccccc-c", 7, "ASSY71.bpm"},
        {8, "ccccccccc", 7, "ASSY80.bpm"},
        {8, "ccccccccc", 9, "EGYP80.bpm"},
        {5, "c---ccccc", 8, "unchanged"},  // Babylon cannot play with five
        {4, "ccccc----", 6, "unchanged"},
    };
    for (const Case& c : cases) {
        SetKinds(c.players, c.kinds);
        EXPECT_EQ(NameFor(c.nation), c.name) << c.players << " " << c.kinds << " nation " << c.nation;
    }
}

TEST(TerritoryPlans, LooseFileLoadsTheThreeRows) {
    ScratchDir dir;
    SetUpSmallGame(4);
    // No open catalogue, so the plan has to come from the loose file.
    Catalog[2] = 0;
    // Ten bytes too many, which loading must accept.
    std::vector<uint8_t> file(kBpmFileBytes + 10, 0);
    for (int p = 0; p < 160; ++p) {
        // Three rows of 160 bytes begin at 43, 203 and 363. The first is signed: p = 0 stores -50
        // as 206 and must read back as -50.
        file[43 + p] = static_cast<uint8_t>(p - 50);
        file[203 + p] = static_cast<uint8_t>(p % 8);
        file[363 + p] = static_cast<uint8_t>(p / 2);
    }
    WriteBytes("CRET40.bpm", file);
    ASSERT_TRUE(LoadNationBpm(5, "CRET40.bpm"));
    EXPECT_EQ(TerrValue[5][0], -50);
    EXPECT_EQ(TerrPlanFlags[5][9], 1);
    EXPECT_EQ(CitySiteValue[5][159], 79);

    file.resize(kBpmFileBytes - 1);  // short: defined content instead of stale rows
    WriteBytes("CRET40.bpm", file);
    EXPECT_FALSE(LoadNationBpm(5, "CRET40.bpm"));
    // The failed load has to clear the values left by the successful one.
    EXPECT_EQ(TerrValue[5][0], 0);
    EXPECT_FALSE(LoadNationBpm(5, "NONE00.bpm"));
    EXPECT_EQ(CitySiteValue[5][159], 0);
}

// A priority position is worth its base value, plus five while the nation has tokens there.
TEST(TerritoryPlans, PriorityPositionsGainFiveWhileHeld) {
    SetUpSmallGame(4);
    std::memset(TerrPlanFlags, 0, sizeof TerrPlanFlags);
    TerrPlanFlags[3][40] = kPlanPriority;
    TerrPlanFlags[3][157] = kPlanPriority;  // second coast of 57
    TerrValueBase[3][40] = 10;
    TerrValueBase[3][157] = 4;
    TerrValue[3][41] = 33;
    TerrValueBase[3][41] = 1;  // no priority: untouched
    // Without tokens this just copies the base values.
    MarkPriorityAreas(3);
    EXPECT_EQ(TerrValue[3][40], 10);
    EXPECT_EQ(TerrValue[3][157], 4);
    AddTokens(40, 3, 1);
    // Tokens stand on 57, yet the bonus goes to 157, its second coast: 4 + 5 = 9.
    AddTokens(57, 3, 1);
    MarkPriorityAreas(3);
    EXPECT_EQ(TerrValue[3][40], 15);
    EXPECT_EQ(TerrValue[3][157], 9);
    EXPECT_EQ(TerrValue[3][41], 33);
    RemoveTokens(40, 3, 0, 1);
    // Back to 10 because each call starts from the base; adding to TerrValue would let the bonus
    // pile up.
    MarkPriorityAreas(3);
    EXPECT_EQ(TerrValue[3][40], 10);
}

}  // namespace
