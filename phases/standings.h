// The final standings of a game.
#pragma once

// The nations in play by score, highest first, equal scores in nation order: order[i] and its
// score[i] (as the standings show it, 16-bit). Returns the count.
int FinalStandingOrder(int order[9], int score[9]);
