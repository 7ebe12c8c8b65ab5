// The shared list of territories a choice is made from (ChoiceList / ChoiceCount), by mode.
#pragma once

enum AreaListMode : int {
    AreasCities = 2,           // a city of the nation stands there
    AreasPirateCities = 5,     // the same
    AreasGrowthAllowance = 3,  // the allowance of population expansion (the unmoved count) above 0
    AreasUnits = 4,            // a city of the nation or a token of it
    AreasTokens = 6,           // a token of the nation
    AreasFamine = 21,          // as AreasUnits
    AreasCivilWarLoss = 9,     // as AreasUnits
    AreasEpidemic = 27,        // a city of the nation or two of its tokens
};

// Clears the list (entries -1) and appends the positions 0..156 that satisfy mode, ascending.
// Modes without a rule here list nothing.
void ListAreasForChoice(int nation, int mode, int river);
