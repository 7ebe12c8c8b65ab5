// The counts of the city-reducing calamities, by the advances of the victim.
#pragma once

int SuperstitionCities(int v);
int CivilDisorderCities(int v);
// Not above the victim's cities.
int IconoclasmCities(int v);
// The tokens of support the slave revolt takes, at most the tokens on the map.
int SlaveRevoltLoss(int v);
// The capacities of the secondary victims of an iconoclasm against v traded by t.
void SetIconoclasmCapacities(int v, int t);
