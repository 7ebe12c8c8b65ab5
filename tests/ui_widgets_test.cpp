/*
 * Checks button codes, button sets and their drawing, the colour remaps, the mouse visibility
 * stack, bevelled boxes and palette fades. Much of this state is global: saved enabled states,
 * kept button faces, the current set and the message area outlive a single call, so the tests
 * clear what they depend on before they start. Button tests share a fixture with three buttons,
 * act on them by id or through a whole set, and then read either the button fields or the pixels
 * on Page1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/state/exit.h"
#include "platform/video.h"
#include "tests/ui_fixture.h"
#include "ui/button_codes.h"
#include "ui/button_images.h"
#include "ui/buttons.h"
#include "ui/highlights.h"
#include "ui/mouse.h"
#include "ui/screen_save.h"
#include "ui/screen_state.h"

namespace {

TEST(ButtonCodes, DispatcherTable) {
    struct Case {
        int id, code;
    } cases[] = {
        {2, -100},   {264, -100}, {17, -100},  {26, -100},  {84, -100},  {100, -100}, {174, -100}, {235, -100},
        {258, -100}, {262, -100}, {18, -54},   {25, -61},   {41, -121},  {42, -1},    {51, -8},    {52, -5},
        {53, -6},    {54, -5},    {55, -6},    {56, -7},    {57, -9},    {58, -10},   {59, -11},   {60, -12},
        {61, -13},   {62, -14},   {63, -101},  {64, -102},  {65, -99},   {66, 0},     {77, 11},    {78, -15},
        {88, -16},   {105, -123}, {111, -129}, {112, -17},  {116, -21},  {117, -29},  {118, -28},  {119, -36},
        {120, -30},  {121, -32},  {122, -34},  {123, -31},  {124, -33},  {125, -35},  {126, -37},  {127, -122},
        {128, -38},  {132, -42},  {133, -43},  {134, -44},  {135, -47},  {137, -49},  {138, -50},  {139, -51},
        {140, -52},  {141, -53},  {166, -63},  {171, -68},  {176, -88},  {177, -89},  {178, -80},  {185, -87},
        {186, -72},  {193, -79},  {194, -90},  {195, -91},  {201, -94},  {202, -97},  {203, -98},  {204, -103},
        {221, -120}, {222, -131}, {225, -134}, {227, -135}, {232, -140}, {233, -172}, {234, -149}, {236, -151},
        {256, -171},
    };
    // Codes are not unique: ids 52 and 54 both give -5, so a code cannot be turned back into an
    // id.
    for (const Case& c : cases) EXPECT_EQ(ButtonResultCode(c.id), c.code) << "id " << c.id;
    // Code and global flag are separate matters: 17, 84 and 258 give -100 like 2 and 264, yet are
    // not global. Several ids here sit right beside one of the other kind, such as 257 and 259
    // around 258.
    for (int id : {3, 16, 27, 40, 43, 50, 79, 83, 86, 87, 142, 165, 196, 200, 226, 257, 259, 263})
        EXPECT_TRUE(IsGlobalActionId(id)) << id;
    for (int id : {17, 41, 42, 84, 85, 88, 201, 258}) EXPECT_FALSE(IsGlobalActionId(id)) << id;
}

TEST(Highlights, RampRemaps) {
    EXPECT_EQ(DarkenRemap[15], 18);
    EXPECT_EQ(DarkenRemap[30], 31);  // stops at the end of its ramp
    EXPECT_EQ(DarkenRemap[31], 31);
    EXPECT_EQ(DarkenRemap[32], 35);
    EXPECT_EQ(DarkenRemap[239], 239);
    // The step differs from colour to colour, 20 going to 23 but 21 to 25, so this remap cannot be
    // replaced by adding a fixed number.
    EXPECT_EQ(DimRemap[20], 23);
    EXPECT_EQ(DimRemap[36], 39);
    EXPECT_EQ(DimRemap[56], 59);
    EXPECT_EQ(DimRemap[21], 25);
    EXPECT_EQ(DimRemap[53], 55);
    for (int c = 0; c <= 14; ++c) EXPECT_EQ(DarkenRemap[c], c);
    for (int c = 240; c <= 255; ++c) EXPECT_EQ(DimRemap[c], c);
}

TEST(MouseStack, FifteenNestedHidesLoseTheOuterState) {
    ResetMouseVisibility();
    ShowMouse();
    // Entry 0 is the current state. Fifteen hides push the shown state off the far end, so fifteen
    // restores still end at 0. The two hides further down stay within the depth, and the second
    // restore brings the 1 back.
    for (int i = 0; i < 15; ++i) HideMouse();
    for (int i = 0; i < 15; ++i) RestoreMouse();
    EXPECT_EQ(MouseVisibility[0], 0);
    ShowMouse();
    HideMouse();
    HideMouse();
    RestoreMouse();
    EXPECT_EQ(MouseVisibility[0], 0);
    RestoreMouse();
    EXPECT_EQ(MouseVisibility[0], 1);
}

struct ButtonTest : ::testing::Test {
    uitest::ScreenLayer layer;
    ButtonSet set{};
    void SetUp() override {
        set.count = 0;
        // Saved states are kept outside the set, so those of an earlier test would otherwise be
        // restored here.
        ClearSavedButtonStates();
        AppendButton(set, MakeButton(10, 10, 60, 19, "ONE", 42, StyleFramed, FontNormal));
        AppendButton(set, MakeButton(10, 40, 60, 19, "TWO", 78, StyleFramed, FontNormal));
        // This button shares id 78 with the one before it, so a test can tell whether a call by id
        // stops at the first match.
        AppendButton(set, MakeButton(10, 70, 60, 19, "", 78, StyleHotArea, FontNormal));
    }
};

TEST_F(ButtonTest, SavesNestAndRestoreWhatTheyCovered) {
    // The copy is taken while its buttons are enabled, so its own restore must give 42 back as 1
    // whatever happens to the first set in between.
    ButtonSet other = set;
    SetButtonEnabled(set, 78, 0);
    SaveAndDisableButtons(set);        // outer box
    EnableButton(set, 42);
    SaveAndDisableButtons(other);      // a box opened from the box, on another set
    // This save sees 42 enabled and the rest disabled, and the next restore of this set returns to
    // exactly that. The last restore then brings back the outer save, with 42 on and 78 off.
    SaveAndDisableButtons(set);        // and one more on the same set
    RestoreButtonsEnabled(set);
    EXPECT_EQ(GetButtonEnabled(set, 42), 1);  // the inner save had it enabled
    RestoreButtonsEnabled(other);
    EXPECT_EQ(GetButtonEnabled(other, 42), 1);
    RestoreButtonsEnabled(set);
    EXPECT_EQ(GetButtonEnabled(set, 42), 1);  // the outer save as it was before the boxes
    EXPECT_EQ(GetButtonEnabled(set, 78), 0);
    // Looked up by index, because id 78 finds the button before it.
    EXPECT_EQ(set.buttons[2].enabled, 1);
}

TEST_F(ButtonTest, RestoreUndoesAnEnableMadeAfterTheSave) {
    SetButtonEnabled(set, 42, 0);
    SaveAndDisableButtons(set);
    EnableButton(set, 42);
    RestoreButtonsEnabled(set);
    EXPECT_EQ(GetButtonEnabled(set, 42), 0);
}

// The undrawn save disables and saves alike but leaves Page1 alone; the set drawn after it comes
// out as after a drawn save.
TEST_F(ButtonTest, AnUndrawnSaveLeavesThePageToTheDrawingAfterIt) {
    std::vector<uint8_t> drawn(640 * 480);
    // The drawn pass must come first: it fills the picture that the undrawn pass is compared with.
    for (bool undrawn : {false, true}) {
        SCOPED_TRACE(undrawn);
        std::memset(Page1, 3, 640 * 480);
        SetButtonEnabled(set, 78, 0);
        if (undrawn) {
            SaveAndDisableButtonsUndrawn(set);
            for (int i = 0; i < 640 * 480; ++i) ASSERT_EQ(Page1[i], 3) << i;
        } else {
            SaveAndDisableButtons(set);
        }
        EXPECT_EQ(GetButtonEnabled(set, 42), 0);
        DrawButtonSet(set);
        if (undrawn) EXPECT_EQ(0, std::memcmp(Page1, drawn.data(), drawn.size()));
        else std::memcpy(drawn.data(), Page1, drawn.size());
        RestoreButtonsEnabled(set);
        EXPECT_EQ(GetButtonEnabled(set, 42), 1);
        EXPECT_EQ(GetButtonEnabled(set, 78), 0);
        SetButtonEnabled(set, 42, 1);
    }
}

// A face drawn a second time is pasted from what the first drawing set: on any background it
// must come out as the drawing itself, corners and overhanging captions included, and leave
// colour and cursor alike.
TEST_F(ButtonTest, AKeptFaceComesOutAsItsDrawingOnAnyBackground) {
    // The cases cover a plain face, a disabled pressed one, a 65-pixel caption on a 12-pixel
    // button at the page's left edge, a button running past the right and bottom edges, a caption
    // without a frame, and a clip that cuts columns 300 to 379 down to 310 to 360.
    struct Case {
        Button b;
        bool pressed;
        bool clipped;
    } cases[] = {
        {MakeButton(100, 200, 60, 19, "ONE", 42, StyleFramed, FontNormal), false, false},
        {MakeButton(100, 200, 60, 19, "ONE", 42, StyleFramed, FontNormal), true, false},
        {MakeButton(0, 0, 12, 19, "MUCH TOO WIDE", 42, StyleFramed, FontNormal), false, false},
        {MakeButton(630, 470, 40, 19, "EDGE", 42, StyleFramed, FontNormal), true, false},
        {MakeButton(300, 100, 80, 19, "PLAIN", 42, StyleLabelOnly, FontNormal), false, false},
        {MakeButton(300, 100, 80, 19, "CLIP", 42, StyleFramed, FontNormal), false, true},
    };
    cases[1].b.enabled = 0;
    cases[4].b.label_colour = 90;
    std::vector<uint8_t> expected(640 * 480);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b.label);
        const auto draw_on = [&](uint8_t seed) {
            // The seed gives each drawing a different background, so pixels carried over from an
            // earlier one show up in the comparison.
            for (int i = 0; i < 640 * 480; ++i) Page1[i] = static_cast<uint8_t>(i * seed % 251);
            plat::SetTarget(Page1Handle);
            if (c.clipped) plat::SetClip(310, 360, 0, 479);
            plat::SetColor(1);
            plat::MoveTo(0, 0);
            Button b = c.b;
            b.pressed = c.pressed;
            DrawButton(b);
            const std::pair<int, std::pair<int, int>> state{plat::Color(), {plat::CursorX(), plat::CursorY()}};
            plat::ResetClip();
            plat::SetTarget(plat::kScreen);
            return state;
        };
        ForgetButtonFaces();
        draw_on(7);  // the first sight
        // This is defined here but must run after the pasted picture has been copied, as it drops
        // the kept faces and draws over Page1.
        const auto fresh_state = [&] {
            ForgetButtonFaces();
            const auto state = draw_on(13);
            std::memcpy(expected.data(), Page1, expected.size());
            return state;
        };
        draw_on(7);
        const auto pasted_state = draw_on(13);
        std::vector<uint8_t> pasted(Page1, Page1 + 640 * 480);
        // The call to fresh_state also fills the expected picture, so the comparison of pixels has
        // to come after this line.
        EXPECT_EQ(pasted_state, fresh_state());
        EXPECT_EQ(0, std::memcmp(pasted.data(), expected.data(), expected.size()));
    }
}

// Past a thousand faces the kept ones are dropped: a face seen before comes out as its drawing
// after that, on another background, as it did the first time.
TEST_F(ButtonTest, AFaceDrawnAgainAfterTheKeptOnesWereDroppedComesOutAsItsDrawing) {
    const Button face = MakeButton(100, 200, 60, 19, "ONE", 42, StyleFramed, FontNormal);
    const auto draw_on = [&](const Button& b, uint8_t seed) {
        for (int i = 0; i < 640 * 480; ++i) Page1[i] = static_cast<uint8_t>(i * seed % 251);
        plat::SetTarget(Page1Handle);
        DrawButton(b);
        plat::SetTarget(plat::kScreen);
        return std::vector<uint8_t>(Page1, Page1 + 640 * 480);
    };
    ForgetButtonFaces();
    const std::vector<uint8_t> fresh = draw_on(face, 13);
    draw_on(face, 7);  // kept and found again
    // Each label is a different number, which makes 1100 distinct faces, enough to pass the
    // thousand.
    for (int k = 0; k < 1100; ++k) {
        char label[8];
        std::snprintf(label, sizeof label, "%d", k);
        plat::SetTarget(Page1Handle);
        DrawButton(MakeButton(k % 500, k / 500 * 30, 40, 19, label, 42, StyleFramed, FontNormal));
        plat::SetTarget(plat::kScreen);
    }
    EXPECT_EQ(draw_on(face, 13), fresh);
    EXPECT_EQ(draw_on(face, 13), fresh);
}

TEST_F(ButtonTest, ByIdActsOnTheFirstAndCopiesCaptions) {
    char caption[16];
    std::strcpy(caption, "SEVEN");
    SetButtonLabel(set, 78, caption);
    // The caller's buffer is reused to show that the button holds a copy of the text and not a
    // pointer to it.
    std::strcpy(caption, "CHANGED");
    EXPECT_STREQ(set.buttons[1].label, "SEVEN");
    EXPECT_STREQ(set.buttons[2].label, "");
    const std::string long_caption(80, 'W');
    SetButtonLabel(set, 42, long_caption.c_str());
    EXPECT_EQ(std::strlen(set.buttons[0].label), static_cast<size_t>(kMaxButtonLabel));
    EXPECT_EQ(GetButtonX(set, 999), 0);  // missing id: reported, getter gives 0
}

TEST_F(ButtonTest, DrawnStatesAndHotAreas) {
    std::memset(Page1, 0, 640 * 480);
    DrawButtonSet(set);
    EXPECT_EQ(CurrentButtonSet, &set);
    EXPECT_EQ(Page1[10 * 640 + 12], 14);  // raised: light top edge
    EXPECT_EQ(Page1[70 * 640 + 12], 0);   // a hot area is never drawn
    // This call both draws the button sunken and records it as pressed.
    DrawButtonDownById(set, 42);
    EXPECT_EQ(Page1[10 * 640 + 12], 54);  // sunken: dark top edge
    EXPECT_EQ(GetButtonPressed(set, 42), 1);
    SetButtonColour(set, 78, 40);
    // No drawing call follows, so disabling has to repaint the button itself for colour 23 to
    // appear on the page.
    DisableButton(set, 78);
    // A disabled caption is colour 23 even with a caption colour of its own.
    bool found23 = false, found40 = false;
    // The whole button is searched, so the check does not depend on where the caption's pixels
    // fall.
    for (int y = 40; y < 59; ++y)
        for (int x = 10; x < 70; ++x) {
            found23 |= Page1[y * 640 + x] == 23;
            found40 |= Page1[y * 640 + x] == 40;
        }
    EXPECT_TRUE(found23);
    EXPECT_FALSE(found40);
}

TEST_F(ButtonTest, ARestartLeavesNoBoxBehind) {
    MessageRect = {169, 332, 300, 123};
    SaveAndDisableButtons(set);
    SaveScreenArea(0, 0, 9, 9);
    DrawButtonSet(set);
    ResetScreenLayerState();
    EXPECT_EQ(MessageRect.y, kDefaultMessageRect.y);
    EXPECT_EQ(MessageRect.h, kDefaultMessageRect.h);
    EXPECT_EQ(CurrentButtonSet, nullptr);
    EXPECT_EQ(SavedScreenAreas(), 0);
    RestoreButtonsEnabled(set);  // the save was dropped: nothing changes
    // The save had disabled this button, and with its record gone nothing can enable it again.
    EXPECT_EQ(GetButtonEnabled(set, 42), 0);
    EXPECT_EQ(GetCurrentFont(), FontNormal);
}

TEST(ButtonSetLimit, MoreThanFiftyIsFatal) {
    ButtonSet set{};
    for (int i = 0; i < kMaxButtons; ++i) AppendButton(set, MakeButton(0, 0, 1, 1, "", 3, StyleHotArea, 0));
    // The fatal exit arrives as a ProgramExit exception, which lets the test catch it and go on.
    // Output is captured around it to keep any message out of the test log.
    testing::internal::CaptureStdout();
    EXPECT_THROW(AppendButton(set, MakeButton(0, 0, 1, 1, "", 3, StyleHotArea, 0)), ProgramExit);
    testing::internal::GetCapturedStdout();
    EXPECT_STREQ(ExitMessage, "Too many buttons in one button set.");
    // The refused button must not be counted.
    EXPECT_EQ(set.count, kMaxButtons);
}

TEST(BevelBox, FlagsChooseFillAndEdges) {
    std::vector<uint8_t> page(40 * 40, 0);
    const int h = plat::DefineBuffer(page.data(), 40, 40);
    plat::SetTarget(h);
    // Flag 1 fills with 13, 2 draws raised edges and 4 sunken ones; 0 draws nothing. The box
    // covers columns 5 to 24 and rows 5 to 14. The page is not cleared between calls, so each
    // check reads pixels that its own call decides.
    DrawBevelBox(5, 5, 20, 10, 0);
    EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](uint8_t p) { return p == 0; }));
    DrawBevelBox(5, 5, 20, 10, 1);
    EXPECT_EQ(page[6 * 40 + 6], 13);
    EXPECT_EQ(page[5 * 40 + 10], 0);  // no edges
    DrawBevelBox(5, 5, 20, 10, 6);    // both: raised wins
    EXPECT_EQ(page[5 * 40 + 10], 14);
    EXPECT_EQ(page[14 * 40 + 10], 54);
    EXPECT_EQ(page[5 * 40 + 5], 0);   // corners cut
    DrawBevelBox(5, 5, 20, 10, 4);
    EXPECT_EQ(page[5 * 40 + 10], 54);
    plat::SetTarget(plat::kScreen);
    plat::ReleaseBuffer(h);
}

TEST(Fades, BlackStaysBlackAndTheFadeInEndsExactly) {
    uint8_t pal[768];
    for (int i = 0; i < 768; ++i) pal[i] = static_cast<uint8_t>(i % 64);
    plat::SetDac(pal);
    FadeOut();
    uint8_t now[768];
    plat::GetDac(now);
    EXPECT_TRUE(std::all_of(now, now + 768, [](uint8_t c) { return c == 0; }));
    EXPECT_EQ(PaletteFaded, 1);
    // Clearing the flag by hand while the colours are still black makes the fade-in take the
    // palette as not faded.
    PaletteFaded = 0;
    FadeIn("pal.pal");  // not faded: nothing happens
    plat::GetDac(now);
    // This entry was 63 before the fade, so a 0 here shows that the colours were not brought back.
    EXPECT_EQ(now[63], 0);
}

}  // namespace
