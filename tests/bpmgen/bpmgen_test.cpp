/*
 * Checks plan files for nations from three sides: which file name a game setup selects, which
 * positions a plan yields as start candidates, and whether the files on disk obey the rules. The
 * first two tests work on values built in memory, while the last one reads the board and plan
 * files under kData and skips itself when terrflag.dat is absent. There the board is loaded first,
 * since the checks on plan bytes and on start choices both take it. The checkers return lists of
 * findings, so an empty list means a pass, and a deliberately broken plan must give a non-empty
 * one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "board_read.h"
#include "plan_check.h"
#include "plan_values.h"
#include "plans.h"

using namespace bpmgen;

namespace {

// Builds the in-play table indexed by nation number; slot 0 stays false because nations count from
// 1. A number above kNations would write past the array.
std::array<bool, kNations + 1> InPlay(std::initializer_list<int> nations) {
    std::array<bool, kNations + 1> in{};
    for (int n : nations) in[n] = true;
    return in;
}

const std::string kData = QUORVANE_TEST_DATA;

}  // namespace

TEST(PlanNames, FileChosenByNationPlayersKindAndNeighbours) {
    struct Case {
        int nation, players;
        bool human;
        std::initializer_list<int> in;
        const char* name;
    };
    // The first digit of the name is the player count and the last picks the variant. Nation 2
    // with three players gives ITAL, with four IBER; with 2, 3 and 5 in play a human gets ITAL30
    // and a computer ITAL33.
    const Case cases[] = {
        {2, 3, false, {1, 2, 4}, "ITAL32.bpm"},
        {2, 3, true, {2, 3, 5}, "ITAL30.bpm"},
        {2, 3, false, {2, 3, 5}, "ITAL33.bpm"},
        {2, 4, false, {1, 2, 3, 4}, "IBER40.bpm"},
        {1, 4, true, {1, 3, 4, 5}, "AFRC40.bpm"},
        {1, 4, false, {1, 3, 4, 5}, "AFRC41.bpm"},
        {1, 4, true, {1, 2, 3, 4}, "AFRC41.bpm"},
        {3, 3, true, {2, 3, 5}, "ILLY32.bpm"},
        {3, 3, false, {2, 3, 5}, "ILLY31.bpm"},
        {3, 4, true, {1, 3, 4, 5}, "ILLY40.bpm"},
        {3, 4, false, {1, 3, 4, 5}, "ILLY41.bpm"},
        {3, 4, true, {1, 2, 3, 5}, "ILLY42.bpm"},
        {4, 6, false, {1, 2, 3, 4, 5, 6}, "THRC60.bpm"},
        {4, 6, false, {1, 2, 4, 5, 6, 7}, "THRC61.bpm"},
        {4, 4, false, {1, 2, 3, 4}, "THRC41.bpm"},
        {7, 7, false, {1, 2, 3, 4, 5, 7, 8}, "ASSY70.bpm"},
        {7, 8, false, {1, 2, 3, 4, 5, 6, 7, 9}, "ASSY81.bpm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanFileName(c.nation, c.players, c.human, InPlay(c.in)), c.name)
            << "nation " << c.nation << ", " << c.players << " players";
    const std::vector<PlanInfo> infos = AllPlanInfos();
    EXPECT_EQ(infos.size(), 58u);
    for (const PlanInfo& s : infos)
        if (s.name == "AFRC40.bpm") {
            EXPECT_EQ(s.others[2], Presence::kAbsent);  // four of five nations, with 3, 4 and 5 in play
            EXPECT_EQ(s.others[4], Presence::kPresent);
        }
}

TEST(PlanStart, HighestScoreWithPriorityBonusAndTies) {
    TerritoryPlan plan;
    plan.value.fill(0);
    plan.value[10] = 24;
    plan.value[20] = 20;
    plan.flags[20] = kPriority;
    EXPECT_EQ(BestStartCandidates(plan), std::vector<int>{20});  // 20 + 5 beats 24
    plan.value[30] = 25;
    plan.value[40] = 25;
    // 20 + 5 = 25 now equals the two plain 25s, so three positions tie and come back in ascending
    // order.
    EXPECT_EQ(BestStartCandidates(plan), (std::vector<int>{20, 30, 40}));
    plan.value[158] = 127;  // a second coast is never a start
    EXPECT_EQ(BestStartCandidates(plan).size(), 3u);
}

TEST(PlanFiles, EveryPlanKeepsTheRulesAndEveryGameStartsLegally) {
    BoardData board;
    std::string err;
    if (!std::filesystem::exists(kData + "/terrflag.dat")) GTEST_SKIP() << "board files not built";
    ASSERT_TRUE(ReadBoard(kData, board, err)) << err;
    const std::vector<PlanInfo> infos = AllPlanInfos();
    std::vector<TerritoryPlan> plans(infos.size());
    for (size_t k = 0; k < infos.size(); ++k) {
        const std::string path = kData + "/bpm/" + infos[k].name;
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& f : CheckPlanFile(board, infos[k], bytes)) ADD_FAILURE() << f;
        ASSERT_TRUE(DecodePlan(bytes, plans[k], err)) << err;
    }
    for (const std::string& f : CheckStartChoices(board, infos, plans)) ADD_FAILURE() << f;

    // A broken plan is caught: a value on a position out of play, and a start
    // candidate that is another nation's home.
    for (size_t k = 0; k < infos.size(); ++k) {
        // Takes the first position that is out of play for this player count. A plan whose game
        // uses the whole board offers none, so the loop moves on and stops after the first plan it
        // could break.
        const auto in = InPlayFor(board, infos[k].players);
        int out = -1;
        for (int p = 0; p < kTerritories && out < 0; ++p)
            if (!in[p]) out = p;
        if (out < 0) continue;
        TerritoryPlan broken = plans[k];
        broken.value[out] = 127;
        EXPECT_FALSE(CheckPlanFile(board, infos[k], EncodePlan(infos[k], broken)).empty()) << infos[k].name;
        std::vector<TerritoryPlan> all = plans;
        all[k] = broken;
        EXPECT_FALSE(CheckStartChoices(board, infos, all).empty()) << infos[k].name;
        break;
    }
    // A file of 100 bytes must be reported as a finding.
    std::vector<uint8_t> short_file(100, 0);
    EXPECT_FALSE(CheckPlanFile(board, infos[0], short_file).empty());
}
