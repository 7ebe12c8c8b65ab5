// PIRACY: the pirates (nation 10) take two coastal cities of the victim, chosen by the nation that
// passed the card (or the victim that drew it), then one each of up to two secondary victims,
// chosen by the victim. The pirates never hold more than 9 cities.
#pragma once

constexpr int kPirateCityLimit = 9;

// The city of p goes from its owner to the pirates, with the loss marks of the territory.
void PiratesTakeCity(int p);
// The automatic choices: k of v's coastal cities, k cities of secondary victims, and the coastal
// city a secondary victim gives up (position, -1 none).
void PickPiracyPrimary(int t, int v, int k);
void PickPiracySecondary(int t, int v, int k);
int PickCoastalCityToLose(int n);
// The person's multi-city chooser: mode 0 victim b's coastal cities, mode 1 one coastal city of
// each secondary victim (every nation in play but a and b), mode 2 b's cities handed to a.
void ChooseCitiesToLoseToPirates(int a, int b, int count, int mode);
