// What the calamity handlers share: who decides, the pause of a computer's step, the card's
// own words, and tokens leaving the map without going below what a territory holds.
#pragma once

#include "core/state/game_state.h"
#include <string>

#include "core/state/nation.h"

// True when nation n's choices are made by rule: a computer, or anybody in a play-by-email game.
bool DecidesByRule(int n);
// The wait of a message that reports a computer's calamity step: CONTINUE with the calamity
// pause on, else 1,500 ms in the self-running demo and 2,000 ms otherwise.
int CalamityPause();
// The same for a step the rules show for ms milliseconds: CONTINUE with the calamity pause on.
int CalamityPauseFor(int ms);
// The word of a calamity in messages ("Famine", "Epidemic", "Flood", "Iconoclasm", ...).
const char* CalamityWord(int card);
// "y" or "ies" after "cit".
inline const char* CityPlural(int k) { return k == 1 ? "y" : "ies"; }
// The city of nation n at p.
bool OwnCityAt(int p, int n);
// Up to k tokens of n at p go back to its stock; the number taken (never more than are there).
int TakeTokensToStock(int p, int n, int k);
// Position of city slot i of nation n.
inline int CityPosition(int n, int i) { return Nations[n].city_loc[i] - 1; }
// A label pair of a count box in Page1, in colour 5: right_text ending at right_edge and
// left_text from left_x, at y.
void DrawLabelPair(int right_edge, const char* right_text, int left_x, const char* left_text, int y);
// When victim v (of entry index) has no city: the message (its %s the victim) with CONTINUE, the
// card discarded, true.
bool AnnounceNoCities(int index, int v, const char* format);

// The trader of entry index of CalamityList when it is a nation 1..9 still in play (an earlier
// elimination of the phase may have taken it out), else 0: the card counts as drawn.
int CalamityTrader(int index);
// The message of a step of nation n, focused on territory p, without media.
void ShowStep(int wait, int n, int p, const std::string& text);

struct ButtonSet;
// The units-lost strip of UnitsLost/CitiesLost under title on the map screen, with the buttons
// added to the game screen's while it waits; its result (0, or 12 / 13 for the faction buttons).
int ShowLossStrip(const ButtonSet& buttons, const char* title);

// "%s" with one argument into a short text.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
