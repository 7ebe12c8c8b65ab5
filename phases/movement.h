// The movement state shared by the movement screen, the dispatcher and the map view (MoveMode
// itself lives with the map view).
#pragma once

#include <cstdint>

extern uint8_t MoveSelectState;  // 0 nothing selected, 1 a unit selected
extern uint8_t MoveCountChoice;  // tokens moved per click, 1..5
extern int16_t PanelArea;        // the territory whose units the panel shows
extern int16_t HopCount;
extern int16_t MaxHops;

// The last move, which UNDO MOVE takes back. kind 1 tokens, 2 a ship.
struct UndoRecord {
    int16_t from, to;
    uint8_t kind;
    uint8_t first_hop;  // 1 when the tokens left unmoved tokens at from
    int16_t count;
};
extern UndoRecord UndoMove;

// Enables and draws the count buttons (ButtonCountFirst..ButtonCountLast) for the tokens the current
// nation may move from p.
void SetMoveCountButtons(int p);
