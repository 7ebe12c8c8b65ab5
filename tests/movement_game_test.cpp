// Hot-seat games of a person and three computers on the real board, restored from the title menu.
// At its movement the person sails its ship two steps along the coast and takes the second step
// back with UNDO MOVE, moves a token by land, takes it back and moves it again, and finishes;
// every computer then moves, and REPLAY makes a computer's moves again. At its ship construction
// the person builds ships every way and pays for them every way in the next round. The checks of
// the game state run after every phase and end the program on any fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/state/game_state.h"
#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "core/state/routes.h"
#include "core/state/savefile.h"
#include "core/state/terrflag.h"
#include "core/state/territory.h"
#include "laid_out_game.h"
#include "phases/movement_rules.h"
#include "phases/ship_phases.h"
#include "program_run.h"
#include "saved_game.h"
#include "scratch_dir.h"
#include "state_fixture.h"
#include "ui/mapview.h"

namespace {

// The person's harbour, the two coasts its ship sails to and the land neighbour its token goes to.
struct Layout {
    int person;
    int computers[3];
    int harbour, first, second, land;
};

// A land territory in play without a second coast, that nobody holds.
bool PlainLand(int p, const std::vector<bool>& used) {
    if (p < 0 || p >= kTerritories || used[p] || !TerrInPlay[p] || PopLimit(TerrFlag[p]) <= 0) return false;
    return SecondCoastOf(p) == p && TerritoryOfPosition[p] == p;
}

// The first harbour from which a ship sails two coastal steps to places nobody holds and beside
// which lies free land.
bool ChooseRoute(Layout* l, std::vector<bool>& used) {
    for (int s = 0; s < kTerritories; ++s) {
        if (!PlainLand(s, used) || AdjCount(CoastAdj[s]) == 0) continue;
        for (int i = 0; i < AdjCount(CoastAdj[s]); ++i) {
            const int a = AdjAt(CoastAdj[s], i);
            if (!PlainLand(a, used) || a == s) continue;
            for (int j = 0; j < AdjCount(CoastAdj[a]); ++j) {
                const int b = AdjAt(CoastAdj[a], j);
                if (!PlainLand(b, used) || b == s || b == a) continue;
                for (int k = 0; k < AdjCount(LandAdj[s]); ++k) {
                    const int q = AdjAt(LandAdj[s], k);
                    if (!PlainLand(q, used) || q == a || q == b) continue;
                    *l = Layout{l->person, {l->computers[0], l->computers[1], l->computers[2]}, s, a, b, q};
                    for (int p : {s, a, b, q}) used[p] = true;
                    return true;
                }
            }
        }
    }
    return false;
}

// The screen point of a script's click on position p while the map is centred on position c,
// as the movement screen centres it: the point of p's shape nearest its middle with a margin of
// three pixels of p all round, inside the map window. False when p is not in that view.
bool ScreenPointOf(int p, int c, int mode, int* x, int* y) {
    const TerrFlagRecord& f = TerrFlag[TerritoryOfPosition[c]];
    MapScrollX = std::clamp<int>(f.view_col, MapScrollMinX, MapScrollMaxX);
    MapScrollY = std::clamp<int>(f.view_row, 0, 7);
    MoveMode = static_cast<uint8_t>(mode);
    const int want = mode == 2 ? p : TerritoryOfPosition[p];
    struct Pixel {
        int x, y;
    };
    std::vector<Pixel> shape;
    WalkShape(p, [&shape](int row, int start, int end) {
        for (int mx = start; mx <= end; ++mx) shape.push_back({mx, row});
    });
    if (shape.empty()) return false;
    long cx = 0, cy = 0;
    for (const Pixel& q : shape) cx += q.x, cy += q.y;
    cx /= static_cast<long>(shape.size());
    cy /= static_cast<long>(shape.size());
    std::stable_sort(shape.begin(), shape.end(), [cx, cy](const Pixel& a, const Pixel& b) {
        return (a.x - cx) * (a.x - cx) + (a.y - cy) * (a.y - cy) < (b.x - cx) * (b.x - cx) + (b.y - cy) * (b.y - cy);
    });
    for (const Pixel& q : shape) {
        const int sx = q.x - MapOriginX() + kMapWindowX, sy = q.y - MapOriginY() + kMapWindowY;
        if (sx < 20 || sx > 620 || sy < 15 || sy > 315) continue;
        bool inside = true;
        for (int dy = -3; dy <= 3 && inside; dy += 3)
            for (int dx = -3; dx <= 3 && inside; dx += 3) inside = TerritoryAtPoint(sx + dx, sy + dy) == want;
        if (inside) {
            *x = sx;
            *y = sy;
            return true;
        }
    }
    return false;
}

std::string Click(int x, int y) { return "wait 300\nclick " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

class MovementGame : public ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        if (!std::filesystem::exists(std::string(QUORVANE_TEST_DATA) + "/qvrn.ct1"))
            GTEST_SKIP() << "no data set in " << QUORVANE_TEST_DATA;
        setenv("QUORVANE_DATA", QUORVANE_TEST_DATA, 1);
    }

