// Result codes of the buttons that only answer their screen (no global action of their own).
#pragma once

constexpr int ChoiceNone = -100;
constexpr int ChoiceDone = -1;
constexpr int ChoiceCancel = -15;
constexpr int ChoiceYes = -97;
constexpr int ChoiceNo = -98;
constexpr int ChoiceRestart = -99;
constexpr int ChoicePrev = -9;
constexpr int ChoiceNext = -10;

// The code a button id stands for when it has no global action; ChoiceNone for unlisted ids and
// ids outside 3..263. Ids with global actions are not covered here.
int ButtonResultCode(int id);

// True for the ids whose click the dispatcher acts on itself.
bool IsGlobalActionId(int id);
