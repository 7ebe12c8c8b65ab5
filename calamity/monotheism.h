// MONOTHEISM CONVERT: every holder of Monotheism may convert one neighbouring territory: a city of
// another nation, or all the tokens of the other nations there, paid from its stock.
#pragma once

// The positions nation n may convert, ascending, into ChoiceList.
void ListConversionTargets(int n);
void ConvertTarget(int s, int n);
// The computer's conversion: the target position converted, -1 none.
int ComputerConvertTerritory(int n);
void ConvertTerritoryScreen(int n);
