// The title menu: new game, restore, the play-by-email files found, quit.
#pragma once

#include <string>

#include "ui/buttons.h"

constexpr int kChoiceNewGame = -69;
constexpr int kChoiceRestore = -70;
constexpr int kChoiceResumePbem = -71;
constexpr int kChoiceStartPbem = -92;
constexpr int kChoiceHostPbem = -93;

// The name of the play-by-email file loaded (an answer found, or the first file's name).
extern std::string LoadedFileName;

// Answers through Options: new_game set (new game), both clear (restore), pbem set (a
// play-by-email file is loaded and live).
void RunTitleMenu();

// The menu's id mapping: the result of a click on button id.
int TitleMenuButton(int id);
// The working button set of the last menu built (for tests).
const ButtonSet& TitleMenuButtons();
// Builds the menu from the files present (save slots and play-by-email files).
void BuildTitleMenu();
// No menu built and no file loaded, as at program start.
void ResetTitleMenu();
