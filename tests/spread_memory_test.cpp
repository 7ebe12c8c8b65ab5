// The remembered spreadings: a spreading is put back only when every input it reads is the same,
// and what it puts back is what spreading anew leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "ai/ai_state.h"
#include "ai/board_queries.h"
#include "ai/spread_memory.h"
#include "ai/spreading.h"
#include "ai/territory_analysis.h"
#include "ai/world_state.h"
#include "core/state/game_state.h"
#include "core/state/terrflag.h"
#include "planner_map.h"

namespace {

// Everything a spreading of nation 2 leaves that the planner reads afterwards.
struct After {
    Board board;
    PlannedMoveLists moves;
    int32_t draws;
    uint8_t spread;
    // Take copies as many bytes as this array and plan hold, so 160 must not exceed one nation's
    // row in TerrValue or TerrPlanFlags.
    int8_t value[160];
    uint8_t plan[160];
    SpreadMarks marks;
};

// Copies the live globals by value, so a snapshot keeps its contents when SetUp or another
// spreading rewrites them.
After Take() {
    After a;
    a.board = Game.board;
    a.moves = PlannedMoves;
    a.draws = OnwardDraws;
    a.spread = NationSpread[2];
    std::memcpy(a.value, TerrValue[2], sizeof a.value);
    std::memcpy(a.plan, TerrPlanFlags[2], sizeof a.plan);
    SaveSpreadMarks(a.marks);
    return a;
}

bool Same(const After& a, const After& b) {
    const auto eq = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    // Only the first token_count moves are compared, since entries past the count may hold
    // leftovers. The counts are checked before this length is applied to b, so a shorter list
    // cannot match on stale entries.
    const size_t listed = sizeof(TokenMove) * static_cast<size_t>(a.moves.token_count);
    return eq(a.board.Nations, b.board.Nations) && eq(a.board.Terr, b.board.Terr) &&
           eq(a.board.CityBuilt, b.board.CityBuilt) && a.moves.token_count == b.moves.token_count &&
           std::memcmp(a.moves.token, b.moves.token, listed) == 0 && a.draws == b.draws && a.spread == b.spread &&
           eq(a.value, b.value) && eq(a.plan, b.plan) && eq(a.marks, b.marks);
}

struct Change {
    const char* what;
    std::function<void()> make;
    bool replayed;  // the inputs the spreading reads stay the same
};

// Nation 2 holds 3 with 4 tokens next to a token of nation 1 (acting earlier) in 4: its onward
// spreading attacks 4 on its one pre-rolled draw and one token goes on into the empty 2.
class SpreadMemory : public PlannerMap {
protected:
    void SetUp() override {
        PlannerMap::SetUp();
        for (auto& row : PreRolled)
            for (auto& v : row) v = 15000;
        // The cases that move OnwardDraws rest on these rows: one draw further on meets another 0
        // and may be replayed, two further on meets the 29999 and may not.
        PreRolled[10][1] = PreRolled[11][1] = 0;
        PreRolled[12][1] = 29999;
        Put(3, 2, 4);
        Put(4, 1, 1);
        MakeConsistent();
        AddTokenMove({6, 7, 1, 5, kTokenStep});
        AnalyseAreas(2);
        // Makes 2 a priority area, so that its TerrValueBase counts as an input; the case that
        // sets it to 40 needs this.
        TerrPlanFlags[2][2] |= kPlanPriority;
        OnwardDraws = 0;
        SpreadOnward = 1;
        NationSpread[2] = 0;
    }
    void TearDown() override {
        ResetSpreadMemory();
        PlannerMap::TearDown();
    }
};

// Each make edits the state SetUp has just built. Entries marked true leave alone what the
// spreading depends on, though a replay must still carry along a shifted draw count or a different
// earlier move. With room for only one more move, the two that the spreading would add no longer
// fit, so that entry is false.
const Change kChanges[] = {
    {"nothing", [] {}, true},
    {"the draws ten further on", [] { OnwardDraws = 10; }, true},
    {"the draws one further on, where the same draw stands", [] { OnwardDraws = 1; }, true},
    {"the nation marked as spread before", [] { NationSpread[2] = 1; }, true},
    {"another move planned before", [] { PlannedMoves.token[0] = {1, 2, 1, 9, kTokenStep}; }, true},
    {"a token of nation 1 in the empty neighbour",
     [] {
         TerrRecord& t = TerrAt(2);
         t.NumOccupyingNations = 1;
         t.OccpNat[0] = 1;
         t.NumTok[0] = 1;
     },
     false},
    {"a value below zero", [] { TerrValue[2][2] = -1; }, false},
    {"a base value of a priority area", [] { TerrValueBase[2][2] = 40; }, false},
    {"a territory mark", [] { AiTerritoryMarks[1][2] = 1; }, false},
    {"a nation that could not populate", [] { CouldNotPopulate[2] = 1; }, false},
    {"the source no longer threatened", [] { TerrAnalysis[2][3] &= static_cast<uint16_t>(~kAnThreatened); }, false},
    {"the draws two further on, where a failing draw stands", [] { OnwardDraws = 2; }, false},
    {"a failing pre-rolled draw", [] { PreRolled[10][1] = 29999; }, false},
    {"no onward spreading", [] { SpreadOnward = 0; }, false},
    {"nation 2 acting first", [] { TurnOrder[0] = 2, TurnOrder[1] = 1; }, false},
    {"room for one more planned move", [] { PlannedMoves.token_count = kTokenMoveCapacity - 1; }, false},
};

TEST_F(SpreadMemory, PutsBackOnlyWhatASpreadingOfTheSameInputsLeaves) {
    const Board start = Game.board;
    const After base = [] {
        SpreadSurplusTokens(2);
        return Take();
    }();
    // SetUp already lists one move, so the two added here make 3.
    ASSERT_EQ(base.moves.token_count, 3) << "the onward attack and the step into the empty neighbour";
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.what);
        SetUp();
        BeginSpreadMemory();
        RememberedSpread(2);
        // Brings back the starting inputs while the memory keeps the spreading just recorded, so
        // only c.make separates the two calls.
        SetUp();
        c.make();
        const After changed_start = Take();
        const long replayed = SpreadMemoryCount().replayed;
        RememberedSpread(2);
        const After remembered = Take();
        // Equal results cannot tell a replay from a new spreading, so the counter decides; taking
        // the difference leaves out earlier replays.
        EXPECT_EQ(SpreadMemoryCount().replayed - replayed, c.replayed ? 1 : 0);

