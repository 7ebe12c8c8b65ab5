// The territories each nation holds dearest: four where its cities matter most and five where its
// tokens do. The computer's choices in civil wars, floods and tax revolts read them.
#pragma once

constexpr int kKeyCities = 4, kKeyTokens = 5;

// The rows of nation n (1..10; nation 2 is ITALY in a game of fewer than four players); other
// nations have no rows (nullptr). Entries are territory positions, -1 an empty entry.
const int* KeyCityTerritories(int n);
const int* KeyTokenTerritories(int n);
bool IsKeyCityTerritory(int n, int p);
bool IsKeyTokenTerritory(int n, int p);
