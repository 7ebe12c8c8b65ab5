// The calamities on small boards: each handler's board, hands and piles afterwards with the
// integrity checks passing, the loss engine's choices, the city choosers, Monotheism and the
// elimination of nations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "calamity/calamity_common.h"
#include "calamity/calamity_handlers.h"
#include "calamity/calamity_phases.h"
#include "calamity/city_calamities.h"
#include "calamity/city_choosers.h"
#include "calamity/elimination.h"
#include "calamity/famine.h"
#include "calamity/loss_engine.h"
#include "calamity/monotheism.h"
#include "calamity/volcano.h"
#include "calamity_board.h"
#include "tests/headless_child.h"
#include "tests/real_board.h"
#include "core/shell/restart.h"
#include "core/state/exit.h"
#include "core/state/utils.h"
#include "platform/files.h"
#include "ui/input.h"

namespace {

// Nations are numbered from 1. Nations, UnitsLost, SecondaryCapacity and ScoreGap take these
// numbers directly, while Fought, loss_mark and NumTok are indexed by the number minus one.
constexpr int A = 1, B = 2, C = 3, D = 4;

// The cases of a table share the global board, so the looping tests build a new one at the top of
// each pass. They call Fresh(), or NewBoard() where the token far away would disturb the sums.
class Calamity : public CalamityBoard {
protected:
    void SetUp() override {
        CalamityBoard::SetUp();
        Fresh();
    }
    // The phase board with one token of every nation far away, so that nobody leaves the game
    // unless a case takes that token.
    static void Fresh() {
        NewBoard();
        // Positions 141 to 144 get one token each. It counts as a unit in play, so expected values
        // must include it: a nation given 20 tokens by a test has 21.
        for (int n = A; n <= D; ++n) Place(140 + n, {{n, 1}});
    }
};

// --- The loss engine -------------------------------------------------------------------------

TEST_F(Calamity, SecondaryAssignmentsGoFirstToTheNationsFoughtThenByScore) {
    // The first nation takes up to its capacity, the second half of the rest rounded up, the third
    // what is left. With 13 points and B, C, D in score order: B takes 8, 5 remain, C takes 3 and
    // D 2. With capacities 2, 8 and 3 and a total of 20, the shares stop at 13 and 7 points stay
    // unassigned.
    struct Case {
        const char* name;
        int total;
        int capacity[5];  // by nation 1..4 (index 0 unused)
        int fought;       // a nation A fought, 0 none
        int gap[5];       // ScoreGap[A][j]
        int expected[5];
    } cases[] = {
        {"the higher score first", 20, {0, 0, 8, 8, 8}, 0, {0, 0, 5, 9, 1}, {0, 0, 6, 8, 6}},
        {"a nation fought beats a higher score", 20, {0, 0, 8, 8, 8}, D, {0, 0, 5, 9, 1}, {0, 0, 6, 6, 8}},
        {"two candidates: the second gets the rest", 12, {0, 0, 8, 8, 0}, 0, {0, 0, 1, 2, 0}, {0, 0, 4, 8, 0}},
        {"three: half the rest rounded up", 13, {0, 0, 8, 8, 8}, 0, {0, 0, 3, 2, 1}, {0, 0, 8, 3, 2}},
        {"capacities limit the shares", 20, {0, 0, 2, 8, 3}, 0, {0, 0, 3, 2, 1}, {0, 0, 2, 8, 3}},
        {"nobody eligible gets nothing", 20, {0, 0, 0, 0, 0}, 0, {0, 0, 3, 2, 1}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new board for each case keeps the fight with D in the second case out of the fourth.
        // There D would otherwise be served first instead of last.
        NewBoard();
        std::memset(SecondaryCapacity, 0, sizeof SecondaryCapacity);
        for (int j = 1; j <= 4; ++j) {
            SecondaryCapacity[j] = static_cast<int16_t>(c.capacity[j]);
            ScoreGap[A][j] = c.gap[j];
        }
        if (c.fought != 0) Fought[A - 1][c.fought - 1] = 1;
        // The -1 excludes nobody, so B, C and D can all be candidates. The shares are read back
        // from UnitsLost.
        PickSecondaryAssignments(A, -1, c.total, 21);
        for (int j = 1; j <= 4; ++j) EXPECT_EQ(UnitsLost[j], c.expected[j]) << c.name << ", nation " << j;
    }
}

TEST_F(Calamity, TheExcludedNationAndTheAssignerAreNoCandidates) {
    // All four nations get capacity, A and C included, so capacity alone cannot explain their
    // absence from the list. What drops them is being the assigner and the excluded nation.
    for (int j = 1; j <= 4; ++j) SecondaryCapacity[j] = 2;
    int out[10];
    ASSERT_EQ(SecondaryCandidates(A, C, out), 2);
    EXPECT_EQ(out[0], B);
    EXPECT_EQ(out[1], D);
}

// A token is worth 1 point and a city 5, less the tokens that come back to its territory. Calamity
// 21 may empty a territory, 27 has to leave one token in each.
TEST_F(Calamity, ComputerLossSitesTakeExactlyTheLossAndNeverMoreThanATerritoryHolds) {
    struct Case {
        const char* name;
        int calamity, points, cities, mostly_in_play;
        int tokens[3];  // at 30, 31, 32
        int cities_after, points_lost;
    } cases[] = {
        // Epoch 1 with three cities: one city goes first (5 - its returning tokens), then tokens.
        {"famine gives up a city first", 21, 10, 3, 0, {4, 3, 3}, 2, 10},
        {"famine by value", 21, 10, 0, 1, {4, 3, 3}, 0, 10},
        {"famine of nearly everything", 21, 10, 0, 0, {4, 3, 3}, 0, 10},
        {"famine larger than the tokens", 21, 12, 0, 0, {4, 3, 3}, 0, 10},
        {"epidemic keeps one token a territory", 27, 6, 0, 0, {4, 3, 3}, 0, 6},
        {"epidemic by value keeps one too", 27, 9, 0, 1, {4, 3, 3}, 0, 7},
    };
    for (const Case& c : cases) {
        // NewBoard() and not Fresh(): without the tokens far away A holds exactly 10 tokens. That
        // makes 10 the most that a famine of 12 can take in the case without cities.
        NewBoard();
        for (int p = 30; p <= 32; ++p) SetTerritory(p, 3, false);
        for (int k = 0; k < c.cities; ++k) {
            // With a limit of 2, a reduced city returns two tokens and so pays 5 - 2 = 3 points.
            // In the first case the other 7 of the 10 points come from tokens, and two cities
            // remain.
            SetTerritory(40 + k, 2, true);
            PlaceCity(40 + k, A);
        }
        Place(30, {{A, c.tokens[0]}});
        Place(31, {{A, c.tokens[1]}});
        Place(32, {{A, c.tokens[2]}});
        // This flag switches the choice of sites to the one by value. The totals must come out
        // right with either choice.
        TokensMostlyInPlay[A] = c.mostly_in_play;
        const int before = UnitPointsOf(A);
        PickLossSites(A, c.points, c.calamity, -1);
        EXPECT_EQ(Nations[A].cities_built, c.cities_after) << c.name;
        // The loss is measured as a difference of unit points, so a city turned into tokens counts
        // with its net value.
        EXPECT_EQ(before - UnitPointsOf(A), c.points_lost) << c.name;
        for (int p = 30; p <= 32; ++p) {
            // Three territories with 4, 3 and 3 tokens can give 3 + 2 + 2 = 7 to an epidemic. That
            // is why the case asking for 9 points ends at 7.
            EXPECT_GE(TokensAt(p, A), c.calamity == 27 ? 1 : 0) << c.name << " at " << p;
        }
        ExpectTokensKept();
    }
}

// --- City choosers ---------------------------------------------------------------------------

TEST_F(Calamity, TheCityToReduceIsTheLargestSiteOrTheOneWithMoreTokensAround) {
    SetTerritory(100, 3, true);
    PlaceCity(100, A);
    // The choosers return the position plus one, which leaves 0 free to mean that there is no
    // city: the city at 100 comes back as 101.
    EXPECT_EQ(PickCityToReduce(A), 101);  // a single city
    SetTerritory(110, 3, true);
    PlaceCity(110, A);
    EXPECT_EQ(PickCityToReduce(A), 111);  // equal limits, no tokens around: the second
    // Neighbours count only once they are linked. Position 101 then brings A's two tokens next to
    // the first city and breaks the tie that the second had won.
    Link({{100, 101}, {110, 111}});
    Place(101, {{A, 2}});
    EXPECT_EQ(PickCityToReduce(A), 101);  // more tokens around the first
    // The tokens next to 100 are still there, so this shows that the limit of the site is compared
    // before the tokens around it.
    SetTerritory(110, 5, true);
    EXPECT_EQ(PickCityToReduce(A), 111);  // the higher limit on a city site
    EXPECT_EQ(PickCityToReduce(B), 0);
    // The checked variant reports a missing city as -1, where the plain one gives 0. Callers must
    // test for the value that belongs to the variant they use.
    EXPECT_EQ(PickCityToReduceChecked(B), -1);
}

TEST_F(Calamity, TheTakerTakesTheCityNextToItsTokens) {
    PlaceCity(100, B);
    PlaceCity(110, B);
    PlaceCity(120, B);
    // With nothing to tell the cities apart, the last one wins, again given as position plus one.
    // A single token of the taker next to 100 is enough to overturn that below.
    EXPECT_EQ(PickCityToTake(A, B), 121);  // no neighbours: the last city
    Link({{100, 101}});
    Place(101, {{A, 1}});
    EXPECT_EQ(PickCityToTake(A, B), 101);
}

// --- Treachery -------------------------------------------------------------------------------

TEST_F(Calamity, TreacheryReducesReplacesOrEliminatesTheVictimsCity) {
    // Giver 255 means that the card came from no nation, and then the victim keeps the site with
    // tokens. A named giver takes over the city unless it already has nine. In that last case the
    // city disappears without returning tokens to B.
    struct Case {
        const char* name;
        int giver;       // 255 drawn
        int giver_cities;
        bool city_of_giver, reduced, marked;
    } cases[] = {
        {"drawn: the victim reduces its own city", 255, 0, false, true, false},
        {"traded: the giver gets the city", C, 0, true, false, true},
        {"a giver with nine cities eliminates it", C, 9, false, false, false},
    };
    for (const Case& c : cases) {
        Fresh();
        // The limit of 2 decides how many tokens a reduced city leaves behind, hence the 2
        // expected at this position in the first case.
        SetTerritory(100, 2, true);
        PlaceCity(100, B);
        Place(101, {{B, 3}});
        for (int k = 0; k < c.giver_cities; ++k) PlaceCity(80 + k, C);
        Deal(B, 20, c.giver);
        Strike(20);
        EXPECT_EQ(CityStands(100), c.city_of_giver) << c.name;
        if (c.city_of_giver) {
            EXPECT_EQ(CityBuilt[100].owner, C) << c.name;
        }
        EXPECT_EQ(TokensAt(100, B), c.reduced ? 2 : 0) << c.name;
        // The mark for B's loss is set where the city changed hands. Neither the reduced nor the
        // eliminated city leaves one.
        EXPECT_EQ(TerrAt(100).loss_mark[B - 1], c.marked ? 1 : 0) << c.name;
        const int discards = DiscardStack[CalamityStack[20]].count;  // a packed field
        EXPECT_EQ(discards, 1) << c.name;
    }
}

TEST_F(Calamity, TreacheryAgainstANationWithoutCitiesOnlyDiscards) {
    Place(101, {{B, 3}});
    // A giver is named, yet there is no city to hand over. The victim's tokens must not be taken
    // in its place.
    Deal(B, 20, C);
    Strike(20);
    EXPECT_EQ(TokensAt(101, B), 3);
}

// --- Volcano and earthquake ------------------------------------------------------------------

TEST_F(Calamity, AVolcanoNextToTheVictimsCityWipesOutItsTerritories) {
    // Positions 52 and 127 belong to the same volcano. A's city at 52 makes it active, and the
    // eruption then also hits the nations that merely stand at 127.
    PlaceCity(52, A);
    Place(127, {{B, 3}, {C, 1}});
    PlaceCity(83, D);  // Thera stays: no city of A there
    Deal(A, 19);
    Strike(19);
    EXPECT_FALSE(CityStands(52));
    EXPECT_EQ(TokensAt(127, B), 0);
    EXPECT_EQ(TokensAt(127, C), 0);
    EXPECT_TRUE(CityStands(83));
    // The losses are recorded for each nation struck, not just for the victim. B lost its 3 tokens
    // at 127, and its token far away is not part of the count.
    EXPECT_EQ(CitiesLost[A], 1);
    EXPECT_EQ(UnitsLost[B], 3);
}

TEST_F(Calamity, OfTwoActiveVolcanoesTheFullerOneErupts) {
    // A has a city at both volcanoes, so both are active and the choice falls to the score. A city
    // counts 6 and a token 1, for whichever nation: 6 + 2 = 8 against 6 + 6 = 12.
    PlaceCity(52, A);
    PlaceCity(78, A);
    PlaceCity(76, B);  // Etna: two cities score 12, Vesuvius 6 + 2 tokens
    Place(127, {{C, 2}});
    Place(10, {{A, 1}});
    Deal(A, 19);
    Strike(19);
    // One card sets off one eruption, so the city at the volcano with the lower score survives
    // although it belongs to the victim.
    EXPECT_TRUE(CityStands(52));
    EXPECT_FALSE(CityStands(78));
    EXPECT_FALSE(CityStands(76));
}

TEST_F(Calamity, AnEarthquakeStrikesTheVictimsCityAndAForeignNeighbour) {
    // Engineering works differently on the two sides: it turns the victim's loss into a reduction,
    // but spares the neighbour completely. A city reduced on a site with limit 2 leaves two
    // tokens, an eliminated one none, and a pirate city has no nation to return tokens to.
    struct Case {
        const char* name;
        bool victim_engineering, neighbour_engineering, pirate;
        bool victim_city_after;
        int victim_tokens_after, neighbour_tokens_after;
        bool neighbour_city_after;
    } cases[] = {
        {"eliminated, the neighbour reduced", false, false, false, false, 0, 2, false},
        {"engineering reduces the victim's city", true, false, false, false, 2, 2, false},
        {"a neighbour with engineering is spared", false, true, false, false, 0, 0, true},
        {"a pirate neighbour is eliminated", false, false, true, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        Fresh();
        // The link makes 21 a neighbour of 20. Without it there would be no second city for the
        // earthquake to reach.
        Link({{20, 21}});
        SetTerritory(20, 2, true);
        SetTerritory(21, 2, true);
        PlaceCity(20, A);
        Place(30, {{A, 1}, {B, 1}});
        PlaceCity(21, c.pirate ? kPirate : B);
        Nations[A].advance[kEngineering] = c.victim_engineering;
        Nations[B].advance[kEngineering] = c.neighbour_engineering;
        Deal(A, 19);
        Strike(19);
        EXPECT_EQ(CityStands(20), c.victim_city_after) << c.name;
        EXPECT_EQ(TokensAt(20, A), c.victim_tokens_after) << c.name;
        EXPECT_EQ(CityStands(21), c.neighbour_city_after) << c.name;
        EXPECT_EQ(TokensAt(21, B), c.neighbour_tokens_after) << c.name;
    }
}

TEST_F(Calamity, TheComputerStrikesTheLeadingNationsCityAndPirateCitiesLast) {
    // The pirate city is linked first, so the order of the links alone would put it at the front.
    // It has to end up last through the choice.
    Link({{20, 21}, {20, 22}, {20, 23}});
    PlaceCity(20, A);
    PlaceCity(21, kPirate);
    PlaceCity(22, B);
    PlaceCity(23, C);
    ScoreGap[A][B] = 5;
    ScoreGap[A][C] = 40;
    QuakePair pairs[10];
    const int count = ListQuakePairs(A, pairs, 10);
    ASSERT_EQ(count, 3);
    // The choice is made by reordering the array, with the preferred pair at index 0. C comes
    // first because its score gap of 40 beats B's 5.
    PickEarthquakePair(pairs, count);
    EXPECT_EQ(pairs[0].neighbour, 23);
    EXPECT_EQ(pairs[2].neighbour, 21);
}

// --- Superstition, slave revolt, civil disorder, iconoclasm ----------------------------------

TEST_F(Calamity, TheCityCountsFollowTheVictimsAdvances) {
    // The superstition values show that the strongest advance decides and that advances do not add
    // up: Mysticism gives 2, Deism 1, and both together still 1. The count may exceed the cities
    // present, as the last row has 3 with two cities.
    struct Case {
        const char* name;
        int cities;
        std::initializer_list<int> advances;
        int superstition, disorder, iconoclasm;
    } cases[] = {
        {"no advances", 5, {}, 3, 2, 4},
        {"mysticism", 5, {kMysticism}, 2, 2, 4},
        {"deism before mysticism", 5, {kMysticism, kDeism}, 1, 2, 4},
        {"enlightenment", 5, {kEnlightenment}, 0, 2, 4},
        {"music, drama, law, democracy", 6, {kMusic, kDramaPoetry, kLaw, kDemocracy}, 3, 0, 3},
        {"military and roadbuilding", 4, {kMilitary, kRoadbuilding}, 3, 3, 4},
        {"theology and law", 5, {kTheology, kLaw}, 3, 1, 0},
        {"philosophy, monotheism", 2, {kPhilosophy, kMonotheism}, 3, 0, 2},
    };
    for (const Case& c : cases) {
        Fresh();
        for (int k = 0; k < c.cities; ++k) PlaceCity(100 + k, A);
        for (int a : c.advances) Nations[A].advance[a] = 1;
        EXPECT_EQ(SuperstitionCities(A), c.superstition) << c.name;
        // Civil disorder starts from the cities above three, and the advances then shift the
        // count. Five cities give 2, and Law brings that down to 1. Four cities give 1, and
        // Military with Roadbuilding raises it to 3. With six cities and four calming advances the
        // count stops at 0 instead of going negative.
        EXPECT_EQ(CivilDisorderCities(A), c.disorder) << c.name;
        // Theology and Law together bring the iconoclasm count from 4 to 0, while Law lowers it by
        // one. With two cities the count is 2.
        EXPECT_EQ(IconoclasmCities(A), c.iconoclasm) << c.name;
    }
}

// This carries the counts of the previous test through to the board. Civil disorder with Military
// and five cities counts 2 + 1 = 3 and leaves two. Superstition with Mysticism counts 2 but finds
// a single city, so it takes that one and stops.
TEST_F(Calamity, EachCityCalamityReducesAsManyCitiesAsItsCountSays) {
    struct Case {
        const char* name;
        int card, cities;
        std::initializer_list<int> advances;
        int cities_after;
    } cases[] = {
        {"superstition with mysticism and one city: all reduced", 22, 1, {kMysticism}, 0},
        {"superstition with enlightenment", 22, 4, {kEnlightenment}, 4},
        {"superstition", 22, 4, {}, 1},
        {"civil disorder with three cities", 28, 3, {}, 3},
        {"civil disorder with military", 28, 5, {kMilitary}, 2},
        {"iconoclasm with theology and law", 29, 4, {kTheology, kLaw}, 4},
        {"iconoclasm", 29, 5, {}, 1},
    };
    for (const Case& c : cases) {
        Fresh();
        for (int k = 0; k < c.cities; ++k) {
            SetTerritory(100 + k, 1, true);
            PlaceCity(100 + k, A);
        }
        // With the token far away A has 13 tokens, more than the ten that five cities need at two
        // each.
        Place(30, {{A, 12}});
        for (int a : c.advances) Nations[A].advance[a] = 1;
        Deal(A, c.card);
        Strike(c.card);
        EXPECT_EQ(Nations[A].cities_built, c.cities_after) << c.name;
    }
}

TEST_F(Calamity, IconoclasmSparesTheTraderAndTheologyAndPhilosophyLosesOne) {
    for (int n = B; n <= D; ++n) {
        // The cities lie at 109 and 110 for B, 112 and 113 for C, 115 and 116 for D, so no two
        // nations share a site.
        PlaceCity(103 + 3 * n, n);
        PlaceCity(104 + 3 * n, n);
        Place(30 + n, {{n, 5}});
    }
    PlaceCity(100, A);
    Place(30, {{A, 5}});
    // With a primary count of 0, A keeps its city. Whatever is lost after the strike therefore
    // comes from the secondary losses.
    Nations[A].advance[kTheology] = Nations[A].advance[kLaw] = 1;  // no primary loss
    Nations[C].advance[kPhilosophy] = 1;
    SetIconoclasmCapacities(A, B);
    // B has two cities but gets no capacity, because it is named as the giver of the card.
    // Philosophy lowers C's two to one, and D keeps its full two.
    EXPECT_EQ(SecondaryCapacity[B], 0);
    EXPECT_EQ(SecondaryCapacity[C], 1);
    EXPECT_EQ(SecondaryCapacity[D], 2);
    Deal(A, 29, B);
    Strike(29);
    EXPECT_EQ(Nations[A].cities_built, 1);
    EXPECT_EQ(Nations[B].cities_built, 2);
    // The sum is checked and not the split: C can lose at most one, so either one each or two from
    // D satisfies the rule.
    EXPECT_EQ(Nations[C].cities_built + Nations[D].cities_built, 2);  // two of their four cities
}

TEST_F(Calamity, ASlaveRevoltCostsCitySupportOnly) {
    // A city needs two tokens of support. With 20 + 1 tokens and a loss of 15, 6 remain, which
    // support three of the five cities. With 30 + 1 tokens 16 remain, and the five cities need 10.
    // In the last row the 8 + 1 tokens cap the loss at 9, nothing is left and the city falls.
    struct Case {
        const char* name;
        int tokens, cities;
        std::initializer_list<int> advances;
        int loss, cities_after;
    } cases[] = {
        {"mining and enlightenment: enough support", 30, 5, {kMining, kEnlightenment}, 15, 5},
        {"fifteen of twenty-one tokens", 20, 5, {}, 15, 3},
        {"the loss is at most the tokens", 8, 1, {}, 9, 0},
    };
    for (const Case& c : cases) {
        Fresh();
        for (int k = 0; k < c.cities; ++k) {
            // The limit of 1 means that a reduced city adds just one token, so the reductions
            // hardly change the support during the revolt.
            SetTerritory(100 + k, 1, true);
            PlaceCity(100 + k, A);
        }
        Place(30, {{A, c.tokens}});
        for (int a : c.advances) Nations[A].advance[a] = 1;
        EXPECT_EQ(SlaveRevoltLoss(A), c.loss) << c.name;
        Deal(A, 24);
        Strike(24);
        // Element 0 holds the loss and element 1 the nation that suffers it.
        EXPECT_EQ(SlaveRevoltLosses[0], c.loss) << c.name;
        EXPECT_EQ(SlaveRevoltLosses[1], A) << c.name;
        EXPECT_EQ(TokensAt(30, A), c.tokens) << c.name << ": no token is removed";
        EXPECT_EQ(Nations[A].cities_built, c.cities_after) << c.name;
    }
}

// --- Famine ----------------------------------------------------------------------------------

TEST_F(Calamity, FamineTakesTenAndSpreadsTwentyOverTheOthers) {
    // Losses are in unit points. In the second row A has 5 + 2 + 1 = 8 points, fewer than the 10
    // asked. A grain card takes 4 off the loss, so two cards leave 2. With D out of play, B and C
    // reach their 8 each, and 4 of the 20 points fall on nobody.
    struct Case {
        const char* name;
        int victim_cities, victim_tokens, grain;
        int others_tokens;  // of B, C and D each, besides the one far away
        bool d_in_play;
        int grain_used, victim_lost, others_lost;
    } cases[] = {
        {"ten and eight, eight, four", 0, 20, 0, 12, true, 0, 10, 20},
        {"a victim with one city and three units loses all eight", 1, 2, 0, 12, true, 0, 8, 20},
        {"two grain cards cut the loss to two", 0, 20, 2, 12, true, 2, 2, 20},
        {"a computer with tokens to spare keeps three grain cards", 0, 20, 3, 12, true, 0, 10, 20},
        // Six points left: the computer gives up both cities and accepts the overshoot.
        {"a computer short of tokens uses one of three", 2, 1, 3, 12, true, 1, 10, 20},
        {"two others of eight each lose eight without an assignment", 0, 20, 0, 15, false, 0, 10, 16},
    };
    for (const Case& c : cases) {
        Fresh();
        for (int k = 0; k < c.victim_cities; ++k) PlaceCity(100 + k, A);
        Place(30, {{A, c.victim_tokens}});
        for (int n = B; n <= D; ++n) Place(30 + n, {{n, c.others_tokens}});
        if (!c.d_in_play) {
            // D is taken out by hand, so its kind and the number of nations in the game have to
            // change together. Its tokens stay on the board, which is why the sum below leaves D
            // out.
            Nations[D].player_kind = kNotInPlay;
            NationsInGame = 3;
        }
        for (int p = 30; p <= 34; ++p) SetTerritory(p, 3, false);
        if (c.grain > 0) {
            Nations[A].advance[kPottery] = 1;
            for (int k = 0; k < c.grain; ++k) Deal(A, kGrainCard);
        }
        // Index 0 is a filler, so that the array can be read by nation number. It must be taken
        // before the strike.
        const int before[5] = {0, UnitPointsOf(A), UnitPointsOf(B), UnitPointsOf(C), UnitPointsOf(D)};
        Deal(A, 21);
        Strike(21);
        EXPECT_EQ(before[A] - UnitPointsOf(A), c.victim_lost) << c.name;
        EXPECT_EQ(before[B] + before[C] - UnitPointsOf(B) - UnitPointsOf(C) + (c.d_in_play ? before[D] - UnitPointsOf(D) : 0),
                  c.others_lost)
            << c.name;
        // Using grain does not spend it: GrainUsed records the cards used, and the hand keeps its
        // full number.
        EXPECT_EQ(Nations[A].goods[kGrainCard], c.grain) << c.name << ": the grain stays in the hand";
        EXPECT_EQ(GrainUsed[A], c.grain_used) << c.name;
    }
}

TEST_F(Calamity, TheComputersGrainRule) {
    // Two cards absorb 8 of a loss of 10, so both are used. When the cards cover more than the
    // loss, the number is loss / 5 + 1 in whole numbers: a loss of 6 gives 2 and a loss of 2 gives
    // 1. With three cards the tokens in play decide first.
    struct Case {
        int grain, tokens, cities, other_goods, loss, used;
    } cases[] = {
        {3, 5, 1, 0, 10, 1},   // short of tokens: exactly one
        {3, 20, 1, 0, 10, 0},  // enough tokens: none
        {2, 20, 1, 0, 10, 2},  // a small hand uses all
        {2, 20, 1, 0, 6, 2},   // 8 > 6: 6 / 5 + 1
        {1, 20, 1, 0, 2, 1},
    };
    for (const Case& c : cases) {
        Fresh();
        // The counters are written directly and no units are placed, because the rule is asked for
        // its answer without a strike.
        Nations[A].goods[kGrainCard] = static_cast<uint8_t>(c.grain);
        Nations[A].tokens_inplay = static_cast<uint8_t>(c.tokens);
        Nations[A].cities_built = static_cast<uint8_t>(c.cities);
        EXPECT_EQ(GrainCardsByRule(A, c.loss), c.used) << c.grain << " grain, " << c.tokens << " tokens";
    }
}

// --- Monotheism ------------------------------------------------------------------------------

TEST_F(Calamity, MonotheismConvertsANeighbouringCityOrTokens) {
    // Position 20 is A's base, and the other three are its neighbours. Each change below removes
    // one target, so the order of the steps matters: B's Theology remains in force to the end.
    Link({{20, 21}, {20, 22}, {20, 23}});
    Place(20, {{A, 14}});
    PlaceCity(21, B);
    Place(22, {{C, 3}, {D, 2}});
    PlaceCity(23, kPirate);
    Nations[A].advance[kMonotheism] = 1;
    ListConversionTargets(A);
    ASSERT_EQ(ChoiceCount, 2);  // the pirate city is never a target
    EXPECT_EQ(ChoiceList[0], 21);
    EXPECT_EQ(ChoiceList[1], 22);
    // Theology protects B's city, which leaves the tokens at 22 as the sole target.
    Nations[B].advance[kTheology] = 1;
    ListConversionTargets(A);
    ASSERT_EQ(ChoiceCount, 1);
    Nations[D].advance[kMonotheism] = 1;  // protects every token there
    ListConversionTargets(A);
    EXPECT_EQ(ChoiceCount, 0);
    // D's protection is lifted again, so that the stock alone explains the empty list that
    // follows.
    Nations[D].advance[kMonotheism] = 0;
    Nations[A].stock = 4;  // five tokens there need five in stock
    Nations[A].treasury = static_cast<uint8_t>(TokensForPlayerCount(4) - 4 - 14);
    ListConversionTargets(A);
    EXPECT_EQ(ChoiceCount, 0);
}

// Taking the city would give A six cities, which need 12 tokens. With 10 + 1 tokens it converts
// the five foreign tokens instead, with 11 + 1 it can support the city and takes it.
TEST_F(Calamity, TheComputerConvertsACityOnlyWithTokensToSpare) {
    struct Case {
        int tokens;
        int converted;
    } cases[] = {{10, 22}, {11, 21}};  // one more far away
    for (const Case& c : cases) {
        Fresh();
        Link({{20, 21}, {20, 22}});
        for (int k = 0; k < 5; ++k) PlaceCity(110 + k, A);
        Place(20, {{A, c.tokens}});
        PlaceCity(21, B);
        Place(22, {{C, 3}, {D, 2}});
        Nations[A].advance[kMonotheism] = 1;
        ResolveMonotheism();
        if (c.converted == 21) {
            EXPECT_EQ(CityBuilt[21].owner, A);
            EXPECT_EQ(TerrAt(21).loss_mark[B - 1], 1);
        } else {
            // The three tokens of C and the two of D are replaced one for one, so A ends with five
            // there. The former owners get their loss marks.
            EXPECT_EQ(TokensAt(22, A), 5);
            EXPECT_EQ(TokensAt(22, C), 0);
            EXPECT_EQ(TerrAt(22).loss_mark[D - 1], 1);
        }
        ExpectIntact();
    }
}

// --- Elimination -----------------------------------------------------------------------------

TEST_F(Calamity, ANationWithoutUnitsLeavesAndItsCardsGoBack) {
    for (int n = A; n <= C; ++n) Place(30 + n, {{n, 2}});
    PlaceCity(100, D);  // a city alone keeps D in the game
    Place(40, {{B, 1}});
    Deal(A, 3);
    Deal(A, 22);
    // A is the giver of B's card. Once A has left, that entry must become 255, or the card would
    // still point to a nation out of play.
    Deal(B, 20, A);
    // A has units in two places, the two tokens at 31 and the one from the fresh board at 141.
    // Both must go before the check finds A without units.
    TakeTokensToStock(31, A, 2);
    TakeTokensToStock(141, A, 1);
    CheckEliminations();
    EXPECT_EQ(Nations[A].player_kind, kNotInPlay);
    EXPECT_EQ(Nations[D].player_kind, kComputer);
    EXPECT_EQ(NationsInGame, 3);
    EXPECT_EQ(Options.computers, 3);
    EXPECT_EQ(Nations[A].calamities_held, 0);
    EXPECT_EQ(Nations[A].goods[3], 0);
    EXPECT_EQ(Nations[B].calamity_from[0], 255);
    EXPECT_FALSE(RunIntegrityChecks().AnyFailed());
}

TEST_F(Calamity, EliminationsEndTheGameAtOneMachineAndByEmail) {
    // The last human at one machine, the last but one nation, a play-by-email game.
    for (int ending = 0; ending < 3; ++ending) {
        Fresh();
        // Each ending gets its own directory, so the files written for the email game do not meet
        // those of another pass.
        ScratchDir dir;
        for (int n = A; n <= D; ++n) Place(30 + n, {{n, 1}});
        if (ending == 0) {
            Nations[A].player_kind = kHuman;
            // The kinds of the nations and the counts in Options describe the same players, so
            // both are changed here.
            Options.humans = 1;
            Options.computers = 3;
        }
        if (ending == 2) {
            Nations[A].player_kind = kHuman;
            // The email flag selects the other way out: the program ends instead of returning to
            // the title.
            Options.flags |= kOptPbem;
            WriteBytes("THRC0302.pl4", {1});
            WriteBytes("AFRC0302.hst", {1});
            WriteBytes("game.hst", {1});  // no exchange file
            WriteBytes("keep.dat", {1});
        }
        TakeTokensToStock(31, A, 1);
        TakeTokensToStock(141, A, 1);
        if (ending == 1) {
            // B and C lose both of their tokens as well, which leaves D as the one nation on the
            // board.
            for (int n = B; n <= C; ++n) {
                TakeTokensToStock(30 + n, n, 1);
                TakeTokensToStock(140 + n, n, 1);
            }
        }
        if (ending == 2) {
            EXPECT_THROW(CheckEliminations(), ProgramExit);
            // The exchange files are removed on the way out. The names that do not follow that
            // pattern must survive, even with the same extension.
            EXPECT_FALSE(plat::FileExists("THRC0302.pl4"));
            EXPECT_FALSE(plat::FileExists("AFRC0302.hst"));
            EXPECT_TRUE(plat::FileExists("game.hst"));
            EXPECT_TRUE(plat::FileExists("keep.dat"));
            EXPECT_EQ(ExitMessage[0], '\0');
        } else {
            EXPECT_THROW(CheckEliminations(), TitleRestartJump) << "ending " << ending;
        }
    }
}

}  // namespace

namespace {

// The earthquake keeps ten neighbour records a city: every territory of the real board where a
// city may stand keeps to them (the open seas have more).
TEST(CalamityRealBoard, NoTerritoryHasMoreThanTenNeighboursByLandAndCoast) {
    if (!realboard::DataSetPresent()) GTEST_SKIP() << "the data set has not been built";
    // The board is set up in a child process. The body returns 0 for success, 1 when the board
    // cannot be set up and 2 when a territory has too many neighbours.
    headless::InChild("", [] {
        for (int players = 3; players <= 8; ++players) {
            if (!realboard::SetUpBoard(players)) return 1;
            for (int p = 0; p < kTerritories; ++p) {
                if (IsOpenSea(TerrFlag[p])) continue;
                // A neighbour may be in both the land and the coast list, so each is counted once
                // before the comparison with kQuakeNeighbours.
                std::vector<int> seen;
                for (const int16_t* list : {LandAdj[p], CoastAdj[p]})
                    for (int i = 0; i < AdjCount(list); ++i)
                        if (std::find(seen.begin(), seen.end(), AdjAt(list, i)) == seen.end()) seen.push_back(AdjAt(list, i));
                if (seen.size() > static_cast<size_t>(kQuakeNeighbours)) return 2;
            }
        }
        return 0;
    });
}

}  // namespace

namespace {

// No token far away is placed here, so a nation can lose its last unit and leave the game in the
// middle of the phase.
class CalamityPhase : public CalamityBoard {};

// Every calamity of the deck through the phase driver on random boards: cities and tokens on a
// chain of land territories and the volcanoes, random advances and givers. The driver checks the
// board after every calamity and would end the program on any inconsistency.
TEST_F(CalamityPhase, RandomBoardsStayConsistentThroughEveryCalamity) {
    const int land[] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 52, 127, 76, 78, 83};
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        NewBoard();
        // The seed fixes every random draw that follows, so a failure reported with its seed can
        // be repeated on the same board.
        RandomSeed = seed;
        // Consecutive entries are linked, 17 links for the 18 positions, so the volcano
        // territories are connected to the land chain too.
        for (size_t i = 0; i + 1 < std::size(land); ++i) Link({{land[i], land[i + 1]}});
        for (int p : land) SetTerritory(p, 1 + ScaleRandom(::Random(), 4), ::Random() % 2 == 0);
        for (int p : land) {
            const int n = 1 + ScaleRandom(::Random(), 4);
            if (::Random() % 3 == 0)
                PlaceCity(p, n);
            else
                Place(p, {{n, 1 + ScaleRandom(::Random(), 6)}});
        }
        for (int n = 1; n <= 4; ++n) {
            for (int a = 0; a < kAdvanceCount; ++a) Nations[n].advance[a] = ::Random() % 4 == 0;
            Nations[n].player_kind = kComputer;
        }
        Options.flags |= kOptExtraCalamities;
        for (int card = kFirstCalamity; card <= kLastCardId; ++card) {
            const int n = 1 + ScaleRandom(::Random(), 4);
            // The giver is 255 in about half of the draws, otherwise the next nation in the
            // circle: 1 + n % 4 turns 1 into 2 and 4 into 1. A nation is therefore never its own
            // giver.
            const int giver = ::Random() % 2 == 0 ? 255 : 1 + (n % 4);
            Deal(n, card, giver);
        }
        for (int g = 0; g < 3; ++g) Deal(1 + g, kGrainCard);
        TurnOrder[0] = 1;
        try {
            ResolveCalamities();
            ResolveMonotheism();
        } catch (const TitleRestartJump&) {
            // Every nation but one gone: the game ended.
        }
        // The checks also run after an early end of the game, since a restart must not leave a
        // damaged board behind.
        const IntegrityReport r = RunIntegrityChecks();
        EXPECT_FALSE(r.AnyFailed()) << "seed " << seed;
        EXPECT_EQ(HasCalamities(), 0) << "seed " << seed;
        for (int n = 1; n <= 4; ++n) {
            EXPECT_LE(Nations[n].tokens_inplay + Nations[n].stock + Nations[n].treasury, TokensForPlayerCount(4));
            for (int p = 0; p < kPositions; ++p) EXPECT_GE(TerrAt(p).NumTok[n - 1], 0) << "seed " << seed;
        }
    }
}

}  // namespace

