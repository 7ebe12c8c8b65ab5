// The advance tables and the succession chart tables agree with each other and with the rules.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "phases/advance_tables.h"
#include "trade/cards.h"

namespace {

// Checks constant tables in two ways: literal values for chosen entries, and loops that derive one
// table from another across a whole table. Holding builds the flag array that the cost, count,
// group and credit functions take. Lines and Content take an advance's text apart so that its
// figures can be compared with the numeric tables, and RowSum supplies the credit total for that
// comparison. The chart tests fix where the epochs begin and derive the requirements from them.
// Only the last test changes shared state, the global Nations, and it puts the entry back.
struct Holding {
    uint8_t held[kAdvanceCount] = {};
    Holding(std::initializer_list<int> ids) {
        // The write is unchecked, so each id must lie in 0..kAdvanceCount-1. A repeated id just
        // sets the same flag again.
        for (int id : ids) held[id] = 1;
    }
};

// Splits at each newline and keeps empty pieces: "a\nb" gives two lines, "a\n" gives "a" and an
// empty one, and empty text gives one empty line. A trailing newline in an advance text would
// therefore fail the line count in TextsAgreeWithTables.
std::vector<std::string> Lines(const char* text) {
    std::vector<std::string> lines;
    std::string s = text;
    size_t start = 0;
    for (;;) {
        size_t end = s.find('\n', start);
        lines.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

// The content after "\x8F<caption>\x8E " in one of the text's lines; empty when the caption is missing.
std::string Content(const char* text, const std::string& caption) {
    // The marker bytes stay in literals of their own because a hex escape takes in every hex digit
    // after it: "\x8F" written directly before "CATEGORY" would swallow the C and the A. The space
    // after \x8E ends that escape.
    const std::string head = "\x8F" + caption + "\x8E ";
    for (const std::string& line : Lines(text))
        if (line.compare(0, head.size(), head) == 0) return line.substr(head.size());
    return {};
}

// The first index is the advance that gives the credit, the second the one it is given towards, so
// this is all that advance k can ever contribute.
int RowSum(int k) {
    int sum = 0;
    for (int t = 0; t < kAdvanceCount; ++t) sum += AdvanceCredit[k][t];
    return sum;
}

TEST(AdvanceTables, IdsNamesAndCosts) {
    struct Case {
        int id;
        const char* name;
        const char* upper;
        int cost;
    };
    const Case cases[] = {
        {kPottery, "Pottery", "POTTERY", 45},           {kClothmaking, "Clothmaking", "CLOTHMAKING", 45},
        {kAgriculture, "Agriculture", "AGRICULTURE", 110}, {kRoadbuilding, "Roadbuilding", "ROADBUILDING", 160},
        {kEngineering, "Engineering", "ENGINEERING", 140}, {kAstronomy, "Astronomy", "ASTRONOMY", 80},
        {kMathematics, "Mathematics", "MATHEMATICS", 230}, {kDramaPoetry, "Drama & Poetry", "DRAMA & POETRY", 60},
        {kMilitary, "Military", "MILITARY", 180},          {kPhilosophy, "Philosophy", "PHILOSOPHY", 240},
        {kMysticism, "Mysticism", "MYSTICISM", 50},        {kTheology, "Theology", "THEOLOGY", 250},
    };
    // The twelve costs above add up to 1590, so the total of 3210 checked below leaves 1620 for
    // the advances not listed.
    for (const Case& c : cases) {
        EXPECT_STREQ(AdvanceName[c.id], c.name);
        EXPECT_STREQ(AdvanceNameUpper[c.id], c.upper);
        EXPECT_EQ(AdvanceCost[c.id], c.cost) << c.name;
    }
    for (int id = 0; id < kAdvanceCount; ++id) {
        std::string upper = AdvanceName[id];
        // std::toupper needs a value in unsigned char range, and plain char may be signed, hence
        // the inner cast. Spaces and the ampersand pass through unchanged.
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(upper, AdvanceNameUpper[id]);
    }
    Holding all({});
    for (uint8_t& h : all.held) h = 1;
    EXPECT_EQ(AdvanceCostTotal(all.held), 3210);
}

TEST(AdvanceTables, PrerequisitesAndTheirNames) {
    int with_prereq = 0;
    for (int id = 0; id < kAdvanceCount; ++id) {
        const int pre = AdvancePrereq[id];
        const std::string line = Content(AdvanceText[id], "PREREQUISITE:");
        // 0 stands for no prerequisite, so the advance with id 0 cannot serve as one. Such a text
        // must leave the caption out.
        if (pre == 0) {
            EXPECT_TRUE(line.empty()) << AdvanceName[id];
            continue;
        }
        ++with_prereq;
        EXPECT_EQ(line, std::string(AdvanceName[pre]) + ".");
        // With one level at most, testing the direct prerequisite is enough: Democracy needs Law,
        // and Law needs nothing.
        EXPECT_EQ(AdvancePrereq[pre], 0) << "prerequisites do not chain";
    }
    // Together with the six pairs below, this count proves that no other advance has a
    // prerequisite.
    EXPECT_EQ(with_prereq, 6);
    EXPECT_EQ(AdvancePrereq[kRoadbuilding], kEngineering);
    EXPECT_EQ(AdvancePrereq[kMining], kEngineering);
    EXPECT_EQ(AdvancePrereq[kDemocracy], kLaw);
    EXPECT_EQ(AdvancePrereq[kPhilosophy], kLaw);
    EXPECT_EQ(AdvancePrereq[kMonotheism], kEnlightenment);
    EXPECT_EQ(AdvancePrereq[kTheology], kEnlightenment);
}

TEST(AdvanceTables, GroupsAndFramesMatch) {
    // Indexed by bit number in AdvanceGroups. Each colour fits in one byte, so a frame can pack
    // two: 0x8402 is 132 on the left and 2 on the right.
    const int group_colour[kAdvanceGroupCount] = {132, 2, 12, 6, 8};
    for (int id = 0; id < kAdvanceCount; ++id) {
        std::vector<int> colours;
        for (int g = 0; g < kAdvanceGroupCount; ++g)
            if (AdvanceGroups[id] & (1u << g)) colours.push_back(group_colour[g]);
        const uint16_t frame = AdvanceFrame[id];
        if (colours.size() == 1) {
            EXPECT_EQ(frame, colours[0]) << AdvanceName[id];
        } else {
            // Must be an ASSERT, since the lines below index both entries; an advance without a
            // group also stops here.
            ASSERT_EQ(colours.size(), 2u) << AdvanceName[id];
            // Mysticism lists Arts on the left although Religion is the later group.
            const int left = frame >> 8, right = frame & 0xFF;
            EXPECT_TRUE((left == colours[0] && right == colours[1]) || (left == colours[1] && right == colours[0]))
                << AdvanceName[id];
        }
    }
    EXPECT_EQ(AdvanceFrame[kEngineering], 0x8402);
    EXPECT_EQ(AdvanceFrame[kMathematics], 0x020C);
    EXPECT_EQ(AdvanceFrame[kLiteracy], 0x0C06);
    EXPECT_EQ(AdvanceFrame[kMysticism], 0x0C08);
}

TEST(AdvanceTables, GroupsCovered) {
    struct Case {
        Holding holding;
        int groups;
    };
    const Case cases[] = {
        {Holding({}), 0},
        {Holding({kMysticism}), 2},
        {Holding({kPottery, kClothmaking, kAgriculture}), 1},
        {Holding({kEngineering}), 2},
        {Holding({kEngineering, kLiteracy}), 4},
        {Holding({kMathematics, kLiteracy, kMysticism, kEngineering}), 5},
        {Holding({kLaw, kDemocracy, kMilitary, kPhilosophy}), 1},
    };
    // Groups count once however many advances share them: Engineering has two and Literacy two
    // others, giving 4, while Law, Democracy, Military and Philosophy together give 1.
    for (const Case& c : cases) EXPECT_EQ(GroupsCovered(c.holding.held), c.groups);
    EXPECT_EQ(AdvancesHeldCount(Holding({kLaw, kDemocracy, kMilitary}).held), 3);
}

TEST(AdvanceTables, CreditsBetweenAdvances) {
    struct Case {
        Holding holding;
        int target;
        int credit;
    };
    const Case cases[] = {
        {Holding({kPottery, kClothmaking}), kMetalworking, 20},
        {Holding({kPottery, kClothmaking}), kDemocracy, 20},
        {Holding({kEngineering, kMathematics}), kPhilosophy, 45},
        {Holding({kEngineering, kMathematics}), kAstronomy, 40},
        {Holding({kEngineering, kMathematics}), kCoinage, 40},
        {Holding({kEngineering, kMathematics}), kMedicine, 40},
        {Holding({kRoadbuilding, kMining}), kEngineering, 0},
        {Holding({kRoadbuilding}), kMining, 10},
        {Holding({kMetalworking}), kMilitary, 20},
        {Holding({kMysticism, kDeism, kEnlightenment}), kTheology, 45},
        {Holding({kLiteracy, kDramaPoetry, kMusic}), kDemocracy, 45},
        {Holding({kLaw, kDemocracy, kMilitary, kPhilosophy, kMonotheism, kTheology}), kMedicine, 0},
        {Holding({kPottery}), kPottery, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdvanceCreditSum(c.holding.held, c.target), c.credit) << AdvanceName[c.target];

    // An advance gives nothing towards itself, which is why holding Pottery yields 0 for Pottery
    // above.
    for (int k = 0; k < kAdvanceCount; ++k) EXPECT_EQ(AdvanceCredit[k][k], 0) << AdvanceName[k];
    for (int k : {kLaw, kDemocracy, kMilitary, kPhilosophy, kMonotheism, kTheology})
        EXPECT_EQ(RowSum(k), 0) << AdvanceName[k];
}

// Each text's ratio line names the credits the advance gives and its cost; both follow the tables.
TEST(AdvanceTables, TextsAgreeWithTables) {
    const char* const captions[] = {"CATEGORY:", "COST:", "PREREQUISITE:", "CREDITS:",
                                    "CREDIT/COST RATIO:", "ATTRIBUTES:", "CALAMITY EFFECTS:"};
    for (int id = 0; id < kAdvanceCount; ++id) {
        const char* text = AdvanceText[id];
        const std::vector<std::string> lines = Lines(text);
        // Must be an ASSERT, because the loop below indexes lines by position.
        ASSERT_EQ(lines.size(), AdvancePrereq[id] ? 7u : 6u) << AdvanceName[id];
        size_t line = 0;
        for (const char* caption : captions) {
            // Skips the caption without moving line on, so CREDITS: is then expected at index 2
            // instead of 3.
            if (std::strcmp(caption, "PREREQUISITE:") == 0 && AdvancePrereq[id] == 0) continue;
            const std::string head = std::string("\x8F") + caption + "\x8E ";
            EXPECT_EQ(lines[line].compare(0, head.size(), head), 0) << AdvanceName[id] << " " << caption;
            EXPECT_GT(lines[line].size(), head.size());
            ++line;
        }
        EXPECT_EQ(Content(text, "COST:"), std::to_string(AdvanceCost[id]) + ".");
        int given = -1, cost = -1;
        // Only the two integers are read. The printed quotient is pinned by the samples below:
        // 70/160 is .4375 and appears as .44, 80/45 is 1.777 and appears as 1.77.
        ASSERT_EQ(std::sscanf(Content(text, "CREDIT/COST RATIO:").c_str(), "%d/%d = ", &given, &cost), 2);
        EXPECT_EQ(given, RowSum(id)) << AdvanceName[id];
        EXPECT_EQ(cost, AdvanceCost[id]) << AdvanceName[id];
    }
    EXPECT_EQ(Content(AdvanceText[kRoadbuilding], "COST:"), "160.");
    EXPECT_EQ(Content(AdvanceText[kRoadbuilding], "CREDIT/COST RATIO:"), "70/160 = .44.");
    EXPECT_EQ(Content(AdvanceText[kPottery], "CREDIT/COST RATIO:"), "80/45 = 1.77.");
    EXPECT_EQ(Content(AdvanceText[kMysticism], "CATEGORY:"), "Religion/Arts.");
}

TEST(AdvanceTables, MiningChoices) {
    const uint8_t goods[kMiningChoices] = {0, 4, 12, 11, 16, 18};
    const char* const names[kMiningChoices] = {"NONE", "IRON", "BRONZE", "SILVER", "GEMS", "GOLD"};
    for (int i = 0; i < kMiningChoices; ++i) {
        EXPECT_EQ(MiningGoods[i], goods[i]);
        EXPECT_STREQ(MiningGoodsName[i], names[i]);
        // Choice 0 is no card, so its name is not compared with CardName. For the others the goods
        // number indexes CardName: choice 2 holds 12, and CardName[12] must be BRONZE.
        if (i > 0) {
            EXPECT_STREQ(CardName[MiningGoods[i]], MiningGoodsName[i]);
        }
    }
}

// First square of each epoch 1..4 per nation, as the chart board shows them.
TEST(AstTables, EpochsBeginWhereTheChartSays) {
    const int starts[kAstRows][4] = {
        {5, 8, 11, 14}, {5, 8, 11, 14}, {6, 8, 11, 13}, {6, 9, 11, 13}, {5, 9, 11, 14},
        {5, 8, 10, 13}, {5, 8, 10, 14}, {4, 7, 10, 14}, {4, 7, 10, 13},
    };
    for (int r = 0; r < kAstRows; ++r) {
        EXPECT_EQ(AstChart[r][0].epoch, 0);
        EXPECT_EQ(AstChart[r][kAstLastSquare].epoch, 5);
        EXPECT_EQ(AstChart[r][kAstLastSquare].cost, 0);
        // Checking each start and the square before it, plus the rule below that epochs never
        // fall, fixes every square up to the start of epoch 4. For nation 1, squares 5 to 7 must
        // be epoch 1 and 8 to 10 epoch 2.
        for (int e = 1; e <= 4; ++e) {
            const int s = starts[r][e - 1];
            EXPECT_EQ(AstChart[r][s].epoch, e) << "nation " << r + 1 << " square " << s;
            EXPECT_EQ(AstChart[r][s - 1].epoch, e - 1) << "nation " << r + 1 << " square " << s - 1;
        }
        for (int s = 1; s < kAstSquares; ++s) EXPECT_GE(AstChart[r][s].epoch, AstChart[r][s - 1].epoch);
    }
    EXPECT_EQ(AstChart[8 - 1][4].epoch, 1);
    EXPECT_EQ(AstChart[8 - 1][3].epoch, 0);
    EXPECT_EQ(AstChart[3 - 1][6].epoch, 1);
    EXPECT_EQ(AstChart[3 - 1][5].epoch, 0);
}

TEST(AstTables, SquareCosts) {
    struct Case {
        int nation, square, cost;
    };
    const Case cases[] = {
        {1, 14, 1300}, {1, 15, 1600}, {2, 15, 1700}, {3, 13, 1200}, {3, 15, 1800}, {4, 14, 1400},
        {6, 14, 1500}, {7, 14, 1500}, {8, 15, 1900}, {9, 13, 1300}, {1, 0, 0},     {1, 5, 2},
        {1, 8, 3},     {1, 13, 4},    {8, 4, 2},
    };
    // In the cases below epoch 4 the cost field holds a small number equal to the cities required
    // there (2, 3 or 4); from epoch 4 on it holds an advance-cost total.
    for (const Case& c : cases) EXPECT_EQ(AstChart[c.nation - 1][c.square].cost, c.cost);
}

TEST(AstTables, RequirementsFollowTheEpochs) {
    struct Expect {
        int cities, groups, advances;
    };
    const Expect by_epoch[5] = {{0, 0, 0}, {2, 0, 0}, {3, 3, 0}, {4, 5, 9}, {5, 5, 9}};
    for (int r = 0; r < kAstRows; ++r) {
        for (int s = 0; s < kAstSquares; ++s) {
            const AstRequirement& q = AstRequirements[r][s];
            const int epoch = AstChart[r][s].epoch;
            // The last square, epoch 5, carries the epoch 4 requirements, so both share one entry.
            const Expect& e = by_epoch[epoch == 5 ? 4 : epoch];
            EXPECT_EQ(q.epoch, epoch == 5 ? 4 : epoch);
            EXPECT_EQ(q.cities, e.cities) << r + 1 << "/" << s;
            EXPECT_EQ(q.groups, e.groups) << r + 1 << "/" << s;
            EXPECT_EQ(q.advances, e.advances) << r + 1 << "/" << s;
            // The last square's own cost is 0, so it takes the total of the square before: nation
            // 8 has 1900 on square 15, hence 19 on the last. Square 0 is epoch 0, so s - 1 stays
            // in range.
            const int cost_hundreds = epoch == 4   ? AstChart[r][s].cost / 100
                                      : epoch == 5 ? AstChart[r][s - 1].cost / 100
                                                   : 0;
            EXPECT_EQ(q.cost_hundreds, cost_hundreds) << r + 1 << "/" << s;
        }
    }
    EXPECT_EQ(AstRequirements[8 - 1][kAstLastSquare].cost_hundreds, 19);
    EXPECT_EQ(AstRequirements[4 - 1][13].cost_hundreds, 12);
    EXPECT_EQ(AstRequirements[8 - 1][4].cities, 2);
}

TEST(AstTables, EpochOfANation) {
    // Nations is global, so the entry is copied and restored. The checks in between are EXPECTs,
    // which do not return early and skip the restore.
    const Nation saved = Nations[8];
    Nations[8].ast_square = 3;
    EXPECT_EQ(AstEpochOf(8), 0);
    Nations[8].ast_square = 4;
    EXPECT_EQ(AstEpochOf(8), 1);
    Nations[8].ast_square = 16;
    EXPECT_EQ(AstEpochOf(8), 5);
    Nations[8] = saved;
    // The chart has rows for nations 1 to 9 only; numbers on either side must give epoch 0.
    EXPECT_EQ(AstEpochOf(10), 0);
    EXPECT_EQ(AstEpochOf(0), 0);
}

}  // namespace
