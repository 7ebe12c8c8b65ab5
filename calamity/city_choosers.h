// The city choosers the calamities share: which of its own cities a nation reduces, which city of
// another nation it takes, and the screen on which a person picks one city or territory.
#pragma once

// Position + 1 of the city nation n reduces (0 when it has none).
int PickCityToReduce(int n);
// The same when it is one of the nation's cities, else -1.
int PickCityToReduceChecked(int n);
// Position + 1 of the city of victim v that taker t takes (0 when v has none).
int PickCityToTake(int t, int v);

// The person's choice of a city (Treachery 20, Flood 25) or of a territory (Barbarian Hordes 26:
// the caller fills ChoiceList); the position chosen.
int ChooseCalamityCity(int chooser, int victim, int calamity);

// Nation n reduces count of its cities one at a time: a person on the city-reduction screen with
// prompt (its %d the number still to reduce, its %s "y" / "ies"; with name set a leading %s the
// nation's name), by rule with the message (its %s the nation, %s the territory) for wait.
void ReduceCitiesOneByOne(int n, int count, const char* prompt, bool name, const char* message, int wait,
                          bool highlight_first);
