/*
 * Picks the help topic for the current phase, reads its text and shows it in a modal window.
 * ShowHelp joins the steps: GetHelpTopic gives file and title, ReadHelpText fetches the entry from
 * catalogue 3, and ShowHelpWindow sizes the box with MeasureHelpWindow and waits for CONTINUE. In
 * some phases the topic also depends on HelpSubTopic, MoveMode, ScreenBackground or CurCalamity. A
 * missing topic is not an error here: its text becomes a short message shown in the same window.
 */
#include "core/shell/help.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "calamity/calamity_state.h"
#include "core/state/phase_names.h"
#include "core/state/territory.h"
#include "platform/catalog.h"
#include "platform/video.h"
#include "ui/button_codes.h"
#include "ui/catalogs.h"
#include "ui/input.h"
#include "ui/mapview.h"
#include "ui/messages.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/screen_save.h"
#include "ui/text.h"

int32_t HelpSubTopic = 0;

namespace {

// Both pointers refer to string literals, so a Topic can be copied and returned freely. An empty
// file name means that there is no topic.
struct Topic {
    const char* file;
    const char* title;
};

// By PhaseId; the phases whose topic depends on more than the phase are chosen in GetHelpTopic.
constexpr Topic kPhaseTopics[kPhaseCount] = {
    {"", ""},                                            // TAXATION
    {"popexpan.hlp", "Manual Population Expansion"},
    {"", ""},                                            // CENSUS
    {"shipmain.hlp", "Ship Maintenance"},
    {"shipcnst.hlp", "Ship Construction"},
    {"", ""},                                            // MOVEMENT
    {"viewmove.hlp", "Movement Playback"},
    {"conflict.hlp", "Conflict"},
    {"citycnst.hlp", "City Construction"},
    {"", ""},                                            // REMOVE SURPLUS
    {"shipcnst.hlp", "Ship Construction"},               // CITY SUPPORT
    {"acqrgood.hlp", "Acquire Trade Goods"},
    {"tradwant.hlp", "Declare Initial Trade Offers"},
    {"", ""},                                            // COUNTER OFFERS
    {"tradacpt.hlp", "Accept Trades"},
    {"", ""},                                            // CALAMITIES
    {"monocnvt.hlp", "Monotheism Conversion"},
    {"shipcnst.hlp", "Ship Construction"},               // CITY SUPPORT, second time
    {"buyvelt.hlp", "Acquire Veltaris Tools"},
    {"excess.hlp", "Remove Excess Goods"},
    {"showast.hlp", "AST Chart"},
    {"start.hlp", "Select Starting Territory"},
};

// By card id 18..30.
constexpr Topic kCalamityTopics[13] = {
    {"earthquk.hlp", "Earthquake"},     {"volcano.hlp", "Volcano"},         {"treachry.hlp", "Treachery"},
    {"famine.hlp", "Famine"},           {"superstn.hlp", "Superstition"},   {"civilwar.hlp", "Civil War"},
    {"slavervt.hlp", "Slave Revolt"},   {"flood.hlp", "Flood"},             {"barbaran.hlp", "Barbarian Hordes"},
    {"epidemic.hlp", "Epidemic"},       {"civildis.hlp", "Civil Disorder"}, {"iconclsm.hlp", "Iconoclasm & Heresy"},
    {"piracy.hlp", "Piracy"},
};

Topic TopicNow() {
    switch (Phase) {
        case PhaseTaxation:
            if (HelpSubTopic == 2) return {"taxrevlt.hlp", "Tax Revolt"};
            if (HelpSubTopic == -50) return {"taxrate.hlp", "Tax Rate Changes"};
            return {"", ""};
        case PhaseMovement:
            return MoveMode == 1 ? Topic{"movement.hlp", "Token Movement"} : Topic{"moveship.hlp", "Ship Movement"};
        case PhaseCounterOffers:
            return ScreenBackground == BgTradeCounter ? Topic{"tradoffr.hlp", "Make Counter Offers"}
                                                      : Topic{"tradresp.hlp", "Respond To Offer"};
        case PhaseCalamities:
            // The table starts at id 18, so CurCalamity 20 takes entry 2, Treachery; ids outside
            // the table give no topic.
            if (CurCalamity >= 18 && CurCalamity <= 30) return kCalamityTopics[CurCalamity - 18];
            return {"", ""};
        default:
            return Phase < kPhaseCount ? kPhaseTopics[Phase] : Topic{"", ""};
    }
}

}  // namespace

