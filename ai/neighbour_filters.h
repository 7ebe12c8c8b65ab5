// The planners' position lists: the land neighbours of a position that pass a test, ordered by
// what the nation wants, and the small judgements the planning steps share.
#pragma once

#include <cstdint>

#include "core/state/territory.h"

// Only the first count entries are ever read: the rest is left as it comes (a list is made in the
// planners' inner loops, and clearing the whole array cost more than filling it).
struct PositionList {
    int count = 0;
    int list[kPositions];
    void Add(int p) {
        if (count < kPositions) list[count++] = p;
    }
    bool Contains(int p) const {
        for (int i = 0; i < count; ++i)
            if (list[i] == p) return true;
        return false;
    }
};

// Set while the spare test spreads (OnwardDone is then not recorded).
extern int32_t SpreadFull;
extern int32_t InSpareTest;
extern int32_t MarkedAreaDropped;

bool PassesFilter(int b, int n, int code);
void NeighbourFilter(PositionList& out, int p, int n, int code);
void TargetNeighbours(PositionList& out, int p, int n, int code);
void SecondRing(int centre, PositionList& out, const PositionList& first, int n, int code);
void SortCandidateAreas(int* count, int* list, int n, int reference, int flags);
inline void SortCandidates(PositionList& l, int n, int reference, int flags) {
    SortCandidateAreas(&l.count, l.list, n, reference, flags);
}
int StrongestEnemyNear(int p, int n, int mode, int* enemy);
int TokensToHold(int enemy_tokens, int p, int n, int enemy);
int ReachableForCity(int p, int n, int mode);
int CanSpareToken(int a, int n, int amount, int target);
int TopUpThreatenedNeighbours(int a, int n);
