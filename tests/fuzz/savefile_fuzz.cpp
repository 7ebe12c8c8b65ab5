// Fuzzes the game-file reader. The first byte chooses the input's form: the bytes as a whole file,
// or edits (offset, value) applied to a valid file without or with recorded moves, then an
// optional cut. The reader must refuse or accept without reading or writing out of bounds, and a
// file it accepts must write back to a file it accepts again.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/state/nation.h"
#include "core/state/savefile.h"
#include "core/state/territory.h"
#include "phases/phase_state.h"

namespace {

std::vector<uint8_t> ValidFile(bool moves) {
    PlayerCount = 5;
    Options = GameOptions{1, 4, 0, 0x62, static_cast<uint16_t>(0x0402 | (moves ? kOptMovesRecorded : 0))};
    ClearTerr();
    ClearCityBuilt();
    InitNationRecords();
    for (int n = 1; n <= 5; ++n) Nations[n].player_kind = n == 1 ? kHuman : kComputer;
    FreeMoveLists();
    std::memset(MoveCount, 0, sizeof MoveCount);
    if (moves) {
        MoveLists[2].assign(3, MoveRecord{10, 1, 10, 15, 1, 11, 14, 2, 1, 1});
        MoveCount[2] = 3;
    }
    std::vector<uint8_t> bytes = WriteSaveGame("fuzz");
    AppendCrc(&bytes);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> plain = ValidFile(false);
    static const std::vector<uint8_t> with_moves = ValidFile(true);
    if (size == 0) return 0;
    std::vector<uint8_t> file;
    const uint8_t mode = data[0] % 3;
    if (mode == 0) {
        file.assign(data + 1, data + size);
    } else {
        file = mode == 1 ? plain : with_moves;
        size_t i = 1;
        for (; i + 4 <= size; i += 4) {
            const size_t offset = (static_cast<size_t>(data[i]) | static_cast<size_t>(data[i + 1]) << 8 |
                                   static_cast<size_t>(data[i + 2]) << 16) % file.size();
            file[offset] = data[i + 3];
        }
        if (i < size && data[i] < 16) file.resize(file.size() * data[i] / 16);
    }
    const LoadResult r = ReadSaveGame(file.data(), file.size());
    if (r.ok) {
        std::vector<uint8_t> again = WriteSaveGame(r.description);
        AppendCrc(&again);
        if (!ReadSaveGame(again.data(), again.size()).ok) __builtin_trap();
    }
    return 0;
}
