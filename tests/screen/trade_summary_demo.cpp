// The summaries of a trading session on the real data set: the "Trade Summary" screen of a trade
// between two computers, and the wrap-up of a session of three trades.
#include <cstdio>

#include "core/shell/dispatch.h"
#include "core/state/game_state.h"
#include "platform/input.h"
#include "platform/system.h"
#include "tests/real_board.h"
#include "trade/trade_review.h"
#include "ui/mouse.h"

namespace {

struct LoggedTrade {
    int offerer, responder;
    uint8_t offer[3], response[3];
};

// The shown cards of each side of three trades between six nations.
constexpr LoggedTrade kTrades[3] = {
    {2, 4, {6, 8, 4}, {4, 2, 2}},
    {1, 3, {6, 3, 1}, {5, 10, 7}},
    {5, 6, {12, 13, 9}, {11, 11, 15}},
};

void LogTrade(const LoggedTrade& t) {
    const int i = TradeLog.count++;
    for (int k = 0; k < 3; ++k) {
        TradeLog.offer_cards[i][k] = t.offer[k];
        TradeLog.response_cards[i][k] = t.response[k];
    }
    TradeLog.offerer[i] = static_cast<uint8_t>(t.offerer);
    TradeLog.responder[i] = static_cast<uint8_t>(t.responder);
    TradeLog.session[i] = 1;
}

}  // namespace

int main() {
    if (const int status = realboard::StartScreenProgram("trade_summary_demo", 6)) return status;
    MarkMouseVisible();
    ShowMouse();
    TradeSession = 1;
    LogTrade(kTrades[0]);
    ShowLastTrade(kTrades[0].offerer);
    for (int i = 1; i < 3; ++i) LogTrade(kTrades[i]);
    ShowTradingWrapup();
    FreeSprites();
    FreeMapData();
    plat::Shutdown();
    return 0;
}
