// Help texts of the HELP entry, one catalogue-3 entry per topic, chosen by the phase.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/catalog.h"

// Set by the taxation screens: 2 while a tax revolt is shown, -50 while the rate is changed.
extern int32_t HelpSubTopic;

// The file name and window title of the current situation's topic; both empty when there is none.
void GetHelpTopic(std::string& file, std::string& title);

// The size of the help window for text in the current font: widths are tried from 285 in steps
// of 30 up to 615 until the text fits the screen, its box is at most two thirds as high as wide
// and at most 460 high.
struct HelpWindowSize {
    int width, height;
};
HelpWindowSize MeasureHelpWindow(const char* text);

// The topic's text from the catalogue with a zero byte added, or "Help file '%s' not found."
// with the file name when there is no topic or its entry is missing or unreadable.
std::vector<char> ReadHelpText(plat::CatalogHandle catalogue, const std::string& file);
// The text of a topic's entry: its bytes with every zero byte made a blank, then a zero byte.
std::vector<char> HelpTextFromBytes(const uint8_t* data, size_t size);

// Shows the help window for the current situation until CONTINUE.
void ShowHelp();
// The window itself: the title over the text, centred on the screen, until CONTINUE.
void ShowHelpWindow(const std::string& title, const char* text);
