// The computer players' decisions in the movement and ship phases.
#pragma once

#include <cstdint>

// Set only while a computer nation's plan is carried out for real.
extern int32_t RealMoveFlag;

// Plans nation n's movement on copies of the board and carries it out.
void PlanComputerMovement(int n);
// Predicts the movement of the nations after n in the movement order.
void PredictLaterNations(int n);
// The worth of nation n's position on the live board; higher is better.
int EvaluatePosition(int n);

// Tokens above the population limits where n stands alone without a planned city.
int SurplusOverLimits(int n);
// 1 when the limits of n's territories add up to at least the tokens of a nation.
int TerritoriesHoldAll(int n);
void SetShipMovePoints(int n);
void ResetUnmovedTokens(int n);

// Told when a real plan starts (done false) and when it is made, before its moves are carried out;
// for measurements only.
extern void (*PlanObserver)(int n, bool done);

// A test switch: the nation plans no move at all (0 none; QUORVANE_IDLE_PLANNER when not set).
extern int32_t IdlePlanner;
// A test switch: the nation plans without cities, attacks, defence and the moves of its surplus,
// only spreading (0 none; QUORVANE_PLAIN_PLANNER when not set).
extern int32_t PlainPlanner;
bool PlanningStepsOff(int n);
