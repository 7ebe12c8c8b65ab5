// Which territory plan files exist, what each one assumes about the other
// nations, and how the game picks a file and a starting territory.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "board_read.h"

namespace bpmgen {

inline constexpr int kNations = 9;

enum class Presence { kAbsent, kMaybe, kPresent };

struct PlanInfo {
    std::string name;  // e.g. "AFRC40.bpm"
    int nation = 0;    // 1..9
    int players = 0;   // 3..8
    std::array<Presence, kNations + 1> others{};  // what the file assumes of each other nation
};

// The nations that may be chosen with this many players (every game of more
// than three nations names nation 2 IBERIA).
std::vector<int> ChoosableNations(int players);
// The board variant of a game of this many players.
int BoardVariantFor(int players);
// start_nation of a position once the game has adjusted it for the number of nations.
int StartNationFor(const TerritoryFlags& f, int position, int players);

// Every plan file a game can ask for, with its assumptions.
std::vector<PlanInfo> AllPlanInfos();

// The file name the game asks for: nation n with this many players, n human or
// not, and in_play[m] for every nation 1..9 (in_play[n] is true).
std::string PlanFileName(int n, int players, bool human, const std::array<bool, kNations + 1>& in_play);

}  // namespace bpmgen
