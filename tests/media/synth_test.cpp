/*
 * Renders short recipes written in the tests and measures the samples. The expected values follow
 * from the recipe: length times rate, the requested peak, the echo delay. MaxStep and Rms judge
 * the seam of a loop and the loudness at the ends, and the last test passes samples through the
 * WAV writer and the reader in media_util.h.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "media_util.h"
#include "synth.h"

namespace {

// The largest jump between neighbouring samples, used as the limit for the jump from a loop's end
// back to its start.
int MaxStep(const std::vector<int16_t>& s) {
    int top = 0;
    for (size_t i = 1; i < s.size(); ++i) top = std::max(top, std::abs(s[i] - s[i - 1]));
    return top;
}

// Loudness of the samples from `from` up to but not including `to`. The range must not be empty,
// since the sum is divided by its length.
double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

TEST(SfxRecipe, RejectsBadLinesWithTheirNumber) {
    // Faults that concern the recipe as a whole are reported at its last line, as the loop and the
    // missing voice show.
    const struct {
        const char* text;
        const char* error_start;
    } cases[] = {
        {"length 1\nvoice sine freq=440 colour=3\n", "line 2:"},
        {"length 1\nvoice drum freq=40\n", "line 2:"},
        {"length x\nvoice sine\n", "line 1:"},
        {"length 1\nvoice sine freq=-5\n", "line 2:"},
        {"length 1\nloop 2\nvoice sine\n", "line 3:"},  // a crossfade longer than the sound
        {"length 1\n", "line 1:"},                      // no voice
        {"length 1\nvoice sine repeat=0\n", "line 2:"},
    };
    for (const auto& c : cases) {
        sfx::Recipe r;
        std::string error;
        EXPECT_FALSE(sfx::ParseRecipe(c.text, &r, &error)) << c.text;
        EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << c.text << " gave " << error;
    }
}

TEST(SfxRender, NormalisesToThePeakAndHasTheLength) {
    sfx::Recipe r;
    // The voice is very quiet on purpose, so only scaling to the requested peak can bring it to
    // half of 32767.
    ASSERT_TRUE(sfx::ParseRecipe("rate 11025\nlength 0.5\npeak 0.5\nvoice sine freq=300 gain=0.01\n", &r, nullptr));
    const auto s = sfx::Render(r);
    // 11025 * 0.5 is 5512.5, and the fraction is dropped.
    ASSERT_EQ(s.size(), 5512u);
    int top = 0;
    for (int16_t v : s) top = std::max(top, std::abs(int(v)));
    EXPECT_NEAR(top, 16383, 20);
}

TEST(SfxRender, ALoopJoinsItsEndToItsStartWithoutADip) {
    // 333 Hz does not fit a whole number of cycles into 0.5 s, so only the crossfade can join the
    // end to the start; and it must do so at full loudness, not by fading both ends out.
    sfx::Recipe r;
    ASSERT_TRUE(sfx::ParseRecipe("rate 22050\nlength 0.5\nloop 0.1\nseed 4\nvoice sine freq=333 attack=0 release=0\n"
                                 "voice noise gain=0.2 lowpass=500 attack=0 release=0\n",
                                 &r, nullptr));
    const auto s = sfx::Render(r);
    EXPECT_LE(std::abs(s.back() - s.front()), MaxStep(s));
    const size_t edge = 220;  // 10 ms
    // At least half the overall loudness must remain in the first and last 10 ms, which rules out
    // a seam hidden by silence.
    EXPECT_GT(Rms(s, 0, edge), 0.5 * Rms(s, 0, s.size()));
    EXPECT_GT(Rms(s, s.size() - edge, s.size()), 0.5 * Rms(s, 0, s.size()));
}

TEST(SfxRender, AOneShotFadesOutAtItsEnd) {
    sfx::Recipe r;
    // With attack and release at 0 the voice has no fade of its own, so the silence at the end
    // must come from the renderer.
    ASSERT_TRUE(sfx::ParseRecipe("length 0.5\nvoice square freq=200 attack=0 release=0\n", &r, nullptr));
    const auto s = sfx::Render(r);
    EXPECT_EQ(s.back(), 0);
    // Shortly before the end the tone is still loud, so the fade is confined to the last few
    // hundred samples.
    EXPECT_GT(Rms(s, s.size() - 1000, s.size() - 600), 20000);
}

TEST(SfxRender, TheSameRecipeGivesTheSameSamplesAndTheSeedChangesThem) {
    sfx::Recipe r;
    ASSERT_TRUE(sfx::ParseRecipe("length 0.3\nseed 9\nvoice noise lowpass=2000 repeat=4 every=0.05 jitter=0.05\n", &r, nullptr));
    const auto a = sfx::Render(r);
    EXPECT_EQ(a, sfx::Render(r));
    // Nothing but the seed changes, so the difference must come from it.
    r.seed = 10;
    EXPECT_NE(a, sfx::Render(r));
}

TEST(SfxRender, AnEchoRepeatsTheSoundAtItsDelay) {
    sfx::Recipe r;
    // At 10000 samples a second the burst covers 100 samples and the echo comes 1000 later.
    ASSERT_TRUE(sfx::ParseRecipe("rate 10000\nlength 1\necho 0.1\necho_gain 0.5\n"
                                 "voice square freq=1000 dur=0.01 attack=0 release=0\n",
                                 &r, nullptr));
    const auto s = sfx::Render(r);
    // The window of 100 samples is exactly as long as the burst.
    const auto peak = [&](size_t from) {
        int top = 0;
        for (size_t i = from; i < from + 100; ++i) top = std::max(top, std::abs(int(s[i])));
        return top;
    };
    EXPECT_NEAR(peak(1000), peak(0) / 2, 30);
    // The echo is itself echoed, so the second repeat has 0.5 * 0.5 of the first loudness.
    EXPECT_NEAR(peak(2000), peak(0) / 4, 30);
    // Between the burst and its first echo there must be complete silence.
    EXPECT_EQ(peak(500), 0);
}

TEST(SfxWav, HeaderDescribesSixteenBitMono) {
    const std::vector<int16_t> s = {0, 1000, -1000, 32767, -32767};
    int rate = 0;
    // The reader returns nothing when a header field is off, so getting the five samples back also
    // confirms the header and a file size of 54 bytes.
    EXPECT_EQ(WavSamples(sfx::EncodeWav(s, 22050), &rate), s);
    EXPECT_EQ(rate, 22050);
}

}  // namespace
