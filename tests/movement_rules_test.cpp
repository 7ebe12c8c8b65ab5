// The step rules and selection queries of the movement phase, the recorded moves and their replay
// through a game file, and the computer players' stacks of boards and planned moves.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ai/world_state.h"
#include "core/state/mapdata.h"
#include "core/state/primitives.h"
#include "core/state/savefile.h"
#include "core/state/terrflag.h"
#include "phases/move_recording.h"
#include "phases/movement.h"
#include "phases/movement_rules.h"
#include "phases/replay.h"
#include "phases/ship_panel.h"
#include "state_fixture.h"
#include "ui/mapview.h"

namespace {

// A small map: land 1-2-3 in a row; coasts 2 and 3 and 57 with its second coast 157; open sea 100
// between 2 and 3; the lists of every other position empty.
std::vector<int16_t> g_land[kPositions], g_coast[kPositions], g_sea[kPositions];

void Link(std::vector<int16_t>* lists, int a, int b) {
    lists[a].push_back(static_cast<int16_t>(b));
    lists[b].push_back(static_cast<int16_t>(a));
}

void Install(std::vector<int16_t>* lists, int16_t** table) {
    for (int p = 0; p < kPositions; ++p) {
        lists[p].insert(lists[p].begin(), static_cast<int16_t>(lists[p].size()));
        table[p] = lists[p].data();
    }
}

class Movement : public testing::Test {
protected:
    void SetUp() override {
        SetUpSmallGame(3);
        for (int p = 0; p < kPositions; ++p) g_land[p].clear(), g_coast[p].clear(), g_sea[p].clear();
        Link(g_land, 1, 2);
        Link(g_land, 2, 3);
        Link(g_land, 3, 57);
        Link(g_coast, 2, 3);
        Link(g_coast, 3, 157);
        Link(g_sea, 2, 3);
        Link(g_sea, 2, 100);
        Link(g_sea, 100, 3);
        Link(g_sea, 3, 157);
        Install(g_land, LandAdj);
        Install(g_coast, CoastAdj);
        Install(g_sea, SeaAdj);
        std::memset(TerrFlag, 0, sizeof TerrFlag);
        TerrFlag[100].map_flags = kMapOpenSea;
        CurrentNation = 1;
        MoveMode = 1;
        ShipPanelCoast = 0;
        ResetFindCursors();
    }
    void TearDown() override {
        for (int p = 0; p < kPositions; ++p) LandAdj[p] = CoastAdj[p] = SeaAdj[p] = nullptr;
        MoveMode = 0;
        ShipPanelCoast = 0;
    }
    static void Tokens(int p, int n, int count, int unmoved) {
        AddTokens(p, n, count);
        TerrAt(p).unmoved[n - 1] = static_cast<int8_t>(unmoved);
    }
    static void Ship(int p, int n, int moves) {
        PlaceShip(p, n);
        Nations[n].ship_moves[Nations[n].ships_inplay - 1] = static_cast<uint8_t>(moves);
    }
    static bool PlaceShip(int p, int n) {
        Nation& nat = Nations[n];
        const int s = nat.ships_inplay++;
        nat.ship[s] = static_cast<int16_t>(p + 1);
        ++TerrAt(p).ships[n - 1];
        TerrAt(p).selected_ship[n - 1] = static_cast<uint8_t>(s);
        return true;
    }
};

TEST_F(Movement, StepRules) {
    struct Case {
        const char* what;
        bool astronomy;
        int moves;  // of the ship selected at from; -1 a land step
        int from, to, want;
    } cases[] = {
        {"land neighbour", false, -1, 1, 2, kStepAllowed},
        {"land two apart", false, -1, 1, 3, kStepNoNeighbour},
        {"land onto a second coast", false, -1, 3, 157, kStepNoNeighbour},
        {"land out of play", false, -1, 1, 160, kStepNoNeighbour},
        {"coast step", false, 4, 2, 3, kStepAllowed},
        {"coast to second coast", false, 4, 3, 157, kStepAllowed},
        {"open sea without astronomy", false, 4, 2, 100, kStepNoNeighbour},
        {"open sea with astronomy", true, 2, 2, 100, kStepAllowed},
        {"open sea on the last point", true, 1, 2, 100, kStepOffCoast},
        {"no neighbour on the last point", true, 1, 2, 157, kStepOffCoast},
        {"no neighbour without astronomy", false, 1, 2, 157, kStepNoNeighbour},
        {"off a sea on the last point", true, 1, 100, 3, kStepOffCoast},
        {"coast on the last point", true, 1, 2, 3, kStepAllowed},
    };
    for (const Case& c : cases) {
        SetUp();
        Nations[1].advance[kAstronomy] = c.astronomy;
        if (c.moves < 0) {
            EXPECT_EQ(LandStepAllowed(c.from, c.to), c.want) << c.what;
            continue;
        }
        Ship(c.from, 1, c.moves);
        EXPECT_EQ(ShipStepAllowed(c.from, c.to, 1), c.want) << c.what;
    }
}

TEST_F(Movement, SecondStepOnlyAloneAndWithoutAForeignCity) {
    Tokens(2, 1, 3, 3);
    EXPECT_TRUE(SecondStepAllowedFrom(2, 1));
    AddCity(2, 1);
    EXPECT_TRUE(SecondStepAllowedFrom(2, 1));
    RemoveCity(2, 1);
    AddCity(2, 2);
    EXPECT_FALSE(SecondStepAllowedFrom(2, 1));
    RemoveCity(2, 2);
    Tokens(2, 2, 1, 1);
    EXPECT_FALSE(SecondStepAllowedFrom(2, 1));
    EXPECT_EQ(MaxLandSteps(1), 1);
    Nations[1].advance[kRoadbuilding] = 1;
    EXPECT_EQ(MaxLandSteps(1), 2);
    EXPECT_EQ(ShipMovesPerPhase(1), 4);
    Nations[1].advance[kClothmaking] = 1;
    EXPECT_EQ(ShipMovesPerPhase(1), 5);
}

TEST_F(Movement, SelectionQueries) {
    EXPECT_EQ(FirstAreaWithUnmoved(1), -1);
    EXPECT_EQ(AnythingLeftToMove(1), 0);
    EXPECT_EQ(FindUnmoved(1, 1), -1);
    Tokens(3, 1, 2, 2);
    Tokens(1, 1, 1, 0);  // arrived this phase: present, nothing left to move
    Ship(157, 1, 0);
    Ship(2, 1, 3);
    TerrAt(2).NumTok[0] = 0;
    EXPECT_EQ(HasUnitsAt(1, 1, 1), 1);
    EXPECT_EQ(HasUnitsAt(157, 1, 2), 1);
    EXPECT_EQ(HasUnitsAt(157, 1, 0), 0);
    EXPECT_EQ(ShipWithMovesAt(157, 1), 0);
    EXPECT_EQ(ShipWithMovesAt(2, 1), 1);
    EXPECT_EQ(ShipAreaColour(157, 1, 14), 5);
    EXPECT_EQ(ShipAreaColour(2, 1, 14), 14);
    EXPECT_EQ(FirstAreaWithUnmoved(1), 3);
    // The only movable territory twice, then the ships cyclically.
    EXPECT_EQ(FindUnmoved(1, 1), 3);
    EXPECT_EQ(FindUnmoved(1, 1), 3);
    EXPECT_EQ(FindUnmoved(1, 2), 2);
    EXPECT_EQ(FindUnmoved(1, 2), 2);
    EXPECT_EQ(AnyCargoAboard(1), 0);
    Nations[1].ship_cargo[1] = 1;
    EXPECT_EQ(CargoShipAt(2, 1), 1);
    EXPECT_EQ(AnyCargoAboard(1), 1);
    // A ship slot beyond ships_inplay does not count.
    Nations[1].ships_inplay = 1;
    EXPECT_EQ(ShipAt(2, 1), 0);
    EXPECT_EQ(AnyShipWithMoves(1), 0);
}

TEST_F(Movement, PanelMovesNeedMovesRoomAndLand) {
    Tokens(3, 1, 7, 7);
    Ship(3, 1, 1);
    Ship(100, 1, 2);
    EXPECT_EQ(EmbarkTokens(3, 1, 7), kShipCargoLimit);  // at most five aboard
    EXPECT_EQ(TerrAt(3).NumTok[0], 2);
    EXPECT_EQ(TerrAt(3).unmoved[0], 2);
    Nations[1].ship_cargo[1] = 2;
    EXPECT_FALSE(CanLand(100, 1));  // never onto an open sea
    EXPECT_EQ(LandTokens(100, 1, 2), 0);
    Nations[1].ship_moves[0] = 0;
    EXPECT_FALSE(CanEmbark(3, 1));
    EXPECT_EQ(LandTokens(3, 1, 5), 5);  // landing needs no movement points
    EXPECT_EQ(TerrAt(3).NumTok[0], 7);
    EXPECT_EQ(TerrAt(3).unmoved[0], 2);  // landed tokens cannot move again
}

// The moves of nation 1 as the movement screen records them: a land step, a ship step, an
// embarkation at the second coast 157 of territory 57 and a landing there, after NEXT SHIP chose
// the second ship of that coast.
void RecordSampleMoves() {
    StartRecording();
    // Two tokens 1 -> 2.
    MoveTokens(1, 2, 1, 1, 2);
    MoveRecord step{};
    step.panel_area = 1, step.step = 1, step.source = 1, step.source_colour = 15, step.destination = 2;
    step.destination_colour = 15, step.kind = kMoveLandStep, step.count = 2;
    ASSERT_TRUE(AppendMoveRecord(step));
    // The second ship at 3 sails to 157.
    TerrAt(3).selected_ship[0] = 1;
    MoveRecord sail{};
    sail.panel_area = 3, sail.source = 3, sail.source_colour = 15, sail.destination = 157;
    sail.destination_colour = 14, sail.kind = kMoveShipStep, sail.count = 1;
    MoveShip(3, 157, 1);
    --Nations[1].ship_moves[1];
    SelectNextShipInArea(3);
    ASSERT_TRUE(AppendMoveRecord(sail));
    // Both ships at 157: the panel shows that coast, NEXT SHIP (not recorded) selects slot 0 again,
    // two tokens go aboard and one lands.
    PanelArea = 57;
    ShipPanelCoast = 1;
    TerrAt(157).selected_ship[0] = 0;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(EmbarkTokens(157, 1, 1), 1);
        ASSERT_TRUE(AppendMoveRecord(PanelActionRecord(57, kMoveEmbark, 1, 1, 0)));
    }
    ASSERT_EQ(LandTokens(157, 1, 1), 1);
    ASSERT_TRUE(AppendMoveRecord(PanelActionRecord(57, kMoveDisembark, 1, 1, 0)));
    ShipPanelCoast = 0;
    StoreRecording(1);
}

