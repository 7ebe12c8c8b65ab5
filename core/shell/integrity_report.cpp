/*
 * Shows the findings of a failed check as one table per kind of error, writes each as a GIF and
 * ends the program after the last. ReportIntegrityFailures first secures the autosave, then lets
 * IntegrityScreens choose the tables and RunReport show them in turn. The tables set numbers from
 * the findings beside numbers read directly from Nations and the card stacks, so the live state
 * must still be the one that was checked. They are laid out on a common grid of columns and rows.
 */
#include "core/shell/integrity_report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/shell/save_dialogs.h"
#include "core/state/exit.h"
#include "core/state/terrnames.h"
#include "platform/files.h"
#include "platform/gif.h"
#include "platform/video.h"
#include "trade/cards.h"
#include "ui/button_codes.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/pages.h"
#include "ui/text.h"

// At 0 the autosave is still copied and the old pictures removed, but no screen is shown and
// ReportIntegrityFailures returns to its caller.
uint8_t ShowIntegrityReports = 1;

namespace {

// The row labels end at the table's left edge, the eleven nation columns run to the screen's
// right edge: the widest label ("NumTokensLessThanZero") and the BARBARIAN column both fit.
constexpr int kTableX = 150;
// Eleven columns of 44 starting at 150 end at 634, just inside a screen 640 wide.
constexpr int kColumnWidth = 44;
constexpr int kLabelGap = 4;
constexpr int kEdgeMargin = 3;  // what a wide cell in the last column leaves to the screen's edge
constexpr int kHeaderY = 30;
constexpr int kFirstRowY = 54;
// The token table is the longest at this step: its row 15 lies at 54 + 15 * 23 = 399, clear of the
// buttons at 450.
constexpr int kRowStep = 23;
// Eighteen kinds of goods need a closer step: the last row lies at 54 + 17 * 18 = 360, where a
// step of 23 would put it at 445, against the buttons.
constexpr int kCardRowStep = 18;
constexpr int kNoteX = 300;
constexpr int kSingleValueNation = 2;  // single findings are shown in this nation's column
constexpr int kTextColour = 5;
constexpr int kContinueButton = ButtonYes, kQuitButton = ButtonNo;

// Holds the same numbers as StackTrueCount in core/shell/integrity.cpp; a change to one must be
// made in the other, or the table would contradict the check.
constexpr int16_t kStackTrueCount[kStacks] = {14, 17, 19, 17, 15, 12, 12, 10, 10};
// Indexed by IntegrityScreen, as kTitles is, so a new screen needs its entry at the same place in
// both.
const char* const kPictures[] = {"card_err.gif", "card1err.gif", "tokn_err.gif", "city_err.gif", "ship_err.gif"};

// The range test comes first, which lets callers pass any column number without reading past the
// playable nations.
bool InPlay(int n) { return n >= 1 && n <= 9 && Nations[n].player_kind != 0; }

// Columns count from 1: column 1 starts at 150 and column 11 at 590.
int ColumnX(int column) { return kTableX + kColumnWidth * (column - 1); }

// A cell's text centred in its column. Names (of nations, territories) are set in the small font
// to fit the narrow columns; a name wider still starts at its column's left edge, so that it never
// runs into the row labels, or ends at the screen's edge.
void Cell(int column, int y, const char* text, bool name = false) {
    const int x = ColumnX(column);
    // The font has to be chosen before the width is measured. Cell leaves the normal font
    // selected, whatever was set before.
    if (name) SelectFont(FontSmall);
    const int width = TextWidth(text);
    // Too wide to centre: in column 11, which starts at 590, a name 60 wide is moved left to 640 -
    // 3 - 60 = 577.
    if (width > kColumnWidth)
        PrintText(std::min(x, plat::kScreenWidth - kEdgeMargin - width), y, text);
    else
        PrintCentred(x, y, kColumnWidth, text);
    SelectFont(FontNormal);
}

void NumberCell(int column, int y, int value) {
    char text[16];
    // Sixteen bytes hold any 32-bit number with its sign and closing zero.
    std::snprintf(text, sizeof text, "%d", value);
    Cell(column, y, text);
}

// A cell without a finding stays blank, unlike SingleValueCell, which prints "OK".
void TerritoryCell(int column, int y, int position) {
    if (position != kNoFinding) Cell(column, y, TerritoryName(position), true);
}

void SingleValueCell(int y, int position) {
    if (position == kNoFinding)
        Cell(kSingleValueNation, y, "OK");
    else
        TerritoryCell(kSingleValueNation, y, position);
}

void RowLabel(int y, const char* label) { PrintRightAligned(kTableX - kLabelGap, y, label); }

void NationHeaders() {
    for (int n = 1; n <= 11; ++n) {
        // Colour 7 is also the page's fill in DrawIntegrityScreen, so a heading drawn in it does
        // not stand out; column 11 is always drawn in the text colour.
        plat::SetColor(InPlay(n) || n > 10 ? kTextColour : 7);
        Cell(n, kHeaderY, NationName[n], true);
    }
    plat::SetColor(kTextColour);
}

// A row of one count per nation 1..9 in play.
template <class F>
void CountRow(int y, const char* label, F value) {
    RowLabel(y, label);
    // value is called only for nations in play; the other columns stay blank.
    for (int n = 1; n <= 9; ++n)
        if (InPlay(n)) NumberCell(n, y, value(n));
}

void TerritoryRow(int y, const char* label, const int16_t* positions) {
    RowLabel(y, label);
    for (int n = 1; n <= 11; ++n) TerritoryCell(n, y, positions[n]);
}

int RowY(int row) { return kFirstRowY + kRowStep * row; }

void DrawCards() {
    NationHeaders();
    for (int c = 1; c <= 18; ++c) {
        const int y = kFirstRowY + kCardRowStep * (c - 1);
        RowLabel(y, CardName[c]);
        // The cast shows a count below zero as negative, the way the card check reads it: a stored
        // 255 appears as -1.
        for (int n = 1; n <= 9; ++n)
            if (InPlay(n)) NumberCell(n, y, static_cast<int8_t>(Nations[n].goods[c]));
    }
}

// Uses the nation columns for the nine stacks, stack 0 in column 1. The rows build up the sum to
// compare with the true count: 12 in stock, 5 in hands and 1 discarded give 18, against 19 for
// stack 2.
void DrawLostCards(const IntegrityFindings& f) {
    for (int k = 0; k < kStacks; ++k) {
        char text[16];
        std::snprintf(text, sizeof text, "Stack %d", k);
        Cell(k + 1, kHeaderY, text);
    }
    const char* const labels[] = {"TradingStock", "InHandCnt", "DiscardStack", "Sum In Game", "True count"};
    for (int row = 0; row < 5; ++row) {
        RowLabel(RowY(row), labels[row]);
        for (int k = 0; k < kStacks; ++k) {
            const int values[] = {TradingStock[k].count, f.in_hand_cnt[k], DiscardStack[k].count,
                                  TradingStock[k].count + f.in_hand_cnt[k] + DiscardStack[k].count,
                                  kStackTrueCount[k]};
            NumberCell(k + 1, RowY(row), values[row]);
        }
    }
}

// Rows 0 to 4 hold counts per nation, 5 to 8 a territory per nation, 9 to 14 the single findings
// and 15 the expected total. The rows are numbered by hand, so a new one shifts those after it.
void DrawTokens(const IntegrityFindings& f) {
    NationHeaders();
    CountRow(RowY(0), "Tokens on map", [&](int n) { return f.tokens_on_map[n]; });
    CountRow(RowY(1), ".tokens_inplay", [](int n) { return Nations[n].tokens_inplay; });
    CountRow(RowY(2), ".stock", [](int n) { return Nations[n].stock; });
    CountRow(RowY(3), ".treasury", [](int n) { return Nations[n].treasury; });
    CountRow(RowY(4), "Token sum", [&](int n) { return f.token_sum[n]; });
    TerritoryRow(RowY(5), "NumTok-OccpNat", f.tokens_without_presence);
    TerritoryRow(RowY(6), "OccpNat-NumTok", f.presence_without_tokens);
    TerritoryRow(RowY(7), "Terr[]-.terr_occp", f.tokens_not_listed);
    TerritoryRow(RowY(8), ".terr_occp-Terr[]", f.listed_without_tokens);
    const struct {
        const char* label;
        int16_t position;
    } singles[] = {{"NumOccupyingNations", f.wrong_nation_count}, {"TooManyBarbarians", f.too_many_barbarians},
                   {"Tokens In The Sea", f.tokens_in_sea},         {"Pirate Tokens", f.pirate_tokens},
                   {"Tokens In Unused", f.tokens_out_of_play},     {"NumTokensLessThanZero", f.negative_tokens}};
    // Continues below the nine fixed rows; the two notes further down share rows 9 and 10 but
    // start at x = 300, right of the single-value column.
    int row = 9;
    for (const auto& s : singles) {
        RowLabel(RowY(row), s.label);
        SingleValueCell(RowY(row), s.position);
        ++row;
    }
    RowLabel(RowY(row), "Total Tokens Per Nation");
    NumberCell(kSingleValueNation, RowY(row), f.expected_tokens);
    PrintText(kNoteX, RowY(9), "Tokens on map should match .tokens_inplay");
    PrintText(kNoteX, RowY(10), "Token sum should match Total Tokens Per Nation");
}

// Puts the count found on the map directly above the nation's own count, so that a mismatch can be
// read down the column.
void DrawCities(const IntegrityFindings& f) {
    NationHeaders();
    CountRow(RowY(0), "Cities on map", [&](int n) { return f.cities_on_map[n]; });
    CountRow(RowY(1), ".cities_built", [](int n) { return Nations[n].cities_built; });
    TerritoryRow(RowY(2), "CityBuilt-.city_loc", f.city_not_listed);
    TerritoryRow(RowY(3), ".city_loc-CityBuilt", f.listed_city_missing);
    RowLabel(RowY(4), "BarbarianCities");
    SingleValueCell(RowY(4), f.barbarian_city);
    PrintText(kNoteX, RowY(4), "Cities on map should match .cities_built");
}

// Laid out like the city table, with the ship counts in the first two rows and the slot findings
// below.
void DrawShips(const IntegrityFindings& f) {
    NationHeaders();
    CountRow(RowY(0), "Ships on map", [&](int n) { return f.ships_on_map[n]; });
    CountRow(RowY(1), ".ships_inplay", [](int n) { return Nations[n].ships_inplay; });
    TerritoryRow(RowY(2), "Terr[]-.ship", f.ships_not_in_slots);
    TerritoryRow(RowY(3), ".ship-Terr[]", f.ship_slot_without_ship);
    RowLabel(RowY(4), "NumShips < 0");
    SingleValueCell(RowY(4), f.negative_ships);
    PrintText(kNoteX, RowY(4), "Ships on map should match .ships_inplay");
}

// Shows one report and waits for its answer; ends the program unless CONTINUE leads on.
void RunReport(const IntegrityFindings& f, IntegrityScreen screen, bool last) {
    DrawIntegrityScreen(f, screen);
    ButtonSet buttons{};
    AppendButton(buttons, MakeButton(100, 450, 140, 19, "CONTINUE", kContinueButton, StyleFramed, FontNormal));
    Button quit = MakeButton(400, 450, 140, 19, "QUIT TO DOS", kQuitButton, StyleFramed, FontNormal);
    // Leaving is offered only on the last report, so that the earlier ones are all shown and
    // written first.
    quit.enabled = last ? 1 : 0;
    AppendButton(buttons, quit);
    DrawButtonSet(buttons);
    ShowPage1();
    // A picture that cannot be written is reported, but the answer is still awaited and the
    // remaining reports follow.
    if (!plat::WriteBufferGif(IntegrityScreenPicture(screen), 0, 0, plat::kScreenWidth - 1, plat::kScreenHeight - 1))
        ReportError("The report picture could not be written.");
    int choice;
    do choice = WaitForChoice(buttons, 0);
    while (choice != ChoiceYes && choice != ChoiceNo);
    // buttons lives only in this call, so CurrentButtonSet must not be left pointing at it.
    CurrentButtonSet = nullptr;
    // On the last report both buttons end the program; on earlier ones CONTINUE returns to the
    // loop in ReportIntegrityFailures.
    if (choice == ChoiceNo || last) {
        // Cleared so that no earlier text is left as the exit message.
        ExitMessage[0] = '\0';
        ExitProgram();
    }
}

}  // namespace

