#include <gtest/gtest.h>

#include "ai/score_gap.h"
#include "core/state/nation.h"

namespace {

// Nations 1..4 in play with the given treasuries (their only score), the rest out of play.
void Scores(std::initializer_list<int> treasuries) {
    for (int n = 0; n < kNationRecords; ++n) Nations[n] = {};
    int n = 1;
    for (int t : treasuries) {
        Nations[n].player_kind = kComputer;
        Nations[n].treasury = static_cast<uint8_t>(t);
        ++n;
    }
    BuildScoreDifferences();
}

TEST(ScoreGap, GapsLeaderAndLastPlace) {
    Scores({10, 30, 30, 5});
    EXPECT_EQ(ScoreGap[1][2], 20);   // nation 2 leads nation 1 by 20
    EXPECT_EQ(ScoreGap[2][1], -20);
    EXPECT_EQ(ScoreGap[3][3], 0);
    EXPECT_EQ(ScoreGap[1][5], 0);    // nation 5 is not in play
    EXPECT_EQ(ScoreLeader, 2);       // 2 and 3 tie: the lower number leads
    EXPECT_EQ(IsLastPlace(4), 1);
    EXPECT_EQ(IsLastPlace(1), 0);
    EXPECT_EQ(IsLastPlace(5), 1);    // an all-zero row

    Scores({7, 7, 9});
    EXPECT_EQ(IsLastPlace(1), 1);    // tied for lowest: ties are not lower
    EXPECT_EQ(IsLastPlace(2), 1);
    EXPECT_EQ(IsLastPlace(3), 0);
    EXPECT_EQ(ScoreLeader, 3);
    for (int n = 0; n < kNationRecords; ++n) Nations[n] = {};
}

}  // namespace
