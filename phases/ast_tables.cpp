// The succession chart rows and the requirements for entering each square.
#include <array>

#include "phases/advance_tables.h"

namespace {

// Where epochs 1..4 begin on a nation's row, and the costs of its epoch-4 squares up to square 15.
struct ChartRow {
    // Ascending: with {5, 8, 11, 14} squares 0 to 4 are epoch 0, 5 to 7 epoch 1, 8 to 10 epoch 2,
    // 11 to 13 epoch 3, and epoch 4 starts at 14.
    int epoch_start[4];
    // Indexed from the first epoch-4 square. A row that starts epoch 4 at 14 has two such squares
    // and leaves the third entry 0; a start before 13 would need more entries.
    int16_t epoch4_costs[3];
};

constexpr ChartRow kRows[kAstRows] = {
    {{5, 8, 11, 14}, {1300, 1600, 0}},   {{5, 8, 11, 14}, {1400, 1700, 0}},
    {{6, 8, 11, 13}, {1200, 1500, 1800}}, {{6, 9, 11, 13}, {1200, 1400, 1700}},
    {{5, 9, 11, 14}, {1300, 1600, 0}},   {{5, 8, 10, 13}, {1200, 1500, 1800}},
    {{5, 8, 10, 14}, {1500, 1800, 0}},   {{4, 7, 10, 14}, {1600, 1900, 0}},
    {{4, 7, 10, 13}, {1300, 1600, 1900}},
};

using Chart = std::array<std::array<AstSquare, kAstSquares>, kAstRows>;
using Requirements = std::array<std::array<AstRequirement, kAstSquares>, kAstRows>;

constexpr Chart BuildChart() {
    Chart chart{};
    for (int r = 0; r < kAstRows; ++r) {
        for (int s = 0; s < kAstSquares; ++s) {
            int16_t epoch = 0;
            for (int e = 0; e < 4; ++e)
                if (s >= kRows[r].epoch_start[e]) epoch = static_cast<int16_t>(e + 1);
            // Must come before the costs are set: with epoch 4 starting at 13, square 16 would
            // read epoch4_costs[3], past the end.
            if (s == kAstLastSquare) epoch = 5;
            int16_t cost = 0;
            // Squares of epochs 1 to 3 get 2, 3 and 4. AstChartMove reads the cost just when the
            // next square is of epoch 4.
            if (epoch >= 1 && epoch <= 3) cost = static_cast<int16_t>(epoch + 1);
            if (epoch == 4) cost = kRows[r].epoch4_costs[s - kRows[r].epoch_start[3]];
            chart[r][s] = AstSquare{epoch, cost};
        }
    }
    return chart;
}

constexpr Chart kChart = BuildChart();

constexpr Requirements BuildRequirements() {
    constexpr uint8_t kCities[6] = {0, 2, 3, 4, 5, 5};
    constexpr uint8_t kGroups[6] = {0, 0, 3, 5, 5, 5};
    constexpr uint8_t kAdvances[6] = {0, 0, 0, 9, 9, 9};
    Requirements req{};
    for (int r = 0; r < kAstRows; ++r) {
        for (int s = 0; s < kAstSquares; ++s) {
            const int epoch = kChart[r][s].epoch;
            AstRequirement& q = req[r][s];
            q.cities = kCities[epoch];
            q.groups = kGroups[epoch];
            q.advances = kAdvances[epoch];
            q.epoch = static_cast<uint8_t>(epoch == 5 ? 4 : epoch);
            if (epoch == 4) q.cost_hundreds = static_cast<uint8_t>(kChart[r][s].cost / 100);
            // The last square has cost 0 in the chart, so it takes over the cost of the square
            // before: 1800 becomes 18.
            if (s == kAstLastSquare) q.cost_hundreds = static_cast<uint8_t>(kChart[r][s - 1].cost / 100);
        }
    }
    return req;
}

constexpr Requirements kRequirements = BuildRequirements();

}  // namespace

// A plain array cannot be initialised from a std::array, so the 17 squares are written out one by
// one; a change of kAstSquares needs a change here too.
#define SQUARES(T, r)                                                                                       \
    {T[r][0], T[r][1], T[r][2],  T[r][3],  T[r][4],  T[r][5],  T[r][6],  T[r][7], T[r][8],                 \
     T[r][9], T[r][10], T[r][11], T[r][12], T[r][13], T[r][14], T[r][15], T[r][16]}

const AstSquare AstChart[kAstRows][kAstSquares] = {
    SQUARES(kChart, 0), SQUARES(kChart, 1), SQUARES(kChart, 2), SQUARES(kChart, 3), SQUARES(kChart, 4),
    SQUARES(kChart, 5), SQUARES(kChart, 6), SQUARES(kChart, 7), SQUARES(kChart, 8),
};

const AstRequirement AstRequirements[kAstRows][kAstSquares] = {
    SQUARES(kRequirements, 0), SQUARES(kRequirements, 1), SQUARES(kRequirements, 2),
    SQUARES(kRequirements, 3), SQUARES(kRequirements, 4), SQUARES(kRequirements, 5),
    SQUARES(kRequirements, 6), SQUARES(kRequirements, 7), SQUARES(kRequirements, 8),
};

#undef SQUARES

int AstEpochOf(int n) {
    if (n < 1 || n > kAstRows) return 0;
    const int square = Nations[n].ast_square;
    // A square past the end gives 0 here, while AstChartMove treats it as the last square.
    if (square > kAstLastSquare) return 0;
    return AstChart[n - 1][square].epoch;
}
