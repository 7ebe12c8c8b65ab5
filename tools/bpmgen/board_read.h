// The parts of the board files the territory plans are made from: the flag
// file and the three adjacency lists, read with every count and index checked.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bpmgen {

inline constexpr int kPositions = 160;
inline constexpr int kTerritories = 157;  // positions 157..159 are second coasts
inline constexpr int kBoardVariants = 14;

struct TerritoryFlags {
    bool coastal = false;
    int start_nation = 0;  // 1..9, 0 none
    int pop_limit = 0;
    bool city_site = false;
    bool flood_plain = false;
    bool ai_flag = false;
    std::array<bool, kBoardVariants> in_play{};
};

struct BoardData {
    std::array<TerritoryFlags, kPositions> flags;
    std::array<std::vector<int>, kPositions> land, coast, sea;
};

// The eight open seas, fixed by the game whatever the flag file says.
bool IsOpenSea(int position);
// The territory a position belongs to (second coasts belong to 57, 13 and 135).
int TerritoryOf(int position);

bool ReadTerrFlagFile(const std::string& path, std::array<TerritoryFlags, kPositions>& out, std::string& err);
bool ReadAdjacencyFile(const std::string& path, std::array<std::vector<int>, kPositions>& out, std::string& err);
// Reads terrflag.dat, landadj.dat, coastadj.dat and seaadj.dat from dir.
bool ReadBoard(const std::string& dir, BoardData& out, std::string& err);

}  // namespace bpmgen
