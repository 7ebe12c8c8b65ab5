// The shared list of territories a choice is made from (ChoiceList / ChoiceCount), by mode, and
// the marks some modes read: the victims of the pirates and the border territories of the two
// factions of a civil war.
#pragma once

#include <cstdint>

enum AreaListMode : int {
    AreasCities = 2,           // a city of the nation stands there
    AreasPirateCities = 5,     // the same
    AreasGrowthAllowance = 3,  // the allowance of population expansion (the unmoved count) above 0
    AreasUnits = 4,            // a city of the nation or a token of it
    AreasTokens = 6,           // a token of the nation
    AreasFirstFactionBorder = 7,   // FirstFactionMarks set
    AreasSecondFactionBorder = 8,  // SecondFactionMarks set
    AreasFamine = 21,          // as AreasUnits
    AreasCivilWarLoss = 9,     // as AreasUnits
    AreasFloodPlain = 25,      // the river's territories with a flood-plain city of the nation or a token
    AreasEpidemic = 27,        // a city of the nation or two of its tokens
    AreasPirateCoast = 30,     // a coastal city whose owner is marked in PirateVictims
};

// Per NationId (12 entries): nonzero for the nations whose coastal cities the pirates take.
extern uint8_t PirateVictims[12];
// Per territory position: nonzero where that civil-war faction takes its military losses.
extern uint8_t FirstFactionMarks[160];
extern uint8_t SecondFactionMarks[160];

// Clears the list (entries -1) and appends the positions 0..156 that satisfy mode, ascending (for
// the flood plain, the river's territories in the order of the river table).
// Modes without a rule here list nothing.
void ListAreasForChoice(int nation, int mode, int river);
