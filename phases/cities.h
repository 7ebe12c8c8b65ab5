// CITY CONSTRUCTION: 6 tokens on a city site or 12 elsewhere become a city (with Architecture
// part of one city a round from the treasury); at most 9 cities a nation.
#pragma once

constexpr int kCityLimit = 9;

// The candidates of nation n into ChoiceList, their costs (6 or 12) into CitySiteCost.
extern int CitySiteCost[160];
void ListCitySites(int architecture, int n);

// A city of nation n at p for cost tokens, contribution of them from the treasury and the rest
// from its tokens there; the tokens go back to the stock.
void BuildCityFrom(int p, int n, int cost, int contribution);
// The computer's build: the city and the removal of tokens (the stock and the treasury are the
// caller's), with its message.
void BuildCityWithMessage(int p, int n, int tokens, int architecture);

// The contribution range of the site of entry index when Architecture may be used there.
struct ContributionRange {
    int min, max;
};
ContributionRange CityContribution(int n, int index, bool architecture);

void ManualCityConstruction(int n, bool architecture);
void ComputerCityConstruction(int n, bool architecture);
