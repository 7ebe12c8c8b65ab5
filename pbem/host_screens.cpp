/*
 * Draws the host's full-page screens around a consolidation, and the selection box that lies over
 * one of them. A screen is built on Page1 and shown, then waits in a click loop, except for the
 * progress notice, which returns at once. The missing-files screen and the box work as a pair: the
 * box passes up the result of TakeBackFileSent, and the file's name goes into a string shared
 * here, to be fetched with MissingFileToPlay before the next ResetHostScreens clears it. The
 * missing list and the send list are also written to text files before their screens wait.
 */
#include "pbem/host_screens.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/shell/setup_input.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "pbem/exchange_files.h"
#include "pbem/host_files.h"
#include "platform/files.h"
#include "platform/video.h"
#include "ui/button_ids.h"
#include "ui/buttons.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/screen_save.h"
#include "ui/text.h"

namespace {

// Missing names beyond this number appear on the screen behind the box but get no row in it.
constexpr int kSelectableRows = 7;  // the row buttons of the selection box

// Filled through TakeBackFileSent, so it counts only after a selection that gave a result other
// than 0.
std::string missing_file_to_play;

std::string UpperNationName(int nation) {
    std::string s = nation >= 1 && nation <= kLastPlayableNation ? NationName[nation] : "";
    // toupper accepts only unsigned char values and EOF, so a negative char has to be converted
    // first.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string NameAddress(int slot) {
    if (slot < 0 || slot >= 8) return "";
    const PbemPlayer& p = PbemPlayers[slot];
    // strnlen stops at the end of the array, so a name that fills it without a closing zero is
    // still read within bounds.
    return std::string(p.name_address, strnlen(p.name_address, sizeof p.name_address));
}

void HostScreen() {
    BackgroundToPage1(BgMessage);
    plat::SetColor(13);
    SelectFont(FontLarge);
}

void WriteText(const char* name, const std::string& text) {
    if (FILE* f = plat::OpenFile(name, "w")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
}

// Shows Page1 with CONTINUE at y and waits for it.
void WaitForContinue(int y) {
    ButtonSet set{};
    AppendButton(set, MakeButton(265, y, 110, 19, "CONTINUE", ButtonDone, StyleFramed, FontNormal));
    DrawButtonSet(set);
    ShowPage1();
    while (ReadSetupClick(set) != ButtonDone) {
    }
}

}  // namespace

const std::string& MissingFileToPlay() { return missing_file_to_play; }
void ResetHostScreens() { missing_file_to_play.clear(); }

// Everything below the list is placed from the number of names: two names stand at y 110 and 140,
// the note at 170 and the buttons at 200 and 255.
int ShowMissingFiles(const std::vector<std::string>& missing) {
    const int n = static_cast<int>(missing.size());
    HostScreen();
    PrintCentred(0, 50, plat::kScreenWidth, "The following files for this consolidation");
    PrintCentred(0, 75, plat::kScreenWidth, "are missing:");
    for (int k = 0; k < n; ++k) {
        const std::string& name = missing[static_cast<size_t>(k)];
        PrintRightAligned(210, 30 * k + 110, name.c_str());
        const std::string who = FindPbemPlayerByPrefix(name) < 0 ? "can't find who is playing this file"
                                                                  : MissingFromText(name, false);
        PrintText(220, 30 * k + 110, who.c_str());
    }
    SelectFont(FontNormal);
    PrintCentred(0, 30 * n + 110, plat::kScreenWidth, "This list has also been written to MISSING.TXT");
    WriteText("missing.txt", MissingListText(missing));
    ButtonSet set{};
    AppendButton(set, MakeButton(220, 30 * n + 140, 200, 19, "FINISHED", ButtonDone, StyleFramed, FontNormal));
    AppendButton(set, MakeButton(220, 30 * n + 195, 200, 19, "HOST PLAYS MISSING", ButtonHostPlaysMissing,
                                 StyleFramed, FontNormal));
    DrawButtonSet(set);
    ShowPage1();
    for (;;) {
        const int id = ReadSetupClick(set);
        if (id == ButtonDone) return 0;
        if (id != ButtonHostPlaysMissing) continue;
        // A 0 means the box was cancelled, so the loop goes on and the host can still choose
        // FINISHED or open the box again.
        const int result = SelectMissingNationToPlay(n, missing);
        if (result != 0) return result;
    }
}

// The box is as high as its rows need and centred on 480 lines: three rows give 25 * 3 + 65 = 140,
// so the top is at 170, the rows at 200, 225 and 250, and CANCEL at 275. The names are read by
// index, so there must be at least as many as the rows shown.
int SelectMissingNationToPlay(int count, const std::vector<std::string>& names) {
    const int rows = std::min(count, kSelectableRows);
    const int h = 25 * rows + 65, x = 160, w = 320, top = (480 - h) / 2;
    ButtonSet* under = CurrentButtonSet;
    if (under != nullptr) SaveAndDisableButtons(*under);
    SaveScreenArea(x, top, x + w - 1, top + h - 1);
    const KeepTarget keep;
    plat::SetTarget(Page1Handle);
    DrawBevelBox(x, top, w, h, 3);
    plat::SetColor(5);
    SelectFont(FontNormal);
    PrintCentred(x, top + 10, w, "Select Missing Nation to Play");
    ButtonSet set{};
    for (int k = 0; k < rows; ++k) {
        const std::string& name = names[static_cast<size_t>(k)];
        ExchangeName parsed;
        ParseExchangeName(name, &parsed);
        const int slot = FindPbemPlayerByPrefix(name);
        const std::string caption = UpperNationName(parsed.nation) + (slot < 0 ? "" : " from " + NameAddress(slot));
        AppendButton(set, MakeButton(170, top + 25 * k + 30, 300, 19, caption.c_str(), ButtonAcceptTabFirst + k,
                                     StyleFramed, FontNormal));
    }
    AppendButton(set, MakeButton(265, top + 25 * rows + 30, 110, 19, "CANCEL", ButtonCancel, StyleFramed, FontNormal));
    DrawButtonSet(set);
    // The box goes straight to the visible screen, so the pointer is taken away during the copy.
    HideMouse();
    plat::CopyRect(Page1Handle, x, x + w - 1, top, top + h - 1, plat::kScreen, x, top);
    RestoreMouse();
    int result = 0;
    for (;;) {
        const int id = ReadSetupClick(set);
        if (id == ButtonCancel) break;
        const int k = id - ButtonAcceptTabFirst;
        if (k < 0 || k >= rows) continue;
        result = TakeBackFileSent(names[static_cast<size_t>(k)], &missing_file_to_play);
        // With 0 there was no file to take back, so the box stays open for another row or CANCEL.
        if (result != 0) break;
    }
    RestoreScreenArea(plat::kScreen, x, top);
    // The box was drawn on Page1 as well, so Page1 is brought back in line with the restored
    // screen.
    CopyScreenToPage1();
    if (under != nullptr) {
        CurrentButtonSet = under;
        RestoreButtonsEnabled(*under);
    }
    return result;
}

void ShowConsolidationProgress() {
    HostScreen();
    PrintCentred(0, 230, plat::kScreenWidth, "Host consolidation processing in progress");
    SelectFont(FontNormal);
    ShowPage1();
}

void ShowSendList(const std::vector<int>& slots, const std::string& suffix, const std::vector<std::string>& sit_outs) {
    HostScreen();
    PrintCentred(0, 50, plat::kScreenWidth, "Email the following files located in the");
    PrintCentred(0, 75, plat::kScreenWidth, "PBEM_OUT sub-directory:");
    int k = 0;
    for (int slot : slots) {
        // The slots index PbemPlayers directly here and must lie within the table, although
        // NameAddress checks its own argument.
        const int n = PbemPlayers[slot].nation;
        const std::string file = std::string(n >= 1 && n <= kLastPlayableNation ? NationCode[n] : "") + suffix;
        PrintRightAligned(210, 30 * k + 110, file.c_str());
        PrintText(220, 30 * k + 110, ("to  " + NameAddress(slot)).c_str());
        ++k;
    }
    SelectFont(FontNormal);
    PrintCentred(0, 30 * k + 110, plat::kScreenWidth, "This list has also been written to SENDLIST.TXT");
    WriteText("sendlist.txt", SendListText(slots, suffix));
    WaitForContinue(30 * k + 140);
    if (sit_outs.empty()) return;
    HostScreen();
    PrintCentred(0, 50, plat::kScreenWidth, "The .hst files for the following player(s)");
    PrintCentred(0, 75, plat::kScreenWidth, "have been automatically generated while they");
    PrintCentred(0, 100, plat::kScreenWidth, "sit out this turn.");
    k = 0;
    for (const std::string& name : sit_outs) {
        // Counting before drawing puts the first name at 140, clear of the third heading line at
        // 100. After the loop k is the number of names, so two of them put CONTINUE at 200.
        ++k;
        ExchangeName parsed;
        ParseExchangeName(name, &parsed);
        const std::string line = UpperNationName(parsed.nation) + " - " + NameAddress(FindPbemPlayerByPrefix(name));
        PrintCentred(0, 30 * k + 110, plat::kScreenWidth, line.c_str());
    }
    SelectFont(FontNormal);
    WaitForContinue(30 * k + 140);
}