TEST_F(Movement, RecordedMovesReplayedFromAGameFileGiveTheBoardThePlayerSaw) {
    ScratchDir dir;
    MakeConsistent();
    Options.flags |= kOptPbem;
    Options.file_nation = 1;
    TurnOrderCount = 1;
    TurnOrder[0] = 1;
    Tokens(1, 1, 3, 3);
    Tokens(57, 1, 2, 2);
    Ship(157, 1, 4);
    Ship(3, 1, 4);
    Nations[1].stock = static_cast<uint8_t>(Nations[1].stock - 5);
    Nations[1].tokens_inplay = 5;
    for (int s = 0; s < kMaxShips; ++s) Nations[1].ship_moves[s] = 4;
    for (int r = 1; r < kTerrRecords; ++r) Terr[r].unmoved[0] = Terr[r].OccpNat[0] ? Terr[r].NumTok[0] : 0;
    const Board before = Game.board;
    RecordSampleMoves();
    const Board seen = Game.board;
    Game.board = before;
    ASSERT_EQ(MoveCount[1], 5);
    ASSERT_TRUE(WriteGameFile("pbemtest.dat", "moves"));
    ResetGameState();
    const LoadResult loaded = ReadGameFile("pbemtest.dat");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    ASSERT_EQ(MoveLists[1].size(), 5u);
    ReplayRecordedMoves();
    EXPECT_EQ(std::memcmp(&Game.board, &seen, sizeof seen), 0);
    EXPECT_EQ(+Nations[1].ship[1], 157 + 1);
    EXPECT_EQ(Nations[1].ship_cargo[0], 1);
    EXPECT_EQ(TerrAt(57).NumTok[0], 1);
}

