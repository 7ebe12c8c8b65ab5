// The play-by-email declaration, made after MOVEMENT, of whether to buy a card of the ninth stack
// when the goods are drawn.
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "platform/video.h"
#include "trade/acquisition.h"
#include "trade/hand_display.h"
#include "trade/trade_phases.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/pages.h"
#include "ui/text.h"

// Asks the nation of this game file and leaves the answer in BuyDeclaration. An index outside the
// playable nations changes nothing.
void AskBuyTradeCard() {
    const int n = Options.file_nation;
    if (n < 1 || n > kLastPlayableNation) return;
    // Cleared before the treasury test, so a nation that cannot pay the 18 of the ninth stack
    // keeps no earlier answer.
    BuyDeclaration[n] = 0;
    if (Nations[n].treasury < StackPrice(kNinthStack)) return;
    SetBackground(BgMessage);
    // The page is rebuilt on page 1 and shown by ShowPage1 once text, hand and buttons are in
    // place.
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    PrintOutlined(0, 50, 640, 5, "Buy Trade Good Declaration");
    SelectFont(FontNormal);
    plat::SetColor(13);
    int widest = 0;
    DrawWrappedText(80, 80, 480, 2,
                    "You have sufficient treasury to buy a Trade Good during the upcoming Trade Goods Drawing "
                    "phase.  Please make your choice at this time.",
                    &widest, 1);
    plat::SetTarget(old);
    DrawHandCards(70, 200, 440, n);
    DrawPointsPanel(520, 209, n, 0, 13);
    ButtonSet answers{};
    AppendButton(answers, MakeButton(100, 350, 140, 19, "BUY ONE CARD", ButtonYes, StyleFramed, FontNormal));
    AppendButton(answers, MakeButton(380, 350, 140, 19, "DON'T BUY", ButtonNo, StyleFramed, FontNormal));
    DrawButtonSet(answers);
    ShowPage1();
    // There is no way to skip the question: any choice other than the two answers waits again.
    int r = ChoiceNone;
    while (r != ChoiceYes && r != ChoiceNo) r = WaitForChoice(answers, 0);
    // The choice code itself is stored, so readers must compare with ChoiceYes or ChoiceNo.
    BuyDeclaration[n] = static_cast<int16_t>(r);
}
