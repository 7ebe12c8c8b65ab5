// The board: city-site and option bits, the unsaved snapshot before a movement, the nation that
// moves and the nations in the game, the positions' territories, and the clearing of the board.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/state/game_state.h"

constexpr uint8_t kCityPresent = 0x01;
constexpr uint8_t kCityPlanned = 0x02;

// GameOptions.flags bits.
constexpr uint16_t kOptMovesRecorded = 0x0001;
constexpr uint16_t kOptMoreThanThree = 0x0002;
constexpr uint16_t kOptNewGame = 0x0004;
constexpr uint16_t kOptExtraCalamities = 0x0010;
constexpr uint16_t kOptBuyAnyStack = 0x0020;
constexpr uint16_t kOptTwoPerCity = 0x0040;
constexpr uint16_t kOptPbem = 0x0080;
constexpr uint16_t kOptLocalFile = 0x0100;
constexpr uint16_t kOptAiLevelMask = 0x0C00;
constexpr int kOptAiLevelShift = 10;
constexpr uint16_t kOptTwoForTradeRound = 0x1000;
constexpr uint16_t kOptGoodsKnown = 0x2000;

inline int MaxSessions(const GameOptions& o) { return o.trade_rules & 0x0F; }
inline int MinGoods(const GameOptions& o) { return o.trade_rules >> 4; }
inline int AiLevel(const GameOptions& o) { return (o.flags & kOptAiLevelMask) >> kOptAiLevelShift; }
inline bool MoreThanThree(const GameOptions& o) { return (o.flags & kOptMoreThanThree) != 0; }

extern TerrRecord PreMoveTerr[kTerrRecords];
extern CitySite PreMoveCityBuilt[kPositions];

extern int32_t CurrentNation;
extern int32_t NationsInGame;

constexpr int kPhaseCount = 22;  // PhaseId 0..20, 21 the choice of starting territories

// The last round a game counts to: Round stays there, and a game file beyond it is refused.
constexpr int16_t kLastRound = 9999;
// Round + 1, at most kLastRound.
void AdvanceRound();

// The territory of a position (a second coast belongs to its territory) and the second coast of
// a territory (other positions unchanged).
extern const uint8_t TerritoryOfPosition[kPositions];
int SecondCoastOf(int position);

void ClearTerr();
void ClearCityBuilt();
// The turn flags, cleared together before a new game.
void ResetTurnFlags();
