// Tokens between the map and a nation's stock and treasury. The counts are bytes: every change
// stops at 0 and at 255 instead of wrapping.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/state/game_state.h"

inline uint8_t ClampedByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// k tokens left the map for the stock.
inline void ReturnTokensToStock(int n, int k) {
    Nation& nat = Nations[n];
    nat.tokens_inplay = ClampedByte(nat.tokens_inplay - k);
    nat.stock = ClampedByte(nat.stock + k);
}

// k tokens came from the stock onto the map.
inline void TakeTokensFromStock(int n, int k) { ReturnTokensToStock(n, -k); }

// k tokens of the stock went into the treasury.
inline void MoveStockToTreasury(int n, int k) {
    Nation& nat = Nations[n];
    nat.stock = ClampedByte(nat.stock - k);
    nat.treasury = ClampedByte(nat.treasury + k);
}

inline bool NationInPlay(int n) { return Nations[n].player_kind != 0; }
inline bool CityStands(int p) { return (CityBuilt[p].flags & 0x01) != 0; }
inline int TokensAt(int p, int n) { return TerrAt(p).NumTok[n - 1]; }
// The nations 1..9 in play, in number order, into TurnOrder.
void SetTurnOrderByNumber();