// The recorded moves come from another player's file: a land step the board cannot carry out
// (more tokens than the source holds, or than it has unmoved on a first step, none, more than
// five, a step number its kind denies, no land neighbour, off the territories) is not made, nor
// is a ship step from a place without a ship of the nation or to a place no step reaches.
TEST_F(Movement, RecordedStepsTheBoardCannotCarryOutAreNotMade) {
    Tokens(1, 1, 3, 3);
    Ship(2, 1, 4);
    TurnOrderCount = 1;
    TurnOrder[0] = 1;
    auto step = [](int from, int to, int count, uint8_t kind, int number) {
        MoveRecord r{};
        r.panel_area = static_cast<uint8_t>(from);
        r.source = static_cast<uint8_t>(from);
        r.destination = static_cast<uint8_t>(to);
        r.count = static_cast<int8_t>(count);
        r.kind = kind;
        r.step = static_cast<int8_t>(number);
        return r;
    };
    const Board start = Game.board;
    MoveLists[1].clear();
    ReplayRecordedMoves();
    const Board untouched = Game.board;
    const MoveRecord two = step(1, 2, 2, kMoveLandStep, 1);
    const std::vector<std::vector<MoveRecord>> refused = {
        {step(1, 2, 4, kMoveLandStep, 1)},   {step(1, 2, 0, kMoveLandStep, 1)},
        {step(1, 2, -2, kMoveLandStep, 1)},  {step(1, 2, 6, kMoveLandStep, 1)},
        {step(1, 2, 1, kMoveLandStep, 2)},   {step(1, 2, 1, kMoveSecondLandStep, 1)},
        {step(1, 3, 1, kMoveLandStep, 1)},   {step(1, 200, 1, kMoveLandStep, 1)},
        {step(1, 157, 1, kMoveLandStep, 1)}, {step(1, 2, 4, kMoveSecondLandStep, 2)},
        {step(3, 157, 0, kMoveShipStep, 0)}, {step(2, 57, 0, kMoveShipStep, 0)},
        {step(2, 200, 0, kMoveShipStep, 0)},
    };
    for (size_t i = 0; i < refused.size(); ++i) {
        Game.board = start;
        MoveLists[1] = refused[i];
        ReplayRecordedMoves();
        EXPECT_EQ(std::memcmp(&untouched, &Game.board, sizeof untouched), 0) << "record list " << i;
    }
    // The first and the third move: after the first, 1 has one unmoved token left, too few for
    // the second; the two that arrived at 2 may go on. The ship sails from 2 to 3.
    Game.board = start;
    MoveLists[1] = {two, step(1, 2, 2, kMoveLandStep, 1), step(2, 3, 2, kMoveSecondLandStep, 2),
                    step(2, 3, 0, kMoveShipStep, 0)};
    ReplayRecordedMoves();
    EXPECT_EQ(TerrAt(1).NumTok[0], 1);
    EXPECT_EQ(TerrAt(2).NumTok[0], 0);
    EXPECT_EQ(TerrAt(3).NumTok[0], 2);
    EXPECT_EQ(Nations[1].ship[0], 3 + 1);
    MoveLists[1].clear();
}