    std::filesystem::path Work() const { return root_ / "work"; }

    // The laid-out game written into a fresh working directory.
    bool LayOutGame(Layout* l, PhaseId phase = PhaseMovement) const {
        std::filesystem::remove_all(Work());
        return laidout::WriteIn(Work(), root_, [&] { return WriteLaidOutGame(l, phase); });
    }

    // savgame1.dat at the given state of round 1, the person first in the order: at MOVEMENT with
    // four tokens and a ship in its harbour, else with five tokens there and five in its treasury;
    // each computer with three tokens in each of two territories.
    static bool WriteLaidOutGame(Layout* l, PhaseId phase = PhaseMovement) {
        int nations[4];
        if (!laidout::SetUpFourNations(nations)) return false;
        LoadMapShapes();
        LoadAdjacencyAndRoutes();
        MapScrollMinX = ScrollMinXByVariant[BoardVariant];
        MapScrollMaxX = ScrollMaxXByVariant[BoardVariant];
        l->person = nations[0];
        for (int k = 0; k < 3; ++k) l->computers[k] = nations[k + 1];
        for (int k = 0; k < 4; ++k) Nations[nations[k]].player_kind = k == 0 ? kHuman : kComputer;
        Options.humans = 1;
        Options.computers = 3;
        CensusCount = 4;
        for (int k = 0; k < 4; ++k) CensusOrder[k] = static_cast<int16_t>(nations[k]);
        std::vector<bool> used(kTerritories, false);
        if (!ChooseRoute(l, used)) return false;
        // Nobody else beside the route, so that the person's clicks meet no other nation.
        for (int p : {l->harbour, l->first, l->second, l->land})
            for (int k = 0; k < AdjCount(LandAdj[p]); ++k)
                if (const int q = AdjAt(LandAdj[p], k); q >= 0 && q < kTerritories) used[q] = true;
        laidout::Place(l->harbour, l->person, phase == PhaseMovement ? 4 : 5);
        if (phase != PhaseMovement) Nations[l->person].treasury = 5;
        if (phase == PhaseMovement && !PlaceShip(l->harbour, l->person)) return false;
        for (const int c : l->computers)
            for (int k = 0; k < 2; ++k) {
                const int p = laidout::Take(used, laidout::Site::Any, 3);
                if (p < 0) return false;
                laidout::Place(p, c, 3);
            }
        MakeConsistent();
        Round = 1;
        Phase = phase;
        Game.PostMove = Game.board;
        return WriteGameFile("savgame1.dat", "Laid out for movement");
    }

    // Title menu, RESTORE A SAVED GAME, the laid-out game; the person's moves; each computer's
    // screen (REPLAY first when replay is set, then CONTINUE); FINISHED on the chart.
    static std::string Script(const Layout& l, bool replay) {
        std::string s = "click 320 189\nwait 200\nclick 320 119\nwait 3000\n";
        int x, y;
        auto at = [&](int p, int centre, int mode) {
            EXPECT_TRUE(ScreenPointOf(p, centre, mode, &x, &y)) << p << " seen from " << centre;
            s += Click(x, y);
        };
        s += Click(319, 442);             // MOVE SHIPS
        at(l.harbour, l.harbour, 2);      // the ship in the harbour (the start area, centred)
        at(l.first, l.harbour, 2);        // one step along the coast
        at(l.second, l.first, 2);         // and a second
        s += Click(219, 422);             // UNDO MOVE: back to the first coast
        s += Click(219, 439);             // MOVE TOKENS
        at(l.harbour, l.first, 1);        // the tokens in the harbour
        at(l.land, l.harbour, 1);         // one of them into the land beside it
        s += Click(219, 422);             // UNDO MOVE: back, with its movement
        at(l.land, l.harbour, 1);         // and again
        s += EndMovement(replay);
        for (int k = 0; k < 6; ++k) s += "wait 1500\n" + Click(300, 395);
        return s;
    }

    // FINISHED of the person's movement, then each computer's screen: REPLAY first when replay
    // is set, then CONTINUE.
    static std::string EndMovement(bool replay = false) {
        std::string s = Click(419, 422);
        for (int k = 0; k < 3; ++k) {
            if (replay) s += "wait 500\nclick 268 437\n";
            s += "wait 500\nclick 369 437\n";
        }
        return s;
    }

    program::Result Play(const std::string& script, const char* rounds = "1") const {
        program::Run run;
        run.work = Work();
        run.args = {"/NT", "/NS"};
        run.env = {{"QUORVANE_DATA", QUORVANE_TEST_DATA},
                   {"QUORVANE_AUDIO", "none"},
                   {"QUORVANE_STOP_AFTER_ROUNDS", rounds},
                   {"QUORVANE_SEED", "13:45:30:99"},
                   {"QUORVANE_WATCHDOG_MS", "60000"}};
        run.script = script;
        return program::Start(run);
    }
};

