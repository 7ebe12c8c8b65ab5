// The SAVE GAME and RESTORE GAME dialogs driven by scripted input on the headless backend: the
// slot copy with its typed description, the editor's limits, the restore with its refusals.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/shell/save_dialogs.h"
#include "core/shell/save_files.h"
#include "core/shell/title_menu.h"
#include "core/state/crc.h"
#include "core/state/savefile.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/font_file.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/video.h"
#include "state_fixture.h"
#include "tests/ui_child.h"
#include "ui/button_codes.h"
#include "ui/messages.h"
#include "ui/pages.h"

namespace {

// Where the dialogs put things (the test font has 5-pixel characters 8 rows high).
constexpr int kSaveSlotY[10] = {115, 140, 165, 190, 215, 240, 265, 290, 315, 340};
// Slots 0 to 9 stand 25 pixels apart, and the automatic slots 10 and 11 sit a further 10 pixels
// down. Slot 3 is at 160 and slot 11 at 85 + 275 + 10 = 370.
int RestoreSlotY(int slot) { return 85 + 25 * slot + (slot >= 10 ? 10 : 0); }
// The editor and the notices empty the keyboard buffer first: the pause keeps the keys that
// follow from being typed ahead and thrown away.
std::string ClickSaveSlot(int slot) { return "click 300 " + std::to_string(kSaveSlotY[slot] + 5) + "\nwait 5\n"; }
// Five pixels below the top edge lands inside the button, so slot 3 is clicked on row 165. The
// wait serves the same purpose as in ClickSaveSlot.
std::string ClickRestoreSlot(int slot) { return "click 300 " + std::to_string(RestoreSlotY(slot) + 5) + "\nwait 5\n"; }
// The CANCEL button lies below the last slot of its dialog. The two dialogs end at different rows,
// 340 and 370, so their clicks cannot be exchanged.
const char kClickSaveCancel[] = "click 320 370\n";
const char kClickRestoreCancel[] = "click 320 400\n";

// The test font with "W" 30 pixels wide, to reach the editor's pixel limit before its length limit.
std::vector<uint8_t> WideFontImage() {
    std::array<plat::FontGlyph, plat::kFontGlyphs> glyphs;
    // Glyph k stands for character 32 + k. The last glyph is left as the array creates it.
    for (int k = 0; k < plat::kFontGlyphs - 1; ++k) {
        const char c = static_cast<char>(32 + k);
        glyphs[k].width = c == 'W' ? 30 : 5;
        glyphs[k].height = 8;
        // Letters are solid blocks of ink and the space is blank, with one byte for each pixel of
        // the 8 rows.
        glyphs[k].pixels.assign(static_cast<size_t>(glyphs[k].width) * 8, c == ' ' ? 0 : 1);
    }
    return plat::EncodeFontImage(glyphs);
}

enum class Font { Plain, Wide };

// Runs body in a child process with the script as its input. Changes body makes to the game state
// die with the child, while the files it writes remain for the parent to inspect. The value body
// returns becomes the status the tests compare with 0, and the other numbers tell which check
// failed.
headless::ChildStatus InChild(const std::string& script, auto body, Font font = Font::Plain) {
    return uitest::RunUiChild(
        script,
        [font] {
            LoadedBackground = BgChariot;  // the data set is not there: the restore screen stays on the cleared page
            if (font != Font::Wide) return;
            const std::vector<uint8_t> image = WideFontImage();
            for (int f = 0; f < 3; ++f) FontHandles[f] = static_cast<int16_t>(plat::DefineFont(image.data(), image.size()));
            // The font has to be selected after the handles are replaced, or drawing would go on
            // with the handle chosen earlier.
            SelectFont(FontNormal);
        },
        body);
}

// Fills the screen with a pattern and returns a copy for ScreenIs. As 640 is not a multiple of
// 251, each row starts 138 steps further on than the one above, so a background put back in the
// wrong place shows up as well as one not put back.
std::vector<uint8_t> PaintScreen() {
    uint8_t* s = plat::BufferPixels(plat::kScreen);
    for (int i = 0; i < 640 * 480; ++i) s[i] = static_cast<uint8_t>(i % 251);
    // The pixels were written straight into the buffer, so the video layer has to be told that
    // they changed.
    plat::MarkScreenDirty();
    return std::vector<uint8_t>(s, s + 640 * 480);
}

bool ScreenIs(const std::vector<uint8_t>& before) {
    return std::memcmp(plat::BufferPixels(plat::kScreen), before.data(), before.size()) == 0;
}

int ScreenPixel(int x, int y) { return plat::BufferPixels(plat::kScreen)[y * 640 + x]; }

// An ink run of colour from x1 to x2 on row y, with no ink of it just outside.
bool InkRun(int x1, int x2, int y, int colour) {
    // Looks at the two ends and their outer neighbours and not at the pixels between them. Both x1
    // - 1 and x2 + 1 must lie on the screen.
    return ScreenPixel(x1 - 1, y) != colour && ScreenPixel(x1, y) == colour && ScreenPixel(x2, y) == colour &&
           ScreenPixel(x2 + 1, y) != colour;
}

std::string Description(const std::vector<uint8_t>& file) {
    if (file.size() < 75) return "<short>";
    // The length is limited to the 51 bytes of the field, so a description without a closing zero
    // does not run on into the game data.
    return std::string(reinterpret_cast<const char*>(file.data() + 24), strnlen(reinterpret_cast<const char*>(file.data() + 24), 51));
}

// A file replaced by renaming another over it gets a new inode even when the bytes are equal, so
// an unchanged number shows that no such replacement took place. A missing file gives 0.
ino_t Inode(const char* name) {
    struct stat st {};
    return stat(name, &st) == 0 ? st.st_ino : 0;
}

// Starts each test with a game of four that has an autosave on disk, and keeps the bytes of that
// file for comparison. Round 6 and a treasury of 9 differ from the values the children set before
// a restore, so a load that did nothing is noticed.
class SaveDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpSmallGame(4);
        Round = 6;
        Nations[2].treasury = 9;
        // Must come before the write: a restore refuses a file whose fields contradict each other.
        MakeConsistent();
        ASSERT_TRUE(WriteGameFile("savgamea.dat", "AutoSaved after MOVEMENT - R6"));
        autosave_ = ReadBytes("savgamea.dat");
        // Without this flag SaveGameToSlot shows its "nothing to save yet" box and never offers
        // the slots.
        GameHasAutosave = true;
    }
    // Saves into slot 3 with the keys of the script after the slot click; the slot's description.
    std::string SaveWithKeys(const std::string& keys, Font font = Font::Plain) {
        EXPECT_EQ(InChild(ClickSaveSlot(3) + keys, [] { SaveGameToSlot(); return 0; }, font), 0);
        // Read from disk after the child has ended, so a cancelled edit returns the description
        // the slot had before.
        return Description(ReadBytes("savgame3.dat"));
    }

    ScratchDir dir_;
    std::vector<uint8_t> autosave_;
};

