// The computer players' reach by sea: the eight-nation self-running demo over many seeds. Every
// game must reach the final standings of the chart (within a cap of rounds); of the seeds in which
// Crete plays, Crete must hold a territory off its home island (the land around its starting
// territories) at the end of round ROUND in at least OFF_ISLAND_SEEDS. Prints every seed's
// figures: the round the game ended in, each nation's epoch there, Crete's territories off its
// island at ROUND.
//   qv_island_strength PROGRAM DATA_DIR SEEDS ROUND OFF_ISLAND_SEEDS
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/state/game_state.h"
#include "core/state/mapdata.h"
#include "core/state/nation.h"
#include "core/state/terrflag.h"
#include "phases/advance_tables.h"
#include "tests/startup/demo_batch.h"

namespace {

// A game that has not reached the final standings by then counts as not reaching them.
constexpr int kRoundCap = 70;

// The land around the positions Crete starts on, from the board files of the data set.
bool HomeIsland(const std::filesystem::path& data, std::vector<bool>* island) {
    const std::vector<uint8_t> flags = demobatch::ReadBytes(data / "terrflag.dat");
    const std::vector<uint8_t> land = demobatch::ReadBytes(data / "landadj.dat");
    char error[200];
    std::string why;
    if (flags.empty() || !ParseTerrFlagFile(flags.data(), flags.size(), error, sizeof error)) return false;
    if (land.empty() || !ParseAdjacencyFile(land, &LandAdjData, LandAdj, "landadj.dat", &why)) return false;
    island->assign(kPositions, false);
    std::vector<int> open;
    for (int p = 0; p < kPositions; ++p)
        if (StartNation(TerrFlag[p]) == kCrete) {
            (*island)[p] = true;
            open.push_back(p);
        }
    while (!open.empty()) {
        const int p = open.back();
        open.pop_back();
        for (int i = 0; i < AdjCount(LandAdj[p]); ++i) {
            const int q = AdjAt(LandAdj[p], i);
            if (q < 0 || q >= kPositions || (*island)[q]) continue;
            (*island)[q] = true;
            open.push_back(q);
        }
    }
    return std::count(island->begin(), island->end(), true) > 0;
}

std::string Epochs() {
    std::string out;
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        if (Nations[n].player_kind == kNotInPlay) {
            out += " -";
            continue;
        }
        out += " " + std::to_string(AstEpochOf(n));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: qv_island_strength PROGRAM DATA_DIR SEEDS ROUND OFF_ISLAND_SEEDS\n");
        return 2;
    }
    const std::string program = std::filesystem::absolute(argv[1]).string();
    const std::filesystem::path data = std::filesystem::absolute(argv[2]);
    const int seeds = std::atoi(argv[3]), round = std::atoi(argv[4]), required = std::atoi(argv[5]);
    if (!std::filesystem::exists(data / "qvrn.ct1")) return 77;
    std::vector<bool> island;
    if (!HomeIsland(data, &island)) {
        std::fprintf(stderr, "the board files of %s cannot be read\n", data.c_str());
        return 2;
    }
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("qv_island_strength_" + std::to_string(getpid()));
    // Per seed: the first round (who plays), the rounds up to ROUND, the whole game.
    std::vector<demobatch::Demo> demos;
    for (int k = 1; k <= seeds; ++k)
        for (const int rounds : {1, round, kRoundCap}) {
            demobatch::Demo d;
            d.seed = demobatch::SeedOf(k);
            d.rounds = rounds;
            d.dir = root / (std::to_string(k) + "_" + std::to_string(rounds));
            demos.push_back(d);
        }
    demobatch::RunAll(program, data.string(), "/SRD8", demos);

    int plays = 0, off_island = 0, ended = 0;
    std::printf("seed           Crete off its island at R%d   end of game: round, epochs of nations 1..9\n", round);
    for (int k = 0; k < seeds; ++k) {
        const demobatch::Demo &first = demos[3 * k], &upto = demos[3 * k + 1], &whole = demos[3 * k + 2];
        std::printf("%-14s", first.seed.c_str());
        const bool crete_plays = first.status == 0 && demobatch::Load(first.dir / "savgameb.dat") &&
                                 Nations[kCrete].player_kind != kNotInPlay;
        if (!crete_plays) {
            std::printf(" %-32s", "Crete does not play");
        } else {
            ++plays;
            int away = 0;
            const bool read = upto.status == 0 && demobatch::Load(upto.dir / "savgameb.dat");
            if (read && Nations[kCrete].player_kind != kNotInPlay)
                for (int i = 0; i < std::min<int>(Nations[kCrete].terr_occp_count, kMaxTerrOccp); ++i) {
                    const int p = Nations[kCrete].terr_occp[i] - 1;
                    if (p >= 0 && p < kPositions && !island[p]) ++away;
                }
            if (away > 0) ++off_island;
            std::printf(" %2d territories %-14s %s", away, read ? "" : "(no save)", away > 0 ? "yes" : "no ");
        }
        const bool standings = whole.status == 0 && !std::filesystem::exists(whole.dir / "savgameb.dat") &&
                               demobatch::Load(whole.dir / "savgamea.dat");
        if (standings) {
            ++ended;
            std::printf("   R%-3d%s\n", Round, Epochs().c_str());
        } else {
            std::printf("   no final standings (status %d)\n", whole.status);
        }
    }
    std::printf("Crete off its island at round %d in %d of the %d seeds it plays (%d required); %d of %d games "
                "reached the final standings\n",
                round, off_island, plays, required, ended, seeds);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return ended == seeds && off_island >= required ? 0 : 1;
}
