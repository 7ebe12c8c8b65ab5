// Properties of the computer players' movement, checked over the MOVEMENT boards of long
// self-running demos on the real board, inside the demo's own process: before every real plan
// the planner's what-ifs and queries are asked about every territory and must leave the board,
// the nation records and both stack depths as they were; a plan returns with both stacks at
// their depth and the board's tokens where they were; every trial that saves only the records it
// notes is checked against a save of the whole board; carrying it out keeps every nation's tokens
// (map, cargo, stock, treasury) as the phase began with them. A demo run again with the same seed
// but without the checks leaves the same autosaves, and the game restored from the autosave made
// before the MOVEMENT of a middle round moves as the uninterrupted one did.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ai/movement_planner.h"
#include "ai/neighbour_filters.h"
#include "ai/sea_routes.h"
#include "ai/spread_memory.h"
#include "ai/spreading.h"
#include "ai/territory_analysis.h"
#include "ai/world_state.h"
#include "core/state/exit.h"
#include "core/state/game_state.h"
#include "core/state/phase_names.h"
#include "core/state/terrflag.h"
#include "phases/movement.h"
#include "program_run.h"
#include "saved_game.h"
#include "scratch_dir.h"
#include "state_fixture.h"

namespace {

constexpr int kRounds = 20;
constexpr const char* kChecked = "plans_checked.txt";

// The autosave made before the MOVEMENT of a round, and the board after it.
std::string BeforeMovement(int round) { return "before_movement_" + std::to_string(round) + ".dat"; }
std::string AfterMovement(int round) { return "after_movement_" + std::to_string(round) + ".bin"; }

void WriteBoard(const std::string& name) {
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(&Game.board), sizeof(Board));
}

// What one nation owns of its tokens.
struct Owned {
    int on_map = 0, cargo = 0, stock = 0, treasury = 0;
    bool operator==(const Owned&) const = default;
};

Owned OwnedBy(int n) {
    Owned o;
    for (int r = 1; r < kTerrRecords; ++r) o.on_map += Terr[r].NumTok[n - 1];
    const Nation& nat = Nations[n];
    if (n <= 9)
        for (int s = 0; s < nat.ships_inplay && s < kMaxShips; ++s) o.cargo += nat.ship_cargo[s];
    o.stock = nat.stock;
    o.treasury = nat.treasury;
    return o;
}

// The child's record of the checks (a child of its own for every demo).
struct Watch {
    Board at_start{};
    int world = 0, lists = 0;
    int phase_round = -1;
    Owned phase_start[kNationRecords]{};
    int plans = 0, carried_out = 0;
};
Watch g_watch;

[[noreturn]] void Fail(const std::string& what) {
    childreport::ChildNote("round " + std::to_string(Round) + ": " + what);
    ExitProgramWithStatus(50);
}

