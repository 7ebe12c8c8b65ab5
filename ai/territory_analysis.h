// The territory analysis of a nation's row, the silent what-if of a conflict, and the worth of a
// nation's position on a predicted board.
#pragma once

#include <cstdint>

#include "ai/movement_planner.h"  // EvaluatePosition
#include "core/state/game_state.h"

constexpr uint16_t kAnEmptyOpen = 0x0001;
constexpr uint16_t kAnEmptyRing = 0x0002;
constexpr uint16_t kAnEmptySafe = 0x0004;
constexpr uint16_t kAnEmptyRingOwn = 0x0008;
constexpr uint16_t kAnEnemy = 0x0010;
constexpr uint16_t kAnThreatened = 0x0020;
constexpr uint16_t kAnRingThreatened = 0x0040;
constexpr uint16_t kAnSafe = 0x0080;
constexpr uint16_t kAnRingSafe = 0x0100;
constexpr uint16_t kAnShared = 0x0200;
constexpr uint16_t kAnContestedEmpty = 0x0400;
constexpr uint16_t kAnIsolatedEnemy = 0x0800;

void AnalyseAreas(int n);
// What a silent conflict puts back: the territory record and the records of the nations with
// tokens there (the only ones a conflict changes), bit n of present for nation n.
struct SilentConflictSave {
    TerrRecord record;
    uint16_t present;
    Nation nations[kNationRecords];
};
// Resolves a conflict at p without a trace on screen or stock, saving first what it changes;
// false, with nothing to put back, when p holds no conflict.
bool BeginSilentConflict(int p, SilentConflictSave& saved);
void EndSilentConflict(int p, const SilentConflictSave& saved);

// What a silent conflict at p leaves of the territory record, as far as the planners read it; the
// conflict's UnitsLost and CitiesLost are set as the conflict itself sets them. A conflict's
// outcome is remembered by what it reads (the tokens and presence there, a city standing, the
// population limit and who knows Metalworking): the same question is asked many times in a plan.
struct ConflictOutcome {
    uint8_t nations;        // NumOccupyingNations after
    uint8_t occupying[13];  // OccpNat after
    int8_t tokens[13];      // NumTok after
};
ConflictOutcome SilentConflictOutcome(int p);
// Set, every remembered outcome is recomputed and compared (a mismatch stops the program).
extern bool CheckConflictOutcomes;
void ForgetConflictOutcomes();
// Tokens nation n would lose in a conflict at p with extra more tokens; *left the nations left.
int WhatIfConflict(int p, int n, int extra, int* left = nullptr);
// The isolated enemy holdings n values get loss mark 1.
void MarkIsolatedEnemyAreas(int n);