// 0 is a valid position, so the arrays are filled with kNoFinding to tell "nothing found" from the
// first territory.
IntegrityFindings::IntegrityFindings() {
    for (int n = 0; n < kNationRecords; ++n) {
        tokens_without_presence[n] = presence_without_tokens[n] = kNoFinding;
        tokens_not_listed[n] = listed_without_tokens[n] = kNoFinding;
        listed_city_missing[n] = city_not_listed[n] = kNoFinding;
        ship_slot_without_ship[n] = ships_not_in_slots[n] = kNoFinding;
    }
}

// Fills out in a fixed order and returns the count; out needs room for five. The lost-card table
// appears only with a failing stack: a card failure caused by negative goods while every stack
// balances gives the card table alone.
int IntegrityScreens(const IntegrityFindings& f, IntegrityScreen* out) {
    int n = 0;
    if (f.cards_failed) {
        out[n++] = IntegrityScreen::Cards;
        if (f.failing_stack != kNoFinding) out[n++] = IntegrityScreen::LostCards;
    }
    if (f.tokens_failed) out[n++] = IntegrityScreen::Tokens;
    if (f.cities_failed) out[n++] = IntegrityScreen::Cities;
    if (f.ships_failed) out[n++] = IntegrityScreen::Ships;
    return n;
}

