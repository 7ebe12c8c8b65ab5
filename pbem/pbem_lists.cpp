/*
 * Shows the play-by-email notices and lists, and builds the texts of two of them for files. Each
 * screen starts from BeginScreen, puts its lines on Page1 and ends in ShowContinueAt, which waits
 * for the player. The notice and the acceptance order write their text file before drawing. The
 * list of players can be opened over another screen, so it also saves and restores what lay
 * beneath.
 */
#include "pbem/pbem_lists.h"

#include <cstdio>

#include "core/shell/setup_input.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "pbem/exchange_files.h"
#include "pbem/pbem_turn.h"
#include "platform/files.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/screen_save.h"
#include "ui/text.h"

namespace {

// Replaces a text file of the working directory; a file that cannot be written is left out.
void WriteTextFile(const char* name, const std::string& text) { plat::WriteWholeFile(name, text.data(), text.size()); }

// The result is cut at 199 characters. A format may hold at most two %s; one that holds a single
// %s ignores the second argument.
std::string Format(const char* format, const char* a, const char* b = "") {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// A slot of -1, as from a failed lookup, gives an empty text. Otherwise the pointer leads straight
// into PbemPlayers and follows later changes there.
const char* SlotText(int slot) { return slot >= 0 && slot < 8 ? PbemPlayers[slot].name_address : ""; }

const char* NameOf(int nation) { return nation >= 1 && nation <= kLastPlayableNation ? NationName[nation] : ""; }

void BeginScreen() {
    BackgroundToPage1(BgMessage);
    SelectFont(FontLarge);
    plat::SetColor(13);
}

void CentredLine(int y, const std::string& text) { PrintCentred(0, y, plat::kScreenWidth, text.c_str()); }

// Leaves the normal font selected, so the large font of BeginScreen ends with this line.
void FontOneLine(int y, const char* text) {
    SelectFont(FontNormal);
    CentredLine(y, text);
}

// An empty turn-in directory means that the file was written to the working directory, so there is
// nothing to mail.
bool StaysWithHost() { return TurnInDirectory().empty(); }

}  // namespace

// ContinueButton is shared, so its own position is remembered and put back once the player has
// chosen.
void ShowContinueAt(int y) {
    const int old_x = GetButtonX(ContinueButton, ButtonDone), old_y = GetButtonY(ContinueButton, ButtonDone);
    SetButtonX(ContinueButton, ButtonDone, 265);
    SetButtonY(ContinueButton, ButtonDone, y);
    plat::SetTarget(Page1Handle);
    DrawButtonSet(ContinueButton);
    ShowPage1();
    while (WaitForChoice(ContinueButton, 0) != ChoiceDone) {
    }
    SetButtonX(ContinueButton, ButtonDone, old_x);
    SetButtonY(ContinueButton, ButtonDone, old_y);
}

std::string SendHostText() {
    if (StaysWithHost())
        return Format("The file %s.HST has been written.  When the other", PbemBaseName) +
               "\nplayers have returned their files, put them in the\n" +
               Format("the %s directory.\n", plat::WorkingDirectory().c_str());
    return Format("Email the file %s.HST located in", PbemBaseName) +
           "\nsub-directory to the person hosting this PBEM game.\n";
}

// The screen has its own wording and line breaks, separate from SendHostText, so a change of the
// message has to be made in both.
void ShowSendToHostNotice() {
    WriteTextFile("sendhost.txt", SendHostText());
    BeginScreen();
    if (StaysWithHost()) {
        CentredLine(100, Format("The file %s.HST has been written.  When", PbemBaseName));
        CentredLine(130, "the other players have returned their files, put");
        CentredLine(160, Format("them in the %s directory.", plat::WorkingDirectory().c_str()));
    } else {
        CentredLine(100, Format("Email the file %s.HST located in", PbemBaseName));
        CentredLine(130, "the PBEM_OUT sub-directory to the person");
        CentredLine(160, "hosting this PBEM game.");
    }
    FontOneLine(190, "This message has also been written to SENDHOST.TXT");
    ShowContinueAt(220);
}

std::string AcceptanceOrderText() {
    std::string text = "      The order for Trading Acceptance this time is:\n\n";
    for (int k = 0; k < NationsInGame && k < 8; ++k) {
        // TurnOrder holds nations, not slots, so the player is looked up through the nation's
        // code.
        const int n = TurnOrder[k];
        const char* code = n >= 1 && n <= kLastPlayableNation ? NationCode[n] : "";
        text += Format("%s - %s\n", NameOf(n), SlotText(FindPbemPlayerByPrefix(code)));
    }
    return text;
}

void ShowTradeAcceptanceOrder() {
    WriteTextFile("random.txt", AcceptanceOrderText());
    BeginScreen();
    CentredLine(50, "The order for Trading Acceptance this time is:");
    // At most eight rows are drawn, and the rest is placed below them: three nations stand at 110,
    // 140 and 170, the note at 200 and CONTINUE at 230.
    const int rows = NationsInGame < 8 ? NationsInGame : 8;
    for (int k = 0; k < rows; ++k) {
        const int n = TurnOrder[k];
        const char* code = n >= 1 && n <= kLastPlayableNation ? NationCode[n] : "";
        PrintText(90, 30 * k + 110, NameOf(n));
        PrintText(220, 30 * k + 110, SlotText(FindPbemPlayerByPrefix(code)));
    }
    FontOneLine(30 * rows + 110, "This list has also been written to RANDOM.TXT");
    ShowContinueAt(30 * rows + 140);
}

void ShowPbemPlayers() {
    ButtonSet* under = CurrentButtonSet;
    SaveScreenArea(0, 0, plat::kScreenWidth - 1, plat::kScreenHeight - 1);
    BeginScreen();
    CentredLine(50, "The players in this PBEM game are:");
    const int rows = NationsInGame < 8 ? NationsInGame : 8;
    for (int i = 0; i < rows; ++i)
        CentredLine(30 * i + 110, Format("%s - %s", NameOf(PbemPlayers[i].nation), SlotText(i)));
    ShowContinueAt(30 * rows + 140);
    // The CONTINUE screen worked with another button set, so the caller's set is made current
    // again.
    CurrentButtonSet = under;
    // The screen has to be restored first, because both pages are then filled from it.
    RestoreScreenArea(plat::kScreen, 0, 0);
    CopyScreenToPage1();
    CopyScreenToPage2();
}