TEST_F(Movement, RecordingStopsAtItsLimit) {
    StartRecording();
    for (int i = 0; i < kMoveRecordLimit; ++i) ASSERT_TRUE(AppendMoveRecord(MoveRecord{}));
    EXPECT_TRUE(RecordingFull());
    EXPECT_FALSE(AppendMoveRecord(MoveRecord{}));
    EXPECT_EQ(MoveCountCurrent, kMoveRecordLimit);
    DropLastMoveRecord();
    EXPECT_FALSE(RecordingFull());
}

TEST_F(Movement, WorldStateStackRestoresTheBoardButNotScratchOrFactions) {
    AllocWorldStateStack();
    Tokens(2, 1, 3, 3);
    const Board pushed = Game.board;
    PushWorldState();
    MoveTokens(2, 3, 1, 1, 2);
    Nations[10].treasury = 9;
    Nations[0].treasury = 7;
    Nations[12].treasury = 6;
    CityBuilt[5].owner = 2;
    PeekWorldState();
    EXPECT_EQ(std::memcmp(Terr, pushed.Terr, sizeof Terr), 0);
    EXPECT_EQ(Nations[10].treasury, pushed.Nations[10].treasury);
    EXPECT_EQ(CityBuilt[5].owner, 0);
    EXPECT_EQ(Nations[0].treasury, 7);
    EXPECT_EQ(Nations[12].treasury, 6);
    MoveTokens(2, 3, 1, 1, 1);
    PopWorldState();
    EXPECT_EQ(std::memcmp(Terr, pushed.Terr, sizeof Terr), 0);
    EXPECT_EQ(WorldStateTop, -1);
    for (int i = 0; i < kWorldStateSlots; ++i) PushWorldState();
    EXPECT_EQ(WorldStateTop, 9);
    try {
        PushWorldState();
        ADD_FAILURE() << "eleventh push";
    } catch (const ProgramExit&) {
        EXPECT_STREQ(ExitMessage, "World State Stack has blown its max size. > 10");
    }
    FreeWorldStateStack();
    EXPECT_EQ(WorldStateTop, -1);
    for (void (*op)() : {PopWorldState, DropWorldState}) {
        try {
            op();
            ADD_FAILURE() << "pop of an empty stack";
        } catch (const ProgramExit&) {
            EXPECT_STREQ(ExitMessage, "World State Stack has popped once to often.");
        }
    }
}

