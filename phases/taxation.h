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
// The revolt of k of nation n's cities.
void TaxRevolt(int n, int k);
