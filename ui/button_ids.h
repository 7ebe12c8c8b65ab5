// The button ids. An id means the same button on every screen that has it: the dispatcher acts on
// the ids of the global actions itself (IsGlobalActionId), the others give their screen a result
// code (ButtonResultCode); the setup screens before a game read their ids as they are.
#pragma once

enum ButtonId : int {
    ButtonIdFirst = 3,
    ButtonIdLast = 263,

    // The game screen.
    ButtonAst = 3,
    ButtonCensus = 4,
    ButtonSystem = 5,
    ButtonTools = 6,
    ButtonGoods = 7,
    ButtonFullMap = 8,
    ButtonNationTabFirst = 9,  // the nation tabs, in turn order
    ButtonNationTabLast = 16,
    ButtonAcceptTabFirst = 18,  // the nation tabs of ACCEPT TRADES
    ButtonAcceptTabLast = 25,
    // The play-by-email set-up: the cells of the player rows, the list arrows moved beside the
    // current cell and the host arrows.
    ButtonPbemNationCellFirst = 18,
    ButtonPbemListLeft = 176,
    ButtonPbemListRight = 177,
    ButtonPbemNameCellFirst = 178,
    ButtonPbemStartCellFirst = 186,
    ButtonPbemHostLeft = 194,
    ButtonPbemHostRight = 195,
    // The edges of the map window, each scrolling the map one step its way.
    ButtonEdgeFirst = 27,
    ButtonEdgeUpLeft = 27,
    ButtonEdgeUp = 28,
    ButtonEdgeUpRight = 29,
    ButtonEdgeLeft = 30,
    ButtonEdgeRight = 31,
    ButtonEdgeDownLeft = 32,
    ButtonEdgeDown = 33,
    ButtonEdgeDownRight = 34,
    ButtonEdgeLast = 34,
    ButtonMiniMap = 35,
    ButtonToggleUnits = 36,
    ButtonZoom = 37,
    ButtonRound = 257,  // the round number; the map after the round's movement
    ButtonTradeReview = 259,

    // The trading screens: the slot groups of an offer or a response (truly stated, bluff,
    // wanted, the offer's bluff replacement, the response's bluff replacement), the hand row, the
    // commodity picker, the clearing buttons, RESPOND TO OFFER of the five offer rows, the pages
    // and ACCEPT OFFER (REJECT in a play-by-email game) of the three response rows; the rank
    // buttons 1ST..7TH of the three rows, three ids a rank: rank k of row r is
    // ButtonRankFirst + 3 (k - 1) + r.
    ButtonOfferGroupFirst = 112,
    ButtonOfferGroupLast = 116,
    ButtonHandRow = 117,
    ButtonCommodityPicker = 118,
    ButtonClearSection = 126,
    ButtonClearAll = 127,
    ButtonRespondFirst = 128,
    ButtonRespondLast = 132,
    ButtonPrevPage = 133,
    ButtonNextPage = 134,
    ButtonAcceptOfferFirst = 135,
    ButtonAcceptOfferLast = 137,
    ButtonRankFirst = 236,
    ButtonRankLast = 256,

    // The movement screen.
    ButtonMoveTokens = 38,
    ButtonMoveShips = 39,
    ButtonUndoMove = 40,
    ButtonFindUnmoved = 41,
    ButtonRestart = 65,  // RESTART of a nation's movement, ship construction, growth or city screens
    ButtonReplay = 201,
    ButtonShipPanelFirst = 43,
    ButtonEmbark = 43,
    ButtonDisembark = 44,
    ButtonDisembarkAll = 45,
    ButtonNextShip = 46,
    ButtonShipPanelToShipMovement = 46,  // leads on into ship movement, as MOVE SHIPS does
    ButtonEmbarkSecondCoast = 47,
    ButtonDisembarkSecondCoast = 48,
    ButtonDisembarkAllSecondCoast = 49,
    ButtonNextShipSecondCoast = 50,
    ButtonShipPanelLast = 50,

    // Ship maintenance and ship construction.
    ButtonDontMaintain = 51,
    ButtonMaintainFromTreasury = 52,
    ButtonMaintainByLevy = 53,
    ButtonBuildFromTreasury = 54,
    ButtonBuildByLevy = 55,
    ButtonBuildByBoth = 56,
    ButtonCountFirst = 196,  // tokens moved per click, 1 to 5
    ButtonCountLast = 200,

