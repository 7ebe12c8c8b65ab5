// The computer players' play strength: the three-nation self-running demo with one nation on the
// planner that never moves (QUORVANE_IDLE_PLANNER), over many seeds; the idle nation is each of
// the three nations in play in turn (a first round of every seed tells which they are). At the
// end of the last round, or at the final standings when the chart ends the game before it, both
// planning nations must hold more territories than the idle one in at least TERRITORY_SEEDS
// seeds, and score more in at least SCORE_SEEDS; a nation out of play by then holds nothing and
// scores 0, and a game a conquest ended early counts for neither. Prints every seed's figures.
//   qv_play_strength PROGRAM DATA_DIR ROUNDS SEEDS TERRITORY_SEEDS SCORE_SEEDS
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/savefile.h"
#include "core/state/savestate.h"
#include "phases/ast_chart.h"

namespace {

constexpr int kParallel = 4;

struct Seed {
    std::string seed;
    std::filesystem::path dir;
    int idle = 0;
    std::vector<int> nations;  // in play after the first round
    pid_t pid = -1;
    int status = -1;
};

pid_t StartDemo(const char* program, const char* data, int rounds, const Seed& s) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(s.dir.c_str()) != 0) _exit(97);
    if (!std::freopen("/dev/null", "wb", stdout)) _exit(96);
    setenv("QUORVANE_VIDEO", "headless", 1);
    setenv("QUORVANE_AUDIO", "none", 1);
    setenv("QUORVANE_FREE_MEMORY", "8000000", 1);
    setenv("QUORVANE_DATA", data, 1);
    setenv("QUORVANE_SEED", s.seed.c_str(), 1);
    setenv("QUORVANE_STOP_AFTER_ROUNDS", std::to_string(rounds).c_str(), 1);
    setenv("QUORVANE_IDLE_PLANNER", std::to_string(s.idle).c_str(), 1);
    execl(program, program, "/NT", "/NS", "/SRD3", static_cast<char*>(nullptr));
    _exit(98);
}

// The end-of-round save of the demo made live; false when it is missing or refused.
bool LoadEnd(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static GameFileState state;
    CaptureLiveState(&state);
    LoadResult r;
    if (bytes.empty() || !ParseGameFile(bytes.data(), bytes.size(), &state, &r)) return false;
    Game = state.state;
    return true;
}

// Every seed's demo for the given rounds, four at a time.
void RunDemos(const char* program, const char* data, int rounds, std::vector<Seed>& runs) {
    size_t next = 0, running = 0;
    while (next < runs.size() || running > 0) {
        while (running < kParallel && next < runs.size()) {
            runs[next].pid = StartDemo(program, data, rounds, runs[next]);
            ++next;
            ++running;
        }
        int status = 0;
        const pid_t done = wait(&status);
        if (done < 0) break;
        for (Seed& s : runs)
            if (s.pid == done) s.status = WIFEXITED(status) ? WEXITSTATUS(status) : 200;
        --running;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: qv_play_strength PROGRAM DATA_DIR ROUNDS SEEDS TERRITORY_SEEDS SCORE_SEEDS\n");
        return 2;
    }
    // The demos run in directories of their own: the paths are made absolute first.
    const std::string program_path = std::filesystem::absolute(argv[1]).string();
    const std::string data_path = std::filesystem::absolute(argv[2]).string();
    const char *program = program_path.c_str(), *data = data_path.c_str();
    const int rounds = std::atoi(argv[3]), seeds = std::atoi(argv[4]), territory_seeds = std::atoi(argv[5]),
              score_seeds = std::atoi(argv[6]);
    if (!std::filesystem::exists(std::filesystem::path(data) / "qvrn.ct1")) return 77;
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("qv_play_strength_" + std::to_string(getpid()));
    std::vector<Seed> runs(static_cast<size_t>(seeds));
    for (int k = 0; k < seeds; ++k) {
        Seed& s = runs[static_cast<size_t>(k)];
        const int a = k + 1;
        s.seed = std::to_string(a) + ":" + std::to_string(3 * a % 60) + ":" + std::to_string(7 * a % 60) + ":" +
                 std::to_string(a % 24);
        s.dir = root / std::to_string(a);
        std::filesystem::create_directories(s.dir);
    }
    // The first round tells which nations a seed puts in play; the k-th seed idles the (k mod 3)-th.
    RunDemos(program, data, 1, runs);
    for (size_t k = 0; k < runs.size(); ++k) {
        Seed& s = runs[k];
        std::vector<int> in_play;
        if (s.status == 0 && LoadEnd(s.dir / "savgameb.dat"))
            for (int n = 1; n <= kLastPlayableNation; ++n)
                if (Nations[n].player_kind != kNotInPlay) in_play.push_back(n);
        if (in_play.empty()) continue;
        s.nations = in_play;
        s.idle = in_play[k % in_play.size()];
        s.status = -1;
    }
    RunDemos(program, data, rounds, runs);

    int more_territories = 0, more_score = 0, failed = 0;
    std::printf("seed           round  nation territories/score (the idle one marked *)   more territories, more score\n");
    for (const Seed& s : runs) {
        // The last autosave: after the chart step of the last round, or at the end of the game when
        // the chart ended it first.
        const bool ended = s.status == 0 && !std::filesystem::exists(s.dir / "savgameb.dat");
        if (s.idle == 0 || s.status != 0 || !LoadEnd(s.dir / "savgamea.dat")) {
            std::printf("%-14s the demo failed (status %d)\n", s.seed.c_str(), s.status);
            ++failed;
            continue;
        }
        if (!ended && Round <= rounds) {
            // A conquest of the known world ended the game early and the demo began another: one
            // planning nation at least was out of play by then.
            std::printf("%-14s R%-3d  a conquest ended the game before round %d   no, no\n", s.seed.c_str(), Round, rounds);
            continue;
        }
        const auto territories = [](int n) { return Nations[n].player_kind == kNotInPlay ? 0 : Nations[n].terr_occp_count; };
        const auto score = [](int n) { return Nations[n].player_kind == kNotInPlay ? 0 : NationScore(n); };
        const int idle_terr = territories(s.idle), idle_score = score(s.idle);
        bool terr_ahead = true, score_ahead = true;
        std::printf("%-14s R%-3d", s.seed.c_str(), Round);
        for (const int n : s.nations) {
            std::printf("  %d%s %2d/%4d", n, n == s.idle ? "*" : " ", territories(n), score(n));
            if (n == s.idle) continue;
            if (territories(n) <= idle_terr) terr_ahead = false;
            if (score(n) <= idle_score) score_ahead = false;
        }
        std::printf("   %s, %s%s\n", terr_ahead ? "yes" : "no", score_ahead ? "yes" : "no", ended ? " (game ended)" : "");
        more_territories += terr_ahead ? 1 : 0;
        more_score += score_ahead ? 1 : 0;
    }
    std::printf("both planning nations hold more territories in %d of %d seeds (%d required), score more in %d (%d "
                "required)\n",
                more_territories, seeds, territory_seeds, more_score, score_seeds);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return failed == 0 && more_territories >= territory_seeds && more_score >= score_seeds ? 0 : 1;
}