// A trial save puts back what a pop would: the records its land moves and its own notes touched,
// the city sites and the nation records 1..11, but not record 0 of the nations nor the factions.
// Under the check a change to a record nobody noted ends the program.
TEST_F(Movement, TrialSaveRestoresWhatAPopWould) {
    Tokens(2, 1, 3, 3);
    Nations[0].treasury = 1;
    const Board before = Game.board;
    for (const bool checked : {false, true}) {
        Game.board = before;
        CheckTrialSaves = checked;
        BeginTrialSave();
        ASSERT_TRUE(PlanLandMove(2, 3, 1, 2, 5));
        NoteTrialRecord(7);
        TerrAt(7).loss_mark[0] = 4;
        Nations[1].treasury = 9;
        Nations[11].treasury = 8;
        Nations[12].treasury = 6;
        Nations[0].treasury = 7;
        CityBuilt[5].owner = 2;
        EndTrialSave();
        EXPECT_EQ(std::memcmp(Terr + 1, before.Terr + 1, sizeof(TerrRecord) * (kTerrRecords - 1)), 0) << checked;
        EXPECT_EQ(std::memcmp(Nations + 1, before.Nations + 1, sizeof(Nation) * 11), 0) << checked;
        EXPECT_EQ(CityBuilt[5].owner, 0) << checked;
        EXPECT_EQ(Nations[0].treasury, 7) << checked;
        EXPECT_EQ(Nations[12].treasury, 6) << checked;
    }
    // The noted records are forgotten with the trial: a second trial saves them afresh.
    Game.board = before;
    CheckTrialSaves = true;
    BeginTrialSave();
    ASSERT_TRUE(PlanLandMove(2, 3, 1, 1, 5));
    EndTrialSave();
    EXPECT_EQ(TerrAt(2).NumTok[0], 3);
    BeginTrialSave();
    TerrAt(9).ships[0] = 1;  // not noted
    try {
        EndTrialSave();
        ADD_FAILURE() << "an unnoted change passed the check";
    } catch (const ProgramExit&) {
        EXPECT_STREQ(ExitMessage, "A board trial changed a record it had not noted.");
    }
    CheckTrialSaves = false;
}

