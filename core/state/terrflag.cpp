/*
 * Checks the bytes of the flag file and turns them into the live territory table and the tables
 * derived from it. One parser serves both the live load and callers that want only the bare
 * records. DeriveTables moves coordinates in place, so it must run exactly once on each fresh
 * parse. ApplyNationVariant and SelectTerritoriesInPlay work on the loaded table and come after
 * it; the latter also needs BoardVariant set.
 */
#include "core/state/terrflag.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/state/exit.h"
#include "core/state/nation.h"
#include "platform/files.h"

TerrFlagRecord TerrFlag[kPositions];
int16_t OverviewTokenX[kPositions], OverviewTokenY[kPositions];
int16_t OverviewShipX[kPositions], OverviewShipY[kPositions];
int16_t OverviewCityX[kPositions], OverviewCityY[kPositions];
uint8_t TerrInPlay[kPositions];
uint8_t AiTerritoryMarks[9][kPositions];
int16_t BoardVariant = 0;
int16_t Nation2ChoiceX = 8, Nation2ChoiceY = 155;

const uint8_t kOpenSeas[8] = {17, 35, 51, 60, 77, 89, 125, 134};
const uint8_t kIslands[11] = {49, 50, 58, 59, 75, 76, 78, 84, 85, 90, 91};

namespace {

constexpr const char* kFlagFile = "terrflag.dat";
// The version word and 160 packed records of 35 bytes: 2 + 5600 = 5602. Bytes beyond that are
// accepted and ignored.
constexpr size_t kFlagFileBytes = 2 + sizeof(TerrFlagRecord) * kPositions;

// The product is computed as int, so it does not overflow 16 bits, and the division truncates: 100
// gives 62400 / 1716 = 36.
int16_t ScaleX(int16_t v) { return static_cast<int16_t>(v * 624 / 1716); }
int16_t ScaleY(int16_t v) { return static_cast<int16_t>(v * 319 / 568); }

void DeriveTables() {
    for (int p = 0; p < kPositions; ++p) {
        TerrFlagRecord& r = TerrFlag[p];
        OverviewTokenX[p] = ScaleX(r.token_x);
        OverviewTokenY[p] = ScaleY(r.token_y);
        OverviewShipX[p] = ScaleX(r.ship_x);
        OverviewShipY[p] = ScaleY(r.ship_y);
        OverviewCityX[p] = ScaleX(r.city_x);
        OverviewCityY[p] = ScaleY(r.city_y);
        // The overview positions above come from the unshifted values, so these lines must stay
        // below them. A token_x of 100 becomes 108 here while its overview value stays 36.
        r.token_x += 8;
        r.ship_x += 8;
        r.city_x += 8;
        r.limit_x += 8;
        r.token_y += 6;
        r.ship_y += 6;
        r.city_y += 6;
        r.limit_y += 6;
        // The sea and island bits read from the file are dropped; the two lists below decide them.
        r.map_flags &= static_cast<uint8_t>(~(kMapOpenSea | kMapIsland));
    }
    for (uint8_t sea : kOpenSeas) {
        // Set after the loop, since the shift by 8 would otherwise turn the marker 5050 into 5058.
        TerrFlag[sea].limit_x = kNoLimitMarker;
        TerrFlag[sea].map_flags |= kMapOpenSea;
    }
    for (uint8_t island : kIslands) TerrFlag[island].map_flags |= kMapIsland;

    std::memset(AiTerritoryMarks, 0, sizeof AiTerritoryMarks);
    struct Mark {
        uint8_t nation, position;
    };
    static const Mark kMarks[] = {{2, 140}, {2, 145}, {4, 0}, {4, 1}, {4, 10}, {6, 2}, {6, 3}, {6, 4},
                                  {6, 5},   {7, 2},   {7, 3}, {7, 4}, {7, 5},  {8, 6}, {8, 31}, {9, 120}};
    for (const Mark& m : kMarks) AiTerritoryMarks[m.nation - 1][m.position] = 1;
}

}  // namespace

