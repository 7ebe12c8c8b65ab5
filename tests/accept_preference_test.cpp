// The order of preference a play-by-email player gives the responses to its offer on the
// acceptance screen: unique ranks, REJECT, the pages of three, the row buttons and the main
// button with the file's AcceptancePending after every click.
#include <gtest/gtest.h>

#include <string>

#include "core/state/game_state.h"
#include "state_fixture.h"
#include "trade/trade_screens.h"
#include "ui/button_ids.h"
#include "ui/buttons.h"
#include "ui/input.h"

namespace {

// Replays one table of clicks through SetResponsePreference on five responses. The state is never
// reset between rows, so each row's expected ranks build on the row before and the order of the
// table matters. After each click the test compares all five ranks, the main button's label and
// the pending flag, then the pressed and enabled states of the buttons for the rows on the current
// page.
constexpr int kResponses = 5;
constexpr const char* kAcceptOrder = "ACCEPT PREFERRED ORDER";
constexpr const char* kRejectAll = "REJECT ALL OFFERS";

// The response clicked is page_first + row, so page 3 with row 1 means index 4. A rank of 0 is
// REJECT, and a 0 in preferences means unranked.
struct Click {
    const char* what;
    int page_first, row, rank;
    int preferences[kResponses];  // after the click
    const char* main_button;
    int pending;
};

// One player's clicks in order, each from the state the one before left.
constexpr Click kClicks[] = {
    {"1ST on the first row", 0, 0, 1, {1, 0, 0, 0, 0}, kAcceptOrder, 1},
    {"2ND on the second row", 0, 1, 2, {1, 2, 0, 0, 0}, kAcceptOrder, 1},
    {"2ND on the third row takes it from the second", 0, 2, 2, {1, 0, 2, 0, 0}, kAcceptOrder, 1},
    {"a ranked response ranked again gives up its old rank", 0, 0, 3, {3, 0, 2, 0, 0}, kAcceptOrder, 1},
    {"the next page counts its rows from its first response", 3, 1, 1, {3, 0, 2, 0, 1}, kAcceptOrder, 1},
    {"1ST again on that page moves nothing", 3, 1, 1, {3, 0, 2, 0, 1}, kAcceptOrder, 1},
    {"a rank above the number of responses is refused", 3, 0, 6, {3, 0, 2, 0, 1}, kAcceptOrder, 1},
    {"a row below the last response is refused", 3, 2, 4, {3, 0, 2, 0, 1}, kAcceptOrder, 1},
    {"REJECT of a ranked response", 3, 1, 0, {3, 0, 2, 0, 0}, kAcceptOrder, 1},
    {"REJECT of an unranked one changes nothing", 0, 1, 0, {3, 0, 2, 0, 0}, kAcceptOrder, 1},
    {"REJECT of one of two ranked", 0, 0, 0, {0, 0, 2, 0, 0}, kAcceptOrder, 1},
    {"REJECT of the last ranked: all rejected", 0, 2, 0, {0, 0, 0, 0, 0}, kRejectAll, 0},
    {"a rank after all were rejected", 0, 2, 5, {0, 0, 5, 0, 0}, kAcceptOrder, 1},
};

TEST(AcceptPreference, RanksStayUniqueAndTheMainButtonFollowsEveryClick) {
    SetUpSmallGame(4);
    Options.flags |= kOptPbem;
    SetupNationTabs(4);
    RankedCnt = kResponses;
    for (int i = 0; i < kResponses; ++i) {
        RankedResponses[i].response.offerer = 1;
        RankedResponses[i].response.responder = static_cast<uint8_t>(2 + i);
    }
    ButtonSet& set = AcceptTradesButtons;
    // The label starts as it should read with nothing ranked, so the first click has to change it.
    SetButtonLabel(set, ButtonDone, kRejectAll);
    for (const Click& c : kClicks) {
        // The page must be set before the click, because the row is counted from it.
        RankedPageFirst = c.page_first;
        SetResponsePreference(c.row, c.rank);
        for (int i = 0; i < kResponses; ++i)
            EXPECT_EQ(RankedResponses[i].preference, c.preferences[i]) << c.what << ": response " << i;
        EXPECT_EQ(std::string(FindButton(set, ButtonDone)->label), c.main_button) << c.what;
        EXPECT_EQ(AcceptancePending, c.pending) << c.what;
        // The second page holds just responses 3 and 4, so its third row is left out.
        for (int r = 0; r < 3 && c.page_first + r < kResponses; ++r) {
            const int preference = c.preferences[c.page_first + r];
            // The row's REJECT button shows pressed exactly while the response has no rank.
            EXPECT_EQ(GetButtonPressed(set, ButtonAcceptOfferFirst + r), preference == 0 ? 1 : 0) << c.what << ": " << r;
            for (int k = 1; k <= 7; ++k) {
                // Button ids run three to a rank, one for each row: rank 2 on the third row is
                // ButtonRankFirst + 3 + 2.
                const int id = ButtonRankFirst + 3 * (k - 1) + r;
                EXPECT_EQ(GetButtonPressed(set, id), preference == k ? 1 : 0) << c.what << ": " << r << ", " << k;
                // With five responses, ranks 6 and 7 must stay disabled in every row shown.
                EXPECT_EQ(GetButtonEnabled(set, id), k <= kResponses ? 1 : 0) << c.what << ": " << r << ", " << k;
            }
        }
    }
}

}  // namespace