// Trials nest: an inner trial undone leaves the outer one's changes, an inner trial kept is
// undone with the outer one (also for the records only the inner one noted), and a trial with
// the lists takes back the moves added in it. Checked and unchecked alike.
TEST_F(Movement, NestedTrialsUndoAndKeepLikeTheStack) {
    Tokens(2, 1, 4, 4);
    Tokens(5, 1, 2, 2);
    ClearPlannedMoves();
    ASSERT_TRUE(AddTokenMove({1, 2, 1, 0, kTokenStep}));
    const Board before = Game.board;
    const auto same_as = [](const Board& b) {
        return std::memcmp(Terr + 1, b.Terr + 1, sizeof(TerrRecord) * (kTerrRecords - 1)) == 0 &&
               std::memcmp(Nations + 1, b.Nations + 1, sizeof(Nation) * 11) == 0 &&
               std::memcmp(CityBuilt, b.CityBuilt, sizeof CityBuilt) == 0;
    };
    enum Inner { kUndo, kKeep };
    struct Case {
        Inner inner;
        bool outer_kept;
    };
    for (const bool checked : {false, true})
        for (const Case c : {Case{kUndo, false}, Case{kKeep, false}, Case{kUndo, true}, Case{kKeep, true}}) {
            const std::string what = std::to_string(checked) + std::to_string(c.inner) + std::to_string(c.outer_kept);
            Game.board = before;
            PlannedMoves.token_count = 1;
            CheckTrialSaves = checked;
            BeginTrialSave(true);
            ASSERT_TRUE(PlanLandMove(2, 3, 1, 1, 5));  // outer: 2 -> 3
            const Board outer_done = Game.board;
            BeginTrialSave(true);
            EXPECT_EQ(TrialDepth(), 2);
            ASSERT_TRUE(PlanLandMove(2, 5, 1, 2, 6));  // inner: record 2 again, 5 first
            NoteTrialRecord(9);
            TerrAt(9).loss_mark[0] = 3;
            Nations[1].treasury = 4;
            CityBuilt[7].owner = 1;
            const Board inner_done = Game.board;
            if (c.inner == kUndo) {
                EndTrialSave();
                EXPECT_TRUE(same_as(outer_done)) << what;
                EXPECT_EQ(PlannedMoves.token_count, 2) << what;
            } else {
                KeepTrialSave();
                EXPECT_TRUE(same_as(inner_done)) << what;
                EXPECT_EQ(PlannedMoves.token_count, 3) << what;
            }
            if (c.outer_kept) {
                KeepTrialSave();
                EXPECT_TRUE(same_as(c.inner == kUndo ? outer_done : inner_done)) << what;
            } else {
                EndTrialSave();
                EXPECT_TRUE(same_as(before)) << what;
                EXPECT_EQ(PlannedMoves.token_count, 1) << what;
            }
            EXPECT_EQ(TrialDepth(), 0) << what;
        }
    // A record kept from an inner trial is noted afresh by the next trial of the same depth.
    Game.board = before;
    BeginTrialSave();
    BeginTrialSave();
    ASSERT_TRUE(PlanLandMove(5, 6, 1, 1, 5));
    KeepTrialSave();
    EndTrialSave();
    BeginTrialSave();
    ASSERT_TRUE(PlanLandMove(5, 6, 1, 2, 5));
    EndTrialSave();
    EXPECT_TRUE(same_as(before));
    // A trial of one nation puts back that nation's record only (the check would object).
    Game.board = before;
    CheckTrialSaves = false;
    BeginTrialSave(false, 1);
    Nations[1].treasury = 4;
    Nations[2].treasury = 5;
    EndTrialSave();
    EXPECT_EQ(Nations[1].treasury, before.Nations[1].treasury);
    EXPECT_EQ(Nations[2].treasury, 5);
    // Under the check an unnoted change in an inner trial, and a changed move a trial with the
    // lists began with, end the program.
    struct Fault {
        const char* message;
        void (*change)();
    };
    for (const Fault f : {Fault{"A board trial changed a record it had not noted.", [] { TerrAt(9).ships[0] = 1; }},
                          Fault{"A board trial changed a planned move it began with.",
                                [] { PlannedMoves.token[0].count = 3; }}}) {
        Game.board = before;
        PlannedMoves.token_count = 1;
        CheckTrialSaves = true;
        BeginTrialSave(true);
        BeginTrialSave(true);
        f.change();
        try {
            EndTrialSave();
            ADD_FAILURE() << f.message;
        } catch (const ProgramExit&) {
            EXPECT_STREQ(ExitMessage, f.message);
        }
        ResetTrialSave();
    }
}

