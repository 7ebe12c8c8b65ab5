/*
 * Lets the player pick a slot and moves whole game files between the slots and the phase autosave.
 * Saving does not write the live state: it copies the autosave and replaces its description.
 * Restoring parses the chosen file into a separate GameFileState, copies the file over the
 * autosave and only then commits it, so a refusal at an earlier step leaves the running game
 * alone. The dialogs are drawn in Page1 and pasted to the screen, so the whole screen is saved
 * before a dialog opens and put back when it is left without a loaded game.
 */
#include "core/shell/save_dialogs.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/shell/dispatch.h"
#include "core/shell/integrity.h"
#include "core/shell/save_files.h"
#include "core/state/game_state.h"
#include "core/state/save_header.h"
#include "core/state/savefile.h"
#include "core/state/savestate.h"
#include "core/state/phase_names.h"
#include "core/state/territory.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/video.h"
#include "trade/trade_phases.h"
#include "ui/button_codes.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/screen_save.h"
#include "ui/text.h"

bool GameHasAutosave = false;
std::string GameLoadedFrom;

std::string LastGoodGameFile() { return GameHasAutosave || GameLoadedFrom.empty() ? "savgamea.dat" : GameLoadedFrom; }

namespace {

// The box is centred on a 640 pixel screen: 145 + 350 + 145 = 640.
constexpr int kBoxX = 145, kBoxWidth = 350;
constexpr char kSaveFailed[] = "Save failed. Probably due to insufficient disk space.";
constexpr char kCorrupt[] = "Save game has been corrupted and is no longer valid. Press a key.";

void SaveWholeScreen() { SaveScreenArea(0, 0, plat::kScreenWidth - 1, plat::kScreenHeight - 1); }
// The dialogs compose in Page1; afterwards it holds the restored screen again.
void RestoreWholeScreen() {
    RestoreScreenArea(plat::kScreen, 0, 0);
    CopyScreenToPage1();
}

// A message over the slot dialog: the buttons under the dialog stay as they are meanwhile.
void ShowMessageOverDialog(const char* text) {
    ButtonSet* const under = CurrentButtonSet;
    CurrentButtonSet = nullptr;
    ShowMessageContinue(text);
    CurrentButtonSet = under;
}

// CopyRect takes inclusive edges, hence the -1 on the right and at the bottom. The mouse is hidden
// meanwhile so that the copy does not run over its pointer.
void PastePage1(int x, int y, int w, int h) {
    HideMouse();
    plat::CopyRect(Page1Handle, x, x + w - 1, y, y + h - 1, plat::kScreen, x, y);
    RestoreMouse();
}

// The phase autosave copied into the slot under the player's title and description.
bool CopyAutosaveToSlot(int slot, const char* description) {
    std::vector<uint8_t> bytes;
    // A file shorter than the header is refused, because the title and description are written
    // into the bytes at fixed header offsets below.
    if (!plat::ReadWholeFile("savgamea.dat", bytes) || bytes.size() < kSaveHeaderBytes) return false;
    const int16_t version = SaveFileVersion(bytes.data(), bytes.size());
    // Files from before this version get no title written, and their description is found at an
    // offset that depends on the version.
    if (version >= kFirstTitledVersion) {
        std::memset(bytes.data() + 2, 0, kSaveTitleBytes);
        std::memcpy(bytes.data() + 2, "QUORVANE", 8);
    }
    uint8_t* field = bytes.data() + DescriptionOffset(version);
    // The field is cleared first and takes at most 50 characters of its 51 bytes, so a terminator
    // remains and nothing of the old description shows through. The description lies outside the
    // CRC, so changing it leaves the checksum valid.
    std::memset(field, 0, kSaveDescriptionBytes);
    std::memcpy(field, description, strnlen(description, kDescriptionLength));
    return plat::WriteWholeFile(SlotFileName(slot), bytes.data(), bytes.size());
}

// A restore candidate, checked whole: CRC, version gate and contents. Shows the notice of a refusal.
bool LoadCandidate(const std::vector<uint8_t>& bytes, GameFileState* s, char* description) {
    const int16_t version = SaveFileVersion(bytes.data(), bytes.size());
    if (bytes.size() < 2 || !SaveFileCrcOk(bytes.data(), bytes.size())) {
        ShowNoticeAndWaitForKey(kCorrupt);
        return false;
    }
    if (!CheckSaveVersion(version, SaveFilePbemFlag(bytes.data(), bytes.size()))) return false;
    // The description lies outside the CRC: a longer one is cut rather than refused.
    std::vector<uint8_t> copy = bytes;
    // Only the copy is cut. The caller's bytes stay as read, since RestoreGame writes them to the
    // autosave. A file too short to hold the field is left for ParseGameFile to judge.
    if (copy.size() >= DescriptionOffset(version) + kSaveDescriptionBytes)
        copy[DescriptionOffset(version) + kDescriptionLength] = 0;
    // The candidate starts as a copy of the live state, so whatever the parse does not set keeps
    // the value of the running game.
    CaptureLiveState(s);
    LoadResult result;
    if (!ParseGameFile(copy.data(), copy.size(), s, &result, GameStatePassesIntegrity)) {
        ShowNoticeAndWaitForKey(kCorrupt);
        return false;
    }
    // All 51 bytes are copied and the last one is then forced to zero, so the result is terminated
    // in any case.
    std::memcpy(description, result.description, kSaveDescriptionBytes);
    description[kDescriptionLength] = '\0';
    return true;
}

void ShowRestoringScreen(const char* description) {
    SetBackground(BgChariot);
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    const int old_target = plat::Target();
    const int old_font = GetCurrentFont();
    plat::SetTarget(Page1Handle);
    // Room for 50 characters, two quotation marks and the terminator, 53 bytes in all, with one to
    // spare.
    char quoted[kSaveDescriptionBytes + 3];
    std::snprintf(quoted, sizeof quoted, "\"%s\"", description);
    SelectFont(FontLarge);
    plat::SetColor(5);
    PrintCentred(0, 205, 640, "Restoring");
    // A long description that would fill more than 634 of the 640 pixels is printed in the smaller
    // font.
    if (TextWidth(quoted) > 634) SelectFont(FontNormal);
    PrintCentred(0, 230, 640, quoted);
    SelectFont(old_font);
    plat::SetTarget(old_target);
    ShowPage1();
}

}  // namespace

