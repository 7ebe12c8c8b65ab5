// TAXATION: the tax of every nation with cities and the tax rate of the Coinage holders.
#pragma once

#include <cstdint>

// Per nation 1..9: 1 when its stock could not pay its tax in this phase.
extern int32_t TaxRevoltFlag[10];

// The computer's tax rate 1..3 for nation n.
int AITaxRate(int n);
// The human choice of nation n's tax rate.
void SetTaxRateDialog(int n);
// cities x tax rate tokens from stock to treasury; a stock too small pays nothing and flags the
// nation. Returns the tax paid.
int CollectTax(int n);
// The revolt of k of nation n's cities: annexed by the nations with room (a person choosing on the
// screen), the rest removed; then n pays tax on the cities it keeps.
void TaxRevolt(int n, int k);
// The automatic annexation of m of n's cities by i, and the removal of k of n's cities (those off
// its key city territories first, the last built first); the person's screen of the removal.
void AnnexCities(int i, int n, int m);
void RemoveRevoltCities(int n, int k);
void ChooseMultipleCitiesToRemove(int n, int k);
