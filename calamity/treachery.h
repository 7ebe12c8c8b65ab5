// The carrying out of a treachery: the city at p of victim v is reduced (t = v), eliminated (t
// has nine cities) or becomes t's; with the choice made on a screen no message follows.
#pragma once

void TreacheryTakesCity(int p, int t, int v, bool chosen_on_screen);