namespace {

class CalamityScreens : public CalamityBoard {};

// A person owing 3 points with only a city (5 to reduce) cannot meet the loss exactly: FINISHED
// does nothing at first, is enabled once the city is reduced, and the screen is left.
TEST_F(CalamityScreens, TheLossScreenCanBeLeftWhenEveryMoveOvershoots) {
    headless::InChild("click 366 439\nwait 100\nclick 416 419\nwait 100\nclick 366 439\n", [] {
        // With no demo players and A set to human, the screen waits for the clicks instead of
        // choosing by itself.
        DemoPlayers = 0;
        NewBoard();
        Nations[A].player_kind = kHuman;
        PlaceCity(100, A);
        NationLosesUnits(A, 3, "Famine", 21, 0, 0);
        // The city is gone and no tokens came back, so 5 points were paid for the 3 owed. The
        // child reports that state as 0.
        return Nations[A].cities_built == 0 && Nations[A].tokens_inplay == 0 ? 0 : 1;
    });
}

// FINISHED waits until every point is assigned; the arrows stop at each nation's capacity.
TEST_F(CalamityScreens, TheAssignmentCannotFinishWithPointsLeft) {
    // Columns of B, C and D centred at 220, 320 and 420: B's right arrow three times (capacity
    // 2), FINISHED too early, D's right arrow twice, C's left arrow once (nothing to take back).
    headless::InChild(
        "click 233 414\nwait 50\nclick 233 414\nwait 50\nclick 233 414\nwait 50\nclick 366 439\nwait 50\n"
        "click 433 414\nwait 50\nclick 433 414\nwait 50\nclick 306 414\nwait 50\nclick 366 439\n",
        [] {
            DemoPlayers = 0;
            NewBoard();
            Nations[A].player_kind = kHuman;
            std::memset(SecondaryCapacity, 0, sizeof SecondaryCapacity);
            SecondaryCapacity[B] = 2;
            SecondaryCapacity[C] = 3;
            SecondaryCapacity[D] = 3;
            // Four points are to be assigned. B's third click is refused at its capacity of 2,
            // which leaves two points for D. C's left arrow at zero must neither go negative nor
            // free a point.
            ChooseSecondaryAssignments(A, -1, 4, "assign");
            return UnitsLost[B] == 2 && UnitsLost[C] == 0 && UnitsLost[D] == 2 ? 0 : 1;
        });
}

}  // namespace
