// Conflicts after movement on small boards: alternate removal, attacks on cities with and without
// Engineering, a taken city fighting on, pirates, the planned city of a computer taker, plunder
// and pillage, loss marks and hostility, and the silent what-if that leaves no marks.
#include <gtest/gtest.h>

#include <cstring>

#include "ai/spreading.h"
#include "ai/world_state.h"
#include "core/state/cmdline.h"
#include "headless_child.h"
#include "phase_board_fixture.h"
#include "phases/round_phases.h"

namespace {

constexpr int kP = 20;  // the contested territory
constexpr int A = 1, B = 2, C = 3;

class Conflict : public PhaseBoard {};

TEST_F(Conflict, ResolvesEachBoardAsTheRulesSay) {
    struct Case {
        const char* name;
        int limit;
        bool city;            // a city of C stands there
        int owner_stock;      // C's stock, -1 as it is
        int engineering;      // bit n: nation n holds it
        int metalworking;
        int a, b, c, pirates;  // tokens before
        int ea, eb, ec, epirates;
        bool city_after;
    } cases[] = {
        {"equal strengths lose together", 4, false, -1, 0, 0, 3, 3, 0, 0, 2, 2, 0, 0, false},
        {"metalworking loses last", 3, false, -1, 0, 1 << A, 5, 2, 0, 0, 4, 0, 0, 0, false},
        {"a city falls and its tokens fight on", 3, true, -1, 0, 0, 7, 0, 0, 0, 2, 0, 1, 0, false},
        {"a short stock gives fewer tokens", 3, true, 2, 0, 0, 7, 0, 0, 0, 6, 0, 0, 0, false},
        {"six tokens fail against a city", 3, true, -1, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, true},
        {"engineering of the attacker needs six", 3, true, -1, 1 << A, 0, 6, 0, 0, 0, 2, 0, 1, 0, false},
        {"engineering of the defender: seven fail", 3, true, -1, 1 << C, 0, 7, 0, 0, 0, 0, 0, 0, 0, true},
        {"engineering of the defender: eight take it", 3, true, -1, 1 << C, 0, 8, 0, 0, 0, 2, 0, 1, 0, false},
        {"engineering on both sides: seven", 3, true, -1, (1 << A) | (1 << C), 0, 7, 0, 0, 0, 2, 0, 1, 0, false},
        {"engineering on both sides: six fail", 3, true, -1, (1 << A) | (1 << C), 0, 6, 0, 0, 0, 0, 0, 0, 0, true},
        {"pirates never stay", 7, false, -1, 0, 0, 4, 5, 0, 3, 2, 4, 0, 0, false},
        {"meeting within the limit is no conflict", 3, false, -1, 0, 0, 2, 1, 0, 0, 2, 1, 0, 0, false},
        {"the owner's tokens fight before the attack", 3, true, -1, 0, 0, 3, 0, 2, 0, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        NewBoard();
        SetTerritory(kP, c.limit, c.city);
        if (c.city) PlaceCity(kP, C);
        if (c.owner_stock >= 0) {
            Nations[C].treasury = static_cast<uint8_t>(Nations[C].stock - c.owner_stock);
            Nations[C].stock = static_cast<uint8_t>(c.owner_stock);
        }
        for (int n = A; n <= C; ++n) {
            Nations[n].advance[kEngineering] = (c.engineering >> n) & 1;
            Nations[n].advance[kMetalworking] = (c.metalworking >> n) & 1;
        }
        Place(kP, {{A, c.a}, {B, c.b}, {C, c.c}});
        AddTokens(kP, kPirate, c.pirates);
        ResolveConflicts(0);
        const TerrRecord& t = TerrAt(kP);
        EXPECT_EQ(t.NumTok[A - 1], c.ea) << c.name;
        EXPECT_EQ(t.NumTok[B - 1], c.eb) << c.name;
        EXPECT_EQ(t.NumTok[C - 1], c.ec) << c.name;
        EXPECT_EQ(t.NumTok[kPirate - 1], c.epirates) << c.name;
        EXPECT_EQ(CityStands(kP), c.city_after) << c.name;
        EXPECT_EQ(Nations[C].cities_built, c.city_after ? 1 : 0) << c.name;
        ExpectTokensKept();
    }
}

TEST_F(Conflict, EveryPositionMayBeContested) {
    // A nation's territory list holds 55 positions: three pairs of nations share the board.
    for (int p = 0; p < kTerritories; ++p) {
        SetTerritory(p, 1, false);
        const int pair = p / kMaxTerrOccp;
        AddTokens(p, 1 + 2 * pair, 1);
        AddTokens(p, 2 + 2 * pair, 1);
    }
    int list[kTerritories];
    EXPECT_EQ(ListContestedPositions(list), kTerritories);
    EXPECT_EQ(list[kTerritories - 1], kTerritories - 1);
}

TEST_F(Conflict, AComputerTakingACityWithSixLeftPlansItsOwnThere) {
    Round = 7;
    SetTerritory(kP, 3, true);
    PlaceCity(kP, C);
    Nations[C].treasury = Nations[C].stock;
    Nations[C].stock = 0;
    Place(kP, {{A, 7}});
    ResolveConflicts(0);
    EXPECT_EQ(TerrAt(kP).NumTok[A - 1], 7);
    EXPECT_EQ(CityBuilt[kP].flags, kCityPlanned);
    EXPECT_EQ(CityBuilt[kP].owner, A);
    EXPECT_EQ(CityBuilt[kP].round, 7);
}

TEST_F(Conflict, TheBoardBeforeMovementHoldsTheTokensThatDidNotMove) {
    struct Case {
        const char* name;
        int tokens, unmoved;  // of A at kP after movement
        int before;           // A's tokens there before movement as CONFLICT reads them
    } cases[] = {
        {"every token stayed", 3, 3, 3},
        {"some left, others came", 4, 1, 1},
        {"every token came", 2, 0, 0},
        {"every token left", 0, 0, 0},
    };
    for (const Case& c : cases) {
        NewBoard();
        SetTerritory(kP, 2, true);
        PlaceCity(kP, C);
        if (c.tokens > 0) Place(kP, {{A, c.tokens}});
        Place(kP, {{B, 2}});  // B came
        AddTokens(kP, kPirate, 1);
        TerrAt(kP).unmoved[A - 1] = static_cast<int8_t>(c.unmoved);
        TakePreMoveBoard();
        const TerrRecord& t = PreMoveTerr[kP + 1];
        EXPECT_EQ(t.NumTok[A - 1], c.before) << c.name;
        EXPECT_EQ(t.OccpNat[A - 1], c.before > 0 ? A : 0) << c.name;
        EXPECT_EQ(t.NumTok[B - 1], 0) << c.name;
        EXPECT_EQ(t.NumTok[kPirate - 1], 1) << c.name;  // pirates do not move
        EXPECT_EQ(t.NumOccupyingNations, c.before > 0 ? 2 : 1) << c.name;
        EXPECT_EQ(PreMoveSoleNation(kP), c.before > 0 ? 0 : -1) << c.name;
        EXPECT_EQ(PreMoveCityBuilt[kP].owner, C) << c.name;
        EXPECT_NE(PreMoveCityBuilt[kP].flags & kCityPresent, 0) << c.name;
    }
}

// A takes C's city; C held the given cards.
struct Plunder : Conflict {
    void ArrangeCityTaking() {
        SetTerritory(kP, 3, true);
        PlaceCity(kP, C);
        Nations[C].treasury = Nations[C].stock;  // C's city turns into no tokens
        Nations[C].stock = 0;
        Nations[A].ships_inplay = 2;  // a computer in the first epoch pillages as many as its ships
        Place(kP, {{A, 7}});
    }
    void TakeCity(int draw) {
        ArrangeCityTaking();
        ResolveConflicts(draw);
    }
};

// The computer's token prediction fights and removes the surplus in a board trial: the check
// ends the program on any record it changed without noting, and the board comes back whole.
TEST_F(Plunder, TheTokenPredictionTakesTheCityAndLeavesTheBoard) {
    ArrangeCityTaking();
    SetTerritory(kP + 1, 2, false);
    Place(kP + 1, {{A, 9}});  // over the limit: the surplus goes
    SetTerritory(kP + 2, 3, false);
    Place(kP + 2, {{A, 2}, {B, 2}});  // a fight down to one each, no surplus after it
    const Board before = Game.board;
    const int in_play = Nations[A].tokens_inplay;
    CheckTrialSaves = true;
    const int predicted = PredictedTokens(A);
    CheckTrialSaves = false;
    EXPECT_EQ(predicted, in_play - 7 - 7 - 1);
    EXPECT_EQ(std::memcmp(Terr, before.Terr, sizeof Terr), 0);
    EXPECT_EQ(std::memcmp(CityBuilt, before.CityBuilt, sizeof CityBuilt), 0);
    EXPECT_EQ(std::memcmp(Nations + 1, before.Nations + 1, sizeof(Nation) * 11), 0);
    EXPECT_TRUE(CityStands(kP));
}

TEST_F(Plunder, TheWhatIfLeavesNoMarksNoHostilityAndNoCardButPillages) {
    Nations[C].goods[1] = 1;
    Nations[A].hostility[C - 1] = 4;
    std::memcpy(PreMoveCityBuilt, CityBuilt, sizeof PreMoveCityBuilt);
    PreMoveCityBuilt[kP] = {C, 1, kCityPresent};
    TakeCity(0);
    EXPECT_FALSE(CityStands(kP));
    EXPECT_EQ(TerrAt(kP).loss_mark[C - 1], 0);
    EXPECT_EQ(Nations[A].hostility[C - 1], 4);
    EXPECT_EQ(Nations[C].goods[1], 1);
    EXPECT_EQ(Nations[A].goods[1], 0);
    EXPECT_EQ(Nations[A].treasury, 2);
    ExpectTokensKept();
}

class InteractiveConflict : public Plunder {
protected:
    void SetUp() override {
        Plunder::SetUp();
        CopyBoardAsBeforeMovement();
    }
    // The board as it was before movement, every token where it stood.
    static void CopyBoardAsBeforeMovement() {
        std::memcpy(PreMoveTerr, Terr, sizeof PreMoveTerr);
        std::memcpy(PreMoveCityBuilt, CityBuilt, sizeof PreMoveCityBuilt);
    }
};

TEST_F(InteractiveConflict, PlunderTakesACommodityAndNothingFromAHandOfCalamities) {
    // The summaries go on by themselves in the self-running demo.
    headless::InChild("", [&] {
        DemoPlayers = 4;
        Nations[C].goods[5] = 1;
        Nations[C].calamities_held = 1;
        Nations[C].calamity[0] = 19;
        TakeCity(1);
        const int taken = Nations[A].goods[5] + Nations[A].calamities_held;
        EXPECT_EQ(taken, 1);
        EXPECT_EQ(Nations[C].goods[5] + Nations[C].calamities_held, 1);

        NewBoard();
        CopyBoardAsBeforeMovement();
        Nations[C].calamities_held = 1;
        Nations[C].calamity[0] = 19;
        TakeCity(1);
        EXPECT_EQ(Nations[C].calamities_held, 1);
        EXPECT_EQ(Nations[A].calamities_held, 0);
        return HasFailure() ? 1 : 0;
    });
}

TEST_F(InteractiveConflict, MarksTheLossesAndTurnsFightingIntoHostility) {
    // The summaries go on by themselves in the self-running demo.
    headless::InChild("", [&] {
        DemoPlayers = 4;
        // B held kQ alone before A came; C's city at kP falls to A.
        constexpr int kQ = 30;
        SetTerritory(kQ, 2, false);
        PreMoveTerr[kQ + 1].NumOccupyingNations = 1;
        PreMoveTerr[kQ + 1].OccpNat[B - 1] = B;
        PreMoveTerr[kQ + 1].NumTok[B - 1] = 1;
        PreMoveCityBuilt[kP] = {C, 1, kCityPresent};
        Place(kQ, {{A, 3}, {B, 1}});
        Nations[A].hostility[B - 1] = 5;
        Nations[A].hostility[4 - 1] = 4;
        Nations[4].hostility[A - 1] = 2;
        TakeCity(1);
        EXPECT_EQ(TerrAt(kQ).NumTok[B - 1], 0);
        EXPECT_EQ(TerrAt(kQ).loss_mark[B - 1], 1);
        EXPECT_EQ(TerrAt(kP).loss_mark[C - 1], 1);
        EXPECT_EQ(TerrAt(kP).loss_mark[A - 1], 0);
        EXPECT_EQ(Fought[A - 1][B - 1], 1);
        EXPECT_EQ(Fought[B - 1][A - 1], 1);
        EXPECT_EQ(Fought[C - 1][A - 1], 1);  // the owner of the city fought the nation in it
        EXPECT_EQ(Fought[A - 1][C - 1], 0);
        EXPECT_EQ(Nations[A].hostility[B - 1], 5);  // never past its top
        EXPECT_EQ(Nations[B].hostility[A - 1], 1);
        EXPECT_EQ(Nations[A].hostility[4 - 1], 1);
        EXPECT_EQ(Nations[4].hostility[A - 1], 0);  // never below 0
        ExpectTokensKept();
        return HasFailure() ? 1 : 0;
    });
}

TEST_F(InteractiveConflict, OnlyTokensThatStayedMakeTheLosersMark) {
    // The summaries go on by themselves in the self-running demo.
    headless::InChild("", [&] {
        DemoPlayers = 4;
        // kQ: B kept a token that did not move; A came. kR: B moved its last token out, A and
        // nation 4 came and fought.
        constexpr int kQ = 30, kR = 31;
        SetTerritory(kQ, 2, false);
        SetTerritory(kR, 2, false);
        Place(kQ, {{A, 3}, {B, 1}});
        TerrAt(kQ).unmoved[B - 1] = 1;
        Place(kR, {{A, 2}, {4, 2}});
        TerrAt(kR).unmoved[B - 1] = 0;
        TakePreMoveBoard();
        ResolveConflicts(1);
        EXPECT_EQ(TerrAt(kQ).NumTok[B - 1], 0);
        EXPECT_EQ(TerrAt(kQ).loss_mark[B - 1], 1);
        EXPECT_EQ(TerrAt(kR).loss_mark[B - 1], 0);  // B left of its own accord
        EXPECT_EQ(TerrAt(kR).loss_mark[A - 1] + TerrAt(kR).loss_mark[4 - 1], 0);
        return HasFailure() ? 1 : 0;
    });
}

TEST_F(InteractiveConflict, ASummaryWithoutLossesDrawsNoColumns) {
    // The summaries go on by themselves in the self-running demo.
    headless::InChild("", [&] {
        DemoPlayers = 4;
        ClearUnitsLost();
        EXPECT_EQ(ShowUnitsLostSummary(0, "CONFLICT RESOLUTION - UNITS REMOVED"), 0);
        return HasFailure() ? 1 : 0;
    });
}

}  // namespace