TEST_F(Movement, MoveListStackAndTheCheckedCapacities) {
    ClearPlannedMoves();
    PushMoveLists();  // empty lists
    ASSERT_TRUE(AddTokenMove({1, 2, 3, 5}));
    ASSERT_TRUE(AddShipMove({3, 157, 1, 0, kShipSail, 6}));
    PushMoveLists();
    ASSERT_TRUE(AddTokenMove({2, 3, 1, 7}));
    PeekMoveLists();
    EXPECT_EQ(PlannedMoves.token_count, 1);
    PopMoveLists();
    EXPECT_EQ(PlannedMoves.ship_count, 1);
    PopMoveLists();
    EXPECT_EQ(PlannedMoves.token_count, 0);
    EXPECT_EQ(PlannedMoves.ship_count, 0);
    EXPECT_EQ(PlannedMoves.token[0].to, 2);  // entries beyond the count untouched
    for (int i = 0; i < kMoveListLevels; ++i) PushMoveLists();
    try {
        PushMoveLists();
        ADD_FAILURE() << "eighth push";
    } catch (const ProgramExit&) {
        EXPECT_STREQ(ExitMessage, "Move List Stack has blown its max size. > 7");
    }
    for (int i = 0; i < kMoveListLevels; ++i) DropMoveLists();
    try {
        PopMoveLists();
        ADD_FAILURE() << "pop of an empty stack";
    } catch (const ProgramExit&) {
        EXPECT_STREQ(ExitMessage, "Move Stack has popped once to often.");
    }
    // Full lists refuse the next move, and a refused land move is not made on the board.
    Tokens(2, 1, 3, 3);
    ClearPlannedMoves();
    for (int i = 0; i < kTokenMoveCapacity; ++i) ASSERT_TRUE(AddTokenMove({2, 3, 0, 0}));
    EXPECT_FALSE(PlanLandMove(2, 3, 1, 2, 5));
    EXPECT_EQ(TerrAt(2).NumTok[0], 3);
    EXPECT_EQ(PlannedMoves.token_count, kTokenMoveCapacity);
    for (int i = 0; i < kShipMoveCapacity; ++i) ASSERT_TRUE(AddShipMove({}));
    EXPECT_FALSE(AddShipMove({}));
    EXPECT_EQ(PlannedMoves.ship_count, kShipMoveCapacity);
    ClearPlannedMoves();
    EXPECT_TRUE(PlanLandMove(2, 3, 1, 2, 5));
    EXPECT_EQ(TerrAt(3).NumTok[0], 2);
}

}  // namespace
