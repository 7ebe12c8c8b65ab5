/*
 * Writes the two automatic saves, each with a description naming the round. Both take their write
 * mode from AutosaveSync and tell AutosaveObserver only after a successful write; a failure is
 * reported and play goes on.
 */
#include "core/shell/autosave.h"

#include <cstdio>

#include "core/shell/save_dialogs.h"
#include "core/state/cmdline.h"
#include "core/state/game_state.h"
#include "core/state/phase_names.h"
#include "core/state/savefile.h"
#include "core/state/territory.h"
#include "ui/text.h"

void (*AutosaveObserver)(const char* name) = nullptr;

plat::WriteSync AutosaveSync() { return DemoPlayers != 0 ? plat::WriteSync::kUnsynced : plat::WriteSync::kSynced; }

void AutoSaveAfterPhase(int finished_phase) {
    FileName[0] = '\0';
    char description[51];
    // A phase outside 0..kPhaseCount - 1 gets an empty name instead of reading past PhaseNames.
    const char* name = finished_phase >= 0 && finished_phase < kPhaseCount ? PhaseNames[finished_phase] : "";
    // At most 50 characters and the terminator fit; snprintf cuts a longer description short.
    std::snprintf(description, sizeof description, "AutoSaved after %s - R%d", name, Round);
    if (WriteGameFile("savgamea.dat", description, AutosaveSync())) {
        GameHasAutosave = true;  // from now on SAVE GAME stores this game's own autosave
        if (AutosaveObserver != nullptr) AutosaveObserver("savgamea.dat");
    } else {
        ReportError("Can't write savgamea.dat\n");
    }
}

void AutoSaveEndOfRound() {
    char description[51];
    std::snprintf(description, sizeof description, "AutoSaved at end of Round %d", Round);
    if (!WriteGameFile("savgameb.dat", description, AutosaveSync()))
        ReportError("Can't write savgameb.dat\n");
    else if (AutosaveObserver != nullptr)
        AutosaveObserver("savgameb.dat");
}

