// Making a nation's territory plan from the board: values, plan flags and
// city-site values per position, and the file that carries them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board_read.h"
#include "plans.h"

namespace bpmgen {

inline constexpr uint8_t kHold = 1, kTarget = 2, kPriority = 4;
inline constexpr size_t kHeaderBytes = 43;
inline constexpr size_t kPlanFileBytes = kHeaderBytes + 3 * kPositions;  // 523

struct TerritoryPlan {
    std::array<int8_t, kPositions> value{};
    std::array<uint8_t, kPositions> flags{};
    std::array<int8_t, kPositions> city_value{};
};

// Positions in play on the board of a game of this many players.
std::array<bool, kPositions> InPlayFor(const BoardData& board, int players);
// Steps from nation m's starting territories to every territory: a land step
// counts 1, a coastal ship step 2, a crossing of open sea 6 or more;
// unreachable territories get kFar.
inline constexpr int kFar = 1000;
std::array<int, kPositions> HomeDistance(const BoardData& board, int nation, int players);

bool MakePlan(const BoardData& board, const PlanInfo& info, TerritoryPlan& out, std::string& err);

std::vector<uint8_t> EncodePlan(const PlanInfo& info, const TerritoryPlan& plan);
bool DecodePlan(const std::vector<uint8_t>& bytes, TerritoryPlan& out, std::string& err);

}  // namespace bpmgen