TEST_F(SaveDialogs, SavingToASlotCopiesTheAutosaveUnderTheTypedDescription) {
    EXPECT_EQ(InChild(ClickSaveSlot(3) + "text My third save\nkey 13\n", [] {
                  const std::vector<uint8_t> before = PaintScreen();
                  SaveGameToSlot();
                  return ScreenIs(before) ? 0 : 1;
              }),
              0);
    const std::vector<uint8_t> slot = ReadBytes("savgame3.dat");
    ASSERT_EQ(slot.size(), autosave_.size());
    // The title field is 22 bytes at offset 2: eight letters and fourteen zeros.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(slot.data() + 2), 22), std::string("QUORVANE") + std::string(14, '\0'));
    EXPECT_EQ(Description(slot), "My third save");
    // The typed text takes 13 bytes from offset 24. The autosave's description was longer, so the
    // zeros from byte 37 to 74 show that none of it is left behind.
    EXPECT_TRUE(std::all_of(slot.begin() + 24 + 13, slot.begin() + 75, [](uint8_t b) { return b == 0; }));
    // Running the CRC over a file together with its own stored CRC gives 0 when the two agree.
    EXPECT_EQ(BufferCrc(slot.data(), slot.size()), 0u);
    // The comparison takes in the CRC in the last four bytes, so a new title and description must
    // leave it as it was.
    EXPECT_TRUE(std::equal(slot.begin() + 75, slot.end(), autosave_.begin() + 75));
    EXPECT_EQ(ReadBytes("savgamea.dat"), autosave_);

    // The restore dialog lists it (13 characters centred on the 300-pixel button from x 170) and
    // the restore screen quotes it (15 characters centred on the screen).
    EXPECT_EQ(InChild(ClickRestoreSlot(3), [] {
                  char label[51];
                  if (ChooseSaveSlot(2, label) != 3 || std::strcmp(label, "My third save") != 0) return 1;
                  // 13 characters of 5 pixels make 65, and 170 + (300 - 65) / 2 = 287, so the ink
                  // runs from 287 to 351.
                  return InkRun(287, 351, RestoreSlotY(3) + 6, 15) ? 0 : 2;
              }),
              0);
    EXPECT_EQ(InChild(ClickRestoreSlot(3), [] {
                  // These values are moved away from the saved ones so that the checks below can
                  // only pass if the file was loaded.
                  Round = 1;
                  Nations[2].treasury = 0;
                  GameHasAutosave = false;
                  if (RestoreGame() != 3) return 1;
                  if (Round != 6 || Nations[2].treasury != 9 || !GameHasAutosave) return 2;
                  // A restore also makes the slot's file the new autosave. SAVE GAME copies that
                  // file, so an old one would put a different game into the slot.
                  if (ReadBytes("savgamea.dat") != ReadBytes("savgame3.dat")) return 3;
                  // Nine characters make 45 pixels, centred from (640 - 45) / 2 = 297 to 341.
                  if (!InkRun(297, 341, 206, 5)) return 4;  // "Restoring"
                  // The quotation marks count too: 15 characters make 75 pixels, from 282 to 356.
                  return InkRun(282, 356, 231, 5) ? 0 : 5;   // "\"My third save\""
              }),
              0);
}