int16_t ComputeBoardVariant(int player_count, bool more_than_three) {
    // Seven columns for each setting of the flag: 2 to 8 players give 0 to 6, or 7 to 13 with it.
    // Five players with the flag give 7 + 5 - 2 = 10.
    return static_cast<int16_t>(7 * (more_than_three ? 1 : 0) + player_count - 2);
}

namespace {

// The records of the flag file's bytes into out, each checked.
bool ParseTerrFlagRecords(const uint8_t* data, size_t size, TerrFlagRecord* out, char* error, size_t error_size) {
    if (size < 2) {
        std::snprintf(error, error_size, "%s is too short: %zu bytes\n", kFlagFile, size);
        return false;
    }
    int16_t version;
    std::memcpy(&version, data, 2);
    if (version != kTerrFlagVersion) {
        std::snprintf(error, error_size, "terrflag.dat is wrong version.  It is %d and should be %d\n", version,
                      kTerrFlagVersion);
        return false;
    }
    if (size < kFlagFileBytes) {
        std::snprintf(error, error_size, "%s is too short: %zu bytes, %zu expected\n", kFlagFile, size,
                      kFlagFileBytes);
        return false;
    }
    TerrFlagRecord records[kPositions];
    std::memcpy(records, data + 2, sizeof records);
    for (int p = 0; p < kPositions; ++p) {
        const TerrFlagRecord& r = records[p];
        if (StartNation(r) > kLastPlayableNation || r.view_col < 0 || r.view_col > 14 || r.view_row < 0 ||
            r.view_row > 7) {
            std::snprintf(error, error_size, "%s: record %d is out of range\n", kFlagFile, p);
            return false;
        }
    }
    // Written only once each record has passed, so a failure leaves out, which may be the live
    // table, as it was.
    std::memcpy(out, records, sizeof records);
    return true;
}

}  // namespace

bool ParseTerrFlagFile(const uint8_t* data, size_t size, char* error, size_t error_size) {
    if (!ParseTerrFlagRecords(data, size, TerrFlag, error, error_size)) return false;
    DeriveTables();
    return true;
}

bool LoadTerrFlagRecords(TerrFlagRecord* out) {
    std::vector<uint8_t> bytes;
    char error[200];
    return plat::ReadWholeFile(kFlagFile, bytes) && ParseTerrFlagRecords(bytes.data(), bytes.size(), out, error, sizeof error);
}

void ReadTerrFlagFile() {
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(kFlagFile, bytes)) FatalCantOpenFile(kFlagFile);
    char error[200];
    if (!ParseTerrFlagFile(bytes.data(), bytes.size(), error, sizeof error)) FatalError(error);
}

void SelectTerritoriesInPlay() {
    // A variant outside 0 to 13 falls back to column 0 instead of indexing past in_play.
    const int variant = (BoardVariant >= 0 && BoardVariant < kBoardVariants) ? BoardVariant : 0;
    for (int p = 0; p < kPositions; ++p) TerrInPlay[p] = TerrFlag[p].in_play[variant] != 0 ? 1 : 0;
}

// The names and the choice position are set for either variant, so they can be switched back. The
// changes to TerrFlag are one-way: a start nation or coastal bit removed here returns only when
// the file is read again.
void ApplyNationVariant() {
    const bool more = MoreThanThree(Options);
    NationName[2] = more ? "IBERIA" : "ITALY";
    NationCode[2] = more ? "IBER" : "ITAL";
    NationAdjective[2] = more ? "Iberian" : "Italian";
    Nation2ChoiceX = more ? 8 : 162;
    Nation2ChoiceY = more ? 155 : 54;
    if (PlayerCount == 3) {
        SetStartNation(TerrFlag[155], 0);
        SetStartNation(TerrFlag[73], kAfrica);
    } else {
        SetStartNation(TerrFlag[18], 0);
        SetStartNation(TerrFlag[14], 0);
        SetStartNation(TerrFlag[7], 0);
    }
    if (PlayerCount == 6) {
        SetStartNation(TerrFlag[5], 0);
        SetStartNation(TerrFlag[120], 0);
    }
    if (PlayerCount == 5 || PlayerCount == 6) TerrFlag[12].terrain &= static_cast<uint8_t>(~kTerrainCoastal);
}
