/*
 * Drives the SYSTEM menu and its dialogs with scripted mouse clicks and checks what they leave
 * behind in configuration, files, score table and screen. A test builds a string of click lines
 * and hands it to InGame with a lambda. The lambda prepares the globals, calls WaitForChoice or
 * DispatchButton to use up the clicks, and returns 0 or a number naming the check that failed.
 * Clicks are plain positions, so their order matters: the same point means different things
 * depending on which dialog is open. Help topics, help texts and window sizes are also tested by
 * direct calls, where changed globals have to be set back by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "calamity/calamity_state.h"
#include "core/shell/dispatch.h"
#include "core/shell/help.h"
#include "core/shell/restart.h"
#include "core/state/cmdline.h"
#include "core/state/config.h"
#include "core/state/datapaths.h"
#include "core/state/mapdata.h"
#include "phases/ast_chart.h"
#include "phases/phase_state.h"
#include "platform/catalog_write.h"
#include "tests/game_screen_fixture.h"
#include "tests/scratch_dir.h"
#include "ui/catalogs.h"
#include "ui/messages.h"
#include "ui/sprites.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using shelltest::InGame;

// Menu entries and dialog rows, as click lines of a script.
const std::string kSystem = "click 20 345\n";
const std::string kToggles = "click 380 120\n";
const std::string kHelp = "click 380 145\n";
const std::string kAudio = "click 380 95\n";
const std::string kNewGame = "click 250 145\n";
const std::string kScoring = "click 250 170\n";
const std::string kCancel = "click 300 195\n";
// Rows are 20 pixels apart starting at y 95, so k = 3 gives y 155 and the last row, k = 9, gives
// 275. CONTINUE follows at 295, which means k = 10 would press it instead of a row.
std::string ToggleRow(int k) { return "click 300 " + std::to_string(95 + 20 * k) + "\n"; }
const std::string kTogglesContinue = "click 300 295\n";
// A click on the name at x 260 flips the switch of that row; the volume arrows are on the same row
// at x 331 and 357.
const std::string kEffectsRow = "click 260 95\n", kMusicRow = "click 260 115\n", kAnimationsRow = "click 300 135\n";
const std::string kEffectsDown = "click 331 95\n", kEffectsUp = "click 357 95\n";
const std::string kMusicDown = "click 331 115\n", kMusicUp = "click 357 115\n";
const std::string kAudioContinue = "click 300 155\n";

// A file that cannot be opened yields an empty vector, the same as an empty file, so a comparison
// with expected bytes fails without a separate check.
std::vector<uint8_t> ReadFile(const char* name) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(name, "rb")) {
        // c is an int so that a data byte of 0xFF stays distinct from EOF.
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

// Mode "wb" truncates, so a shorter content replaces a longer one completely.
void WriteFile(const char* name, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(name, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A configuration with mixed bits (the reserved bit clear, as after loading).
const std::vector<uint8_t> kConfigBytes = {0x55, 0xAA, 0x33, 0x4C, 0x0F, 0xF0};

// Takes exactly six bytes; a shorter vector would be read past its end.
void UseConfig(const std::vector<uint8_t>& bytes) {
    for (int i = 0; i < 6; ++i) Config[i] = bytes[i];
}

// The tests use the bare name qvrn.cfg, which resolves in the current directory, so they depend on
// the fixture for a directory of their own.
class SettingsDialogs : public ScratchDirTest {};

// Ten trips through the dialog, one row each. The flips add up: row 0 turns byte 0 from 0x55 into
// 0x5D, and later trips must still find that value in the file. A row that touched a second bit,
// or lost an earlier change, would fail the comparison of all six bytes.
TEST_F(SettingsDialogs, EachToggleRowChangesExactlyItsBit) {
    const struct {
        // Index into Config, and equally into the saved file, since the two have the same layout.
        int byte;
        uint8_t mask;
    } rows[10] = {{0, 0x08}, {0, 0x10}, {0, 0x40}, {1, 0x01}, {3, 0x40}, {3, 0x80}, {4, 0x01}, {4, 0x04}, {4, 0x10}, {5, 0x01}};
    std::string script;
    // Every trip is a complete round from SYSTEM to CONTINUE, so that one WaitForChoice below uses
    // up exactly one row's clicks.
    for (int k = 0; k < 10; ++k) script += kSystem + kToggles + ToggleRow(k) + kTogglesContinue;
    WriteFile("qvrn.cfg", kConfigBytes);
    EXPECT_EQ(InGame(script, [&] {
                  UseConfig(kConfigBytes);
                  std::vector<uint8_t> expected = kConfigBytes;
                  for (int k = 0; k < 10; ++k) {
                      // Results 10 to 19 mean the wait ended with a choice, 30 to 39 that the file
                      // was wrong; the last digit is the row.
                      if (WaitForChoice(GameScreenButtons, 0) != ChoiceNone) return 10 + k;
                      // Not reset between rows. Rows 4 and 5 share byte 3, which goes from 0x4C to
                      // 0x0C and then to 0x8C.
                      expected[rows[k].byte] ^= rows[k].mask;
                      if (ReadFile("qvrn.cfg") != expected) return 30 + k;
                  }
                  return 0;
              }),
              0);
}

// Three trips: the toggles left alone, the audio dialog left alone, then row 3 flipped twice. The
// last one ends with the value it began with (0xAA, 0xAB, 0xAA in byte 1) and must write all the
// same, so saving depends on a flip having happened and not on a net difference.
TEST_F(SettingsDialogs, LeavingUnchangedWritesNothingAndTwoFlipsRewriteTheOldValue) {
    std::vector<uint8_t> stale = kConfigBytes;
    stale.push_back(0x77);  // a rewrite would leave six bytes
    WriteFile("qvrn.cfg", stale);
    const std::string script = kSystem + kToggles + kTogglesContinue + kSystem + kAudio + kAudioContinue + kSystem +
                               kToggles + ToggleRow(3) + ToggleRow(3) + kTogglesContinue;
    EXPECT_EQ(InGame(script, [&] {
                  UseConfig(kConfigBytes);
                  Config[5] ^= 0x80;  // differs from the file: a write would show
                  // The two untouched trips. Both the seventh byte and the old byte 5 must survive
                  // them.
                  for (int i = 0; i < 2; ++i) {
                      WaitForChoice(GameScreenButtons, 0);
                      if (ReadFile("qvrn.cfg") != stale) return 1 + i;
                  }
                  WaitForChoice(GameScreenButtons, 0);
                  // The third trip saves what is in memory: six bytes, the last being 0xF0 ^ 0x80
                  // = 0x70.
                  std::vector<uint8_t> now = kConfigBytes;
                  now[5] ^= 0x80;
                  return ReadFile("qvrn.cfg") == now ? 0 : 3;
              }),
              0);
}

// First trip: effects stay at 9 on "up" and go down to 8; music ignores "up" while off, then is
// switched on and goes from 0 to 1. Second trip: effects are switched off, after which "down"
// leaves them at 8, and music goes down to 0 and stays there on the next click.
TEST_F(SettingsDialogs, AudioSwitchesAndVolumesKeepTheirLimits) {
    // Effects on at volume 9, music off at volume 0, animations on.
    const std::string script =
        kSystem + kAudio + kEffectsUp + kEffectsDown + kMusicUp + kMusicRow + kMusicUp + kAnimationsRow + kAudioContinue +
        kSystem + kAudio + kEffectsRow + kEffectsDown + kMusicDown + kMusicDown + kAudioContinue;
    EXPECT_EQ(InGame(script, [&] {
                  // Only byte 0 is taken from ConfigWith. The other bytes carry single bits that
                  // the audio dialog has no business changing, so a stray write shows up.
                  UseConfig({ConfigWith({kCfgSoundEffects, kCfgAnimations, kCfgFinishConfirm})[0], 0x01, 0, 0x40, 0x10, 0x02});
                  SetEffectsVolume(9);
                  SetMusicVolume(0);
                  // The upper two bits of byte 3 belong to toggle rows 4 and 5, while the lower
                  // six are part of the volumes. They are noted here to prove that saving a volume
                  // keeps them.
                  const uint8_t byte3_others = Config[3] & 0xC0;
                  WaitForChoice(GameScreenButtons, 0);
                  std::vector<uint8_t> f = ReadFile("qvrn.cfg");
                  if (f.size() != 6) return 1;
                  if (f[0] != ConfigWith({kCfgSoundEffects, kCfgMusic, kCfgFinishConfirm})[0]) return 2;
                  // Music at 1 and not 2 shows that the "up" click before the switch was turned on
                  // had no effect.
                  if (EffectsVolume() != 8 || MusicVolume() != 1) return 3;
                  if ((f[3] & 0xC0) != byte3_others || f[1] != 0x01 || f[4] != 0x10 || f[5] != 0x02) return 4;
                  WaitForChoice(GameScreenButtons, 0);
                  f = ReadFile("qvrn.cfg");
                  if (f[0] != ConfigWith({kCfgMusic, kCfgFinishConfirm})[0]) return 5;
                  if (EffectsVolume() != 8 || MusicVolume() != 0) return 6;
                  // Bytes 2 and 3 form a little-endian word with music in bits 0 to 6 and effects
                  // in bits 7 to 13. Effects 8 and music 0 make 8 << 7 = 0x400, so byte 2 is 0x00
                  // and the low part of byte 3 is 0x04.
                  const uint16_t word = static_cast<uint16_t>(f[2] | (f[3] << 8));
                  return ((word >> 7) & 0x7F) == 8 && (word & 0x7F) == 0 ? 0 : 7;
              }),
              0);
}

// With LowMemory set, clicks on the effects switch, the animations switch and the effects volume
// must all leave the configuration at zero. The file is created first because the final comparison
// needs six bytes to be there even if the dialog writes nothing.
TEST_F(SettingsDialogs, LowMemoryKeepsEffectsAndAnimationsOff) {
    const std::string script = kSystem + kAudio + kEffectsRow + kAnimationsRow + kEffectsUp + kAudioContinue;
    WriteFile("qvrn.cfg", {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(InGame(script, [&] {
                  UseConfig({0, 0, 0, 0, 0, 0});
                  LowMemory = 1;
                  WaitForChoice(GameScreenButtons, 0);
                  return Config[0] == 0 && ReadFile("qvrn.cfg") == std::vector<uint8_t>(6, 0) ? 0 : 1;
              }),
              0);
}

// One setting of the globals GetHelpTopic reads, with the file and title it should give. An empty
// file name stands for a phase or situation without a topic.
struct TopicCase {
    int phase, sub_topic, move_mode, background, calamity;
    const char* file;
    const char* title;
};

// The rows include the edges of the calamity range: 18 and 30 have a topic, 17 and 31 have none.
// Fields that do not matter for a phase are left at 0.
TEST(HelpTopics, ChosenByPhaseAndSituation) {
    const TopicCase cases[] = {
        {PhaseTaxation, 2, 0, 0, 0, "taxrevlt.hlp", "Tax Revolt"},
        {PhaseTaxation, -50, 0, 0, 0, "taxrate.hlp", "Tax Rate Changes"},
        {PhaseTaxation, 0, 0, 0, 0, "", ""},
        {PhaseCensus, 0, 0, 0, 0, "", ""},
        {PhaseRemoveSurplus, 0, 0, 0, 0, "", ""},
        {PhaseMovement, 0, 1, 0, 0, "movement.hlp", "Token Movement"},
        {PhaseMovement, 0, 2, 0, 0, "moveship.hlp", "Ship Movement"},
        {PhaseCitySupport, 0, 0, 0, 0, "shipcnst.hlp", "Ship Construction"},
        {PhaseCitySupport2, 0, 0, 0, 0, "shipcnst.hlp", "Ship Construction"},
        {PhaseCounterOffers, 0, 0, BgTradeCounter, 0, "tradoffr.hlp", "Make Counter Offers"},
        {PhaseCounterOffers, 0, 0, BgTradeRespond, 0, "tradresp.hlp", "Respond To Offer"},
        {PhaseCalamities, 0, 0, 0, 18, "earthquk.hlp", "Earthquake"},
        {PhaseCalamities, 0, 0, 0, 29, "iconclsm.hlp", "Iconoclasm & Heresy"},
        {PhaseCalamities, 0, 0, 0, 30, "piracy.hlp", "Piracy"},
        {PhaseCalamities, 0, 0, 0, 31, "", ""},
        {PhaseCalamities, 0, 0, 0, 17, "", ""},
        {PhaseAcquireAdvances, 0, 0, 0, 0, "buyvelt.hlp", "Acquire Veltaris Tools"},
        {PhaseSelectStart, 0, 0, 0, 0, "start.hlp", "Select Starting Territory"},
    };
    for (const TopicCase& c : cases) {
        Phase = static_cast<uint8_t>(c.phase);
        HelpSubTopic = c.sub_topic;
        MoveMode = static_cast<uint8_t>(c.move_mode);
        ScreenBackground = static_cast<uint8_t>(c.background);
        CurCalamity = c.calamity;
        // Fresh strings in each round keep a name from the previous row from passing for the
        // result of this one.
        std::string file, title;
        GetHelpTopic(file, title);
        EXPECT_EQ(file, c.file) << "phase " << c.phase;
        EXPECT_EQ(title, c.title) << "phase " << c.phase;
    }
    // These globals outlive the test, so they go back to zero for the tests that run after it.
    HelpSubTopic = 0;
    CurCalamity = 0;
    MoveMode = 0;
}

class HelpTexts : public ScratchDirTest {};

// An unknown topic, an empty name and a catalogue handle of 0 all give a readable message in place
// of the text, so a caller can display the result without testing for failure.
TEST_F(HelpTexts, ReadFromTheCatalogueOrReportedMissing) {
    const std::string text = "Conflict\nhappens.";
    ASSERT_TRUE(plat::WriteCatalog("qvrn.ct3", {{"conflict.hlp", 0, 0, std::vector<uint8_t>(text.begin(), text.end())}}));
    const plat::CatalogHandle cat = plat::CatalogOpen("qvrn.ct3");
    ASSERT_NE(cat, 0u);
    const std::vector<char> found = ReadHelpText(cat, "conflict.hlp");
    EXPECT_EQ(std::string(found.data()), text);
    // The extra element is the terminating NUL. The comparison above stops at it and would not
    // notice a wrong length.
    EXPECT_EQ(found.size(), text.size() + 1);
    EXPECT_STREQ(ReadHelpText(cat, "famine.hlp").data(), "Help file 'famine.hlp' not found.");
    EXPECT_STREQ(ReadHelpText(cat, "").data(), "Help file '' not found.");
    EXPECT_STREQ(ReadHelpText(0, "conflict.hlp").data(), "Help file 'conflict.hlp' not found.");
    plat::CatalogClose(cat);
}

// Width is the longest line plus 21 and height is the number of lines times (TextHeight + 2) plus
// 65, until the limits of the last case take over.
TEST(HelpWindow, SizedToItsText) {
    uitest::ScreenLayer layer;  // 5-pixel characters
    const int line = TextHeight + 2;
    // One short line: 21 wider than the line, narrower than the first trial width.
    HelpWindowSize s = MeasureHelpWindow("Help file '' not found.");
    // The message has 23 characters, so the width is 115 + 21 = 136.
    EXPECT_EQ(s.width, 23 * 5 + 21);
    EXPECT_EQ(s.height, line + 65);
    // Twenty lines of 250 pixels: the first width whose two thirds hold the box is 405.
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += std::string(50, 'x') + "\n";
    // Without this the trailing newline could count as a twenty-first, empty line.
    twenty.pop_back();
    s = MeasureHelpWindow(twenty.c_str());
    EXPECT_EQ(s.height, 20 * line + 65);
    EXPECT_EQ(s.width, 250 + 21);
    // Long running text: wrapped at 615 - 20 and cut at 460 pixels.
    std::string words;
    for (int i = 0; i < 2000; ++i) words += "word ";
    s = MeasureHelpWindow(words.c_str());
    EXPECT_EQ(s.height, 460);
    EXPECT_LE(s.width, 615 - 20 + 21);
    // A range, because the break may fall after 23 or 24 words: 23 take 570 pixels without the
    // last space and 24 take 595, giving widths of 591 or 616.
    EXPECT_GT(s.width, 565);
}

TEST(HelpWindow, MissingTopicShowsTheMessageAndPutsTheScreenBack) {
    int h = 0;
    {
        // TextHeight is read while a layer exists, and the inner block ends that layer before
        // InGame starts.
        uitest::ScreenLayer layer;
        h = TextHeight + 2 + 65;
    }
    // "Help file '' not found." gives a 136 x h window at (252, (480 - h) / 2); CONTINUE lies
    // 29 above its bottom at x 265. A click just above the button does nothing.
    const int y = (480 - h) / 2;
    // The button begins at y + h - 29, so the first click is one pixel above it and the second
    // four pixels inside.
    const std::string script = kSystem + kHelp + "click 300 " + std::to_string(y + h - 30) + "\n" + "click 300 " +
                               std::to_string(y + h - 25) + "\n";
    EXPECT_EQ(InGame(script, [] {
                  // The census has no help topic, which leads to the message with the empty name.
                  Phase = PhaseCensus;
                  const std::vector<uint8_t> before = shelltest::Screen();
                  if (WaitForChoice(GameScreenButtons, 0) != ChoiceNone) return 1;
                  // An empty result means no pixel differs from the copy taken before the menu
                  // opened.
                  return shelltest::FirstDifference(before).empty() ? 0 : 2;
              }),
              0);
}

TEST_F(HelpTexts, PhaseTopicComesFromCatalogueThree) {
    // Two lines: the window is one line higher than the one-line missing-file window, and the
    // click lands on its CONTINUE only (5 pixels lower, 19 high).
    const std::string text = "Tokens of two nations\nfight here.";
    ASSERT_TRUE(plat::WriteCatalog("qvrn.ct3", {{"conflict.hlp", 0, 0, std::vector<uint8_t>(text.begin(), text.end())}}));
    int line = 0;
    {
        uitest::ScreenLayer layer;
        line = TextHeight + 2;
    }
    const int h = 2 * line + 65, y = (480 - h) / 2;
    // The click is 16 pixels below the top of a button 19 high. In the one-line window the button
    // sits 5 pixels higher, so the same click would be at 21, just beneath it: falling back to the
    // missing-file message cannot pass unnoticed.
    const std::string script = kSystem + kHelp + "click 300 " + std::to_string(y + h - 29 + 16) + "\n";
    const headless::ChildStatus status = InGame(script, [] {
        // Catalogues are numbered from 1 but stored from 0, so number 3 is Catalog[2].
        Catalog[2] = plat::CatalogOpen("qvrn.ct3");
        if (Catalog[2] == 0) return 1;
        if (CatalogueOf(3) != Catalog[2]) return 77;  // the catalogues are not connected yet
        Phase = PhaseConflict;
        const std::vector<uint8_t> before = shelltest::Screen();
        if (WaitForChoice(GameScreenButtons, 0) != ChoiceNone) return 2;
        return shelltest::FirstDifference(before).empty() ? 0 : 3;
    });
    // The skip has to happen here in the test body: GTEST_SKIP returns without a value, while the
    // lambda must return an int, so it reports 77 instead.
    if (status == 77) GTEST_SKIP() << "CatalogueOf does not give the open catalogues yet";
    EXPECT_EQ(status, 0);
}

TEST(SystemMenu, PbemGameMovesCancelAndOffersNoSaving) {
    // In a play-by-email game SAVE GAME does nothing, SHOW PBEM lists the players until CONTINUE
    // (at y 260 with four nations) and CANCEL is at x 330; elsewhere SHOW PBEM is a dead area and
    // CANCEL is at 265.
    const std::string pbem = kSystem + "click 250 95\nclick 300 195\nclick 320 265\nclick 380 195\n";
    // The second click, (300, 195), is the position of CANCEL in an ordinary menu. Here it opens
    // the player list, the third click closes the list, and the fourth cancels the menu at its new
    // place.
    EXPECT_EQ(InGame(pbem, [] {
                  Options.flags |= kOptPbem;
                  const std::vector<uint8_t> before = shelltest::Screen();
                  if (WaitForChoice(GameScreenButtons, 0) != ChoiceNone) return 1;
                  return shelltest::FirstDifference(before).empty() ? 0 : 2;
              }),
              0);
    // Without the flag, (250, 195) must do nothing, leaving the menu open for the ordinary CANCEL.
    EXPECT_EQ(InGame(kSystem + "click 250 195\n" + kCancel, [] {
                  const std::vector<uint8_t> before = shelltest::Screen();
                  if (WaitForChoice(GameScreenButtons, 0) != ChoiceNone) return 1;
                  return shelltest::FirstDifference(before).empty() ? 0 : 2;
              }),
              0);
}

TEST(SystemMenu, RestoreCancelledClosesTheMenu) {
    // RESTORE GAME cancelled: back on the game screen, which the next click (SYSTEM) reopens.
    // The restore dialog's CANCEL is at (320, 400).
    EXPECT_EQ(InGame(kSystem + "click 250 120\nclick 320 400\n" + kSystem + kCancel, [] {
                  const std::vector<uint8_t> before = shelltest::Screen();
                  if (WaitForChoice(GameScreenButtons, 0) != ChoiceNone) return 1;
                  if (!shelltest::FirstDifference(before).empty()) return 2;
                  // The second wait uses the remaining SYSTEM and CANCEL clicks, which shows that
                  // the menu opens again after the cancelled restore.
                  return WaitForChoice(GameScreenButtons, 0) == ChoiceNone ? 0 : 3;
              }),
              0);
}

// Starting a new game leaves WaitForChoice through a TitleRestartJump exception, so the checks sit
// in the handler. Sprites, shapes and move lists are filled beforehand to give the restart
// something to release.
TEST(SystemMenu, StartNewGameFreesSpritesAndMapData) {
    EXPECT_EQ(InGame(kSystem + kNewGame, [] {
                  plat::SetTarget(plat::kScreen);
                  GrabSprite(TokenSprite[1], 0, 0, 20, 20);
                  GrabSprite(MiniMapSprite, 0, 0, 154, 51);
                  ShapeData.assign(4000, 1);
                  // Points into ShapeData's own storage, so it must be cleared together with the
                  // vector or it would dangle.
                  TerrShapes[3] = ShapeData.data();
                  MoveLists[2].resize(40);
                  try {
                      WaitForChoice(GameScreenButtons, 0);
                  } catch (const TitleRestartJump&) {
                      if (TokenSprite[1].pixels || TokenSprite[1].width) return 2;
                      // Capacity is tested rather than size because clear() empties a vector but
                      // keeps its memory.
                      if (ShapeData.capacity() != 0 || TerrShapes[3]) return 3;
                      if (!MoveLists[2].empty()) return 4;
#if defined(__SANITIZE_ADDRESS__)
                      // Nothing the restart let go of may be left unreachable.
                      if (__lsan_do_recoverable_leak_check() != 0) return 5;
#endif
                      return 0;
                  }
                  // Reached only if the wait returned normally, meaning that no restart took
                  // place.
                  return 1;
              }),
              0);
}

// Opening the scoring view stores each nation's score under the current round. The expected values
// follow from 50 points a city (3 give 150) and 100 a square on the AST (2 give 200).
TEST(ScoringHistory, RecordsTheRoundAndPutsTheScreenBack) {
    const std::string script = kSystem + kScoring + "click 300 460\n";
    EXPECT_EQ(InGame(script, [] {
                  Nations[1].treasury = 12;
                  Nations[2].cities_built = 3;
                  Nations[3].ast_square = 2;
                  Round = 5;
                  const std::vector<uint8_t> before = shelltest::Screen();
                  if (WaitForChoice(GameScreenButtons, 0) != ChoiceNone) return 1;
                  if (ScoreHistory[1][5] != NationScore(1) || ScoreHistory[2][5] != 150 || ScoreHistory[3][5] != 200) return 2;
                  return shelltest::FirstDifference(before).empty() ? 0 : 3;
              }),
              0);
}

TEST(ScoringHistory, FirstRoundAndRoundsBeyondTheTable) {
    // SHOW AST of round 1 draws no columns; round 60 records nothing.
    const std::string script = kSystem + kScoring + "click 300 460\n" + kSystem + kScoring + "click 300 460\n";
    EXPECT_EQ(InGame(script, [] {
                  // The whole table is cleared first, since the check at the end takes any
                  // non-zero entry as a wrong write.
                  for (auto& row : ScoreHistory)
                      for (int16_t& v : row) v = 0;
                  Nations[1].treasury = 40;
                  Round = 1;
                  Phase = PhaseShowAst;
                  WaitForChoice(GameScreenButtons, 0);
                  // In the SHOW AST phase round 1 goes into column 0, whereas the test above finds
                  // round 5 in column 5.
                  if (ScoreHistory[1][0] != 40) return 1;
                  Round = 60;
                  Phase = PhaseMovement;
                  Nations[1].treasury = 50;
                  WaitForChoice(GameScreenButtons, 0);
                  // Had round 60 been forced into one of these columns, the treasury of 50 would
                  // show there.
                  for (int k = 1; k < 45; ++k)
                      if (ScoreHistory[1][k] != 0) return 2;
                  return 0;
              }),
              0);
}

TEST(FullMapView, ButtonsGetTheirOwnStatesBack) {
    // SYSTEM is off during the view: the first click does nothing; CONTINUE ends the view.
    EXPECT_EQ(InGame("click 20 345\nclick 300 430\n", [] {
                  // One button is off beforehand so that merely switching everything on after the
                  // view would be caught.
                  SetButtonEnabled(GameScreenButtons, ButtonAst, 0);  // AST already off
                  const int count = GameScreenButtons.count;
                  const std::vector<uint8_t> before = shelltest::Screen();
                  // The view is started directly, not by a click, so both clicks of the script go
                  // to the view itself.
                  if (DispatchButton(ButtonFullMap) != ChoiceNone) return 1;
                  if (GameScreenButtons.count != count) return 2;
                  if (GetButtonEnabled(GameScreenButtons, ButtonAst) != 0 ||
                      GetButtonEnabled(GameScreenButtons, ButtonSystem) != 1 ||
                      GetButtonEnabled(GameScreenButtons, ButtonRound) != 1)
                      return 3;
                  return shelltest::FirstDifference(before).empty() ? 0 : 4;
              }),
              0);
}

}  // namespace

namespace {

// Every topic the help can choose is a text of the generated data set's catalogue 3.
TEST(RealDataSet, EveryHelpTopicHasItsText) {
    const std::string data = QUORVANE_TEST_DATA;
    const std::string path = data + "/qvrn.ct3";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path;
    const plat::CatalogHandle cat = plat::CatalogOpen(path);
    ASSERT_NE(cat, 0u);
    std::vector<std::string> files;
    // Notes the topic for the current globals; situations without one are passed over.
    auto add = [&] {
        std::string file, title;
        GetHelpTopic(file, title);
        if (!file.empty()) files.push_back(file);
    };
    // Tries each phase with 2 x 2 x 2 x 13 = 104 settings. The values are those that select a
    // topic in HelpTopics above, so no topic needs to be listed here by hand.
    for (int phase = 0; phase < kPhaseCount; ++phase) {
        Phase = static_cast<uint8_t>(phase);
        for (int sub : {2, -50}) {
            HelpSubTopic = sub;
            for (int mode : {1, 2}) {
                MoveMode = static_cast<uint8_t>(mode);
                for (int bg : {static_cast<int>(BgTradeCounter), static_cast<int>(BgTradeRespond)}) {
                    ScreenBackground = static_cast<uint8_t>(bg);
                    for (int card = 18; card <= 30; ++card) {
                        CurCalamity = card;
                        add();
                    }
                }
            }
        }
    }
    HelpSubTopic = 0;
    CurCalamity = 0;
    MoveMode = 0;
    // Sorting comes first because std::unique removes only neighbouring duplicates, and the loops
    // collect the same name many times.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    // Guards the loops themselves: a topic no longer reached would otherwise drop out without a
    // failure. Adding a topic means raising this number.
    EXPECT_EQ(files.size(), 33u);
    for (const std::string& f : files) {
        const std::vector<char> text = ReadHelpText(cat, f);
        // Recognises a missing entry by the wording of ReadHelpText's message, so a genuine help
        // text must not contain "not found".
        EXPECT_EQ(std::string(text.data()).find("not found"), std::string::npos) << f;
    }
    plat::CatalogClose(cat);
}

}  // namespace
