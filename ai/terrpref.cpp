/*
 * Picks a plan file for each nation in play from the player count and the neighbours taking part,
 * and copies three rows of it into the nation's TerrValue, TerrPlanFlags and CitySiteValue.
 * LoadAllNationBpm runs the naming, reading and copying, then keeps the loaded values as
 * TerrValueBase. MarkPriorityAreas later rewrites the priority entries of TerrValue from that
 * base, so the base has to be taken first.
 */
#include "ai/terrpref.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "ai/ai_state.h"
#include "core/state/datapaths.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "core/state/utils.h"
#include "platform/catalog.h"
#include "platform/files.h"

namespace {

bool InPlay(int nation) { return Nations[nation].player_kind != kNotInPlay; }
bool IsHuman(int nation) { return Nations[nation].player_kind == kHuman; }

// Returns a static buffer that the next call overwrites, so the name must be copied out at once.
// The name is code, player count and variant: Crete among five players gives CRET50.bpm. Null
// means that no plan fits the nation at this player count.
const char* FileFor(int nation) {
    const int players = PlayerCount;
    const bool human = IsHuman(nation);
    static char name[16];
    auto make = [&](const char* code, int variant) {
        std::snprintf(name, sizeof name, "%s%d%d.bpm", code, players, variant);
        return name;
    };
    if (players < 3 || players > 8) return nullptr;
    switch (nation) {
        case kAfrica:
            if (players == 4) return make("AFRC", human && InPlay(kIllyria) && InPlay(kThrace) && InPlay(kCrete) ? 0 : 1);
            return make("AFRC", 0);
        case kIberia:
            if (players == 3) {
                // Thrace is tested first, so whether Iberia is human matters only when Thrace is
                // out.
                if (InPlay(kThrace)) return make("ITAL", 2);
                return make("ITAL", human && InPlay(kIllyria) ? 0 : 3);
            }
            return make("IBER", players <= 5 ? 0 : 1);
        case kIllyria:
            switch (players) {
                case 3: return make("ILLY", InPlay(kThrace) ? 3 : (human && InPlay(kIberia) ? 2 : 1));
                case 4:
                    if (human && InPlay(kThrace) && InPlay(kCrete)) return make("ILLY", 0);
                    return make("ILLY", InPlay(kThrace) ? 1 : 2);
                case 5: return make("ILLY", InPlay(kThrace) ? 0 : 1);
                case 6: return make("ILLY", InPlay(kThrace) ? 1 : 2);
                case 7: return make("ILLY", InPlay(kThrace) ? 0 : 1);
                default: return make("ILLY", 0);
            }
        case kThrace:
            switch (players) {
                case 3: return make("THRC", 1);
                case 6:
                case 7: return make("THRC", InPlay(kIllyria) ? 0 : 1);
                case 8: return make("THRC", 0);
                default: return make("THRC", InPlay(kIllyria) ? 1 : 0);
            }
        case kCrete: return make("CRET", 0);
        case kAsia: return players >= 5 ? make("ASIA", 0) : nullptr;
        case kAssyria:
            if (players == 6) return make("ASSY", 0);
            return players >= 7 ? make("ASSY", InPlay(kBabylon) ? 0 : 1) : nullptr;
        case kBabylon: return players >= 7 ? make("BABL", 0) : nullptr;
        case kEgypt: return players >= 6 ? make("EGYP", 0) : nullptr;
        default: return nullptr;
    }
}

}  // namespace

void MakeBpmFileName(char* buffer, int nation) {
    const char* name = FileFor(nation);
    if (name != nullptr) std::strcpy(buffer, name);
}

bool SetNationBpm(int nation, const uint8_t* data, size_t size) {
    if (nation < 1 || nation > kLastPlayableNation) return false;
    // Short or absent data zeroes the rows, so nothing of an earlier load stays behind. Bytes
    // beyond the third row are ignored.
    if (data == nullptr || size < kBpmFileBytes) {
        std::memset(TerrValue[nation], 0, 160);
        std::memset(TerrPlanFlags[nation], 0, 160);
        std::memset(CitySiteValue[nation], 0, 160);
        return false;
    }
    std::memcpy(TerrValue[nation], data + 43, 160);
    std::memcpy(TerrPlanFlags[nation], data + 203, 160);
    std::memcpy(CitySiteValue[nation], data + 363, 160);
    return true;
}

bool LoadNationBpm(int nation, const char* name) {
    std::vector<uint8_t> bytes;
    bool found = false;
    const plat::CatalogHandle cat = Catalog[2];
    // Starting from kCatNoEntry sends a catalogue that is not open to the loose file. Any other
    // catalogue error skips the loose file and ends with zeroed rows.
    int result = plat::kCatNoEntry;
    if (cat != 0) result = plat::CatalogReadEntry(cat, name, bytes);
    if (result == plat::kCatOk) {
        found = true;
    } else if (result == plat::kCatNoEntry) {
        found = plat::ReadWholeFile(name, bytes);
    }
    TraceAlloc(static_cast<int32_t>(bytes.size()), "trans_buffer", name);
    return SetNationBpm(nation, found ? bytes.data() : nullptr, found ? bytes.size() : 0);
}

void LoadAllNationBpm() {
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        if (!InPlay(n)) continue;
        // The empty name shows afterwards whether MakeBpmFileName wrote one; without a name the
        // nation's rows stay as they are.
        char name[16] = "";
        MakeBpmFileName(name, n);
        if (name[0] != '\0') LoadNationBpm(n, name);
    }
    std::memcpy(TerrValueBase, TerrValue, sizeof TerrValueBase);
}

// Reads no plan file, so TerrValue must already hold the restored rows.
void ReloadNationBpm() { std::memcpy(TerrValueBase, TerrValue, sizeof TerrValueBase); }

void MarkPriorityAreas(int nation) {
    if (nation < 1 || nation > kLastPlayableNation) return;
    for (int p = 0; p < kPositions; ++p) {
        if ((TerrPlanFlags[nation][p] & kPlanPriority) == 0) continue;
        const int terr = TerritoryOfPosition[p];
        const bool held = TerrAt(terr).NumTok[nation - 1] > 0;
        // Computed from the base and not from the current value, so repeated calls do not pile up:
        // a base of 12 gives 17 while held and 12 again once the tokens are gone.
        TerrValue[nation][p] = static_cast<int8_t>(TerrValueBase[nation][p] + (held ? 5 : 0));
    }
}
