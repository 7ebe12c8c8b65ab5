// FAMINE: the victim loses 10 unit points and spreads 20 more over the others, at most 8 each;
// GRAIN cards of a nation holding Pottery cut its own loss by 4 each.
#pragma once

constexpr int kGrainCard = 8;

// The computer's Grain decision for the loss in UnitsLost[n], shown on a screen without buttons.
void PickGrainUse(int n);
// The number of GRAIN cards the rule sets against a loss (no screen).
int GrainCardsByRule(int n, int loss);
void ChooseGrainUse(int n);
