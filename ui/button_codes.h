// Result codes of the buttons that only answer their screen (no global action of their own).
#pragma once

#include "ui/button_ids.h"

constexpr int ChoiceNone = -100;
constexpr int ChoiceDone = -1;
constexpr int ChoiceCancel = -15;
constexpr int ChoiceYes = -97;
constexpr int ChoiceNo = -98;
constexpr int ChoiceRestart = -99;
constexpr int ChoicePrev = -9;
constexpr int ChoiceNext = -10;
constexpr int ChoiceLess = -11;
constexpr int ChoiceMore = -12;
constexpr int ChoiceBuildCity = -13;
constexpr int ChoiceReduceCity = -14;
constexpr int ChoiceRemoveOne = -101;
constexpr int ChoiceRemoveAll = -102;
constexpr int ChoiceCalamityAction = -16;
constexpr int ChoiceAssignMoreFirst = -103;  // column 0; column k gives the code - k
constexpr int ChoiceAssignLessFirst = -110;
constexpr int ChoiceDistributeAll = -118;
constexpr int ChoiceAddOne = -119;
constexpr int ChoiceAddMax = -120;

// The codes of the trading screens' own buttons.
constexpr int ChoiceHandRow = -29;
constexpr int ChoicePicker = -28;
constexpr int ChoiceClearSection = -37;
constexpr int ChoiceClearAll = -122;
constexpr int ChoiceRespondFirst = -38;  // RESPOND TO OFFER of row r: -38 - r
constexpr int ChoiceAcceptFirst = -47;   // ACCEPT OFFER (or REJECT) of row r: -47 - r
constexpr int ChoiceRankFirst = -151;    // rank k of row r: -151 - 3 (k - 1) - r
constexpr int ChoiceAcceptTabFirst = -54;  // the nation tab p of ACCEPT TRADES: -54 - p
constexpr int ChoicePrevPage = -43;
constexpr int ChoiceNextPage = -44;

// The codes the dispatcher's own actions give the movement and advance screens.
constexpr int ChoiceShipMovement = -2;   // MOVE SHIPS, or the ship panel's way into ship movement
constexpr int ChoiceTokenMovement = -3;  // MOVE TOKENS
constexpr int ChoiceMoveUndone = -4;     // UNDO MOVE
constexpr int ChoiceAdvance = -62;       // an advance's button; ClickedAdvance says which

// The codes of the advances screen's own buttons and of the rows of the advances overview.
constexpr int ChoiceAcquireAdvance = -63;
constexpr int ChoiceTreasuryLess = -64;
constexpr int ChoiceTreasuryMore = -65;
constexpr int ChoicePurchaseRow = -66;
constexpr int ChoiceMiningPrev = -67;
constexpr int ChoiceMiningNext = -68;
constexpr int ChoiceToolsRowFirst = -80;  // row r: -80 - r

// The codes of the movement and ship screens' own buttons.
constexpr int ChoiceFindUnmoved = -121;
constexpr int ChoiceReplay = -94;
constexpr int ChoiceFromTreasury = -5;
constexpr int ChoiceByLevy = -6;
constexpr int ChoiceByBoth = -7;
constexpr int ChoiceDontPay = -8;

// The code a button id stands for when it has no global action; ChoiceNone for unlisted ids and
// ids outside ButtonIdFirst..ButtonIdLast. Ids with global actions are not covered here.
int ButtonResultCode(int id);

// True for the ids whose click the dispatcher acts on itself.
bool IsGlobalActionId(int id);
