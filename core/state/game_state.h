// The game state as one value: everything a game file stores, with the board inside it.
//
// `Game` is the live game. The names the rules use (Nations, Terr, Round, TradingStock ...) are
// references to its members, so the rules read as before while the whole state can be copied,
// compared, put back and held more than once: a snapshot of the board is a `Board`, a game read
// from a file is a `GameState`. Adding a saved variable touches this struct and the game file's
// layout (core/state/savefile.cpp) only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/state/records.h"

// The board: territory records, city sites and nation records.
struct Board {
    Nation Nations[kNationRecords]{};
    TerrRecord Terr[kTerrRecords]{};
    CitySite CityBuilt[kPositions]{};
};
static_assert(sizeof(Board) == kNationRecords * 199 + kTerrRecords * 69 + kPositions * 3);

struct GameState {
    uint32_t PbemGameId{};  // the seed when the game was created; never compared
    GameOptions Options{3, 0, 0, 0x62, 0x0400};
    Board board{};
    CardStack TradingStock[kStacks]{};
    uint8_t Phase{};
    int16_t Round{};
    int16_t CensusCount{};
    int16_t CensusOrder[10]{};
    int16_t TurnOrderCount{};
    int16_t TurnOrder[8]{};
    int16_t TradeSession{};
    CounterOffer CounterOfferTable[kCounterOfferRows]{};
    int16_t CounterOfferCnt{};
    uint32_t RandomSeed{1};
    PbemPlayer PbemPlayers[8]{};
    int16_t PbemHost{};  // slot of the host
    char PbemBaseName[20]{};
    int16_t CardDrawPending{};
    // Entries 1..11 each nation's recorded moves (exactly MoveCount records), entry 12 the
    // recording buffer; the game file holds the lists of nations 1..10.
    int16_t MoveCount[12]{};
    std::vector<MoveRecord> MoveLists[kMoveNations]{};
    uint8_t SitOut{};
    uint8_t WantsTrade[12]{};
    uint8_t CensusInvalid{};
    CardStack DiscardStack[kStacks]{};
    CardStack HeldDiscards[kStacks]{};
    int16_t HeldDiscardsPending{};
    int16_t ReturnPilesPending{};
    int16_t GrainUsed[10]{};
    int16_t ScoreHistory[10][45]{};
    TradeLogRecord TradeLog{};
    int32_t StackBought[10]{};  // 0-based stack of the last card bought, -1 none
    int32_t TargetStack[10]{};
    int32_t WantedCnt[10]{};
    int32_t PlayerCount{};
    // Rows by NationId 1..9 (row 0 holds nothing), columns by position 0..159. The game file
    // is written from TerrValueBase and read into TerrValue.
    uint8_t TerrPlanFlags[10][160]{};
    int8_t TerrValue[10][160]{};
    int8_t TerrValueBase[10][160]{};
    int32_t TokensPerNation{55};
    char FileName[13]{};  // the file's own 8.3 name, empty in autosaves
    RankedResponse RankedResponses[kRankedRows]{};
    int16_t RankedCnt{};
    int16_t AcceptancePending{};
    TradeDetail PbemTradeRecords[9]{};
    uint8_t PbemTraded[9]{};  // 255 no trade, 0 as offerer, 1 as responder
    Nation PreTradeNations[kNationRecords]{};  // taken before the trades of a session
    uint8_t Fought[9][9]{};
    uint8_t SurplusRemoved[12]{};
    Board PostMove{};  // taken right after MOVEMENT
    int32_t PlaybackReady{};
    int32_t PlaybackRound{};
    int16_t PreRolled[kPreRolledRows][kPreRolledCols]{};  // each 0..29999
    int8_t CitySiteValue[10][160]{};
    int16_t BuyDeclaration[10]{};  // -97 buy, -98 do not buy, 0 undecided
    int16_t BoughtCount[10]{};
    int16_t BoughtList[10][5]{};
    uint8_t GoodsUsed[10][19]{};
    uint8_t CouldNotPopulate[10]{};
    uint16_t TerrAnalysis[10][157]{};  // rows by NationId; the game file holds rows 1..9
    int32_t TradingEverPossible{};
    int32_t LastSessionPicky[10]{};
};

extern GameState Game;

// The state at program start: every value zero or its initial value.
void ResetGameState();

// The state a new game starts from: everything back to its initial value but the choices of
// the set-up screens (options, player count, play-by-email players and host, file names, the
// seed), with the territory records numbered.
GameState NewGameState(const GameState& setup);

