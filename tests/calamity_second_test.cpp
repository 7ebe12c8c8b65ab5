// Piracy, civil war, flood and epidemic, the barbarian hordes and the tax revolt on small boards:
// each handler's board afterwards with the integrity checks passing, and the rules' choices.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "ai/world_state.h"
#include "calamity/barbarians.h"
#include "calamity/calamity_common.h"
#include "calamity/calamity_handlers.h"
#include "calamity/calamity_phases.h"
#include "calamity/civil_war.h"
#include "calamity/flood_epidemic.h"
#include "calamity/loss_engine.h"
#include "calamity/loss_lists.h"
#include "calamity/piracy.h"
#include "calamity_board.h"
#include "core/state/config.h"
#include "tests/headless_child.h"
#include "phases/taxation.h"
#include "ui/input.h"

namespace {

constexpr int A = 1, B = 2, C = 3, D = 4;
constexpr int kNile[5] = {111, 115, 112, 113, 114};

// The parts of the game state a calamity changes, for comparing before and after.
struct BoardCopy {
    TerrRecord terr[kTerrRecords];
    CitySite city[kPositions];
    Nation nations[kNationRecords];
    // Copies the live globals at the moment of construction, so declare it after the board is set
    // up and before the call under test.
    BoardCopy() {
        std::memcpy(terr, Terr, sizeof terr);
        std::memcpy(city, CityBuilt, sizeof city);
        std::memcpy(nations, Nations, sizeof nations);
    }
    // Compares raw bytes, padding included, which works because the copy was made with memcpy as
    // well. Nation record 0 is left out and records 1 to 11 are compared, so a change to record 0
    // goes unnoticed.
    bool SameAsLive() const {
        return std::memcmp(terr, Terr, sizeof terr) == 0 && std::memcmp(city, CityBuilt, sizeof city) == 0 &&
               std::memcmp(&nations[1], &Nations[1], sizeof(Nation) * 11) == 0;
    }
};

class SecondCalamities : public CalamityBoard {
protected:
    // The base goes first: it empties the adjacency and score gaps and sets DemoPlayers, and only
    // then is the board for the test laid out.
    void SetUp() override {
        CalamityBoard::SetUp();
        Fresh();
    }
    // Gives a new board with one token per nation at 141 to 144, so that a nation which loses its
    // other units in a test is still in play when Strike runs CheckEliminations. Tests call it
    // again between cases. It does not empty land_, so links made earlier in the same test remain.
    static void Fresh() {
        NewBoard();
        for (int n = A; n <= D; ++n) Place(140 + n, {{n, 1}});
    }
    // Only adds the bit, so the other terrain bits of the position stay as they were.
    static void Coastal(int p) { TerrFlag[p].terrain |= kTerrainCoastal; }
    static void FloodPlain(int p) { TerrFlag[p].site |= kSiteFloodPlain; }
    static int CitiesOf(int n) { return Nations[n].cities_built; }
    // The entry of a calamity that is not in any hand (the handler finds no card to return).
    static int Entry(int card, int victim, int trader = 255) {
        // The order of the fields is card, trader, victim, with 255 as trader for a drawn card.
        // The entry overwrites slot 0 and the count becomes 1, so the returned index 0 is the only
        // valid one, and a second call replaces the first.
        CalamityList[0] = {static_cast<uint8_t>(card), static_cast<uint8_t>(trader), static_cast<uint8_t>(victim)};
        CalamityCnt = 1;
        CurCalamity = card;
        return 0;
    }
};

// --- Piracy ------------------------------------------------------------------------------------

TEST_F(SecondCalamities, PiratesTakeTwoPrimaryAndOneCityEachOfTheTwoLeadingSecondaryVictims) {
    // The pirates stop at nine cities. With six held, two primary losses make eight and one
    // secondary loss makes nine, so C is spared; with eight held only A's first loss fits. When B
    // is the trader, the two secondary losses move on to C and D. Slot 0 of lost is unused, as
    // nations count from 1.
    struct Case {
        const char* name;
        int trader;         // 255 drawn
        int pirate_cities;  // held before
        int lost[5];        // cities lost by nation 1..4
    } cases[] = {
        {"drawn: B and C lead A most", 255, 0, {0, 2, 1, 1, 0}},
        {"traded by B: B is spared", B, 0, {0, 2, 0, 1, 1}},
        {"eight pirate cities: one, the rest spared", 255, 8, {0, 1, 0, 0, 0}},
        {"six: two primary, one secondary", 255, 6, {0, 2, 1, 0, 0}},
        {"nine: nobody", 255, 9, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Fresh();
        for (int p = 20; p <= 27; ++p) Coastal(p);
        for (int p : {20, 21, 22}) PlaceCity(p, A);
        PlaceCity(23, B);
        PlaceCity(24, C);
        PlaceCity(25, D);
        // These gaps rank the secondary victims as B, C, D. The order matters whenever fewer than
        // three of them can lose a city.
        ScoreGap[A][B] = 9;
        ScoreGap[A][C] = 5;
        ScoreGap[A][D] = 3;
        // The cities held beforehand stand at 100 and up, away from the coastal positions 20 to
        // 27, so they only use up the pirates' city slots.
        for (int k = 0; k < c.pirate_cities; ++k) AddCity(100 + k, kPirate);
        Deal(A, 30, c.trader);
        // Counted after the cities are placed and before the strike, so the differences below are
        // losses from this calamity alone.
        int before[5];
        for (int n = A; n <= D; ++n) before[n] = CitiesOf(n);
        Strike(30);
        int taken = 0;
        for (int n = A; n <= D; ++n) {
            EXPECT_EQ(before[n] - CitiesOf(n), c.lost[n]) << c.name << ", nation " << n;
            taken += c.lost[n];
        }
        EXPECT_EQ(Nations[kPirate].cities_built, c.pirate_cities + taken) << c.name;
        EXPECT_LE(Nations[kPirate].cities_built, 9) << c.name;
        // Position 20 is the city A is expected to lose first, so it is checked even when only one
        // is taken. loss_mark is indexed by nation number minus one.
        if (c.lost[A] > 0) {
            EXPECT_EQ(CityBuilt[20].owner, kPirate) << c.name;
            EXPECT_EQ(TerrAt(20).loss_mark[A - 1], 2) << c.name;
        }
    }
}

TEST_F(SecondCalamities, ASecondaryVictimGivesUpACoastalCityBuiltThisRoundFirst) {
    Round = 7;
    for (int p : {30, 31, 32}) Coastal(p);
    PlaceCity(30, B);
    PlaceCity(31, B);
    PlaceCity(33, B);  // not coastal
    // City 30 now dates from round 3 while 31 still has the current round 7, so 31 goes. City 33
    // is never a candidate because it is not marked coastal.
    CityBuilt[30].round = 3;
    EXPECT_EQ(PickCoastalCityToLose(B), 31);
    CityBuilt[31].round = 3;
    // Both older: the one with fewer of B's tokens by land.
    Link({{30, 40}});
    // City 30 now has two tokens of B next to it and 31 has none, so 31 is still the choice, this
    // time for lack of support. C owns no city, for which the answer is -1.
    Place(40, {{B, 2}});
    EXPECT_EQ(PickCoastalCityToLose(B), 31);
    EXPECT_EQ(PickCoastalCityToLose(C), -1);
}

// --- Flood and epidemic ------------------------------------------------------------------------

class Floods : public SecondCalamities {
protected:
    // Marks the five river positions after the base has laid out the board. Tests that call Fresh
    // again and need units on the plain repeat the marking.
    void SetUp() override {
        SecondCalamities::SetUp();
        for (int p : kNile) FloodPlain(p);
    }
};

// A has two cities and six tokens on the plain, 2 * 5 + 6 = 16 points, and the whole 16 are lost.
// The four tokens at 30 and the one at 141 lie outside the marked positions and must survive.
TEST_F(Floods, TheVictimLosesItsFloodPlainCitiesUntilItsTokensCoverTheRest) {
    PlaceCity(111, A);
    PlaceCity(112, A);
    Place(115, {{A, 6}});
    Place(30, {{A, 4}});
    const int before = UnitPointsOf(A);
    Deal(A, 25);
    Strike(25);
    EXPECT_EQ(CitiesOf(A), 0);
    EXPECT_EQ(TokensAt(115, A), 0);
    EXPECT_EQ(before - UnitPointsOf(A), 16);
    EXPECT_EQ(TokensAt(30, A), 4) << "off the river nothing is lost";
}

TEST_F(Floods, SecondaryUnitsOnThePlainAreAssignedOrAllLostAndThePiratesAlwaysLose) {
    struct Case {
        const char* name;
        int b_tokens, c_tokens;
        int b_lost, c_lost;
    } cases[] = {
        // 3 + 5 = 8 secondary points: everything of the others on the plain goes.
        {"eight points, all lost", 3, 5, 3, 5},
        // 8 + 8 = 16 > 10: A assigns 10, the higher score (C) first: C 8, B 2; a flood takes
        // the tokens of a territory whole, so B's 2 cost it all 8 of 113.
        {"sixteen, ten assigned", 8, 8, 8, 8},
    };
    for (const Case& c : cases) {
        Fresh();
        for (int p : kNile) FloodPlain(p);
        // A needs units on the plain for the primary loss. The others stand in separate
        // territories, so each nation's loss can be read from a single position.
        Place(111, {{A, 3}});
        Place(113, {{B, c.b_tokens}});
        Place(114, {{C, c.c_tokens}});
        AddCity(112, kPirate);
        ScoreGap[A][B] = 1;
        // C's gap of 4 against B's 1 puts C first when A assigns points. With eight tokens each, C
        // takes 8 of the 10 and leaves 2 for B.
        ScoreGap[A][C] = 4;
        Deal(A, 25);
        Strike(25);
        EXPECT_EQ(TokensAt(111, A), 0) << c.name;
        EXPECT_EQ(c.b_tokens - TokensAt(113, B), c.b_lost) << c.name;
        EXPECT_EQ(c.c_tokens - TokensAt(114, C), c.c_lost) << c.name;
        EXPECT_FALSE(CityStands(112)) << c.name << ": the pirate city on the plain";
        EXPECT_EQ(Nations[kPirate].cities_built, 0) << c.name;
    }
}

// No unit stands on a river position here, which leads to the coastal rule. City 40 is coastal and
// 41 is not, so only 40 may be touched. Without Engineering it is removed outright; with it the
// city is replaced by three tokens, matching the limit of 3 given to the territory.
TEST_F(Floods, WithNothingOnAPlainACoastalCityGoesOrIsReducedWithEngineering) {
    for (int engineering = 0; engineering < 2; ++engineering) {
        Fresh();
        Coastal(40);
        SetTerritory(40, 3, true);
        PlaceCity(40, A);
        PlaceCity(41, A);
        Nations[A].advance[kEngineering] = static_cast<uint8_t>(engineering);
        Deal(A, 25);
        Strike(25);
        EXPECT_FALSE(CityStands(40)) << engineering;
        EXPECT_TRUE(CityStands(41)) << engineering;
        EXPECT_EQ(TokensAt(40, A), engineering ? 3 : 0) << "a reduced city leaves its tokens";
    }
}

TEST_F(Floods, TheComputerFloodsARiverNotItsOwnAmongTiedOnes) {
    // The nation number alone does not settle which river is its own: nation 2 is a different
    // nation with three players than with four, so PlayerCount must be set before the call. With
    // four players it must avoid entry 0 and with three entry 1.
    struct Case {
        int players, nation, expected;
    } cases[] = {{4, 2, 1}, {3, 2, 0}, {4, 9, 0}};  // IBERIA the PO, ITALY the RHONE
    for (const Case& c : cases) {
        PlayerCount = c.players;
        ChoiceCount = 2;
        ChoiceList[0] = 0;
        ChoiceList[1] = 1;
        EXPECT_EQ(PickFloodRiver(c.nation), c.expected) << c.players << " players, nation " << c.nation;
    }
}

TEST_F(SecondCalamities, EpidemicSparesTheTraderKeepsATokenEverywhereAndMedicineSaves) {
    // Each nation ends up with 6 + 6 + 1 = 13 tokens in three territories. One token must stay in
    // each, so the capacity is 13 - 3 = 10.
    for (int n = A; n <= D; ++n) {
        Place(30 + n, {{n, 6}});
        Place(40 + n, {{n, 6}});
    }
    Nations[C].advance[kMedicine] = 1;
    // Capacities 10 each of B and C (D traded): 20 <= 25, so each loses its full capacity, C
    // five less with Medicine.
    Deal(A, 27, D);
    // Taken after the tokens are placed and before the strike. D is measured too, because a trader
    // must come out with exactly the same points.
    const int b = UnitPointsOf(B), c = UnitPointsOf(C), d = UnitPointsOf(D), a = UnitPointsOf(A);
    Strike(27);
    EXPECT_EQ(a - UnitPointsOf(A), 10) << "16, but never a territory's last token (capacity 10)";
    EXPECT_EQ(b - UnitPointsOf(B), 10);
    EXPECT_EQ(c - UnitPointsOf(C), 5);
    EXPECT_EQ(d, UnitPointsOf(D)) << "the trader";
    // Covers the three territories of each nation, including the single token at 140 + n, which an
    // epidemic may never take.
    for (int n = A; n <= D; ++n)
        for (int p : {30 + n, 40 + n, 140 + n}) EXPECT_GE(TokensAt(p, n), 1) << "nation " << n << " at " << p;
}

// Medicine takes five off the assigned loss, but the result must not go below zero: 4 assigned
// minus 5 leaves nothing to lose, and B must not gain a unit either.
TEST_F(SecondCalamities, MedicineSavesANationAssignedLessThanFive) {
    Place(30, {{A, 9}});
    Place(31, {{B, 5}});  // 6 tokens on 2 territories: capacity 4, all of it assigned
    Nations[B].advance[kMedicine] = 1;
    const int b = UnitPointsOf(B);
    ASSERT_EQ(EpidemicCapacity(B), 4);
    Deal(A, 27, C);
    Strike(27);
    EXPECT_EQ(UnitPointsOf(B), b);
}

// --- Civil war ---------------------------------------------------------------------------------

class CivilWar : public SecondCalamities {
protected:
    // A: 4 cities and 30 tokens (50 unit points, 50 in stock); the others one token each.
    static void Victim() {
        for (int p = 20; p < 24; ++p) {
            SetTerritory(p, 2, true);
            PlaceCity(p, A);
        }
        for (int p : {30, 31, 32, 33, 34, 36}) Place(p, {{A, 5}});
        // Removes the token that Fresh placed. Otherwise A would have 31 tokens and 51 points, and
        // the exact splits into factions expected below would no longer hold.
        TakeTokensToStock(141, A, 1);
    }
    static int Units(int n) { return 5 * Nations[n].cities_built + Nations[n].tokens_inplay; }
};

// The 50 points split into 35 and 15. A keeps 3 cities and 20 tokens, which is 35, and B gains 1
// city and 10 tokens, which is 15. B, C and D start with equal stocks, and B is the beneficiary
// expected from that tie.
TEST_F(CivilWar, TheFactionNotPlayedGoesToTheBeneficiaryAndNoUnitIsLost) {
    Victim();
    const int before = Units(A), b_before = Units(B);
    Deal(A, 23);
    Strike(23);
    EXPECT_EQ(Units(A) + Units(B) - b_before, before) << "units conserved";
    EXPECT_EQ(Units(B) - b_before, 15) << "the second faction: 1 city and 10 tokens";
    EXPECT_EQ(CitiesOf(A), 3);
    EXPECT_EQ(CitiesOf(B), 1);
    EXPECT_EQ(Nations[A].ai_aggressive, 1);
    // The two faction records hold units only while the war is resolved. They must be empty
    // afterwards, or tokens and cities would be missing from the nations.
    EXPECT_EQ(Nations[kFirstFaction].tokens_inplay + Nations[kSecondFaction].tokens_inplay, 0);
    EXPECT_EQ(Nations[kFirstFaction].cities_built + Nations[kSecondFaction].cities_built, 0);
}

TEST_F(CivilWar, AdvancesChangeTheFactionsAndTheBeneficiaryMayBeTheVictim) {
    // The three advances together let the victim hold 35 + 20 = 55 points. At exactly 55 nothing
    // is left for a second faction, and at 56 a single point is lost, so the last two cases pin
    // both sides of the limit.
    struct Case {
        const char* name;
        std::vector<int> advances;
        int extra_tokens;  // beyond the 50 unit points
        int lost;          // unit points A loses
    } cases[] = {
        {"no advances: the second faction's 15 go", {}, 0, 15},
        {"Philosophy: only the beneficiary's 15 go to the first faction", {kPhilosophy}, 0, 15},
        {"Music, Drama & Poetry, Democracy: 35 + 20 quell 55 points", {kMusic, kDramaPoetry, kDemocracy}, 5, 0},
        {"the same with 56 points", {kMusic, kDramaPoetry, kDemocracy}, 6, 1},
    };
    for (const Case& c : cases) {
        Fresh();
        Victim();
        if (c.extra_tokens > 0) Place(37, {{A, c.extra_tokens}});
        for (int a : c.advances) Nations[A].advance[a] = 1;
        const int before = Units(A);
        Deal(A, 23);
        Strike(23);
        EXPECT_EQ(before - Units(A), c.lost) << c.name;
    }
    // The victim holding the most units in stock: nothing happens.
    Fresh();
    Place(30, {{A, 3}});
    // Unbuilt cities count five each as stock. B, C and D fall to 14 tokens plus 45, or 59, while
    // A with four tokens on the board has 51 plus 45, or 96. A is then its own beneficiary.
    for (int n = B; n <= D; ++n) MoveStockToTreasury(n, 40);
    const int before = Units(A);
    Deal(A, 23);
    Strike(23);
    EXPECT_EQ(Units(A), before);
}

TEST_F(CivilWar, AnnexationSpreadsOverTheNationsWhenTheBeneficiaryHasNoRoom) {
    Victim();
    for (int k = 0; k < 9; ++k) PlaceCity(100 + k, B);  // B: no free city slot, 54 in stock
    MoveStockToTreasury(C, 50);  // 4 + 45 = 49
    // B still leads with 54, then C with 49 and D with 48. B therefore takes what it can first,
    // and the city it has no slot for is offered to C before D.
    MoveStockToTreasury(D, 51);  // 48
    const int c_before = Units(C);
    const int b_tokens = Nations[B].tokens_inplay;
    Deal(A, 23);
    Strike(23);
    EXPECT_EQ(CitiesOf(B), 9);
    EXPECT_EQ(Nations[B].tokens_inplay - b_tokens, 10) << "B takes the tokens";
    EXPECT_EQ(Units(C) - c_before, 5) << "C takes the city";
}

TEST_F(CivilWar, MilitaryLossesWipeOutASmallSecondFactionOnTheBorder) {
    Link({{30, 31}, {31, 32}});
    Place(30, {{A, 8}});
    Place(31, {{A, 3}});
    Place(32, {{A, 4}});
    // HandTokens moves tokens already on the board from A to a faction. The first faction gets 8 +
    // 4 = 12 and the second 3, so after a loss of 5 the first has 7.
    HandTokens(30, A, kFirstFaction, 8);
    HandTokens(32, A, kFirstFaction, 4);
    HandTokens(31, A, kSecondFaction, 3);
    ResolveMilitaryLosses(A, B);
    EXPECT_EQ(Nations[kSecondFaction].tokens_inplay, 0) << "3 border tokens, all removed at once";
    EXPECT_EQ(Nations[kFirstFaction].tokens_inplay, 7) << "5 taken from the border";
    EXPECT_EQ(TokensAt(32, kFirstFaction), 4) << "off the border nothing goes";
}

TEST_F(CivilWar, TheComputerPlaysTheFactionHoldingMoreOfItsValuedTerritories) {
    struct Case {
        const char* name;
        int valued_first, valued_second, expected;
    } cases[] = {
        {"valued second", 0, 2, kSecondFaction},
        {"valued first", 2, 0, kFirstFaction},
        {"a tie goes to the first", 0, 0, kFirstFaction},
    };
    for (const Case& c : cases) {
        Fresh();
        Place(30, {{A, 2}});
        Place(31, {{A, 2}});
        HandTokens(30, A, kFirstFaction, 2);
        HandTokens(31, A, kSecondFaction, 2);
        // The value table is read from the victim's row, since the factions have none of their
        // own. Both factions hold two tokens in one territory, so the territory value alone
        // decides.
        TerrValue[A][30] = static_cast<int8_t>(c.valued_first);
        TerrValue[A][31] = static_cast<int8_t>(c.valued_second);
        EXPECT_EQ(PickFactionToPlay(A), c.expected) << c.name;
        // Hands the tokens back to A, so the faction records are empty before the next case and at
        // the end of the test.
        HandTokens(30, kFirstFaction, A, 2);
        HandTokens(31, kSecondFaction, A, 2);
    }
}

TEST_F(CivilWar, MilitaryLossTargets) {
    struct Case {
        // A city can only go whole, for 5 points, so some losses cannot be met exactly and the
        // target goes below zero. With 2 cities and 1 token, a loss of 7 is more than 5 + 1, so
        // both cities go: 7 - 10 = -3. With 1 city and 2 tokens, a loss of 4 takes the city: 4 - 5
        // = -1. Enough loose tokens give 0.
        int cities, tokens, loss, target;
    } cases[] = {{1, 0, 5, 0}, {0, 7, 5, 0}, {1, 2, 4, -1}, {0, 3, 3, 0}, {2, 1, 7, -3}};
    for (const Case& c : cases) {
        // Writes the counts straight into the record without any pieces on the board, so both are
        // set back to zero after the loop, before anything else looks at the faction.
        Nations[kFirstFaction].cities_built = static_cast<uint8_t>(c.cities);
        Nations[kFirstFaction].tokens_inplay = static_cast<uint8_t>(c.tokens);
        EXPECT_EQ(MilitaryLossTarget(kFirstFaction, c.loss), c.target) << c.cities << " " << c.tokens << " " << c.loss;
    }
    Nations[kFirstFaction].cities_built = 0;
    Nations[kFirstFaction].tokens_inplay = 0;
}

// --- Barbarian hordes --------------------------------------------------------------------------

class Barbarians : public SecondCalamities {
protected:
    // Eight territories with a limit of 2 form the ground for the horde, and A has two start
    // territories, 92 and 93. Tests that need a single start or another limit change it
    // themselves.
    void SetUp() override {
        SecondCalamities::SetUp();
        for (int p = 92; p < 100; ++p) SetTerritory(p, 2, false);
        SetStartNation(TerrFlag[92], A);
        SetStartNation(TerrFlag[93], A);
    }
    // Counts barbarians over the whole board, so a test can tell whether tokens turned up anywhere
    // other than where it looked.
    static int Horde() {
        int k = 0;
        for (int p = 0; p < kTerritories; ++p) k += TokensAt(p, kBarbarian);
        return k;
    }
};

TEST_F(Barbarians, CreteIsSparedAndTheTraderDirects) {
    // Copied before the call because a spared victim must leave territories, cities and nation
    // records as they were.
    const BoardCopy before;
    ResolveBarbarianHordes(Entry(26, 5));
    EXPECT_TRUE(before.SameAsLive());
    // Director: the trader, else the most units in stock among the others, else one drawn.
    MoveStockToTreasury(C, 30);
    EXPECT_EQ(BarbarianDirector(Entry(26, A, D)), D);
    EXPECT_EQ(BarbarianDirector(Entry(26, A)), B);
    Nations[D].player_kind = kNotInPlay;
    EXPECT_EQ(BarbarianDirector(Entry(26, A, D)), B) << "an eliminated trader directs nothing";
    // Uses up the stock and the nine cities of B, C and D, so nobody has units in stock and the
    // director is drawn. D is no longer in play, which leaves B and C as valid results. The three
    // groups of cities start at 80, 90 and 100 and do not overlap.
    for (int n = B; n <= D; ++n) {
        MoveStockToTreasury(n, 60);
        for (int k = 0; k < 9; ++k) AddCity(60 + 10 * n + k, n);
    }
    const int drawn = BarbarianDirector(Entry(26, A));
    EXPECT_TRUE(drawn == B || drawn == C) << drawn;
}

// The city at 92 and the five tokens at 93 are both worth 5 unit points, yet the city wins, so the
// choice does not go by unit points alone. Once both starts hold a city they tie, and both are
// listed in ascending position.
TEST_F(Barbarians, TheStartWithTheVictimsCityBeatsFiveTokensAndTwoCitiesTie) {
    PlaceCity(92, A);
    Place(93, {{A, 5}});
    ChooseBarbarianStart(A);
    ASSERT_EQ(ChoiceCount, 1);
    EXPECT_EQ(ChoiceList[0], 92);
    TakeTokensToStock(93, A, 5);
    PlaceCity(93, A);
    ChooseBarbarianStart(A);
    ASSERT_EQ(ChoiceCount, 2);
    EXPECT_EQ(ChoiceList[0], 92);
    EXPECT_EQ(ChoiceList[1], 93);
}

TEST_F(Barbarians, TheNearestVictimTerritoryWinsWhateverTheDamageAndTheSearchLeavesTheBoard) {
    // From 94: 95 holds one victim token, 96 is empty and leads to 97 with six.
    Link({{94, 95}, {94, 96}, {96, 97}});
    SetTerritory(96, 1, false);
    Place(95, {{A, 1}});
    Place(97, {{A, 6}});
    AddTokens(94, kBarbarian, 10);
    const BoardCopy before;
    // The search tries moves on the live state and must undo them. Both stack tops have to return
    // to these values, or entries would pile up with each search.
    const int stack_top = WorldStateTop, lists_top = MoveListTop;
    // The visited marks and the depth are globals, so they are reset before the first search. The
    // later searches in this test run without another reset.
    ResetBarbarianVisited();
    BarbarianDepth = 0;
    SearchBarbarianTarget(A, 94, 8, BarbarianResults, BarbarianVisited);
    EXPECT_TRUE(before.SameAsLive());
    EXPECT_EQ(WorldStateTop, stack_top);
    EXPECT_EQ(MoveListTop, lists_top);
    EXPECT_EQ(BarbarianResults[0].position, 95);
    EXPECT_EQ(BarbarianResults[0].depth, 0);
    EXPECT_EQ(BarbarianResults[1].depth, kNoPathDepth) << "96 is not followed when a neighbour holds the victim";
    // Without 95's token the path through 96 reaches 97 one move further.
    TakeTokensToStock(95, A, 1);
    // With 95 empty, the result names the first step, 96, and not the goal, 97. Depth 1 stands for
    // the one extra move.
    SearchBarbarianTarget(A, 94, 8, BarbarianResults, BarbarianVisited);
    EXPECT_EQ(BarbarianResults[0].position, 96);
    EXPECT_EQ(BarbarianResults[0].depth, 1);
    EXPECT_GE(BarbarianResults[0].damage, 6) << "kept in full";
    // A big loss is kept in full: 17 tokens lost, not 17 modulo 16.
    Place(95, {{A, 17}});
    SearchBarbarianTarget(A, 94, 20, BarbarianResults, BarbarianVisited);
    EXPECT_EQ(BarbarianResults[0].position, 95);
    EXPECT_EQ(BarbarianResults[0].damage, 17);
    RemoveTokens(94, kBarbarian, 0, 10);
}

TEST_F(Barbarians, AHordeWithoutSurplusStopsAndACityInTheStartIsAttacked) {
    struct Case {
        const char* name;
        bool city;
        int limit, tokens;  // the victim's tokens in the start territory
        int horde;          // barbarians left
    } cases[] = {
        // 15 against 10 over a limit of 5: the victim's 10 go and 5 barbarians fit: no search.
        {"no surplus after the first conflict", false, 5, 10, 5},
        // The city falls to 15 (7 needed), its 6 tokens fight on, and the 9 left have nowhere to go.
        {"the victim's city falls", true, 2, 0, 2},
    };
    for (const Case& c : cases) {
        Fresh();
        // Fresh lays out a new board, so the start mark and the limits are set again for each
        // case.
        SetStartNation(TerrFlag[92], A);
        SetTerritory(92, c.limit, true);
        SetTerritory(93, 2, false);
        Link({{92, 93}});
        if (c.city) PlaceCity(92, A);
        if (c.tokens > 0) Place(92, {{A, c.tokens}});
        // Position 98 has no link, so these tokens of A cannot be reached and give the horde no
        // target.
        Place(98, {{A, 2}});
        Deal(A, 26);
        Strike(26);
        EXPECT_FALSE(CityStands(92)) << c.name;
        EXPECT_EQ(TokensAt(92, A), 0) << c.name;
        // In the second case 15 - 6 = 9 barbarians outlive the fight, but the limit is 2, so 7 of
        // them are lost. Horde must show the same number, which proves that none settled
        // elsewhere.
        EXPECT_EQ(TokensAt(92, kBarbarian), c.horde) << c.name;
        EXPECT_EQ(Horde(), c.horde) << c.name;
    }
}

TEST_F(Barbarians, TheHordeSettlesBesideTheVictimOrLosesItsSurplus) {
    struct Case {
        const char* name;
        bool city;          // the victim's neighbour holds a city (the surplus dies attacking it)
        int settled_there;  // barbarians placed beside the victim
    } cases[] = {{"three survive and settle", false, 3}, {"none survive", true, 0}};
    for (const Case& c : cases) {
        Fresh();
        SetTerritory(94, 2, false);
        // The limit of 5 is chosen so that two tokens of A and three barbarians just fit, and no
        // conflict follows. In the other case the three attack a city, which takes seven, and die.
        SetTerritory(95, 5, true);
        Link({{94, 95}});
        if (c.city)
            PlaceCity(95, A);
        else
            Place(95, {{A, 2}});
        AddTokens(94, kBarbarian, 5);
        int dest = 94;
        ResetBarbarianVisited();
        BarbarianDepth = 0;
        // The search is called directly here, so the test itself saves the world state around it
        // and restores it before the move is made for real.
        SaveWorldStateCopy();
        SearchBarbarianTarget(A, 94, 3, BarbarianResults, BarbarianVisited);
        RestoreWorldStateCopy();
        ChoiceCount = 1;
        // MoveBarbarians takes its destination from the choice list, so the best search result is
        // put there as the only choice.
        ChoiceList[0] = BarbarianResults[0].position;
        MoveBarbarians(A, B, 3, dest);
        EXPECT_EQ(TokensAt(95, kBarbarian), c.settled_there) << c.name;
        EXPECT_EQ(TokensAt(94, kBarbarian), 2) << c.name;
        // The call updates dest: it becomes 95 when the surplus settles there and stays 94 when
        // nobody survives. The two barbarians that fit the limit of 94 remain in both cases.
        EXPECT_EQ(dest, c.settled_there > 0 ? 95 : 94) << c.name;
        if (!c.city) {
            EXPECT_EQ(TokensAt(95, A), 2) << c.name << ": no conflict";
            EXPECT_EQ(TerrAt(95).loss_mark[A - 1], 2) << c.name;
        } else {
            EXPECT_TRUE(CityStands(95)) << c.name;
        }
        // Clears the barbarians before the next case. When dest is still 94, the second call finds
        // no tokens left and removes none.
        RemoveTokens(dest, kBarbarian, 0, TokensAt(dest, kBarbarian));
        RemoveTokens(94, kBarbarian, 0, TokensAt(94, kBarbarian));
    }
}

TEST_F(Barbarians, WithNoPathTheBrpcIsDeadlockedAndTheHordeShrinksToItsLimit) {
    // Leaves 92 as the only start, so it is known where the horde lands.
    SetStartNation(TerrFlag[93], 0);
    SetTerritory(92, 3, false);
    Link({{92, 99}});
    SetTerritory(99, 1, false);
    Place(101, {{A, 3}});  // unreachable
    Deal(A, 26);
    Strike(26);
    // With limits of 3 and 1 at most four barbarians can remain, and the sum must equal the whole
    // horde. The victim's tokens at 101 have no link to the start and stay untouched.
    EXPECT_EQ(TokensAt(92, kBarbarian) + TokensAt(99, kBarbarian), Horde());
    EXPECT_LE(TokensAt(99, kBarbarian), 1);
    EXPECT_LE(TokensAt(92, kBarbarian), 3);
    EXPECT_EQ(TokensAt(101, A), 3);
}

TEST_F(Barbarians, AVictimWipedOutLeavesTheGame) {
    SetTerritory(92, 2, false);
    SetTerritory(93, 2, false);
    Link({{92, 93}});
    // Without its token at 141, A has just the one at 93 left. Losing that leaves it with nothing,
    // and CheckEliminations in Strike then takes it out of the game.
    TakeTokensToStock(141, A, 1);
    Place(93, {{A, 1}});
    Deal(A, 26);
    Strike(26);
    EXPECT_EQ(Nations[A].player_kind, kNotInPlay);
    EXPECT_LE(TokensAt(93, kBarbarian), 2);
}

// --- Tax revolt --------------------------------------------------------------------------------

TEST_F(SecondCalamities, TaxRevoltCitiesGoToTheNationsWithRoomTheRestAreRemovedKeyCitiesLast) {
    // Two of A's four cities revolt in each case, so A always keeps two. With no cities the others
    // have plenty of room, with eight there are three free slots for two cities, and with nine
    // there are none, so the cities are removed.
    struct Case {
        const char* name;
        int others_cities;  // cities each of B, C, D already holds
        int kept_a;         // cities A keeps
        int annexed;        // by the others together
    } cases[] = {{"annexed", 0, 2, 2}, {"everybody at nine: removed", 9, 2, 0}, {"one slot each", 8, 2, 2}};
    for (const Case& c : cases) {
        Fresh();
        for (int p : {155, 74, 30, 31}) PlaceCity(p, A);  // 155 and 74 are AFRICA's key city territories
        // The groups start at 40, 52 and 64, and with at most nine cities each the last ends at
        // 72, just short of A's city at 74.
        for (int n = B; n <= D; ++n)
            for (int k = 0; k < c.others_cities; ++k) AddCity(40 + 12 * (n - 2) + k, n);
        TaxRevoltFlag[A] = 1;
        int others = 0;
        for (int n = B; n <= D; ++n) others += CitiesOf(n);
        Nations[A].tax_rate = 1;
        TaxRevolt(A, 2);
        int after = 0;
        for (int n = B; n <= D; ++n) after += CitiesOf(n);
        EXPECT_EQ(CitiesOf(A), c.kept_a) << c.name;
        EXPECT_EQ(after - others, c.annexed) << c.name;
        // Nobody can annex, so two cities are removed. The ones at 30 and 31 must go before the
        // key cities at 155 and 74.
        if (c.annexed == 0) {
            EXPECT_TRUE(OwnCityAt(155, A) && OwnCityAt(74, A)) << c.name << ": the key cities stay";
        }
        ExpectTokensKept();
    }
}

}  // namespace

namespace {

// Derives from CalamityBoard directly, so there are no tokens at 141 to 144. Each test builds its
// own board inside the function run by the child, which returns 0 for success and a different
// number for each failed check.
class SecondCalamityScreens : public CalamityBoard {};

// REMOVE takes a city for the pirates, RESTART gives it back, and FINISHED is enabled only once
// the count is taken.
TEST_F(SecondCalamityScreens, RestartInThePiratesChooserGivesBackEveryCityTaken) {
    // REMOVE (319, 434), RESTART (219, 434), FINISHED too early (419, 434), REMOVE twice, FINISHED.
    headless::InChild("click 319 434\nwait 50\nclick 219 434\nwait 50\nclick 419 434\nwait 50\n"
                      "click 319 434\nwait 50\nclick 319 434\nwait 50\nclick 419 434\n",
                      [] {
                          // The base sets four demo players so that messages go on by themselves.
                          // Here the screens have to wait for the scripted clicks, so it is set
                          // back to zero.
                          DemoPlayers = 0;
                          NewBoard();
                          // Clears only the bit for confirming a restart and keeps the rest of the
                          // byte. The script goes straight on after RESTART and has no click for a
                          // question in between.
                          Config[kCfgRestartConfirm.byte] =
                              static_cast<uint8_t>(Config[kCfgRestartConfirm.byte] & ~kCfgRestartConfirm.mask);
                          Nations[A].player_kind = kHuman;
                          for (int p : {20, 21, 22}) {
                              TerrFlag[p].terrain |= kTerrainCoastal;
                              AddCity(p, B);
                          }
                          ChooseCitiesToLoseToPirates(A, B, 2, 0);
                          // Had RESTART not returned the first city, the counts would be off:
                          // three cities less the two taken afterwards leave B with one and the
                          // pirates with two.
                          if (Nations[B].cities_built != 1 || Nations[kPirate].cities_built != 2) return 1;
                          return CityBuilt[22].owner == B && CityBuilt[20].owner == kPirate ? 0 : 2;
                      });
}

// A person victim of a civil war selects three cities for the first faction (SELECT ALL on each),
// the computer beneficiary adds its 20 points, the person plays the second faction and the
// beneficiary annexes the first whole.
TEST_F(SecondCalamityScreens, APersonSelectsTheFirstFactionAndPlaysTheSecond) {
    headless::InChild("click 320 437\nwait 50\nclick 366 419\nwait 50\nclick 366 419\nwait 50\nclick 366 419\n"
                      "wait 50\nclick 366 439\nwait 50\nclick 396 445\nwait 50\nclick 320 437\n",
                      [] {
                          DemoPlayers = 0;
                          NewBoard();
                          Nations[A].player_kind = kHuman;
                          // Four cities and thirty tokens make the 50 points. The person's three
                          // cities, 15, and the beneficiary's 20 put 35 points in the first
                          // faction and leave 15 for the second.
                          for (int p = 20; p < 24; ++p) AddCity(p, A);
                          for (int p : {30, 31, 32, 33, 34, 36}) Place(p, {{A, 5}});
                          // One token each keeps B, C and D on the board, and B's token is counted
                          // in the result below.
                          Place(142, {{B, 1}});
                          Place(143, {{C, 1}});
                          Place(144, {{D, 1}});
                          Deal(A, 23);
                          CurCalamity = 23;
                          HandlerOfCalamity(23)(Listed(23));
                          // A keeps the second faction, 15 tokens and no city. B annexes 4 cities
                          // and 15 tokens, which is the 35 points of the first faction, and with
                          // its own token has 16.
                          if (Nations[A].cities_built != 0 || Nations[A].tokens_inplay != 15) return 1;
                          if (Nations[B].cities_built != 4 || Nations[B].tokens_inplay != 16) return 2;
                          return RunIntegrityChecks().AnyFailed() ? 3 : 0;
                      });
}

// A person annexing in a tax revolt takes the revolting cities on the chooser: each city becomes
// its own and marks the revolting nation's loss there.
TEST_F(SecondCalamityScreens, APersonAnnexesRevoltingCitiesOnTheChooser) {
    // CONTINUE on the revolt, REMOVE twice (the first two listed cities), FINISHED.
    headless::InChild("click 320 437\nwait 50\nclick 319 434\nwait 50\nclick 319 434\nwait 50\nclick 419 434\n",
                      [] {
                          DemoPlayers = 0;
                          NewBoard();
                          Nations[B].player_kind = kHuman;
                          for (int p : {20, 21, 22, 23}) AddCity(p, A);
                          MoveStockToTreasury(C, 40);  // B has the most room and stock
                          MoveStockToTreasury(D, 40);
                          TaxRevoltFlag[A] = 1;
                          Nations[A].tax_rate = 1;
                          TaxRevolt(A, 2);
                          // The two REMOVE clicks take the first two listed cities, 20 and 21, and
                          // leave A with two of its four.
                          if (Nations[A].cities_built != 2 || Nations[B].cities_built != 2) return 1;
                          if (CityBuilt[20].owner != B || CityBuilt[21].owner != B) return 2;
                          if (TerrAt(20).loss_mark[A - 1] != 1) return 3;
                          // A's two remaining cities at a tax rate of 1 come to a treasury of 2,
                          // so the revolting cities pay nothing.
                          return Nations[A].treasury == 2 ? 0 : 4;
                      });
}

}  // namespace