// The length limit is 50 characters. In the wide font nine W take 270 pixels and a tenth is
// refused, yet the narrow "ab" after it still fits at 280. Key 8 removes the last character and
// does nothing on an empty line, key 24 empties the line, and keys 9 and 200 are ignored.
TEST_F(SaveDialogs, EditorLimits) {
    const struct {
        const char* keys;
        Font font;
        std::string expected;
    } cases[] = {
        {"text aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\nkey 13\n", Font::Plain, std::string(50, 'a')},
        {"text WWWWWWWWWWab\nkey 13\n", Font::Wide, "WWWWWWWWWab"},  // a tenth W would make 300 pixels
        {"text abc\nkey 8\ntext d\nkey 13\n", Font::Plain, "abd"},
        {"key 8\ntext abc\nkey 24\ntext xy\nkey 13\n", Font::Plain, "xy"},
        {"text a\nkey 9\nkey 200\ntext b\nkey 13\n", Font::Plain, "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveWithKeys(c.keys, c.font), c.expected) << c.keys;
}

TEST_F(SaveDialogs, TheEditorStartsEmptyAndEscOrCancelLeaveTheSlotAlone) {
    EXPECT_EQ(SaveWithKeys("text Old one\nkey 13\n"), "Old one");
    // Had the editor started with the slot's present description, this would give "Old oneNew".
    EXPECT_EQ(SaveWithKeys("text New\nkey 13\n"), "New");
    const std::vector<uint8_t> saved = ReadBytes("savgame3.dat");
    // Taken after the last real save. Together with the bytes it shows that the cancelled edits
    // did not even replace the file with an equal one.
    const ino_t inode = Inode("savgame3.dat");
    EXPECT_EQ(SaveWithKeys("text zz\nkey 27\n"), "New");
    EXPECT_EQ(SaveWithKeys("text zz\n" + std::string(kClickSaveCancel)), "New");  // CANCEL while typing
    // CANCEL before a slot is chosen.
    EXPECT_EQ(InChild(kClickSaveCancel, [] { SaveGameToSlot(); return 0; }), 0);
    EXPECT_EQ(ReadBytes("savgame3.dat"), saved);
    EXPECT_EQ(Inode("savgame3.dat"), inode);
    EXPECT_FALSE(std::filesystem::exists("savgame0.dat"));
}

// The script ends with this mark; a child that reads it next has taken every line before it (a
// box that was never shown leaves its click unread).
const char kEndMark[] = "key 65\n";
bool ReachedEndMark() { return plat::KeyRead() == 65; }

// A click on the CONTINUE button of the standard box showing text.
std::string ClickBoxContinue(const char* text) {
    // The parent measures the text itself, so it needs a screen layer of its own for the length of
    // this function.
    uitest::ScreenLayer layer;
    const int w = StandardBoxWidth(text);
    int ignored;
    // The text wraps 20 pixels short of the box width, and 45 pixels are added to its height for
    // the rest of the box.
    const int h = DrawWrappedText(0, 0, w - 20, 0, text, &ignored, 0) + 45;
    // The box is centred on the 480 rows and its button starts 29 rows above the bottom edge. A
    // box 100 high begins at row 190, so the click goes to 190 + 100 - 29 + 5 = 266.
    return "click 320 " + std::to_string((480 - h) / 2 + h - 29 + 5) + "\n";
}

TEST_F(SaveDialogs, NothingToSaveBeforeTheGameHasItsOwnAutosave) {
    // The wording has to match the message of the dialog, because the size of the box, and with it
    // the row to click, is worked out from it.
    const char text[] = "There is nothing to save yet: this game is saved for the first time after its first phase.";
    EXPECT_EQ(InChild(ClickBoxContinue(text) + kEndMark, [] {
                  GameHasAutosave = false;
                  const std::vector<uint8_t> before = PaintScreen();
                  SaveGameToSlot();
                  // Checked before the screen, so status 2 means that the box did not take its
                  // click.
                  if (!ReachedEndMark()) return 2;
                  return ScreenIs(before) ? 0 : 1;
              }),
              0);
    for (int slot = 0; slot < 10; ++slot) EXPECT_FALSE(std::filesystem::exists(SlotFileName(slot))) << slot;
}

TEST_F(SaveDialogs, AFailedCopyIsReportedAndTheOldSlotStays) {
    const std::string failed = ClickBoxContinue("Save failed. Probably due to insufficient disk space.");
    std::filesystem::create_directory("savgame4.dat");  // nothing can be renamed over it
    EXPECT_EQ(InChild(ClickSaveSlot(4) + "text Lost\nkey 13\n" + failed + kEndMark, [] {
                  SaveGameToSlot();
                  return ReachedEndMark() ? 0 : 1;
              }),
              0);
    EXPECT_TRUE(std::filesystem::is_directory("savgame4.dat"));
    // The copy must not end up inside the directory either.
    EXPECT_TRUE(std::filesystem::is_empty("savgame4.dat"));

    EXPECT_EQ(SaveWithKeys("text Kept\nkey 13\n"), "Kept");
    const std::vector<uint8_t> kept = ReadBytes("savgame3.dat");
    // The second way to fail: the slot could be written, but the file to copy is gone.
    std::filesystem::remove("savgamea.dat");
    EXPECT_EQ(InChild(ClickSaveSlot(3) + "text Gone\nkey 13\n" + failed + kEndMark, [] {
                  SaveGameToSlot();
                  return ReachedEndMark() ? 0 : 1;
              }),
              0);
    EXPECT_EQ(ReadBytes("savgame3.dat"), kept);
    // A failed copy must not leave a half-made file under a temporary name beside the slot.
    for (const auto& e : std::filesystem::directory_iterator("."))
        EXPECT_TRUE(e.path().extension() != ".tmp" && e.path().filename().string().find("savgame3.dat.") == std::string::npos)
            << e.path();
}

TEST_F(SaveDialogs, ARestoreThatCannotRenewTheAutosaveLoadsNothing) {
    WriteBytes("savgame3.dat", autosave_);
    std::filesystem::remove("savgamea.dat");
    // A directory in place of the autosave makes the copy fail although the slot's own file is
    // valid.
    std::filesystem::create_directory("savgamea.dat");
    const std::string failed = ClickBoxContinue("Save failed. Probably due to insufficient disk space.");
    EXPECT_EQ(InChild(ClickRestoreSlot(3) + failed + kEndMark, [] {
                  Round = 2;
                  // WriteSaveGame turns the live state into bytes, so equal vectors before and
                  // after mean that the restore changed nothing it saves.
                  const std::vector<uint8_t> live = WriteSaveGame("");
                  if (RestoreGame() != ChoiceCancel) return 1;
                  if (WriteSaveGame("") != live) return 2;
                  return ReachedEndMark() ? 0 : 3;
              }),
              0);
}

TEST_F(SaveDialogs, ADescriptionWithoutItsEndIsCutNotRefused) {
    std::vector<uint8_t> file = autosave_;
    // Fills all 51 bytes and leaves no closing zero. The label keeps 50 of them and adds its own.
    std::fill(file.begin() + 24, file.begin() + 75, 'x');  // outside the CRC
    WriteBytes("savgame3.dat", file);
    EXPECT_EQ(InChild(ClickRestoreSlot(3), [] {
                  char label[51];
                  return ChooseSaveSlot(2, label) == 3 && std::string(label) == std::string(50, 'x') ? 0 : 1;
              }),
              0);
    EXPECT_EQ(InChild(ClickRestoreSlot(3), [] {
                  Round = 1;
                  return RestoreGame() == 3 && Round == 6 ? 0 : 1;
              }),
              0);
    // The cut applies to the label alone: the new autosave carries the description bytes just as
    // they were.
    EXPECT_EQ(ReadBytes("savgamea.dat"), file);
}

TEST_F(SaveDialogs, TheAutomaticSlots) {
    // The end-of-round file says 8 while the autosave still says 6, so the round shows which of
    // the two was loaded.
    Round = 8;
    ASSERT_TRUE(WriteGameFile("savgameb.dat", "AutoSaved at end of Round 8"));
    const std::vector<uint8_t> end_of_round = ReadBytes("savgameb.dat");
    // Slot 11 is "savgameb.dat", and restoring it renews the autosave as a numbered slot does.
    EXPECT_EQ(InChild(ClickRestoreSlot(11), [] {
                  Round = 1;
                  return RestoreGame() == 11 && Round == 8 ? 0 : 1;
              }),
              0);
    EXPECT_EQ(ReadBytes("savgamea.dat"), end_of_round);

    const ino_t inode = Inode("savgamea.dat");
    // Slot 10 is the autosave itself, which now also holds round 8 because of the restore above.
    EXPECT_EQ(InChild(ClickRestoreSlot(10), [] {
                  Round = 1;
                  return RestoreGame() == 10 && Round == 8 ? 0 : 1;
              }),
              0);
    EXPECT_EQ(Inode("savgamea.dat"), inode);  // read, never written again
    EXPECT_EQ(InChild(kClickRestoreCancel, [] { return RestoreGame() == ChoiceCancel ? 0 : 1; }), 0);
}

// The bytes of the live game, to see that a refused restore changed nothing.
std::vector<uint8_t> LiveBytes() { return WriteSaveGame(""); }

TEST_F(SaveDialogs, RefusedFilesLeaveTheRunningGameAsItWas) {
    std::vector<uint8_t> flipped = autosave_;
    // Byte 76 lies past the description, where the CRC covers it.
    flipped[76] ^= 0x01;
    std::vector<uint8_t> old_version = autosave_;
    old_version[0] = 52;
    // The old CRC is cut off and a new one appended, so it is the version in byte 0 and not a
    // wrong CRC that causes the refusal.
    old_version.resize(old_version.size() - 4);
    AppendCrc(&old_version);
    std::vector<uint8_t> newer_version = autosave_;  // intact CRC, but no version this program reads
    newer_version[0] = 57;
    newer_version.resize(newer_version.size() - 4);
    AppendCrc(&newer_version);
    const std::vector<uint8_t> truncated(autosave_.begin(), autosave_.begin() + 30000);
    const std::vector<uint8_t> zeros(autosave_.size(), 0);
    const std::vector<uint8_t>* files[] = {&flipped, &old_version, &newer_version, &truncated, &zeros};
    for (const std::vector<uint8_t>* file : files) {
        WriteBytes("savgame3.dat", *file);
        EXPECT_EQ(InChild(ClickRestoreSlot(3) + "key 13\n", [] {
                      Round = 2;
                      // Taken after Round is set, so the comparison is with the game as it stands
                      // when the dialog opens.
                      const std::vector<uint8_t> live = LiveBytes();
                      const std::vector<uint8_t> before = PaintScreen();
                      if (RestoreGame() != ChoiceCancel) return 1;
                      if (LiveBytes() != live) return 2;
                      return ScreenIs(before) ? 0 : 3;
                  }),
                  0)
            << file - files[0];
        // The refusal has to come before the slot is copied over the autosave.
        EXPECT_EQ(ReadBytes("savgamea.dat"), autosave_);
    }
}

// The notice a refused file shows: the screen at the notice equals the dialog with that notice.
TEST_F(SaveDialogs, RefusalsShowTheirNotices) {
    std::vector<uint8_t> flipped = autosave_;
    flipped[1000] ^= 0x10;
    std::vector<uint8_t> old_version = autosave_;
    old_version[0] = 52;
    old_version.resize(old_version.size() - 4);
    AppendCrc(&old_version);
    const struct {
        const std::vector<uint8_t>& file;
        const char* notice;
    } cases[] = {{flipped, "Save game has been corrupted and is no longer valid. Press a key."},
                 {old_version, "That save game is an earlier format that is no longer valid. Press a key."}};
    for (const auto& c : cases) {
        WriteBytes("savgame3.dat", c.file);
        // The picture is taken while the notice is up; the key that closes it comes after the
        // pause.
        const std::string script = ClickRestoreSlot(3) + "shot notice.png\nwait 5\nkey 13\n";
        EXPECT_EQ(InChild(script, [] {
                      PaintScreen();
                      return RestoreGame() == ChoiceCancel ? 0 : 1;
                  }),
                  0);
        // Must be read before the second child runs, since the same script writes the same picture
        // file again.
        const std::vector<uint8_t> shown = ReadBytes("notice.png");
        const char* notice = c.notice;
        // Draws the expected picture: the same background and slot choice, but with the notice
        // called directly by its text.
        EXPECT_EQ(InChild(script, [notice] {
                      PaintScreen();
                      char label[51];
                      if (ChooseSaveSlot(2, label) != 3) return 1;
                      ShowNoticeAndWaitForKey(notice);
                      return 0;
                  }),
                  0);
        // Two missing pictures would compare equal.
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(ReadBytes("notice.png"), shown) << c.notice;
    }
}

// Files with an intact CRC whose fields contradict each other, or that a running game would not
// pass the checks after a phase with, restored from the title menu: the corrupted notice, the
// slot file untouched and no autosave written.
TEST_F(SaveDialogs, ContradictoryFilesRestoredFromTheTitleMenuAreCorrupted) {
    struct Case {
        const char* what;
        // Changes the live game before it is written. A null pointer marks the row whose file is
        // damaged after the write instead.
        void (*spoil)();
    } cases[] = {
        {"a flipped byte", nullptr},
        {"Round 32767", [] { Round = 32767; }},
        {"every city of nation 13", [] {
             for (CitySite& site : CityBuilt) site = CitySite{13, 1, kCityPresent};
         }},
        {"no humans and no computers", [] { Options.humans = Options.computers = 0; }},
        {"turn and census orders of nation 13", [] {
             TurnOrderCount = 8;
             CensusCount = 10;
             for (int16_t& n : TurnOrder) n = 13;
             for (int16_t& n : CensusOrder) n = 13;
         }},
        {"47 tokens in a game of four", [] { TokensPerNation = 47; }},
        {"a token too many", [] { ++Nations[3].stock; }},
    };
    // The first click answers the title menu; the rest goes to the restore dialog that the child
    // opens when the menu returns.
    const std::string script = "click 320 189\nwait 5\n" + ClickRestoreSlot(3) + "shot notice.png\nwait 5\nkey 13\n";
    std::vector<uint8_t> corrupted_notice;
    for (const Case& c : cases) {
        // The good state is put back right after the write, so the contradiction lives in the file
        // alone and rows do not add up.
        const GameState good = Game;
        if (c.spoil != nullptr) c.spoil();
        ASSERT_TRUE(WriteGameFile("savgame3.dat", "contradictory"));
        Game = good;
        std::vector<uint8_t> file = ReadBytes("savgame3.dat");
        // WriteGameFile gives a spoiled state a matching CRC, so a wrong CRC can be had only by
        // changing the finished file.
        if (c.spoil == nullptr) {
            file[1000] ^= 0x10;
            WriteBytes("savgame3.dat", file);
        }
        plat::RemoveFile("savgamea.dat");
        EXPECT_EQ(InChild(script, [] {
                      RunTitleMenu();
                      return RestoreGame() == ChoiceCancel ? 0 : 1;
                  }),
                  0)
            << c.what;
        EXPECT_EQ(ReadBytes("savgame3.dat"), file) << c.what;
        EXPECT_FALSE(plat::FileExists("savgamea.dat")) << c.what;
        const std::vector<uint8_t> shown = ReadBytes("notice.png");
        EXPECT_FALSE(shown.empty()) << c.what;
        // The flipped byte must stay the first row: its picture is the reference that the later
        // rows are compared with.
        if (c.spoil == nullptr) corrupted_notice = shown;
        EXPECT_EQ(shown, corrupted_notice) << c.what << ": not the corrupted notice";
    }
}

}  // namespace
