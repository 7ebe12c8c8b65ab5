// The shared screens of a game in progress (system menu, help, the two settings dialogs, the
// scoring history and the full-map view) on a made-up board, for reference shots.
// Usage: qv_shell_demo SMALL.fgf NORMAL.fgf LARGE.fgf
#include <cstdio>
#include <vector>

#include "core/config.h"
#include "core/dispatch.h"
#include "core/help.h"
#include "phases/phase_state.h"
#include "platform/input.h"
#include "platform/font.h"
#include "platform/system.h"
#include "platform/video.h"
#include "tests/game_screen.h"
#include "ui/sprites.h"
#include "ui/text.h"

namespace {

void SetPalette() {
    uint8_t dac[768];
    for (int i = 0; i < 256; ++i) {
        const int r = (i * 7) % 64, g = (i * 13 + 10) % 64, b = (i * 29 + 30) % 64;
        dac[i * 3] = static_cast<uint8_t>(r);
        dac[i * 3 + 1] = static_cast<uint8_t>(g);
        dac[i * 3 + 2] = static_cast<uint8_t>(b);
    }
    // The colours of boxes and text: light fill, bevel edges, dark text.
    const uint8_t fixed[][4] = {{4, 50, 10, 10},  {5, 8, 6, 4},     {7, 30, 30, 30}, {13, 52, 48, 40},
                                {14, 62, 60, 56}, {54, 24, 20, 16}, {15, 63, 63, 63}, {60, 44, 40, 32},
                                {67, 12, 8, 30},  {32, 40, 40, 48}, {23, 36, 34, 30}, {3, 44, 42, 38}};
    for (const auto& f : fixed)
        for (int c = 0; c < 3; ++c) dac[f[0] * 3 + c] = f[1 + c];
    plat::SetDac(dac);
}

int LoadFontFile(const char* path) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    uint8_t buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return plat::DefineFont(bytes.data(), bytes.size());
}

// Check boxes and arrows drawn on the screen and cut out, as the sprite sheet would give them.
void MakeSprites() {
    plat::SetTarget(plat::kScreen);
    plat::SetColor(0);
    plat::FillRect(0, 40, 0, 12);
    for (int k = 0; k < 2; ++k) {
        plat::SetColor(5);
        plat::DrawRect(k * 10, k * 10 + 8, 0, 8);
        plat::SetColor(15);
        plat::FillRect(k * 10 + 1, k * 10 + 7, 1, 7);
        if (k == 0) {
            plat::SetColor(5);
            plat::Line(2, 4, 4, 6);
            plat::Line(4, 6, 7, 1);
        }
        GrabSprite(ToggleBoxSprite[k], k * 10, 0, 9, 9);
    }
    for (int k = 0; k < 2; ++k) {
        const int x0 = 20 + k * 10;
        plat::SetColor(5);
        for (int i = 0; i < 5; ++i) {
            const int x = k == 0 ? x0 + i : x0 + 4 - i;  // 0 points left (down), 1 right (up)
            plat::Line(x, 4 - i, x, 4 + i);
        }
        GrabSprite(SmallArrowSprite[k], x0, 0, 5, 9);
    }
    plat::SetColor(0);
    plat::FillRect(0, 40, 0, 12);
}

void MakeGame() {
    for (int n = 1; n <= 5; ++n) {
        Nations[n].treasury = static_cast<uint8_t>(3 * n + 4);
        Nations[n].cities_built = static_cast<uint8_t>(n % 4);
        Nations[n].ast_square = static_cast<uint8_t>(1 + n % 3);
        for (int r = 0; r < 6; ++r) ScoreHistory[n][r] = static_cast<int16_t>(r * (40 + 17 * n) % 260 + 10 * r);
    }
    Round = 6;
    Phase = PhaseConflict;
    Config[0] = kCfgSoundEffects | kCfgAnimations | kCfgRestartConfirm | kCfgShowAiMoves;
    Config[4] = kCfgPauseCalamity;
    SetEffectsVolume(7);
    SetMusicVolume(5);
}

constexpr const char* kHelpText =
    "When units of two or more nations share a territory beyond its population limit, they "
    "fight: each nation in turn removes one token until the territory holds no more than its "
    "limit.\n\nA city attacked by enough tokens is reduced to tokens of its owner; the attacker may "
    "then take the territory.\n\nClick CONTINUE to return to the game.";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || !plat::Startup()) {
        std::fprintf(stderr, "usage: qv_shell_demo SMALL.fgf NORMAL.fgf LARGE.fgf\n");
        return 2;
    }
    plat::SetVideoMode();
    plat::MouseInit();
    SetPalette();
    for (int f = 0; f < 3; ++f) {
        FontHandles[f] = static_cast<int16_t>(LoadFontFile(argv[1 + f]));
        if (!FontHandles[f]) return 4;
    }
    SelectFont(FontNormal);
    bool map_failed = false;
    if (!AllocatePage1() || !AllocateMapAndPage2(&map_failed)) return 5;
    MessageRect = kDefaultMessageRect;
    MakeSprites();
    shelltest::ComposeGameScreen(5, 4);
    for (int y = 0; y < kMapPictureHeight; ++y)  // map cells in two colours, so that scrolling shows
        for (int x = 0; x < kMapPictureWidth; ++x)
            Map[y * kMapPictureWidth + x] = static_cast<uint8_t>(((x / 78 + y / 71) % 2) ? 60 : 32);
    DrawMapView(0, 0);
    MakeGame();
    // The system menu and its help, toggles, audio/visuals and scoring entries.
    for (int i = 0; i < 4; ++i) WaitForChoice(GameScreenButtons, 0);
    ShowHelpWindow("Conflict", kHelpText);
    DispatchButton(8);
    return 0;
}
