// The credits that scroll after the opening titles and after the final standings: the game and
// the public works it is built on.
#pragma once

enum CreditStyle : unsigned char {
    CreditPlain = 0,
    CreditUnderlined = 1,
    CreditHeading = 2,  // drawn outlined
};

struct CreditRow {
    CreditStyle style;
    const char* text;
};

// Eleven rows show at a time; the blank rows at both ends let the text scroll in and out.
extern const CreditRow CreditRows[];
extern const int CreditCount;