const char* IntegrityScreenPicture(IntegrityScreen screen) { return kPictures[static_cast<int>(screen)]; }

void DrawIntegrityScreen(const IntegrityFindings& f, IntegrityScreen screen) {
    static const char* const kTitles[] = {"Card Error Detected", "Lost Card Error Detected", "Token Error Detected",
                                          "City Error Detected", "Ship Error Detected"};
    // Target and font are put back at the end, so a caller can draw a report without losing its
    // own settings. The colour and the clip area are not restored.
    const int old_target = plat::Target();
    const int old_font = GetCurrentFont();
    plat::SetTarget(Page1Handle);
    plat::ResetClip();
    plat::SetColor(7);
    plat::FillRect(0, plat::kScreenWidth - 1, 0, plat::kScreenHeight - 1);
    SelectFont(FontLarge);
    plat::SetColor(kTextColour);
    PrintCentred(0, 6, plat::kScreenWidth, kTitles[static_cast<int>(screen)]);
    SelectFont(FontNormal);
    switch (screen) {
        case IntegrityScreen::Cards: DrawCards(); break;
        case IntegrityScreen::LostCards: DrawLostCards(f); break;
        case IntegrityScreen::Tokens: DrawTokens(f); break;
        case IntegrityScreen::Cities: DrawCities(f); break;
        case IntegrityScreen::Ships: DrawShips(f); break;
    }
    SelectFont(old_font);
    plat::SetTarget(old_target);
}

void ReportIntegrityFailures(const IntegrityFindings& f) {
    if (!f.AnyFailed()) return;
    // The autosave still holds the game as it was before the phase that went wrong.
    if (!plat::CopyFile(LastGoodGameFile(), "unit_err.dat")) ReportError("The copy unit_err.dat could not be made.");
    for (const char* picture : kPictures) plat::RemoveFile(picture);
    if (!ShowIntegrityReports) return;
    // Five is the most IntegrityScreens can return: two card tables and one each for tokens,
    // cities and ships.
    IntegrityScreen screens[5];
    const int count = IntegrityScreens(f, screens);
    // The last call ends the program from within RunReport.
    for (int i = 0; i < count; ++i) RunReport(f, screens[i], i == count - 1);
}
