// The computer players' territory preferences: the territory plan files (.bpm), the choice of the
// file for a nation, loading, and the priority bonus of each plan.
//
// A plan file: a 43-byte header (not read), then three 160-byte rows at 43, 203 and 363: the
// nation's TerrValue, TerrPlanFlags and CitySiteValue rows. The tables are in ai/ai_state.h.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kBpmHeaderBytes = 43;
constexpr size_t kBpmFileBytes = 523;

// Writes the plan file name of the nation into buffer (at least 11 bytes). Combinations that
// cannot occur leave the buffer as it is.
void MakeBpmFileName(char* buffer, int nation);
// Looks the name up in catalogue 3, else reads the loose file. A file that is missing or shorter
// than 523 bytes leaves the nation's rows all zero; the result is then false.
bool LoadNationBpm(int nation, const char* name);
// The three rows from the bytes of a plan file; false (rows zeroed) when too short.
bool SetNationBpm(int nation, const uint8_t* data, size_t size);
// Every nation in play, 1..9, then TerrValueBase := TerrValue.
void LoadAllNationBpm();
// After a restore: TerrValueBase := TerrValue.
void ReloadNationBpm();
// TerrValue of every priority position := base + 5 when the nation has a token there, else base.
void MarkPriorityAreas(int nation);
