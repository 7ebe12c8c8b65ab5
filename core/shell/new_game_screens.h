// The "New Game Options" and "Variants" screens of a new game.
#pragma once

#include "ui/buttons.h"

constexpr int kChoiceVariants = -130;

// -1 START GAME (NationsInGame and PlayerCount set), -15 CANCEL, -130 VARIANTS.
int RunNewGameOptions();
// -1 when CONTINUE is chosen.
int RunVariants();

// The screens' id handlers: they change Options and redraw what changed; -100 keeps waiting.
int NewGameOptionsButton(int id);
int VariantsButton(int id);

// The two screens' button sets (persistent between calls).
ButtonSet& NewGameOptionsButtons();
ButtonSet& VariantsButtons();
// The buttons that the play-by-email switch disabled (the computers' count, purchase from any
// stack) enabled again, for a play-by-email set-up that was cancelled.
void EnableNewGameScreensAfterPbem();
// Both sets as the program starts with them.
void ResetNewGameScreens();
// What START GAME does to Options and the player counts.
void ApplyStartGame();
