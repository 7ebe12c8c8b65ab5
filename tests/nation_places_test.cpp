// The nation-choice table against the board of every player count: each nation offered has its
// place, its starting territories lie inside its rectangle, and its highlighted picture colours
// its homeland and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "core/shell/choice_places.h"
#include "core/state/nation.h"
#include "core/state/terrnames.h"
#include "platform/catalog.h"
#include "platform/gif.h"
#include "platform/video.h"
#include "tests/headless_child.h"
#include "tests/real_board.h"

namespace {

// The first test projects every board pixel onto the map picture, looks up the position that owns
// it, and compares that with the rectangle and highlighted picture the table gives for each nation
// on offer. MapOwners supplies the owner of each map pixel and Decode turns a catalogue picture
// into indexed pixels. Board set-up has to come first in each pass, since homelands are judged
// from the live territory state. The second test needs no data set and feeds the table parser a
// short text.
constexpr int kBoardW = 624, kBoardH = 319;

// The position whose shape holds each map pixel, from the shape file the game reads.
std::vector<int16_t> MapOwners() {
    // Pixels that no shape covers stay -1; where shapes overlap, the higher position wins because
    // it is written later.
    std::vector<int16_t> owner(size_t(kMapPictureWidth) * kMapPictureHeight, -1);
    for (int p = 0; p < 157; ++p) {
        const int16_t* s = TerrShapes[p];
        if (!s) continue;
        // Starts one row early because the first span with a non-negative start steps down before
        // drawing.
        int row = s[1] - 1;
        for (int i = 0; i < s[0]; ++i) {
            int start = s[3 + 2 * i];
            const int end = s[4 + 2 * i];
            // A negative start marks a further span on the same row. With s[1] = 10, the spans
            // (5,9), (-20,25), (4,8) fill row 10 at 5..9 and 20..25, then row 11 at 4..8; both
            // ends are inclusive.
            if (start >= 0) ++row;
            else start = -start;
            for (int x = start; x <= end && row >= 0 && row < kMapPictureHeight; ++x)
                if (x >= 0 && x < kMapPictureWidth) owner[size_t(row) * kMapPictureWidth + x] = int16_t(p);
        }
    }
    return owner;
}

// A picture of catalogue 1 decoded into w x h pixels.
bool Decode(const std::string& name, int w, int h, std::vector<uint8_t>& px) {
    std::vector<uint8_t> gif;
    if (plat::CatalogReadEntry(CatalogueOf(1), name, gif) != plat::kCatOk) return false;
    // Zero-filled so that pixels the picture leaves undrawn count as uncoloured in the test.
    px.assign(size_t(w) * h, 0);
    const int buffer = plat::DefineBuffer(px.data(), w, h);
    const int old = plat::Target();
    plat::SetTarget(buffer);
    plat::MoveTo(0, 0);
    const bool ok = plat::ShowGifMemory(gif.data(), gif.size(), plat::kGifAtCursor) == 0;
    // The previous target is put back before the buffer is released, on failure as well as
    // success.
    plat::SetTarget(old);
    plat::ReleaseBuffer(buffer);
    return ok;
}

TEST(NationPlaces, EachHomelandLiesInItsRectangleAndOnlyItIsHighlighted) {
    if (!realboard::DataSetPresent()) GTEST_SKIP() << "the data set has not been built";
    // The result identifies the failure: 1 means the board set-up, otherwise the tens digit gives
    // the check and the units digit the nation, so 34 is a homeland pixel of nation 4 outside its
    // rectangle.
    headless::InChild("", [] {
        for (int players = 3; players <= 8; ++players) {
            if (!realboard::SetUpBoard(players)) return 1;
            // Built once, after the first board set-up, and reused for the later player counts.
            static const std::vector<int16_t> owner = MapOwners();
            NationPlace places[10];
            ReadNationPlaces(players, places);
            const NationSet& set = NationSets[NationSetRow(players, players > 3)];
            for (int i = 1; i < set.count; ++i) {
                const int n = set.nations[i];
                const NationPlace& place = places[n];
                if (!place.found) return 10 + n;
                std::vector<uint8_t> ch, vq;
                if (!Decode(place.highlighted, place.w, place.h, ch) || !Decode(place.plain, place.w, place.h, vq))
                    return 20 + n;
                int coloured = 0;
                for (int y = 0; y < kBoardH; ++y)
                    for (int x = 0; x < kBoardW; ++x) {
                        // The board pixel shows the middle of its block of the map.
                        const int mx = (2 * x + 1) * kMapPictureWidth / (2 * kBoardW);
                        const int my = (2 * y + 1) * kMapPictureHeight / (2 * kBoardH);
                        const int p = owner[size_t(my) * kMapPictureWidth + mx];
                        const bool home = p >= 0 && TerrInPlay[p] && StartNation(TerrFlag[p]) == n;
                        const bool inside = x >= place.x && x < place.x + place.w && y >= place.y && y < place.y + place.h;
                        if (home && !inside) {
                            std::fprintf(stderr, "%d players: %s of nation %d outside its rectangle\n", players,
                                         TerritoryName(p), n);
                            return 30 + n;
                        }
                        if (!inside) continue;
                        if (ch[size_t(y - place.y) * place.w + (x - place.x)] == 0) continue;
                        ++coloured;
                        if (!home) {
                            std::fprintf(stderr, "%d players: nation %d highlights %d,%d\n", players, n, x, y);
                            return 40 + n;
                        }
                    }
                // A blank picture would pass the pixel loop, so at least one coloured pixel is
                // required.
                if (coloured == 0) return 50 + n;
                // The emblem stands on the board.
                if (place.emblem_x < 8 || place.emblem_y < 6 || place.emblem_x + 35 > 8 + kBoardW ||
                    place.emblem_y + 35 > 6 + kBoardH)
                    return 60 + n;
            }
        }
        return 0;
    });
}

TEST(NationPlaces, TheTableGivesEachPlayerCountItsOwnLines) {
    // Only the second line may take effect: the others are a comment, another player count, a
    // malformed entry and a nation number beyond the ten-element array.
    const std::string text =
        "# comment\n"
        "3 1 ch_af3.gif vq_af3.gif 1 2 3 4 5 6\n"
        "4 1 ch_af48.gif vq_af48.gif 7 8 9 10 11 12\n"
        "4 9 broken line\n"
        "4 12 ch_x.gif vq_x.gif 1 1 1 1 1 1\n";
    NationPlace places[10];
    ParseNationPlaces(text, 4, places);
    EXPECT_TRUE(places[1].found);
    EXPECT_EQ(places[1].highlighted, "ch_af48.gif");
    EXPECT_EQ(places[1].plain, "vq_af48.gif");
    EXPECT_EQ(places[1].x, 7);
    EXPECT_EQ(places[1].y, 8);
    EXPECT_EQ(places[1].w, 9);
    EXPECT_EQ(places[1].h, 10);
    EXPECT_EQ(places[1].emblem_x, 11);
    EXPECT_EQ(places[1].emblem_y, 12);
    for (int n = 2; n <= 9; ++n) EXPECT_FALSE(places[n].found) << n;
}

}  // namespace
