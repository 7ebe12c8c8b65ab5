// The ship panel of the movement screen: the current nation's ships in the territory shown, their
// cargo, and EMBARK, DISEMBARK, DISEMBARK ALL and NEXT SHIP (twice, one set per coast, where a
// territory has a second coast holding ships too).
#pragma once

// Draws the panel for nation n's ships at pos into Page1 (nation 0: the empty panel) and, in
// MOVEMENT, enables the panel's buttons by what they can do.
void DrawShipPanel(int n, int pos);
void DrawCoastLabels(const char* left, const char* right);
// The action of ship-panel button id (ButtonShipPanelFirst..ButtonShipPanelLast), with its
// recorded move.
void ShipPanelButton(int id);

// The board changes of the panel's actions, shared with the replay: count tokens of n embark onto
// (or land from) the ship selected at ship_pos. They return the tokens moved.
int EmbarkTokens(int ship_pos, int n, int count);
int LandTokens(int ship_pos, int n, int count);
// Whether the ship selected at ship_pos may take a token aboard, and land one.
bool CanEmbark(int ship_pos, int n);
bool CanLand(int ship_pos, int n);
