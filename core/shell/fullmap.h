// The full-map view of the game screen: the map with its scroll and zoom buttons until CONTINUE.
#pragma once

void ShowFullMapView();