TEST_F(MovementGame, PersonSailsUndoesAndMovesAndReplayedComputersMoveAlike) {
    Layout l{};
    std::vector<uint8_t> saves[2];
    for (int replay = 0; replay < 2; ++replay) {
        ASSERT_TRUE(LayOutGame(&l));
        const program::Result r = Play(Script(l, replay == 1));
        ASSERT_EQ(r.status, 0) << r.out;

        const SavedGame end = ReadSaved(Work() / "savgameb.dat");
        ASSERT_TRUE(end.ok);
        EXPECT_TRUE(end.crc_ok);
        EXPECT_EQ(end.description, "AutoSaved at end of Round 1");
        // The board right after MOVEMENT: the ship on the first coast with the point of the
        // undone step given back, three tokens in the harbour and one beside it.
        const Board& b = end.state.state.PostMove;
        const Nation& person = b.Nations[l.person];
        EXPECT_EQ(person.ships_inplay, 1);
        EXPECT_EQ(person.ship[0], l.first + 1);
        EXPECT_EQ(person.ship_moves[0], ShipMovesPerPhase(l.person) - 1);
        EXPECT_EQ(b.Terr[l.first + 1].ships[l.person - 1], 1);
        EXPECT_EQ(b.Terr[l.second + 1].ships[l.person - 1], 0);
        EXPECT_EQ(b.Terr[l.harbour + 1].ships[l.person - 1], 0);
        EXPECT_EQ(b.Terr[l.harbour + 1].NumTok[l.person - 1], 3);
        EXPECT_EQ(b.Terr[l.land + 1].NumTok[l.person - 1], 1);
        EXPECT_EQ(b.Terr[l.harbour + 1].unmoved[l.person - 1], 3);
        // The computers moved out of the territories they were laid out in.
        for (const int c : l.computers) EXPECT_GT(b.Nations[c].terr_occp_count, 2) << c;
        saves[replay] = ReadBytes((Work() / "savgameb.dat").string());
    }
    // REPLAY of every computer ends the round as the game without it, byte for byte.
    EXPECT_EQ(saves[0], saves[1]);
}

// A game restored at the SHIP CONSTRUCTION of round 1: the person builds three ships in its
// harbour, from the treasury, by levy and by both; in the SHIP MAINTENANCE of round 2 it pays
// for the first from the treasury, for the second by levy and lets the third go.
TEST_F(MovementGame, ShipsBuiltEveryWayArePaidEveryWayTheNextRound) {
    Layout l{};
    ASSERT_TRUE(LayOutGame(&l, PhaseShipConstruction));
    // Round 1: the three ships, movement, the chart. Round 2: the three ships' maintenance, no
    // ship built, movement, the chart.
    std::string s = "click 320 189\nwait 200\nclick 320 119\nwait 3000\n";
    s += Click(219, 414) + Click(319, 414) + Click(419, 414) + Click(369, 434);  // treasury, levy, both; FINISHED
    s += EndMovement() + Click(300, 395);
    s += "wait 3000\n" + Click(320, 394) + Click(320, 414) + Click(320, 434);  // treasury, levy, dropped
    s += "wait 3000\n" + Click(369, 434);
    // After the census the person moves last: FINISHED and CONTINUE share this point.
    for (int k = 0; k < 4; ++k) s += Click(400, 430);
    s += Click(300, 395);
    const program::Result r = Play(s, "2");
    ASSERT_EQ(r.status, 0) << r.out;

    const SavedGame first = ReadSaved(Work() / "savgame1.dat");
    const SavedGame end = ReadSaved(Work() / "savgameb.dat");
    ASSERT_TRUE(first.ok);
    ASSERT_TRUE(end.ok);
    EXPECT_EQ(end.description, "AutoSaved at end of Round 2");
    // The ships cost 2 from the treasury, 2 tokens, and 1 of each; their upkeep 1 from the
    // treasury and 1 token. After round 2's movement two ships are left in the harbour.
    const Board& b = end.state.state.PostMove;
    const Nation& person = b.Nations[l.person];
    EXPECT_EQ(person.ships_inplay, 2);
    EXPECT_EQ(person.ship[0], l.harbour + 1);
    EXPECT_EQ(person.ship[1], l.harbour + 1);
    EXPECT_EQ(person.ship[2], 0);
    EXPECT_EQ(b.Terr[l.harbour + 1].ships[l.person - 1], 2);
    EXPECT_EQ(person.treasury, first.state.state.board.Nations[l.person].treasury - 3 - 1);
    EXPECT_EQ(person.stock + person.tokens_inplay + person.treasury, 55);
}

}  // namespace