bool ReadSlotLabel(int slot, char* label) {
    // Cleared before the file is opened, so a missing file leaves an empty label. A short file
    // still counts as existing, and the number of bytes read is passed on with the header.
    std::memset(label, 0, kSaveDescriptionBytes);
    FILE* f = plat::OpenFile(SlotFileName(slot), "rb");
    if (!f) return false;
    uint8_t header[kSaveHeaderBytes] = {};
    const size_t got = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    ReadSaveDescription(header, got, label);
    return true;
}

// The slot becomes one hexadecimal digit: 3 gives "savgame3.dat" and 10 gives "savgamea.dat". The
// mask keeps it to a single digit, so the name fits the buffer.
std::string SlotFileName(int slot) {
    char name[16];
    std::snprintf(name, sizeof name, "savgame%x.dat", static_cast<unsigned>(slot) & 0xF);
    return name;
}

void SaveGameToSlot() {
    if (!GameHasAutosave) {
        ShowMessageContinue("There is nothing to save yet: this game is saved for the first time after its first phase.");
        return;
    }
    SaveWholeScreen();
    char description[kSaveDescriptionBytes];
    const int slot = ChooseSaveSlot(1, description);
    // A cancelled dialog returns a negative slot and skips the copy, and the screen is restored
    // either way.
    if (slot >= 0 && !CopyAutosaveToSlot(slot, description)) ShowMessageOverDialog(kSaveFailed);
    RestoreWholeScreen();
}