    // The choice screens of the phases (placing growth, building and reducing cities, pillage).
    ButtonLess = 59,  // a contribution or an amount one less
    ButtonMore = 60,
    ButtonBuildCity = 61,
    ButtonReduceCity = 62,
    ButtonDistributeAll = 219,
    ButtonAddOne = 220,
    ButtonAddMax = 221,

    // The loss screens of the calamities.
    ButtonRemoveOne = 63,
    ButtonRemoveAll = 64,
    ButtonCalamityAction = 88,    // the chooser's action: REDUCE CITY, ERUPT HERE, CONVERT ...
    ButtonPlayFirstFaction = 178,  // the victim of a civil war plays the first faction
    ButtonPlaySecondFaction = 179,
    ButtonAssignMoreFirst = 204,  // one more secondary loss for column 0..6
    ButtonAssignLessFirst = 211,  // one less for column 0..6

    // The acquisition of advances: one button per advance, ACQUIRE, the arrows of the treasury
    // contribution and of the Mining choice, the purchase row; the rows of the advances overview.
    ButtonAdvanceFirst = 142,
    ButtonAdvanceLast = 165,
    ButtonAcquireAdvance = 166,
    ButtonTreasuryLess = 167,
    ButtonTreasuryMore = 168,
    ButtonPurchaseRow = 169,
    ButtonMiningPrev = 170,
    ButtonMiningNext = 171,
    ButtonToolsRowFirst = 178,
    ButtonToolsRowLast = 185,

    // Answers of boxes and dialogs.
    ButtonHostPlaysMissing = 234,  // the host's missing-files screen
    ButtonDone = 42,  // CONTINUE, START GAME, the system menu's CANCEL
    ButtonCancel = 78,
    ButtonYes = 202,
    ButtonNo = 203,

    // The system menu.
    ButtonSaveGame = 79,
    ButtonRestoreGame = 80,  // on the title menu too
    ButtonStartNewGame = 81,
    ButtonToggles = 82,
    ButtonHelp = 83,
    ButtonScoring = 86,
    ButtonQuitToDos = 87,  // on the title menu too
    ButtonAudioVisuals = 226,
    ButtonShowPbem = 263,

    // The save and restore dialogs: slots 0..11.
    ButtonSaveSlotFirst = 66,
    ButtonSaveSlotLast = 77,

    // The rows of the toggles dialog.
    ButtonToggleRestartConfirm = 65,
    ButtonToggleFinishConfirm = 109,
    ButtonToggleShowAiMoves = 110,
    ButtonToggleFastAiMoves = 227,
    ButtonTogglePauseShipMaint = 228,
    ButtonTogglePauseShipBuild = 229,
    ButtonTogglePauseCityBuild = 230,
    ButtonTogglePauseCalamity = 231,
    ButtonTogglePauseCitySupport = 232,
    ButtonToggleAltAdvanceColours = 233,

    // The audio/visual dialog.
    ButtonEffectsSwitch = 105,
    ButtonMusicSwitch = 106,
    ButtonAnimationsSwitch = 107,
    ButtonEffectsUp = 222,
    ButtonEffectsDown = 223,
    ButtonMusicUp = 224,
    ButtonMusicDown = 225,

    // The title menu.
    ButtonNewGame = 172,
    ButtonResumePbem = 173,
    ButtonStartPbem = 174,
    ButtonHostPbem = 175,

    // The choice of the nations: its arrows and SELECT.
    ButtonPrev = 57,
    ButtonNext = 58,
    ButtonSelectNation = 88,

    // The new game options and the variants.
    ButtonPbemSwitch = 89,
    ButtonVariants = 91,
    ButtonHumansDown = 95,
    ButtonHumansUp = 96,
    ButtonComputersDown = 97,
    ButtonComputersUp = 98,
    ButtonSessionsDown = 99,
    ButtonSessionsUp = 100,
    ButtonMinGoodsDown = 101,
    ButtonMinGoodsUp = 102,
    ButtonWeakerAi = 103,
    ButtonStrongerAi = 104,
    ButtonVariantExtraCalamities = 90,
    ButtonVariantBuyAnyStack = 92,
    ButtonVariantTwoPerCity = 93,
    ButtonVariantTwoForTradeRound = 260,
    ButtonVariantGoodsKnown = 261,
};
