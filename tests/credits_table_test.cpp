#include <gtest/gtest.h>

#include <string>

#include "core/state/credits_table.h"

namespace {

TEST(CreditsTable, FillsTheScrollWindowAndNamesThePartsWeStandOn) {
    // The scroll shows eleven rows from every starting row 0 .. count - 11.
    ASSERT_GE(CreditCount, 11);
    std::string all;
    for (int i = 0; i < CreditCount; ++i) {
        const CreditRow& r = CreditRows[i];
        ASSERT_NE(r.text, nullptr);
        EXPECT_LE(int(r.style), 2) << i;
        for (const char* c = r.text; *c; ++c) EXPECT_LT(static_cast<unsigned char>(*c), 128) << "a colour code in row " << i;
        EXPECT_LE(std::string(r.text).size(), 36u) << r.text;  // fits the 480-pixel window in the large font
        all += std::string(r.text) + "\n";
    }
    for (const char* part : {"Natural Earth", "SDL2", "giflib", "libpng", "FreeType", "FluidSynth", "TimGM6mb", "DejaVu",
                             "Linux Libertine"})
        EXPECT_NE(all.find(part), std::string::npos) << part;
    // The text starts and ends on blank rows so that it scrolls in and out.
    EXPECT_STREQ(CreditRows[0].text, "");
    EXPECT_STREQ(CreditRows[CreditCount - 1].text, "");
}

}  // namespace
