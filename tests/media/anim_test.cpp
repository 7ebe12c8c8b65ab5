/*
 * Checks the media list parser, the reduction of a canvas to palette indices, the rendering of a
 * whole entry and the movement of the scenes. Each test builds its own small input, so none
 * depends on another. Rendering is checked by repeating it, and movement by comparing a scene's
 * first and last picture.
 */
#include <gtest/gtest.h>

#include "canvas.h"
#include "media.h"
#include "media_util.h"
#include "scenes.h"

namespace {

TEST(AnimList, RejectsBadLines) {
    // Each text breaks one rule of the list format; the last one stops after the size, with its
    // remaining fields absent.
    const char* cases[] = {
        "a.flc flc 400 240 36 85 nosuchscene 1\n",
        "a.flc flc 700 240 36 85 flood 1\n",   // wider than the screen
        "a.flc flc 400 240 1 85 flood 1\n",    // an animation of one frame
        "a.gif gif 400 240 3 0 coast 1\n",     // a picture of three frames
        "a.flc avi 400 240 36 85 flood 1\n",
        "a.flc flc 400 240\n",
    };
    for (const char* text : cases) {
        std::vector<anim::MediaEntry> list;
        std::string error;
        EXPECT_FALSE(anim::ParseMediaList(text, &list, &error)) << text;
        EXPECT_EQ(error, std::string("line 1") + error.substr(6)) << text;
    }
}

TEST(AnimQuantizer, PicksTheNearestColourAndNeverColourZero) {
    anim::Palette pal{};
    pal.fill(0);
    // Colour 0 black, 1 dark grey, 2 red, 3 white; the rest a middle grey.
    for (int k = 4; k < 256; ++k) pal[size_t(3 * k)] = pal[size_t(3 * k + 1)] = pal[size_t(3 * k + 2)] = 128;
    // Black matches colour 0 exactly, so black pixels coming out as 1, the dark grey, show that
    // index 0 is passed over even for a perfect match.
    const uint8_t set[4][3] = {{0, 0, 0}, {24, 24, 24}, {252, 0, 0}, {252, 252, 252}};
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 3; ++c) pal[size_t(3 * k + c)] = set[k][c];
    anim::Quantizer q(pal);
    // One row per test colour; the result is row by row, so row y starts at index 4 * y.
    anim::Canvas c(4, 3);
    c.Rect(0, 0, 4, 1, anim::Col{0, 0, 0});
    c.Rect(0, 1, 4, 2, anim::Col{240, 20, 10});
    c.Rect(0, 2, 4, 3, anim::Col{250, 250, 250});
    const auto px = q.Reduce(c);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(px[size_t(x)], 1);
        EXPECT_EQ(px[size_t(4 + x)], 2);
        EXPECT_EQ(px[size_t(8 + x)], 3);
    }
}

TEST(AnimRender, IsTheSameEveryTime) {
    const anim::Palette pal = anim::GamePaletteBytes();
    const anim::Quantizer quant(pal);
    anim::MediaEntry e;
    e.file = "flood.flc";
    e.width = 120;
    e.height = 80;
    e.frames = 4;
    e.ms = 85;
    e.scene = "flood";
    e.seed = 25;
    const auto a = anim::RenderMedia(e, pal, quant);
    // Two failed renders would both be empty and compare equal, so this check must come first.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, anim::RenderMedia(e, pal, quant));
}

TEST(AnimScenes, EveryAnimatedSceneMoves) {
    // A scene whose last frame hardly differs from its first shows no event.
    for (const char* name : {"earthquake", "volcano", "treachery", "famine", "superstition", "civilwar", "slaverevolt",
                             "flood", "barbarians", "epidemic", "civildisorder", "iconoclasm", "piracy", "zeus", "logo",
                             "title"}) {
        const anim::SceneFn scene = anim::FindScene(name);
        ASSERT_NE(scene, nullptr) << name;
        anim::Canvas first(160, 96), last(160, 96);
        // Only the second argument differs between the calls, 0 for the start and 1 for the end,
        // so a difference comes from the scene's progress.
        scene(first, 0, 1);
        scene(last, 1, 1);
        int changed = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 160; ++x) {
                const anim::Col a = first.At(x, y), b = last.At(x, y);
                // A pixel counts once, however many of its channels differ.
                changed += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        // 160 * 96 / 50 is 307 in whole numbers, so at least 308 of the 15360 pixels must change.
        EXPECT_GT(changed, 160 * 96 / 50) << name;
    }
}

}  // namespace
