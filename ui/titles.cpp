/*
 * Runs the opening titles and the scrolling credits. Esc during the titles sets TitlesAborted,
 * which the later steps test, so one key press skips the rest. The credits do not use that flag
 * and end at any key. They keep a clean background in Page2, compose rows over it in Page1, and
 * copy a window that slides down Page1 to the screen. Both entry points put the drawing target
 * back.
 */
#include "ui/titles.h"

#include <string>
#include <vector>

#include "core/state/cmdline.h"
#include "core/state/config.h"
#include "core/state/credits_table.h"
#include "core/state/datapaths.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/flc.h"
#include "platform/gif.h"
#include "platform/input.h"
#include "platform/video.h"
#include "ui/catalogs.h"
#include "ui/pages.h"
#include "ui/sound.h"
#include "ui/text.h"

namespace {

constexpr int kEsc = 27;
constexpr int kCreditRowsShown = 11;
// Eleven rows of 30 fill 90 to 419 in the page, but the screen shows 300 lines, or ten rows. The
// spare row is what scrolls into view.
constexpr int kCreditX = 80, kCreditW = 480, kCreditTop = 90, kCreditRowH = 30;
constexpr int kCreditBottom = 419;       // the text window, drawn into the composition page
constexpr int kCreditShownBottom = 389;  // the part of it on the screen
constexpr uint32_t kScrollStepHundredths = 4;

// Plays a title animation from the file, centred on the screen; false when Esc stopped it or the
// file could not be read. *played tells whether it could be read.
bool PlayTitleAnimation(const char* file, bool with_music, bool* played) {
    *played = false;
    // The file is read and checked before any music starts, so a missing animation is skipped in
    // silence: the result is true with *played false.
    std::vector<uint8_t> flc;
    plat::FlcHeader header;
    if (!plat::ReadWholeFile(AnimPrefix + file, flc) ||
        plat::ParseFlcHeader(flc.data(), flc.size(), &header) != plat::FlcResult::kOk)
        return true;
    *played = true;
    if (with_music && ConfigFlag(kCfgMusic)) {
        PlayMusic(MusicNames[0], 0);
        // Must follow PlayMusic, which sets the sequence to the full music volume when it loads
        // it.
        SetMusicLevel(TitleMusicLevel(MusicVolume()));
    }
    plat::SetTarget(plat::kScreen);
    plat::MoveTo((plat::kScreenWidth - header.width) / 2, (plat::kScreenHeight - header.height) / 2);
    if (plat::PlayFlc(flc.data(), flc.size(), 1, plat::FlcStopKey::kEsc) == plat::FlcResult::kStopped) {
        TitlesAborted = 1;
        return false;
    }
    return true;
}

void ErasePage(int handle) {
    const int old = plat::Target();
    plat::SetTarget(handle);
    plat::Erase();
    // Drawing on the visible page has to be announced before it is sure to show.
    if (handle == plat::kScreen) plat::MarkScreenDirty();
    plat::SetTarget(old);
}

// One picture faded in and out; false when Esc cut it short.
bool ShowTitlePicture(const char* file) {
    const std::string name = AnimPrefix + file;
    plat::SetTarget(Page1Handle);
    plat::MoveTo(0, 0);
    plat::ShowGifFile(name, plat::kGifAtCursor);
    // The palette goes black before the page is shown, so the picture stays hidden until FadeIn
    // brings it up.
    BlackOutPalette();
    PaletteFaded = 1;
    ShowPage1();
    FadeIn(name.c_str());
    // After Esc the picture is left as it is, with no fade or erasing.
    if (TitleWait(3000)) return false;
    FadeOut();
    ErasePage(Page1Handle);
    ErasePage(plat::kScreen);
    return true;
}

void DrawCreditRows(int first) {
    // Restores the clean background first, otherwise the rows of the previous position would
    // remain beneath the new ones.
    plat::CopyRect(Page2Handle, kCreditX, kCreditX + kCreditW - 1, kCreditTop, kCreditBottom, Page1Handle, kCreditX,
                   kCreditTop);
    plat::SetTarget(Page1Handle);
    plat::SetClip(kCreditX, kCreditX + kCreditW - 1, kCreditTop, kCreditBottom);
    SelectFont(FontLarge);
    plat::SetColor(13);
    for (int k = 0; k < kCreditRowsShown && first + k < CreditCount; ++k) {
        const CreditRow& row = CreditRows[first + k];
        const int y = kCreditTop + kCreditRowH * k;
        if (row.style == CreditHeading) {
            PrintOutlined(kCreditX, y, kCreditW, 69, row.text);
            // PrintOutlined ends with the normal font and another colour, so both are set back for
            // the rows that follow.
            SelectFont(FontLarge);
            plat::SetColor(13);
            continue;
        }
        PrintCentred(kCreditX, y, kCreditW, row.text);
        if (row.style == CreditUnderlined) {
            const int w = TextWidth(row.text);
            // The line starts 2 pixels left of the text. For w = 100 the text begins at 270 and
            // the line runs from 268 to 370.
            const int x = (kCreditW - w) / 2 + 78;
            plat::Line(x, y + 21, x + w + 2, y + 21);
        }
    }
    plat::ResetClip();
}

}  // namespace

