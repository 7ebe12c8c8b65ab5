// The report screens of failed game-state checks with made-up findings, for reference shots: all
// five screens in turn, each left with CONTINUE. Runs in a temporary working directory, since the
// reports write their pictures and the copy of the autosave there.
// Usage: qv_integrity_screens SMALL.fgf NORMAL.fgf LARGE.fgf
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/shell/integrity_report.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/video.h"
#include "ui/pages.h"
#include "ui/text.h"

namespace {

// Returns the handle DefineFont gives, or 0 when the file cannot be read; main takes a 0 as
// failure.
int LoadFontFile(const char* path) {
    std::vector<uint8_t> bytes;
    return plat::ReadHostFile(path, bytes) ? plat::DefineFont(bytes.data(), bytes.size()) : 0;
}

// Greys, with the colours the screens use set apart.
void SetPalette() {
    uint8_t pal[768];
    // Dividing by 4 brings 0..255 down to 0..63, the six-bit range of a VGA DAC, so index 200
    // becomes grey 50. The entries of set must be written after this loop, or the greys would
    // overwrite them.
    for (int i = 0; i < 256; ++i) pal[3 * i] = pal[3 * i + 1] = pal[3 * i + 2] = static_cast<uint8_t>(i / 4);
    const struct {
        int index, r, g, b;
    } set[] = {{3, 20, 20, 20}, {4, 10, 5, 0}, {5, 0, 0, 32}, {7, 48, 48, 44}, {13, 52, 44, 30},
               {14, 63, 58, 44}, {15, 63, 63, 63}, {23, 36, 34, 30}, {32, 30, 24, 14}, {67, 8, 8, 8}};
    for (const auto& c : set) {
        pal[3 * c.index] = static_cast<uint8_t>(c.r);
        pal[3 * c.index + 1] = static_cast<uint8_t>(c.g);
        pal[3 * c.index + 2] = static_cast<uint8_t>(c.b);
    }
    plat::SetDac(pal);
}

void MakeGame() {
    for (int n = 1; n <= 5; ++n) {
        Nation& nation = Nations[n];
        nation.player_kind = 1;
        // Counts run from 0 to 3; nation 3 would get (3 + 7) % 4 = 2 of card 7, which the line
        // after the loop replaces.
        for (int c = 1; c <= 18; ++c) nation.goods[c] = static_cast<uint8_t>((n + c) % 4);
        nation.tokens_inplay = static_cast<uint8_t>(10 + n);
        nation.stock = static_cast<uint8_t>(30 - n);
        nation.treasury = static_cast<uint8_t>(n);
        nation.cities_built = static_cast<uint8_t>(n % 3);
        nation.ships_inplay = static_cast<uint8_t>(n % 2);
    }
    Nations[3].goods[7] = 0xFF;  // a count of -1
    for (int k = 0; k < kStacks; ++k) {
        TradingStock[k].count = static_cast<int16_t>(8 - k % 3);
        DiscardStack[k].count = static_cast<int16_t>(k % 4);
    }
}

// The findings are set by hand, not computed from MakeGame's board: nation 2 has 12 + 28 + 2 = 42
// tokens there, while its token_sum here is 56.
IntegrityFindings MakeFindings() {
    IntegrityFindings f;
    f.cards_failed = f.tokens_failed = f.cities_failed = f.ships_failed = true;
    f.failing_stack = 3;
    for (int k = 0; k < kStacks; ++k) f.in_hand_cnt[k] = static_cast<int16_t>(5 + k % 2);
    for (int n = 1; n <= 5; ++n) {
        f.tokens_on_map[n] = static_cast<int16_t>(10 + n);
        // Nation 2 gets 56, one more than expected_tokens below; the other four match it at 55.
        f.token_sum[n] = static_cast<int16_t>(55 + (n == 2 ? 1 : 0));
        f.cities_on_map[n] = static_cast<int16_t>(n % 3);
        f.ships_on_map[n] = static_cast<int16_t>(n % 2);
    }
    // These single values must follow the loop, which would otherwise overwrite them. Here nation
    // 4 drops from 14 to 13, one less than its tokens_inplay.
    f.tokens_on_map[4] = 13;
    f.tokens_without_presence[2] = 40;
    f.presence_without_tokens[3] = 41;
    f.tokens_not_listed[11] = 70;
    f.listed_without_tokens[1] = 12;
    f.expected_tokens = 55;
    f.wrong_nation_count = 40;
    f.pirate_tokens = 99;
    // The loop gave 2, equal to the nation's cities_built; 1 makes the two differ.
    f.cities_on_map[5] = 1;
    f.listed_city_missing[5] = 88;
    f.city_not_listed[4] = 60;
    f.barbarian_city = 33;
    f.ships_on_map[1] = 2;
    f.ship_slot_without_ship[1] = 120;
    f.negative_ships = 121;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    // With a wrong argument count the platform is not started; a failed start prints the same
    // usage line and also ends with 2.
    if (argc != 4 || !plat::Startup()) {
        std::fprintf(stderr, "usage: qv_integrity_screens SMALL.fgf NORMAL.fgf LARGE.fgf\n");
        return 2;
    }
    plat::SetVideoMode();
    plat::MouseInit();
    for (int f = 0; f < 3; ++f) {
        // The fonts are read before chdir below, so relative paths on the command line still
        // resolve from the starting directory.
        FontHandles[f] = static_cast<int16_t>(LoadFontFile(argv[1 + f]));
        if (!FontHandles[f]) return 4;
    }
    SelectFont(FontNormal);
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/qv_integrity_XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) return 5;
    if (!AllocatePage1()) return 6;
    SetPalette();
    MakeGame();
    ReportIntegrityFailures(MakeFindings());  // ends the program after the last screen
    // Reached only if the report returns, so status 7 tells that the program did not end there.
    return 7;
}