int RestoreGame() {
    SaveWholeScreen();
    char label[kSaveDescriptionBytes];
    const int slot = ChooseSaveSlot(2, label);
    if (slot < 0) {
        RestoreWholeScreen();
        return ChoiceCancel;
    }
    std::vector<uint8_t> bytes;
    // The file is parsed into this separate state, and the live game is untouched until
    // CommitLiveState.
    auto s = std::make_unique<GameFileState>();
    char description[kSaveDescriptionBytes];
    const std::string name = SlotFileName(slot);
    const int64_t size = plat::FileSize(name);
    // The size is tested before the read, so a file above the limit is refused without being
    // loaded.
    bool ok = size >= 0 && size <= static_cast<int64_t>(kMaxGameFileBytes) && plat::ReadWholeFile(name, bytes);
    if (!ok)
        ShowNoticeAndWaitForKey(kCorrupt);
    else
        ok = LoadCandidate(bytes, s.get(), description);
    // The phase autosave must start from the restored game; without that copy nothing is loaded.
    if (ok && slot != kPhaseAutosaveSlot && !plat::WriteWholeFile("savgamea.dat", bytes.data(), bytes.size())) {
        ShowMessageOverDialog(kSaveFailed);
        ok = false;
    }
    if (!ok) {
        RestoreWholeScreen();
        return ChoiceCancel;
    }
    // Nothing after this line can refuse the file, so each check has to come before it.
    CommitLiveState(*s);
    // The number of nations follows from the options just loaded and is worked out again.
    NationsInGame = Options.humans + Options.computers;
    // A game resumed at ACCEPT TRADES skips the two offer states before it, so its offers are
    // collected here.
    if (Phase == PhaseAcceptTrades) CollectOffers();
    if (Options.flags & kOptPbem) std::memcpy(PbemBaseName, LoadedPbemBaseName, sizeof PbemBaseName);
    GameHasAutosave = true;
    RestoreScreenArea(Page1Handle, 0, 0);  // the saved screen is not needed any more
    ShowRestoringScreen(description);
    return slot;
}

int ChooseSaveSlot(int mode, char* description) {
    const bool save = mode == 1;
    const int slots = save ? kSaveSlots : kRestoreSlots;
    const int top = save ? 65 : 35;
    const int height = save ? 349 : 409;
    ButtonSet set{};
    char labels[kRestoreSlots][kSaveDescriptionBytes];
    for (int slot = 0; slot < slots; ++slot) {
        const bool exists = ReadSlotLabel(slot, labels[slot]);
        // A missing file shows "Empty" in the save dialog and a blank line of 50 spaces in the
        // restore dialog.
        if (!exists) std::snprintf(labels[slot], kSaveDescriptionBytes, "%s", save ? "Empty" : std::string(50, ' ').c_str());
        // Rows are 25 pixels apart, with 10 more before the two autosaves: slot 3 of the save
        // dialog lies at 65 + 50 + 75 = 190, slot 10 of the restore dialog at 35 + 50 + 250 + 10 =
        // 345.
        const int y = top + 50 + 25 * slot + (slot >= 10 ? 10 : 0);
        Button b = MakeButton(170, y, 300, 19, labels[slot], ButtonSaveSlotFirst + slot, StyleFramed, FontNormal);
        b.label_colour = 15;
        b.enabled = exists || save ? 1 : 0;
        AppendButton(set, b);
    }
    Button cancel = MakeButton(270, top + 50 + 25 * slots + (save ? 0 : 10), 100, 19, "CANCEL", ButtonCancel,
                               StyleFramed, FontNormal);
    cancel.label_colour = 15;
    AppendButton(set, cancel);

    // The dialog's set is a local variable, so the former set must be current again before this
    // method returns.
    ButtonSet* const under = CurrentButtonSet;
    const int old_target = plat::Target();
    const int old_font = GetCurrentFont();
    plat::SetTarget(Page1Handle);
    DrawBevelBox(kBoxX, top, kBoxWidth, height, 3);
    SelectFont(FontLarge);
    plat::SetColor(5);
    PrintCentred(kBoxX, top + 10, kBoxWidth, save ? "Save Game" : "Restore Game");
    SelectFont(FontNormal);
    plat::SetTarget(old_target);
    DrawButtonSet(set);
    PastePage1(kBoxX, top, kBoxWidth, height);

    int slot;
    // Waits again after a result that is neither cancel nor a slot of this list.
    do slot = WaitForChoice(set, 0);
    while (slot != ChoiceCancel && (slot < 0 || slot >= slots));
    // The text field lies inside the slot's button, 5 pixels in from its left edge and 4 down from
    // its top: 170 + 5 = 175 and 115 + 4 = 119 for slot 0. Cancelling the typing cancels the whole
    // dialog, not just the text.
    if (slot >= 0 && save &&
        EditTextLine(175, 119 + 25 * slot, 290, kDescriptionLength, labels[slot], 2, set) == ChoiceCancel)
        slot = ChoiceCancel;
    // On cancel the description is not written, so callers may read it only with a slot of 0 or
    // more.
    if (slot >= 0) std::memcpy(description, labels[slot], kSaveDescriptionBytes);
    SelectFont(old_font);
    CurrentButtonSet = under;
    return slot;
}

