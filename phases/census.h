// The census order and the census track.
#pragma once

// CensusOrder and CensusCount from the nations in play: more tokens on the board first, equal
// counts in nation order.
void BuildCensusOrder();
// The census track screen (the CENSUS button).
void ShowCensusTrack();
