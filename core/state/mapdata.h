// The board's geometry read from the map files: territory shapes, outlines, the three adjacency
// lists with the territories out of play removed, the land matrix and the route tables.
//
// Every file begins with an unsigned 32-bit byte count of the data that follows; the records are
// copied into one block of that size. Bad data ends the program with a message naming the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/state/territory.h"

constexpr int kBorderTerritories = 157;
constexpr int kMapWidth = 1716;
constexpr int kMapHeight = 568;

// A shape record inside ShapeData: span_count, first_row, last_row, then span_count
// (x_start, x_end) pairs; a non-negative x_start begins the next row, a negative one continues the
// row at -x_start.
extern std::vector<int16_t> ShapeData;
extern const int16_t* TerrShapes[kPositions];
// Walks the spans of position p's shape: calls f(row, x_start, x_end) for every span.
template <class F>
void WalkShape(int p, F f) {
    const int16_t* s = (p >= 0 && p < kPositions) ? TerrShapes[p] : nullptr;
    if (!s) return;
    const int spans = s[0];
    int row = s[1] - 1;
    for (int i = 0; i < spans; ++i) {
        int start = s[3 + 2 * i];
        const int end = s[4 + 2 * i];
        if (start >= 0)
            ++row;
        else
            start = -start;
        f(row, start, end);
    }
}
// An outline inside its block: count, start_row (+6 on load), count x values (magnitude +8).
extern std::vector<int16_t> BorderData1, BorderData2;
extern const int16_t* TerrBorders[kBorderTerritories];

// An adjacency list: count, then count neighbour positions.
extern std::vector<int16_t> LandAdjData, CoastAdjData, SeaAdjData;
extern int16_t* LandAdj[kPositions];
extern int16_t* CoastAdj[kPositions];
extern int16_t* SeaAdj[kPositions];
extern uint8_t LandAdjMatrix[kTerritories][kTerritories];

inline int AdjCount(const int16_t* list) { return list != nullptr ? list[0] : 0; }
inline int AdjAt(const int16_t* list, int i) { return list[1 + i]; }
bool AdjContains(const int16_t* list, int position);

void LoadTerrShapes();
void LoadTerrBorders();
void LoadMapShapes();   // shapes then outlines
void FreeMapData();     // shapes, outlines and adjacency blocks

// The parsers behind the loaders, for data already in memory: false with *error set when the data
// is bad. They fill the globals only on success.
bool ParseShapeFile(const std::vector<uint8_t>& bytes, const char* name, std::string* error);
bool ParseBorderFile(const std::vector<uint8_t>& bytes, int first, int count, std::vector<int16_t>* block,
                     const char* name, std::string* error);
bool ParseAdjacencyFile(const std::vector<uint8_t>& bytes, std::vector<int16_t>* block, int16_t** lists,
                        const char* name, std::string* error);

// Removes the positions whose TerrInPlay entry is 0 from every list, then builds LandAdjMatrix.
void RemoveOutOfPlayPositions();
