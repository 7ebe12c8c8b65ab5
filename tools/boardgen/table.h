// The territory table and the board extras (unclaimed land, navigable
// waters, hand-made links), read from the readable sources under data/board.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "geo.h"

namespace boardgen {

constexpr int kPositions = 160;
constexpr int kTerritories = 157;
constexpr int kVariants = 14;

enum class Kind { kLand, kSea, kSecondCoast };

struct TerritoryRow {
  int pos = -1;
  std::string name;
  Kind kind = Kind::kLand;
  int coast_of = -1;        // second coasts: the territory they belong to
  int start_nation = 0;     // 0 none
  int pop_limit = 0;
  bool city_site = false;
  bool flood_plain = false;
  bool ai_flag = false;
  std::array<bool, 9> in_play_by_players{};  // index = player count (3..8 used)
  std::vector<PointF> seeds;                 // map pixels
};

struct Link {
  int a = -1, b = -1;
};

struct BoardExtras {
  std::vector<PointF> void_seeds;  // land that belongs to no territory
  std::vector<PointF> navigable;   // water bodies ships use without an open sea
  std::vector<Link> coast_add, coast_remove, land_add, land_remove;
  // Territories with a second coast: points in the water of their own (first) coast.
  std::vector<std::pair<int, std::vector<PointF>>> main_coast;
};

struct Table {
  std::vector<TerritoryRow> rows;  // exactly kPositions, indexed by position
};

bool ReadTable(const std::string& path, const Projection& proj, Table& table, std::string& err);
bool ReadExtras(const std::string& path, const Projection& proj, BoardExtras& extras, std::string& err);

// The 14 in-play bytes of a territory, by board variant (7 x more_than_three + players - 2).
std::array<uint8_t, kVariants> VariantBytes(const TerritoryRow& row);

// Player count and more-than-three flag of the games that use each variant.
int PlayersOfVariant(int variant);

}  // namespace boardgen