// Returns true for Esc and false when the time is up. Other keys are read and dropped.
bool TitleWait(uint32_t ms) {
    const uint32_t start = plat::Millis();
    for (;;) {
        if (plat::KeyRead() == kEsc) {
            TitlesAborted = 1;
            return true;
        }
        // Unsigned subtraction keeps the elapsed time right even if the clock wraps round.
        if (plat::Millis() - start >= ms) return false;
        plat::Delay(10);
    }
}

// One step below the music setting, but never under 2: setting 9 gives level 112, setting 4 gives
// 42, and 0 to 3 give 28.
int TitleMusicLevel(int music_volume) { return SoundLevel(music_volume < 4 ? 2 : music_volume - 1); }

void ShowOpeningTitles() {
    const int old = plat::Target();
    if (plat::KeyRead() == kEsc) TitlesAborted = 1;
    bool played = false;
    if (!TitlesAborted) PlayTitleAnimation("hv_logo.flc", true, &played);
    if (!TitlesAborted && !TitleWait(2000)) {
        FadeOut();
        ErasePage(plat::kScreen);
        TitleWait(1000);
    }
    const char* const pictures[3] = {"P2", "P3", "P4"};
    for (int i = 0; i < 3 && !TitlesAborted; ++i) {
        // The pause falls between pictures, so none comes before the first.
        if (i > 0 && TitleWait(1000)) break;
        ShowTitlePicture(pictures[i]);
    }
    if (!TitlesAborted && !TitleWait(2000)) PlayTitleAnimation("quorvane.flc", false, &played);
    if (!TitlesAborted) TitleWait(2500);
    plat::SetTarget(old);
}

void ShowCredits() {
    const int old = plat::Target();
    BlackOutPalette();
    plat::SetTarget(Page2Handle);
    plat::MoveTo(0, 0);
    plat::ShowGifEntry(CatalogueOf(2), "message.gif", 3);
    // Page2 was filled directly here, so the record of its background is set by hand.
    LoadedBackground = BgMessage;
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, Page1Handle, 0, 0);
    plat::CopyRect(Page2Handle, 0, 639, 0, 479, plat::kScreen, 0, 0);
    plat::MarkScreenDirty();
    SetPaletteFromGif("pal.pal");
    uint32_t last = plat::Hundredths();
    bool ended = false;
    // Stops when the last eleven rows are in place. Forty rows give positions 0 to 29; a table
    // with fewer than eleven is not drawn.
    for (int i = 0; !ended && i <= CreditCount - kCreditRowsShown; ++i) {
        DrawCreditRows(i);
        for (int step = 0; step < kCreditRowH; ++step) {
            if (plat::KeyRead() != 0) {
                ended = true;
                break;
            }
            while (plat::Hundredths() - last < kScrollStepHundredths) plat::Delay(10);
            // Timing runs from step to step, so time spent drawing counts toward the 4 hundredths.
            // A row of 30 steps takes at least 1.2 seconds.
            last = plat::Hundredths();
            plat::CopyRect(Page1Handle, kCreditX, kCreditX + kCreditW - 1, kCreditTop + step,
                           kCreditShownBottom + step, plat::kScreen, kCreditX, kCreditTop);
            plat::MarkScreenDirty();
        }
    }
    SelectFont(FontNormal);
    plat::SetTarget(old);
}
