// The message screen of the game and the two standard boxes.
#pragma once

#include "ui/buttons.h"

constexpr int WaitContinue = -500, WaitNone = -550, WaitTextOnly = -560;
constexpr int FocusNation = -200, FocusNone = -250, FocusNoneNoPanel = -300;
constexpr int MediaNone = 0, MediaZeus = -298, MediaBarbarians = -299;

extern ButtonSet ContinueButton, ContinueBoxButton, YesNoButtons;
// The three sets as the program starts with them (the boxes move and press their buttons).
void ResetMessageButtons();

void ShowEventMessage(int wait, int nation, int focus, const char* text, int media);
int AskYesNo(const char* text);
void ShowMessageContinue(const char* text);
// The width of the box the two standard boxes draw for text in the current font.
int StandardBoxWidth(const char* text);

// The media of a message: MediaZeus and MediaBarbarians their own, any other value the animation
// of that calamity (the caller passes the calamity being resolved).
void PlayMessageMedia(int media);