bool SameBoard(const Board& a, const Board& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameTokens(const Board& a, const Board& b) {
    for (int r = 0; r < kTerrRecords; ++r)
        if (std::memcmp(a.Terr[r].NumTok, b.Terr[r].NumTok, sizeof a.Terr[r].NumTok) != 0) return false;
    return true;
}

int OtherNationAt(int p, int n) {
    for (int j = 1; j <= 11; ++j)
        if (j != n && TerrAt(p).NumTok[j - 1] > 0) return j;
    return 0;
}

// Every what-if and query of the planner about every territory in play, for nation n.
void AskEverything(int n) {
    const int32_t real = RealMoveFlag;
    RealMoveFlag = 0;
    PositionList l;
    for (int p = 0; p < kTerritories; ++p) {
        if (!TerrInPlay[p]) continue;
        int left = 0, enemy = 0;
        WhatIfConflict(p, n, 0, &left);
        WhatIfConflict(p, n, 3, &left);
        for (int mode : {0, 1}) {
            const int strongest = StrongestEnemyNear(p, n, mode, &enemy);
            TokensToHold(strongest, p, n, enemy);
            ReachableForCity(p, n, mode);
            NeighbourAttackCount(p, n, mode);
        }
        if (TerrAt(p).NumTok[n - 1] > 0) {
            CanSpareToken(p, n, 1, -1);
            AvailableTokens(p, n);
        }
        for (int code : {0, 1, 2, 7, 8, 9, 10, 11, 12, 15, 17, 18, 19, 20, 21, 23, 24}) {
            l = PositionList{};
            NeighbourFilter(l, p, n, code);
            SortCandidates(l, n, p, 0x36);
            if (const int e = OtherNationAt(p, n); e != 0) EnemyReinforcements(p, l, e, 0);
        }
        l = PositionList{};
        TargetNeighbours(l, p, n, 0);
        for (int q = 0; q < kTerritories; q += 13) SeaRouteWithin(p, q, n, 4);
    }
    EvaluatePosition(n);
    PredictedTokens(n);
    SurplusOverLimits(n);
    TerritoriesHoldAll(n);
    RealMoveFlag = real;
}

void WriteChecked() {
    std::ofstream(kChecked) << g_watch.plans << ' ' << g_watch.carried_out << ' ' << SpreadMemoryCount().replayed << '\n';
}

void CheckPlan(int n, bool made) {
    Watch& w = g_watch;
    if (Phase != PhaseMovement) Fail("a real plan outside MOVEMENT");
    if (!made) {
        if (w.phase_round != Round) {
            // The first plan of this MOVEMENT: what every nation owns, and the autosave before it.
            w.phase_round = Round;
            for (int j = 1; j < kNationRecords; ++j) w.phase_start[j] = OwnedBy(j);
            std::filesystem::copy_file("savgamea.dat", BeforeMovement(Round));
        }
        w.at_start = Game.board;
        w.world = WorldStateTop;
        w.lists = MoveListTop;
        const uint32_t seed = RandomSeed;
        AskEverything(n);
        if (!SameBoard(w.at_start, Game.board)) Fail("a what-if changed the board of nation " + std::to_string(n));
        if (RandomSeed != seed) Fail("a what-if drew a random number");
        if (WorldStateTop != w.world || MoveListTop != w.lists) Fail("a what-if left a stack at another depth");
        return;
    }
    ++w.plans;
    if (WorldStateTop != w.world || MoveListTop != w.lists) Fail("a plan left a stack at another depth");
    if (!SameTokens(w.at_start, Game.board)) Fail("a plan moved tokens on the live board before its moves");
    WriteChecked();
}

void CheckCarriedOut(int n) {
    Watch& w = g_watch;
    ++w.carried_out;
    if (WorldStateTop != w.world || MoveListTop != w.lists) Fail("the moves left a stack at another depth");
    for (int j = 1; j < kNationRecords; ++j)
        if (!(OwnedBy(j) == w.phase_start[j]))
            Fail("nation " + std::to_string(j) + " owns other tokens after the moves of " + std::to_string(n));
    WriteChecked();
    if (n == TurnOrder[TurnOrderCount - 1]) WriteBoard(AfterMovement(Round));
}

void WatchPlans() {
    CheckTrialSaves = true;
    CheckSpreadMemory = true;
    PlanObserver = CheckPlan;
    ComputerMovesObserver = CheckCarriedOut;
}

// In the restored game: the board after its last nation's moves, then the end.
void AfterRestoredMovement(int n) {
    if (n != TurnOrder[TurnOrderCount - 1]) return;
    WriteBoard(AfterMovement(Round));
    ExitProgramWithStatus(0);
}

void WatchRestoredMovement() { ComputerMovesObserver = AfterRestoredMovement; }

struct Demo {
    int nations;
    const char* seed;
};
void PrintTo(const Demo& d, std::ostream* os) { *os << d.nations << " nations, seed " << d.seed; }

class MovementProperties : public ScratchDirTest, public testing::WithParamInterface<Demo> {
protected:
    program::Result Run(const std::filesystem::path& work, const std::vector<std::string>& args, int rounds,
                        void (*before)(), const std::string& script = "") const {
        program::Run run;
        run.work = work;
        run.args = args;
        run.env = {{"QUORVANE_DATA", QUORVANE_TEST_DATA}, {"QUORVANE_AUDIO", "none"}, {"QUORVANE_SEED", GetParam().seed}};
        if (rounds > 0) run.env["QUORVANE_STOP_AFTER_ROUNDS"] = std::to_string(rounds);
        run.script = script;
        run.before = before;
        return program::Start(run);
    }
};

std::string Bytes(const std::filesystem::path& p) { return childreport::ReadText(p); }

TEST_P(MovementProperties, HoldOverTheMovementOfALongDemo) {
    const std::string data = QUORVANE_TEST_DATA;
    if (!std::filesystem::exists(data + "/qvrn.ct1")) GTEST_SKIP() << "no data set in " << data;
    const std::string demo = "/SRD" + std::to_string(GetParam().nations);
    const std::filesystem::path watched = root_ / "watched", plain = root_ / "plain", restored = root_ / "restored";

    const program::Result w = Run(watched, {"/NT", "/NS", demo}, kRounds, WatchPlans);
    ASSERT_EQ(w.status, 0) << w.out;
    int plans = 0, carried_out = 0;
    long replayed = 0;
    std::ifstream(watched / kChecked) >> plans >> carried_out >> replayed;
    // Remembered spreadings were put back, each checked against spreading anew.
    EXPECT_GT(replayed, 0);
    // Every round some computer plans (a nation that has lost everything plans no more).
    EXPECT_GE(plans, kRounds);
    EXPECT_EQ(carried_out, plans);

    // The checks change nothing: the same seed without them gives the same autosaves.
    const program::Result p = Run(plain, {"/NT", "/NS", demo}, kRounds, nullptr);
    ASSERT_EQ(p.status, 0) << p.out;
    for (const char* save : {"savgamea.dat", "savgameb.dat"}) {
        const std::string a = Bytes(watched / save);
        EXPECT_FALSE(a.empty()) << save;
        EXPECT_TRUE(a == Bytes(plain / save)) << save;
    }

    // The game restored before the MOVEMENT of the last round in which tokens moved moves as it
    // moved uninterrupted.
    int round = kRounds;
    Board after{};
    SavedGame before;
    for (; round > 1; --round) {
        before = ReadSaved(watched / BeforeMovement(round));
        const std::string moved = Bytes(watched / AfterMovement(round));
        ASSERT_TRUE(before.ok) << round;
        ASSERT_EQ(moved.size(), sizeof after) << round;
        std::memcpy(&after, moved.data(), sizeof after);
        if (!SameTokens(before.state.state.board, after)) break;
    }
    ASSERT_GT(round, 1) << "no tokens moved";
    EXPECT_EQ(before.state.state.Round, round);
    EXPECT_EQ(before.state.state.Phase, PhaseMovement);
    std::filesystem::create_directories(restored);
    std::filesystem::copy_file(watched / BeforeMovement(round), restored / "savgame1.dat");
    // RESTORE A SAVED GAME, the first slot; CONTINUE after every computer nation but the last.
    std::string script = "click 320 189\nwait 200\nclick 320 119\n";
    for (int k = 0; k < GetParam().nations; ++k) script += "wait 1500\nclick 369 437\n";
    const program::Result r = Run(restored, {"/NT", "/NS"}, 0, WatchRestoredMovement, script);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(Bytes(watched / AfterMovement(round)) == Bytes(restored / AfterMovement(round))) << "round " << round;
}

INSTANTIATE_TEST_SUITE_P(Demos, MovementProperties,
                         testing::Values(Demo{4, "1:2:3:4"}, Demo{6, "5:6:7:8"}, Demo{8, "9:10:11:12"}),
                         [](const testing::TestParamInfo<Demo>& i) { return std::to_string(i.param.nations) + "Nations"; });

}  // namespace
