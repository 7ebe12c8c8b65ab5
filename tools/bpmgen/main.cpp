// qv_bpmgen: makes the computer players' territory plan files (".bpm") from
// the board files and checks them.
//
//   qv_bpmgen <board dir> <output dir>
//
// The board dir holds terrflag.dat, landadj.dat, coastadj.dat and seaadj.dat.
// When the board files are not there yet, it says so and writes nothing.
// Nothing is written unless every plan keeps the rules of plan_check.h.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board_read.h"
#include "plan_check.h"
#include "plan_values.h"
#include "plans.h"

namespace fs = std::filesystem;
using namespace bpmgen;

namespace {

constexpr size_t kPlanFiles = 58;

bool SameContent(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened counts as different, so main goes on to write it.
    if (!in) return false;
    std::vector<char> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Where char is signed, the byte FF reads as -1 and would never equal 255; the cast puts both
    // sides in the same range.
    return old.size() == bytes.size() && std::equal(old.begin(), old.end(), bytes.begin(),
                                                    [](char a, uint8_t b) { return uint8_t(a) == b; });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qv_bpmgen <board dir> <output dir>\n");
        return 2;
    }
    const std::string board_dir = argv[1];
    const fs::path out = argv[2];
    // Absent files are looked for before ReadBoard, which would treat them as errors. Here they
    // end the run with status 0, so a build that runs this step early does not fail; unreadable or
    // malformed files give 1, wrong arguments 2.
    for (const char* name : {"terrflag.dat", "landadj.dat", "coastadj.dat", "seaadj.dat"})
        if (!fs::exists(fs::path(board_dir) / name)) {
            std::printf("qv_bpmgen: %s/%s is not there yet: no territory plans made (build the board first)\n",
                        board_dir.c_str(), name);
            return 0;
        }
    BoardData board;
    std::string err;
    if (!ReadBoard(board_dir, board, err)) {
        std::fprintf(stderr, "qv_bpmgen: %s\n", err.c_str());
        return 1;
    }

    const std::vector<PlanInfo> infos = AllPlanInfos();
    if (infos.size() != kPlanFiles) {
        std::fprintf(stderr, "qv_bpmgen: %zu plan files named, expected %zu\n", infos.size(), kPlanFiles);
        return 1;
    }
    // plans, files and infos share the index k throughout, both for the checks and for the
    // writing.
    std::vector<TerritoryPlan> plans(infos.size());
    std::vector<std::vector<uint8_t>> files;
    std::vector<std::string> faults;
    for (size_t k = 0; k < infos.size(); ++k) {
        if (!MakePlan(board, infos[k], plans[k], err)) {
            faults.push_back(err);
            // An empty entry holds the place of the failed plan, so later files keep the index of
            // their info. It is never written, because the fault just added ends the run first.
            files.emplace_back();
            continue;
        }
        files.push_back(EncodePlan(infos[k], plans[k]));
        for (std::string& f : CheckPlanFile(board, infos[k], files.back())) faults.push_back(std::move(f));
    }
    // Looks across all plans together, so it has to wait until the loop has filled them. Faults
    // are gathered rather than stopping at the first, and one run lists them all.
    for (std::string& f : CheckStartChoices(board, infos, plans)) faults.push_back(std::move(f));
    if (!faults.empty()) {
        for (const std::string& f : faults) std::fprintf(stderr, "qv_bpmgen: %s\n", f.c_str());
        return 1;
    }

    std::error_code ec;
    // The error code is not looked at: if the directory can't be made, opening the first file in
    // it fails and is reported below.
    fs::create_directories(out, ec);
    for (size_t k = 0; k < infos.size(); ++k) {
        const fs::path path = out / infos[k].name;
        // Files that already hold the right bytes are left alone and keep their modification time,
        // so a repeated run does not make them look new to a build.
        if (SameContent(path, files[k])) continue;
        std::ofstream o(path, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(files[k].data()), static_cast<std::streamsize>(files[k].size()));
        if (!o) {
            std::fprintf(stderr, "qv_bpmgen: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
