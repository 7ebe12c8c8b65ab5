// The fixed territory properties of "terrflag.dat", the adjustments by the number of nations,
// the territories in play for the board variant, and the nation variant.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/state/territory.h"

constexpr int16_t kTerrFlagVersion = 3;
constexpr int kBoardVariants = 14;

#pragma pack(push, 1)
struct TerrFlagRecord {
    uint8_t terrain;   // bit 1 coastal; bits 4-7 start_nation
    uint8_t site;      // bits 3-5 pop_limit; bit 6 city_site; bit 7 flood_plain
    uint8_t map_flags; // bit 0 ai_flag; bit 1 open_sea; bit 2 island
    int16_t token_x, token_y;
    int16_t ship_x, ship_y;
    int16_t city_x, city_y;
    int16_t limit_x, limit_y;  // limit_x 5000 or more: no marker
    int8_t view_col, view_row;
    uint8_t in_play[kBoardVariants];
};
#pragma pack(pop)
static_assert(sizeof(TerrFlagRecord) == 35);
static_assert(offsetof(TerrFlagRecord, limit_x) == 15 && offsetof(TerrFlagRecord, in_play) == 21);

constexpr uint8_t kTerrainCoastal = 0x02;
constexpr uint8_t kSiteCitySite = 0x40;
constexpr uint8_t kSiteFloodPlain = 0x80;
constexpr uint8_t kMapAiFlag = 0x01;
constexpr uint8_t kMapOpenSea = 0x02;
constexpr uint8_t kMapIsland = 0x04;
constexpr int16_t kNoLimitMarker = 5050;

inline int StartNation(const TerrFlagRecord& r) { return r.terrain >> 4; }
inline void SetStartNation(TerrFlagRecord& r, int n) {
    r.terrain = static_cast<uint8_t>((r.terrain & 0x0F) | (n << 4));
}
inline bool IsCoastal(const TerrFlagRecord& r) { return (r.terrain & kTerrainCoastal) != 0; }
inline int PopLimit(const TerrFlagRecord& r) { return (r.site >> 3) & 7; }
inline bool IsCitySite(const TerrFlagRecord& r) { return (r.site & kSiteCitySite) != 0; }
inline bool IsFloodPlain(const TerrFlagRecord& r) { return (r.site & kSiteFloodPlain) != 0; }
inline bool IsOpenSea(const TerrFlagRecord& r) { return (r.map_flags & kMapOpenSea) != 0; }
inline bool IsIsland(const TerrFlagRecord& r) { return (r.map_flags & kMapIsland) != 0; }

extern TerrFlagRecord TerrFlag[kPositions];
extern int16_t OverviewTokenX[kPositions], OverviewTokenY[kPositions];
extern int16_t OverviewShipX[kPositions], OverviewShipY[kPositions];
extern int16_t OverviewCityX[kPositions], OverviewCityY[kPositions];
extern uint8_t TerrInPlay[kPositions];
extern uint8_t AiTerritoryMarks[9][kPositions];  // row nation - 1
extern int16_t BoardVariant;
// Where nation 2 is drawn on the nation-choice map; follows the nation variant.
extern int16_t Nation2ChoiceX, Nation2ChoiceY;

// The eight open seas and the eleven islands.
extern const uint8_t kOpenSeas[8];
extern const uint8_t kIslands[11];

// 7 x more_than_three + PlayerCount - 2.
int16_t ComputeBoardVariant(int player_count, bool more_than_three);

// Reads "terrflag.dat" into TerrFlag and derives the overview tables and marks. Bad or missing
// data ends the program with a message naming the file.
void ReadTerrFlagFile();
// The same from bytes already in memory; returns false with *error set for bad data.
bool ParseTerrFlagFile(const uint8_t* data, size_t size, char* error, size_t error_size);

// The records of "terrflag.dat" into out (kPositions of them) without touching the live tables;
// false when the file cannot be read or is bad.
bool LoadTerrFlagRecords(TerrFlagRecord* out);

void SelectTerritoriesInPlay();
void ApplyNationVariant();