// The names of the live state.
inline uint32_t& PbemGameId = Game.PbemGameId;
inline GameOptions& Options = Game.Options;
inline Nation (&Nations)[kNationRecords] = Game.board.Nations;
inline TerrRecord (&Terr)[kTerrRecords] = Game.board.Terr;
inline CitySite (&CityBuilt)[kPositions] = Game.board.CityBuilt;
inline CardStack (&TradingStock)[kStacks] = Game.TradingStock;
inline uint8_t& Phase = Game.Phase;
inline int16_t& Round = Game.Round;
inline int16_t& CensusCount = Game.CensusCount;
inline int16_t (&CensusOrder)[10] = Game.CensusOrder;
inline int16_t& TurnOrderCount = Game.TurnOrderCount;
inline int16_t (&TurnOrder)[8] = Game.TurnOrder;
inline int16_t& TradeSession = Game.TradeSession;
inline CounterOffer (&CounterOfferTable)[kCounterOfferRows] = Game.CounterOfferTable;
inline int16_t& CounterOfferCnt = Game.CounterOfferCnt;
inline uint32_t& RandomSeed = Game.RandomSeed;
inline PbemPlayer (&PbemPlayers)[8] = Game.PbemPlayers;
inline int16_t& PbemHost = Game.PbemHost;
inline char (&PbemBaseName)[20] = Game.PbemBaseName;
inline int16_t& CardDrawPending = Game.CardDrawPending;
inline int16_t (&MoveCount)[12] = Game.MoveCount;
inline std::vector<MoveRecord> (&MoveLists)[kMoveNations] = Game.MoveLists;
inline uint8_t& SitOut = Game.SitOut;
inline uint8_t (&WantsTrade)[12] = Game.WantsTrade;
inline uint8_t& CensusInvalid = Game.CensusInvalid;
inline CardStack (&DiscardStack)[kStacks] = Game.DiscardStack;
inline CardStack (&HeldDiscards)[kStacks] = Game.HeldDiscards;
inline int16_t& HeldDiscardsPending = Game.HeldDiscardsPending;
inline int16_t& ReturnPilesPending = Game.ReturnPilesPending;
inline int16_t (&GrainUsed)[10] = Game.GrainUsed;
inline int16_t (&ScoreHistory)[10][45] = Game.ScoreHistory;
inline TradeLogRecord& TradeLog = Game.TradeLog;
inline int32_t (&StackBought)[10] = Game.StackBought;
inline int32_t (&TargetStack)[10] = Game.TargetStack;
inline int32_t (&WantedCnt)[10] = Game.WantedCnt;
inline int32_t& PlayerCount = Game.PlayerCount;
inline uint8_t (&TerrPlanFlags)[10][160] = Game.TerrPlanFlags;
inline int8_t (&TerrValue)[10][160] = Game.TerrValue;
inline int8_t (&TerrValueBase)[10][160] = Game.TerrValueBase;
inline int32_t& TokensPerNation = Game.TokensPerNation;
inline char (&FileName)[13] = Game.FileName;
inline RankedResponse (&RankedResponses)[kRankedRows] = Game.RankedResponses;
inline int16_t& RankedCnt = Game.RankedCnt;
inline int16_t& AcceptancePending = Game.AcceptancePending;
inline TradeDetail (&PbemTradeRecords)[9] = Game.PbemTradeRecords;
inline uint8_t (&PbemTraded)[9] = Game.PbemTraded;
inline Nation (&PreTradeNations)[kNationRecords] = Game.PreTradeNations;
inline uint8_t (&Fought)[9][9] = Game.Fought;
inline uint8_t (&SurplusRemoved)[12] = Game.SurplusRemoved;
inline Nation (&PostMoveNations)[kNationRecords] = Game.PostMove.Nations;
inline TerrRecord (&PostMoveTerr)[kTerrRecords] = Game.PostMove.Terr;
inline CitySite (&PostMoveCityBuilt)[kPositions] = Game.PostMove.CityBuilt;
inline int32_t& PlaybackReady = Game.PlaybackReady;
inline int32_t& PlaybackRound = Game.PlaybackRound;
inline int16_t (&PreRolled)[kPreRolledRows][kPreRolledCols] = Game.PreRolled;
inline int8_t (&CitySiteValue)[10][160] = Game.CitySiteValue;
inline int16_t (&BuyDeclaration)[10] = Game.BuyDeclaration;
inline int16_t (&BoughtCount)[10] = Game.BoughtCount;
inline int16_t (&BoughtList)[10][5] = Game.BoughtList;
inline uint8_t (&GoodsUsed)[10][19] = Game.GoodsUsed;
inline uint8_t (&CouldNotPopulate)[10] = Game.CouldNotPopulate;
inline uint16_t (&TerrAnalysis)[10][157] = Game.TerrAnalysis;
inline int32_t& TradingEverPossible = Game.TradingEverPossible;
inline int32_t (&LastSessionPicky)[10] = Game.LastSessionPicky;

// The record of position p.
inline TerrRecord& TerrAt(int position) { return Terr[position + 1]; }
inline bool HasAdvance(int nation, int advance) { return Nations[nation].advance[advance] != 0; }
