// The computer players' play strength: the three-nation self-running demo with one nation on the
// planner that never moves (QUORVANE_IDLE_PLANNER), over many seeds; the idle nation is each of
// the three nations in play in turn (a first round of every seed tells which they are). At the
// end of the last round, or at the final standings when the chart ends the game before it, both
// planning nations must hold more territories than the idle one in at least TERRITORY_SEEDS
// seeds, and score more in at least SCORE_SEEDS; a nation out of play by then holds nothing and
// scores 0, and a game a conquest ended early counts for neither. Prints every seed's figures.
//   qv_play_strength PROGRAM DATA_DIR ROUNDS SEEDS TERRITORY_SEEDS SCORE_SEEDS
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "phases/ast_chart.h"
#include "tests/startup/demo_batch.h"

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: qv_play_strength PROGRAM DATA_DIR ROUNDS SEEDS TERRITORY_SEEDS SCORE_SEEDS\n");
        return 2;
    }
    // The demos run in directories of their own: the paths are made absolute first.
    const std::string program_path = std::filesystem::absolute(argv[1]).string();
    const std::string data_path = std::filesystem::absolute(argv[2]).string();
    const std::string &program = program_path, &data = data_path;
    const int rounds = std::atoi(argv[3]), seeds = std::atoi(argv[4]), territory_seeds = std::atoi(argv[5]),
              score_seeds = std::atoi(argv[6]);
    if (!std::filesystem::exists(std::filesystem::path(data_path) / "qvrn.ct1")) return 77;
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("qv_play_strength_" + std::to_string(getpid()));
    std::vector<demobatch::Demo> runs(static_cast<size_t>(seeds));
    std::vector<std::vector<int>> nations(runs.size());  // in play after the first round
    for (int k = 0; k < seeds; ++k) {
        demobatch::Demo& s = runs[static_cast<size_t>(k)];
        s.seed = demobatch::SeedOf(k + 1);
        s.dir = root / std::to_string(k + 1);
        s.rounds = 1;
    }
    // The first round tells which nations a seed puts in play; the k-th seed idles the (k mod 3)-th.
    demobatch::RunAll(program, data, "/SRD3", runs);
    for (size_t k = 0; k < runs.size(); ++k) {
        demobatch::Demo& s = runs[k];
        std::vector<int> in_play;
        if (s.status == 0 && demobatch::Load(s.dir / "savgameb.dat"))
            for (int n = 1; n <= kLastPlayableNation; ++n)
                if (Nations[n].player_kind != kNotInPlay) in_play.push_back(n);
        s.rounds = rounds;
        if (in_play.empty()) continue;
        nations[k] = in_play;
        s.idle = in_play[k % in_play.size()];
        s.status = -1;
    }
    demobatch::RunAll(program, data, "/SRD3", runs);

    int more_territories = 0, more_score = 0, failed = 0;
    std::printf("seed           round  nation territories/score (the idle one marked *)   more territories, more score\n");
    for (size_t k = 0; k < runs.size(); ++k) {
        const demobatch::Demo& s = runs[k];
        // The last autosave: after the chart step of the last round, or at the end of the game when
        // the chart ended it first.
        const bool ended = s.status == 0 && !std::filesystem::exists(s.dir / "savgameb.dat");
        if (s.idle == 0 || s.status != 0 || !demobatch::Load(s.dir / "savgamea.dat")) {
            std::printf("%-14s the demo failed (status %d)\n", s.seed.c_str(), s.status);
            ++failed;
            continue;
        }
        if (!ended && Round <= rounds) {
            // A conquest of the known world ended the game early and the demo began another: one
            // planning nation at least was out of play by then.
            std::printf("%-14s R%-3d  a conquest ended the game; the demo's next game is at this round   no, no\n",
                        s.seed.c_str(), Round);
            continue;
        }
        const auto territories = [](int n) { return Nations[n].player_kind == kNotInPlay ? 0 : Nations[n].terr_occp_count; };
        const auto score = [](int n) { return Nations[n].player_kind == kNotInPlay ? 0 : NationScore(n); };
        const int idle_terr = territories(s.idle), idle_score = score(s.idle);
        bool terr_ahead = true, score_ahead = true;
        std::printf("%-14s R%-3d", s.seed.c_str(), Round);
        for (const int n : nations[k]) {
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