// The result is a proper C string even for size 0, when it holds just the closing zero.
std::vector<char> HelpTextFromBytes(const uint8_t* data, size_t size) {
    std::vector<char> text(data, data + size);
    for (char& c : text)
        if (c == '\0') c = ' ';  // an embedded zero would cut the text short
    text.push_back('\0');
    return text;
}

std::vector<char> ReadHelpText(plat::CatalogHandle cat, const std::string& file) {
    std::vector<uint8_t> bytes;
    if (!file.empty() && cat != 0 && plat::CatalogReadEntry(cat, file, bytes) == plat::kCatOk)
        return HelpTextFromBytes(bytes.data(), bytes.size());
    // A long file name is cut to fit the 80 bytes and the message still ends in a zero, which the
    // + 1 below copies along with the text.
    char message[80];
    std::snprintf(message, sizeof message, "Help file '%s' not found.", file.c_str());
    return std::vector<char>(message, message + std::strlen(message) + 1);
}

void GetHelpTopic(std::string& file, std::string& title) {
    const Topic t = TopicNow();
    file = t.file;
    title = t.title;
}

// Tries each width with DrawWrappedText in its measuring mode (last argument 0), where a negative
// result means that the text does not fit. At 285 the height limit is 190: a bottom of 140 gives
// 205, so 315 with its limit of 210 is tried next. At 615 the limit is 410, so a box of 411 to 460
// leaves the loop without a break and keeps its height.
HelpWindowSize MeasureHelpWindow(const char* text) {
    int widest = 0, h = 0;
    bool fits = false;
    for (int w = 285; w <= 615; w += 30) {
        const int bottom = DrawWrappedText(0, 0, w - 20, 0, text, &widest, 0);
        fits = bottom >= 0;
        // The 65 covers title, button and margins: with a bottom of 100 the box is 165 high, the
        // text drawn from y + 30 ends near y + 130 and the button starts at y + 136.
        h = (fits ? bottom : 480) + 65;
        if (fits && h <= (2 * w) / 3 && h <= 460) break;
    }
    if (!fits || h > 460) h = 460;
    // The width follows the widest line of the last try, not w, which leaves 10 pixels on either
    // side of the text.
    return {widest + 20, h};
}

void ShowHelp() {
    std::string file, title;
    GetHelpTopic(file, title);
    const std::vector<char> text = ReadHelpText(CatalogueOf(3), file);
    ShowHelpWindow(title, text.data());
}

void ShowHelpWindow(const std::string& title, const char* text) {
    const HelpWindowSize size = MeasureHelpWindow(text);
    const int w = size.width, h = size.height;
    const int x = (640 - w) / 2, y = (480 - h) / 2;
    // Must come before any drawing, as this is the picture put back at the end.
    SaveScreenArea(x, y, x + w - 1, y + h - 1);
    ButtonSet* const under = CurrentButtonSet;

    const int old = plat::Target();
    plat::SetTarget(Page1Handle);
    DrawBevelBox(x, y, w, h, 3);
    plat::SetColor(5);
    const int title_w = TextWidth(title.c_str());
    const int title_x = x + (w - title_w) / 2;
    PrintText(title_x, y + 10, title.c_str());
    plat::Line(title_x - 2, y + 20, title_x + title_w + 1, y + 20);
    int ignored;
    DrawWrappedText(x + 10, y + 30, w - 20, 0, text, &ignored, 1);
    plat::SetTarget(old);

    // ContinueBoxButton is shared and the window's size varies with the text, so the button is
    // placed anew at each opening, centred as 110 wide.
    Button& b = ContinueBoxButton.buttons[0];
    b.x = static_cast<int16_t>(x + (w - 110) / 2);
    b.y = static_cast<int16_t>(y + h - 29);
    DrawButtonSet(ContinueBoxButton);
    HideMouse();
    plat::CopyRect(Page1Handle, x, x + w - 1, y, y + h - 1, plat::kScreen, x, y);
    RestoreMouse();
    while (WaitForChoice(ContinueBoxButton, 0) != ChoiceDone) {
    }
    HideMouse();
    RestoreScreenArea(Page1Handle, x, y);
    ShowPage1();
    RestoreMouse();
    // Puts the caller's buttons back in charge once the window is gone.
    CurrentButtonSet = under;
}
