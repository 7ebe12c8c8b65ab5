// REMOVE SURPLUS and CITY SUPPORT: tokens in city territories and above the population limits
// go back to the stock; a nation with fewer than two tokens on the map per city reduces cities.
#pragma once

// Removes k tokens of nation n at position p back to its stock (with its message when
// interactive).
void RemoveSurplusTokens(int k, int p, int n, int interactive);

void CheckNationCitySupport(int n, int extra_loss, const char* text);
// The person's choice of a city of the listed nations to reduce; the owner of the city reduced
// (or of the current city when the screen ends without a reduction).
int ChooseCityToReduce(const int* nations, int count, const char* text, int built_this_round_first);
// The computer's reduction of one city; false when it had none to reduce.
bool AIReduceCity(int n);
