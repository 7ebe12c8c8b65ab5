// Where the nation-choice screen draws each nation: the table "choose.tab" of catalogue 1, which
// the picture generator derives from the board of every player count.
#pragma once

#include <string>

struct NationPlace {
    std::string highlighted, plain;  // picture names, with ".gif"
    int x = 0, y = 0, w = 0, h = 0;   // the pictures' rectangle on the board (drawn at + (8, 6))
    int emblem_x = 0, emblem_y = 0;   // the emblem's place on the screen
    bool found = false;
};

// The places of nations 1..9 for a player count from the text of the table; a nation the table
// leaves out has found false.
void ParseNationPlaces(const std::string& text, int players, NationPlace out[10]);
// The same from catalogue 1; all not found when the table is missing.
void ReadNationPlaces(int players, NationPlace out[10]);