        // The same spreading made anew from the changed start.
        EndSpreadMemory();
        // Calling SetUp here would undo c.make, for example the 29999 in PreRolled[10][1], so
        // these values come from the snapshot instead.
        Game.board = changed_start.board;
        PlannedMoves = changed_start.moves;
        OnwardDraws = changed_start.draws;
        NationSpread[2] = changed_start.spread;
        std::memcpy(TerrValue[2], changed_start.value, sizeof changed_start.value);
        SpreadSurplusTokens(2);
        const After fresh = Take();
        EXPECT_TRUE(Same(remembered, fresh));
        // A change of an input changes what the spreading leaves, so a memory that missed the
        // input would show.
        if (!c.replayed) {
            EXPECT_FALSE(Same(fresh, base));
        }
        ResetSpreadMemory();
    }
    Game.board = start;
}

TEST_F(SpreadMemory, SpreadsAnewOutsideADecisionAndWhenChecked) {
    RememberedSpread(2);
    SetUp();
    RememberedSpread(2);
    // BeginSpreadMemory has not run, so even a second call on the same inputs is not counted as
    // asked.
    EXPECT_EQ(SpreadMemoryCount().asked, 0);

    SetUp();
    BeginSpreadMemory();
    CheckSpreadMemory = true;
    RememberedSpread(2);
    SetUp();
    RememberedSpread(2);
    const After checked = Take();
    // With checking on, the second call still counts as replayed; the comparison below holds its
    // result against a direct spreading.
    EXPECT_EQ(SpreadMemoryCount().replayed, 1);
    SetUp();
    EndSpreadMemory();
    SpreadSurplusTokens(2);
    EXPECT_TRUE(Same(checked, Take()));
}

}  // namespace
