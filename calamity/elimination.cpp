/*
 * Finds nations left with no token in play and no city, announces the loss and takes them out of
 * play, or ends the game. CheckEliminations goes through the nations and picks the outcome from
 * the kind of player and the options; the end screens it may call share one background and one
 * wait, and don't return. Where play can go on, RemoveNationFromPlay gives back the nation's cards
 * and lowers NationsInGame, which then shows whether a sole survivor has won.
 */
#include "calamity/elimination.h"

#include <string>

#include "calamity/calamity_common.h"
#include "calamity/calamity_phases.h"
#include "core/shell/dispatch.h"
#include "core/state/exit.h"
#include "core/state/territory.h"
#include "pbem/exchange_files.h"
#include "phases/round_phases.h"
#include "phases/stock.h"
#include "platform/files.h"
#include "platform/video.h"
#include "trade/cards.h"
#include "trade/hands.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/text.h"

namespace {

// Copies page 2 to page 1 and leaves page 1 as the target with font and colour set, so callers can
// print at once.
void EndScreenBackground() {
    SetBackground(BgMessage);
    ScreenBackground = BgMessage;
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    plat::SetTarget(Page1Handle);
    SelectFont(FontLarge);
    plat::SetColor(13);
}

// Moves the shared ContinueButton and doesn't put it back; the callers here all go on to end the
// game.
void WaitForEndContinue() {
    ContinueButton.buttons[0].x = 265;
    ContinueButton.buttons[0].y = 400;
    DrawButtonSet(ContinueButton);
    ShowPage1();
    SelectFont(FontNormal);
    if (CheckAutoContinue()) return;
    while (WaitForChoice(ContinueButton, 0) != ChoiceDone) {
    }
}

// PbemHost is used as an index into PbemPlayers, so a value outside 0 to 7 gives -1, no host.
int HostNation() {
    if (PbemHost < 0 || PbemHost >= 8) return -1;
    return PbemPlayers[PbemHost].nation;
}

}  // namespace

// Overwrites player_kind, so a caller that needs the old kind must read it first. goods is emptied
// card by card: 3 cards of one kind mean 3 calls of ReturnCardToStack.
void RemoveNationFromPlay(int n) {
    Nation& nat = Nations[n];
    nat.player_kind = kNotInPlay;
    --NationsInGame;
    for (int id = 1; id <= 18; ++id)
        for (; nat.goods[id] > 0; --nat.goods[id]) ReturnCardToStack(id);
    for (int k = 0; k < nat.calamities_held && k < kMaxCalamitiesHeld; ++k) ReturnCardToStack(nat.calamity[k]);
    nat.calamities_held = 0;
    // Resets the unused slots as well; 255 in calamity_from means that no nation gave the card.
    for (int k = 0; k < kMaxCalamitiesHeld; ++k) {
        nat.calamity[k] = 0;
        nat.calamity_from[k] = 255;
    }
    // Calamities that n gave to others lose their giver, so none points to a nation that has left
    // the game.
    for (int j = 1; j <= kLastPlayableNation; ++j) {
        if (!NationInPlay(j)) continue;
        for (int k = 0; k < Nations[j].calamities_held && k < kMaxCalamitiesHeld; ++k)
            if (Nations[j].calamity_from[k] == n) Nations[j].calamity_from[k] = 255;
    }
}

void ShowLastHumanEliminated(int n) {
    EndScreenBackground();
    const std::string first = Format("%s, none of your cities or units", NationName[n]);
    PrintCentred(0, 50, 640, first.c_str());
    PrintCentred(0, 80, 640, "remain on the board.");
    PrintCentred(0, 110, 640, "You have been eliminated from the game.");
    WaitForEndContinue();
    ReleaseGameForTitle();
}

// Expects a single nation in play; with several, the highest number would be named.
void ShowWorldConquered() {
    int winner = 0;
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (NationInPlay(n)) winner = n;
    EndScreenBackground();
    const std::string text = Format("%s, you have conquered the known world!", NationName[winner]);
    PrintCentred(0, 80, 640, text.c_str());
    WaitForEndContinue();
    ShowFinalStandings();
    ShowMouse();
    ReleaseGameForTitle();
}

std::string PbemEliminationText(int n) {
    std::string text = Format("The elimination of %s means that this game has come to a conclusion. ", NationName[n]);
    if (Options.file_nation == HostNation())
        text += "As the host, send the last batch of .PLR files to the other players so that they can see the Final "
                "Standings.";
    return text;
}

void EndPbemGameOnElimination(int n) {
    const std::string text = PbemEliminationText(n);
    // ExitMessage holds the text while the screens below are up and is emptied just before
    // ExitProgram.
    std::snprintf(ExitMessage, kExitMessageSize, "%s", text.c_str());
    EndScreenBackground();
    int width = 0;
    DrawWrappedText(50, 50, 540, 2, text.c_str(), &width, 1);
    WaitForEndContinue();
    ShowFinalStandings();
    DeleteExchangeFiles("", ExchangeKind::TurnIn);
    ExitMessage[0] = '\0';
    ExitProgram();
}

void CheckEliminations() {
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        const Nation& nat = Nations[n];
        if (!NationInPlay(n) || nat.tokens_inplay != 0 || nat.cities_built != 0) continue;
        const std::string text = Format("%s has been eliminated from the game.", NationName[n]);
        const bool pbem = (Options.flags & kOptPbem) != 0;
        // The computer test comes first, so a computer's loss takes this path in a play-by-email
        // game too. The branches for play-by-email and for the last human don't return, so the
        // removal below runs for a computer or for one human of several.
        if (nat.player_kind == kComputer) {
            --Options.computers;
            ShowEventMessage(WaitContinue, n, FocusNation, text.c_str(), MediaNone);
        } else if (pbem) {
            DeleteExchangeFiles("", ExchangeKind::Answer);
            EndPbemGameOnElimination(n);
        } else if (Options.humans > 1) {
            --Options.humans;
            ShowEventMessage(WaitContinue, n, FocusNation, text.c_str(), MediaNone);
        } else {
            ShowLastHumanEliminated(n);
        }
        RemoveNationFromPlay(n);
        // The count was lowered just above: with 2 nations before, 1 is left and has won.
        if (NationsInGame == 1) ShowWorldConquered();
        SetupNationTabs(NationsInGame);
    }
}
