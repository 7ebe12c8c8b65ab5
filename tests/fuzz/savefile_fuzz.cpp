// Fuzzes the game-file reader. The first byte chooses the input's form: the bytes as a whole file,
// or edits (offset, value) applied to a valid file without or with recorded moves, then an
// optional cut. The reader must refuse or accept without reading or writing out of bounds, and a
// file it accepts must write back to a file it accepts again.
#include <cstdint>
#include <vector>

#include "core/state/savefile.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> plain = fuzz::ValidGameFile(false);
    static const std::vector<uint8_t> with_moves = fuzz::ValidGameFile(true);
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
