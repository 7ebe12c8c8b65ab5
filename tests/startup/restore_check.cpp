// A restored game plays on as the uninterrupted one. A self-running demo plays to the end of the
// round after ROUND and keeps every autosave from ROUND on, in order. Then, for each phase autosave
// of ROUND taken after SHIP CONSTRUCTION, MOVEMENT and CONFLICT, a new process starts the same
// demo, takes that file in place of its game at its own first autosave (as a restore reads it),
// and plays on: every later autosave must equal the uninterrupted game's, byte for byte.
//   qv_restore_check DATA_DIR NATIONS SEED ROUND
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ai/ai_setup.h"
#include "ai/terrpref.h"
#include "core/shell/autosave.h"
#include "core/shell/hv_qorn.h"
#include "core/shell/integrity.h"
#include "core/state/exit.h"
#include "core/state/game_state.h"
#include "core/state/phase_names.h"
#include "core/state/savefile.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

struct RunState {
    fs::path out;             // where this run's copies go, "<index>.dat"
    fs::path restore_from;    // the file taken at the first autosave; empty: the uninterrupted game
    int restore_index = 0;    // its index among the uninterrupted game's copies
    int first_round = 0;      // the uninterrupted game keeps the autosaves from this round on
    int copied = 0;
    bool restored = false;
    std::vector<int> points;  // indices of the restore points (uninterrupted game)
};
RunState g_run;

bool RestorePoint(const char* name) {
    if (std::string(name) != "savgamea.dat" || Round != g_run.first_round) return false;
    // Phase holds the state after the phase just saved.
    return Phase == PhaseMovement || Phase == PhaseConflict || Phase == PhaseCityConstruction;
}

void Observe(const char* name) {
    if (!g_run.restore_from.empty() && !g_run.restored) {
        std::vector<uint8_t> bytes;
        if (!plat::ReadHostFile(g_run.restore_from.string(), bytes)) return;
        if (!ReadSaveGame(bytes.data(), bytes.size(), GameStatePassesIntegrity).ok) return;
        ReloadNationBpm();
        ResetComputerPlayers();
        g_run.restored = true;
        g_run.copied = g_run.restore_index;
        return;
    }
    if (g_run.restore_from.empty() && Round < g_run.first_round) return;
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(name, bytes)) return;
    ++g_run.copied;
    std::ofstream(g_run.out / (std::to_string(g_run.copied) + ".dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (g_run.restore_from.empty() && RestorePoint(name)) g_run.points.push_back(g_run.copied);
}

std::string g_switch;
int RunDemo(int, char**) {
    static char a0[] = "quorvane", a1[] = "/NT", a2[] = "/NS";
    char* argv[] = {a0, a1, a2, g_switch.data(), nullptr};
    return QuorvaneMain(4, argv);
}

// One demo in a process of its own; the run's copies and, for the uninterrupted game, its restore
// points ("points") land in run.out.
int RunInChild(const RunState& run, int rounds) {
    fs::create_directories(run.out / "work");
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        fs::current_path(run.out / "work");
        setenv("QUORVANE_STOP_AFTER_ROUNDS", std::to_string(rounds).c_str(), 1);
        g_run = run;
        AutosaveObserver = Observe;
        const int status = RunUntilExit(RunDemo, 0, nullptr);
        {
            std::ofstream points(run.out / "points");
            for (int p : g_run.points) points << p << '\n';
        }
        if (!run.restore_from.empty() && !g_run.restored) _exit(3);
        _exit(status);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool SameBytes(const fs::path& a, const fs::path& b) {
    std::vector<uint8_t> x, y;
    return plat::ReadHostFile(a.string(), x) && plat::ReadHostFile(b.string(), y) && x == y;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: qv_restore_check DATA_DIR NATIONS SEED ROUND\n");
        return 2;
    }
    const std::string data = fs::absolute(argv[1]).string();
    if (!fs::exists(data + "/qvrn.ct1")) return 77;
    g_switch = std::string("/SRD") + argv[2];
    const int round = std::atoi(argv[4]);
    setenv("QUORVANE_DATA", data.c_str(), 1);
    setenv("QUORVANE_VIDEO", "headless", 1);
    setenv("QUORVANE_AUDIO", "none", 1);
    setenv("QUORVANE_FREE_MEMORY", "8000000", 1);
    setenv("QUORVANE_SEED", argv[3], 1);
    const fs::path top = fs::temp_directory_path() / ("qv_restore_check_" + std::to_string(getpid()));
    fs::remove_all(top);

    RunState base;
    base.out = top / "base";
    base.first_round = round;
    if (RunInChild(base, round + 1) != 0) {
        std::fprintf(stderr, "the uninterrupted demo failed\n");
        return 1;
    }
    std::vector<int> points;
    std::ifstream in(base.out / "points");
    for (int p; in >> p;) points.push_back(p);
    int copies = 0;
    while (fs::exists(base.out / (std::to_string(copies + 1) + ".dat"))) ++copies;
    if (points.size() != 3) {
        std::fprintf(stderr, "round %d gave %zu restore points, not 3\n", round, points.size());
        return 1;
    }
    int alike = 0;
    for (int k : points) {
        RunState run;
        run.out = top / ("restored_" + std::to_string(k));
        run.restore_from = base.out / (std::to_string(k) + ".dat");
        run.restore_index = k;
        const int status = RunInChild(run, 2);
        int first_differing = 0;
        for (int i = k + 1; i <= copies && first_differing == 0; ++i)
            if (!SameBytes(base.out / (std::to_string(i) + ".dat"), run.out / (std::to_string(i) + ".dat")))
                first_differing = i;
        const bool extra = fs::exists(run.out / (std::to_string(copies + 1) + ".dat"));
        if (status == 0 && first_differing == 0 && !extra) {
            ++alike;
            std::printf("restore of autosave %d: %d later autosaves alike\n", k, copies - k);
        } else {
            std::printf("restore of autosave %d: status %d, first differing autosave %d%s\n", k, status,
                        first_differing, extra ? ", more autosaves than the uninterrupted game" : "");
        }
    }
    fs::remove_all(top);
    std::printf("%d of %zu restores alike\n", alike, points.size());
    return alike == static_cast<int>(points.size()) ? 0 : 1;
}
