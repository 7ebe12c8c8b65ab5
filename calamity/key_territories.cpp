/*
 * Keeps two fixed tables of territories per nation and answers lookups in them. Row turns a nation
 * number into a table index, and the public functions go through it, so both tables must keep the
 * same row order. Row reads PlayerCount at each call.
 */
#include "calamity/key_territories.h"

#include "core/state/game_state.h"

namespace {

constexpr int kItalyRow = 0;  // row 0 holds ITALY, rows 1..10 the nations by number

constexpr int kCities[11][kKeyCities] = {
    {33, 127, 53, 36},  {155, 74, 101, 75}, {149, 151, 143, 144}, {36, 16, 23, 38},
    {126, 23, 16, 38},  {84, 80, 85, 81},   {42, 24, 41, 43},     {29, 45, 66, 65},
    {48, 70, 69, 67},   {111, 112, 113, 118}, {102, 100, 73, 76},
};
constexpr int kTokens[11][kKeyTokens] = {
    {19, 34, 52, 18, 7},     {102, 100, 73, 76, 78}, {150, 135, 131, 142, 141}, {15, 7, 129, 20, 19},
    {9, 1, 22, 37, 8},       {82, 79, 57, 83, 56},   {27, 28, 25, 40, 62},      {44, 12, 30, 64, 92},
    {46, 71, 68, 31, 95},    {115, 114, 121, 110, 119}, {-1, -1, -1, -1, -1},
};

int Row(int n) {
    if (n < 1 || n > 10) return -1;
    // Nation 2 reads row 0 with PlayerCount 3 and row 2 with PlayerCount 4.
    return n == 2 && PlayerCount < 4 ? kItalyRow : n;
}

template <int N>
bool InRow(const int (&row)[N], int p) {
    for (int e : row)
        if (e == p) return true;
    return false;
}

}  // namespace

const int* KeyCityTerritories(int n) { return Row(n) < 0 ? nullptr : kCities[Row(n)]; }
const int* KeyTokenTerritories(int n) { return Row(n) < 0 ? nullptr : kTokens[Row(n)]; }
// The p >= 0 test keeps a position of -1 from matching the empty entries of a row.
bool IsKeyCityTerritory(int n, int p) { return Row(n) >= 0 && p >= 0 && InRow(kCities[Row(n)], p); }
bool IsKeyTokenTerritory(int n, int p) { return Row(n) >= 0 && p >= 0 && InRow(kTokens[Row(n)], p); }
