// Writes a small game file and a damaged copy of it for the qv_savedump tests.
#include <cstdio>
#include <vector>

#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/primitives.h"
#include "core/state/savefile.h"
#include "core/state/territory.h"

// Builds a round-4 game of one human and three computer nations, adds its CRC and writes it to
// argv[1]. It then sets the player count to 12 and writes the bytes to argv[2] without renewing
// the CRC, so check sum and count are both wrong. Exits with 64 on a wrong argument count, 1 on a
// failed write.
int main(int argc, char** argv) {
    if (argc != 3) return 64;
    PlayerCount = 4;
    Options = GameOptions{1, 3, 0, 0x62, 0x0402};
    ClearTerr();
    ClearCityBuilt();
    InitNationRecords();
    for (int n = 1; n <= 4; ++n) Nations[n].player_kind = n == 1 ? kHuman : kComputer;
    Round = 4;
    Phase = PhaseCityConstruction;
    AddTokens(24, kIllyria, 3);
    std::vector<uint8_t> bytes = WriteSaveGame("AutoSaved after CONFLICT - R4");
    AppendCrc(&bytes);
    FILE* f = std::fopen(argv[1], "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) return 1;
    std::fclose(f);
    bytes[17850] = 12;  // PlayerCount
    f = std::fopen(argv[2], "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) return 1;
    std::fclose(f);
    return 0;
}
