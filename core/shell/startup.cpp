#include "core/shell/startup.h"

#include <cstdio>
#include <string>
#include <vector>

#include "ai/ai_state.h"
#include "core/shell/save_files.h"
#include "core/state/cmdline.h"
#include "core/state/config.h"
#include "core/state/crc.h"
#include "core/state/datapaths.h"
#include "core/state/exit.h"
#include "core/state/utils.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/video.h"
#include "ui/mouse.h"
#include "ui/pages.h"
#include "ui/sound.h"
#include "ui/sprites.h"
#include "ui/text.h"
#include "ui/titles.h"

namespace {

uint8_t g_mouse_present = 0;

void Fatal(const char* text) { FatalError(text); }

// Every file this program writes into the working directory.
const std::vector<std::string> kGameFilePatterns = {"savgam*.dat", "unit_err.dat", "qvrn.cfg", "*err.gif", "*.1st",
                                                    "*.pl?", "*.hst", "sendhost.txt", "sendlist.txt", "missing.txt",
                                                    "random.txt"};

// Closing the window quits as QUIT TO DOS does.
void QuitSilently() {
    ExitMessage[0] = '\0';
    ExitProgram();
}

void OpenCataloguesOrExit() {
    const int failed = OpenCatalogs();
    if (failed < 0) return;
    char text[200];
    if (failed == 3)
        std::snprintf(text, sizeof text, "Can't open catalog file- %s\n", CatalogPath(3).c_str());
    else
        std::snprintf(text, sizeof text, "Can't open catalog file- %s\n", kCatalogNames[failed]);
    Fatal(text);
}

void SetUpVideo(int32_t chipset_method) {
    (void)chipset_method;  // one 640 x 480 mode serves every display
    if (ShowChipset) {
        char text[64];
        std::snprintf(text, sizeof text, "Video Chipset Detected = %d\n", 1);
        Fatal(text);
    }
    if (!plat::VideoModeAvailable()) Fatal("Quorvane requires a 640x480 256 color graphics mode. \n");
    plat::SetVideoMode();
    plat::ResetBuffers();
    plat::SetTarget(plat::kScreen);
    plat::Erase();
}

}  // namespace

void ShutdownProgram() {
    FreeFont(-1);
    if (g_mouse_present) plat::MouseRemove();
    g_mouse_present = 0;
    StopSound();
    plat::RestoreVideoMode();
}

int RunStartup(int argc, char** argv) {
    // 1-2: free memory and the memory test, on a cleared console.
    const int64_t free_bytes = FreeMemoryBytes();
    plat::ClearConsole();
    if (RunMemoryTest(free_bytes) == StartupVerdict::ExitError) return 1;

    // 3-4: the command line.
    uint32_t pause_ms = 1000;
    int32_t chipset_method = 0;
    switch (ParseCommandLine(argc, argv, &pause_ms, &chipset_method)) {
        case StartupVerdict::ExitOk: return 0;
        case StartupVerdict::ExitError: return 1;
        case StartupVerdict::Continue: break;
    }
    std::fflush(stdout);

    // The platform services (no window yet), so that the pause below runs on the platform clock.
    if (!plat::Startup()) {
        std::printf("Could not start the display.\n");
        return 1;
    }
    AddExitHook(ShutdownProgram);
    plat::SetCloseHandler(QuitSilently);

    // 5-6: the CRC table, the data paths and the audio dialog's test sound.
    BuildCrcTable();
    SetDataPaths();
    std::snprintf(TestSoundName, sizeof TestSoundName, "volcano.wav");

    // 7: what an interrupted write of this program left behind goes; game files under foreign
    // names get their own names back.
    plat::RemoveStaleTempFiles(kGameFilePatterns);
    plat::RemoveStaleTempFiles({"*.1st", "*.pl?", "*.hst"}, "PBEM_OUT");
    RepairSaveFileNames();  // ends the program itself when a file cannot get its name back

    // 8: the pause.
    TraceCheckpoint("Game Just Started");
    Delay(SkipTitles ? 1000 : pause_ms);

    // 9-10: the configuration and the computer players' world-state slots.
    LoadConfig(LowMemory != 0);

    // 12-13: catalogues, then video.
    OpenCataloguesOrExit();
    SetUpVideo(chipset_method);

    // 14: the mouse.
    if (plat::MouseInit() != 0) {
        plat::RestoreVideoMode();
        Fatal("Could not initialize your mouse.");
    }
    g_mouse_present = 1;

    // 15-16: Page1, the fonts and the opening sprites.
    TraceAlloc(307200, "Page1", "Just setup Page1");
    if (!AllocatePage1()) Fatal("Quorv. needs more Extended memory");
    for (int font = FontSmall; font <= FontLarge; ++font) LoadFont(font, Catalog[0]);
    SelectFont(FontNormal);
    LoadOpeningSprites();
    TraceCheckpoint("Just LoadedOpeningSprites");

    // 17: sound.
    StartSound();
    TraceCheckpoint("Just Loaded Sound drivers");

    // 18-20: the opening titles, then Map and Page2.
    TitlesAborted = 0;
    if (!SkipTitles) ShowOpeningTitles();
    bool map_failed = false;
    if (!AllocateMapAndPage2(&map_failed))
        Fatal(map_failed ? "Quorv. needs LOTS more Extended memory" : "Quorv. needs more Extended memory");
    TraceAlloc(974688, "Map", "Just setup MapSpace");
    TraceAlloc(307200, "Page2", "Just setup Page2");

    // 21-22.
    if (!SkipTitles) {
        if (!TitlesAborted) ShowCredits();
        FadeOut();
    }
    FlushKeyboard();
    ShowMouse();
    return -1;
}
