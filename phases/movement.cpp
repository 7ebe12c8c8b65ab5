#include "phases/movement.h"

uint8_t MoveSelectState = 0;
uint8_t MoveCountChoice = 1;
int16_t PanelArea = 0;
int16_t HopCount = 0;
int16_t MaxHops = 0;
UndoRecord UndoMove = {};

// Filled in with the movement rules; until then the count buttons keep their state.
void SetMoveCountButtons(int) {}
