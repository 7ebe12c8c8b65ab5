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
// Both sets as the program starts with them.
void ResetNewGameScreens();
// What START GAME does to Options and the player counts.
void ApplyStartGame();
