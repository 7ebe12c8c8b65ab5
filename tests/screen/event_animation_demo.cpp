// An event animation over the map window of a five-nation board from the real data set, shown by
// a calamity message: the script takes a shot in the middle of the animation. The program then
// checks that the screen is exactly as it was before the animation (status 4 when not) and ends.
#include <cstdio>
#include <cstring>
#include <vector>

#include "calamity/calamity_state.h"
#include "core/state/config.h"
#include "core/state/phase_names.h"
#include "core/state/territory.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/video.h"
#include "tests/real_board.h"
#include "ui/event_media.h"
#include "ui/messages.h"
#include "ui/screen_save.h"
#include "ui/sound.h"

int main() {
    if (!plat::Startup() || plat::MouseInit() != 0) return 2;
    plat::SetVideoMode();
    if (!realboard::SetUpBoard(5)) {
        std::fprintf(stderr, "event_animation_demo: the data set is missing\n");
        return 3;
    }
    StartSound();
    Round = 2;
    Phase = PhaseCalamities;
    Config[0] = ConfigWith({kCfgSoundEffects, kCfgAnimations})[0];
    SetEffectsVolume(5);
    CurCalamity = 25;  // flood
    ShowEventMessage(WaitNone, 1, FocusNation, "The Nile floods its banks.", MediaNone);
    const uint8_t* screen = plat::BufferPixels(plat::kScreen);
    const std::vector<uint8_t> before(screen, screen + plat::kScreenWidth * plat::kScreenHeight);
    PlayMessageMedia(CurCalamity);
    const bool restored = std::memcmp(before.data(), screen, before.size()) == 0 && SavedScreenAreas() == 0;
    if (!restored) std::fprintf(stderr, "event_animation_demo: the area under the animation was not restored\n");
    StopSound();
    plat::Shutdown();
    return restored ? 0 : 4;
}