int EditTextLine(int x, int y, int width, int max_length, char* text, int align, ButtonSet& set) {
    HideMouse();
    // Keys pressed before the field opened must not end up in the text.
    FlushKeyboard();
    text[0] = '\0';
    int result = ChoiceNone;
    bool redraw = true;
    while (true) {
        if (redraw) {
            const int old_target = plat::Target();
            plat::SetTarget(Page1Handle);
            const int h = TextHeight + 2;
            plat::SetColor(13);
            plat::FillRect(x, x + width - 1, y, y + h - 1);
            // The underscore marks the end of the line and is drawn only, never stored in text.
            std::string shown = std::string(text) + "_";
            plat::SetColor(15);
            if (align == 0)
                PrintText(x, y, shown.c_str());
            else if (align == 1)
                PrintRightAligned(x + width - 1, y, shown.c_str());
            else if (align == 2)
                PrintCentred(x, y, width, shown.c_str());
            plat::SetTarget(old_target);
            PastePage1(x, y, width, h);
            redraw = false;
        }
        const int key = plat::KeyRead();
        if (key == 13) break;
        if (key == 27) {
            result = ChoiceCancel;
            break;
        }
        const size_t len = std::strlen(text);
        if (key == 8 && len > 0) {
            text[len - 1] = '\0';
            redraw = true;
        } else if (key == 24) {
            text[0] = '\0';
            redraw = true;
        } else if (key >= 32 && key <= 126 && static_cast<int>(len) < max_length) {
            // The length test leaves room for the terminator: with a maximum of 50 the last
            // character goes to index 49 and the zero to index 50, so text needs max_length + 1
            // bytes.
            text[len] = static_cast<char>(key);
            text[len + 1] = '\0';
            // A character that makes the line wider than the field is taken out again, so the
            // width may end the input before max_length does.
            if (TextWidth(text) > width) text[len] = '\0';
            redraw = true;
        }
        // The mouse is looked at only in a pass without a key.
        if (key != 0) continue;
        PollMouse();
        if (MouseButtons == 0) continue;
        int clicked = -1;
        for (int i = 0; i < set.count; ++i) {
            const Button& b = set.buttons[i];
            // The right and bottom edges are exclusive: a button at x 170 with width 300 takes 170
            // to 469. Disabled buttons are passed over.
            if (b.enabled && MouseX >= b.x && MouseX < b.x + b.width && MouseY >= b.y && MouseY < b.y + b.height) {
                clicked = b.id;
                break;
            }
        }
        if (clicked < 0) {
            // Waiting for the release keeps one long press beside the buttons from being tested
            // again and again.
            WaitMouseRelease();
            continue;
        }
        FlashButton(set, clicked);
        if (DispatchButton(clicked) == ChoiceCancel) {
            result = ChoiceCancel;
            break;
        }
        // The flashed button may have been drawn over the text field, so the line is painted
        // again.
        redraw = true;
    }
    RestoreMouse();
    return result;
}
