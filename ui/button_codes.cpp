/*
 * Sorts button ids into those that hand their screen a result code and those the dispatcher acts
 * on itself. Two constant tables of id ranges hold the answer, and each function searches one of
 * them from the top. No id stands in both tables, so an id with a global action gets ChoiceNone as
 * its code. Some ids stand in neither, such as those of the new game options: they get ChoiceNone
 * and are no global action.
 */
#include "ui/button_codes.h"

namespace {

// Both ends are inclusive, and a single button has first equal to last. A step of -1 counts the
// codes down as the ids go up, which is how a screen gets the row from the code: ids 128 to 132
// start at -38, so 130 gives -40, row 2. The action table uses only first and last.
struct Range {
    int first, last;
    int code;   // code of the first id
    int step;   // change of the code per id (0: every id gives code)
};

// Ids that only produce a result code, in the order of the ids. The ids without a name belong to
// the screens of the phases still to be written and get their names with them.
constexpr Range kCodes[] = {
    {ButtonAcceptTabFirst, ButtonAcceptTabLast, -54, -1},
    {ButtonFindUnmoved, ButtonFindUnmoved, ChoiceFindUnmoved, 0},
    {ButtonDone, ButtonDone, ChoiceDone, 0},
    {ButtonDontMaintain, ButtonDontMaintain, ChoiceDontPay, 0},
    {ButtonMaintainFromTreasury, ButtonMaintainFromTreasury, ChoiceFromTreasury, 0},
    {ButtonMaintainByLevy, ButtonMaintainByLevy, ChoiceByLevy, 0},
    {ButtonBuildFromTreasury, ButtonBuildFromTreasury, ChoiceFromTreasury, 0},
    {ButtonBuildByLevy, ButtonBuildByLevy, ChoiceByLevy, 0},
    {ButtonBuildByBoth, ButtonBuildByBoth, ChoiceByBoth, 0},
    {ButtonPrev, ButtonPrev, ChoicePrev, 0},
    {ButtonNext, ButtonNext, ChoiceNext, 0},
    {ButtonLess, ButtonLess, ChoiceLess, 0},
    {ButtonMore, ButtonMore, ChoiceMore, 0},
    {ButtonBuildCity, ButtonBuildCity, ChoiceBuildCity, 0},
    {ButtonReduceCity, ButtonReduceCity, ChoiceReduceCity, 0},
    {ButtonRemoveOne, ButtonRemoveOne, ChoiceRemoveOne, 0},
    {ButtonRemoveAll, ButtonRemoveAll, ChoiceRemoveAll, 0},
    {ButtonToggleRestartConfirm, ButtonToggleRestartConfirm, -99, 0},
    {ButtonSaveSlotFirst, ButtonSaveSlotLast, 0, 1},  // the slot number
    {ButtonCancel, ButtonCancel, ChoiceCancel, 0},
    {ButtonSelectNation, ButtonSelectNation, -16, 0},
    {ButtonEffectsSwitch, ButtonAnimationsSwitch, -123, -1},
    {108, 108, -126, 0},
    {ButtonToggleFinishConfirm, ButtonToggleShowAiMoves, -127, -1},
    {111, 111, -129, 0},
    {ButtonOfferGroupFirst, ButtonOfferGroupLast, -17, -1},
    {ButtonHandRow, ButtonHandRow, -29, 0},
    {ButtonCommodityPicker, ButtonCommodityPicker, -28, 0},
    {119, 119, -36, 0},
    {120, 120, -30, 0},
    {121, 121, -32, 0},
    {122, 122, -34, 0},
    {123, 123, -31, 0},
    {124, 124, -33, 0},
    {125, 125, -35, 0},
    {ButtonClearSection, ButtonClearSection, -37, 0},
    {ButtonClearAll, ButtonClearAll, -122, 0},
    {ButtonRespondFirst, ButtonRespondLast, -38, -1},
    {ButtonPrevPage, ButtonNextPage, -43, -1},
    {ButtonAcceptOfferFirst, ButtonAcceptOfferLast, -47, -1},
    {138, 139, -50, -1},
    {140, 141, -52, -1},
    {ButtonAcquireAdvance, ButtonMiningNext, ChoiceAcquireAdvance, -1},
    {ButtonPbemListLeft, ButtonPbemListRight, -88, -1},
    {ButtonToolsRowFirst, ButtonToolsRowLast, ChoiceToolsRowFirst, -1},  // also the set-up's name cells
    {ButtonPbemStartCellFirst, ButtonPbemStartCellFirst + 7, -72, -1},
    {ButtonPbemHostLeft, ButtonPbemHostRight, -90, -1},
    {ButtonReplay, ButtonReplay, ChoiceReplay, 0},
    {ButtonYes, ButtonYes, ChoiceYes, 0},
    {ButtonNo, ButtonNo, ChoiceNo, 0},
    {204, 221, -103, -1},
    {ButtonEffectsUp, ButtonMusicDown, -131, -1},
    {ButtonToggleFastAiMoves, ButtonTogglePauseCitySupport, -135, -1},
    {ButtonToggleAltAdvanceColours, ButtonToggleAltAdvanceColours, -172, 0},
    {ButtonHostPlaysMissing, ButtonHostPlaysMissing, -149, 0},
    {ButtonRankFirst, ButtonRankLast, ChoiceRankFirst, -1},
};

// Ids with an action of the dispatcher's own.
constexpr Range kActions[] = {
    {ButtonAst, ButtonNationTabLast, 0, 0},
    {ButtonEdgeFirst, ButtonUndoMove, 0, 0},
    {ButtonShipPanelFirst, ButtonShipPanelLast, 0, 0},
    {ButtonSaveGame, ButtonHelp, 0, 0},
    {ButtonScoring, ButtonQuitToDos, 0, 0},
    {ButtonAdvanceFirst, ButtonAdvanceLast, 0, 0},
    {ButtonCountFirst, ButtonCountLast, 0, 0},
    {ButtonAudioVisuals, ButtonAudioVisuals, 0, 0},
    {ButtonRound, ButtonRound, 0, 0},
    {ButtonTradeReview, ButtonTradeReview, 0, 0},
    {ButtonShowPbem, ButtonShowPbem, 0, 0},
};

}  // namespace

// Different ids may share a code, as the treasury buttons of ship maintenance and ship
// construction do, so a code has meaning only to the screen that is waiting for it. No entry
// yields ChoiceNone's -100, so that value can't be mistaken for a button. The save slots are the
// only entries with codes of 0 and above.
int ButtonResultCode(int id) {
    if (id < ButtonIdFirst || id > ButtonIdLast) return ChoiceNone;
    // Rank 3 of row 0 has id 236 + 3 * 2 = 242 and gives -151 - 6 = -157, as the rule at
    // ChoiceRankFirst asks.
    for (const Range& r : kCodes)
        if (id >= r.first && id <= r.last) return r.code + (id - r.first) * r.step;
    return ChoiceNone;
}

// The ranges go by number and take in every id between their ends: the one from ButtonEdgeFirst to
// ButtonUndoMove, 27 to 40, also covers the mini map, zoom and move buttons. A new button numbered
// inside a range becomes a global action.
bool IsGlobalActionId(int id) {
    for (const Range& r : kActions)
        if (id >= r.first && id <= r.last) return true;
    return false;
}
