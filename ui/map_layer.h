// The still part of the map window: the map picture with the highlighted borders, the
// population-limit markers and the cities on it. The units are drawn over it afterwards.
//
// A whole-map picture of the still part is kept and brought up to date only where what it shows
// changed (a marker, a city, a border colour), so a draw of the window is one copy.
#pragma once

// Puts the still part of the window whose top-left map point is (ox, oy) into Page1 at the
// window's place. Leaves the clip at the window, Page1 the target and the colour as a draw in
// full leaves them.
void DrawMapStill(int ox, int oy);

// With kept off every draw is done in full on Page1 (the reference the kept picture must match).
void SetMapLayerKept(bool kept);
bool MapLayerKept();
// Drops the kept picture; the next draw builds it anew.
void ForgetMapLayer();
