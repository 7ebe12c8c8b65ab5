// Helpers shared by the game-state tests: a scratch working directory and a small new game.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/ai_state.h"
#include "core/state/exit.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "pbem/pbem_state.h"
#include "phases/phase_state.h"
#include "trade/trade_state.h"

// Runs a test inside a fresh temporary working directory, so that plain file names resolve there;
// the data and media directories point there too, so no file of the real data set is found.
class ScratchDir {
public:
    ScratchDir() {
        SaveEnv("QUORVANE_DATA", &old_data_);
        SaveEnv("QUORVANE_MEDIA", &old_media_);
        char pattern[] = "/tmp/qv_state_XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr) std::abort();
        path_ = made;
        char old[4096];
        if (getcwd(old, sizeof old) == nullptr) std::abort();
        old_ = old;
        if (chdir(path_.c_str()) != 0) std::abort();
        setenv("QUORVANE_DATA", path_.c_str(), 1);
        setenv("QUORVANE_MEDIA", path_.c_str(), 1);
    }
    ~ScratchDir() {
        RestoreEnv("QUORVANE_DATA", old_data_);
        RestoreEnv("QUORVANE_MEDIA", old_media_);
        if (chdir(old_.c_str()) != 0) return;
        std::string cmd = "rm -rf '" + path_ + "'";
        if (std::system(cmd.c_str()) != 0) return;
    }
    const std::string& path() const { return path_; }

private:
    static void SaveEnv(const char* name, std::string* out) {
        const char* v = getenv(name);
        *out = v != nullptr ? std::string("=") + v : "";
    }
    static void RestoreEnv(const char* name, const std::string& saved) {
        if (saved.empty())
            unsetenv(name);
        else
            setenv(name, saved.c_str() + 1, 1);
    }
    std::string path_, old_, old_data_, old_media_;
};

inline void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

inline std::vector<uint8_t> ReadBytes(const std::string& name) {
    std::vector<uint8_t> out;
    FILE* f = std::fopen(name.c_str(), "rb");
    if (f == nullptr) return out;
    int c;
    while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return out;
}

// Little-endian appenders for building files.
inline void Put16(std::vector<uint8_t>& b, int v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A new game of the given size: cleared board, nation records built, nations 1..count computers.
inline void SetUpSmallGame(int player_count) {
    PlayerCount = player_count;
    Options = GameOptions{0, static_cast<int8_t>(player_count), 0, 0x62,
                          static_cast<uint16_t>(0x0400 | (player_count > 3 ? kOptMoreThanThree : 0))};
    Round = 1;
    Phase = 0;
    TradeSession = 1;
    ClearTerr();
    ClearCityBuilt();
    for (CitySite& s : CityBuilt) s.round = 0;
    InitNationRecords();
    for (int n = 1; n <= player_count; ++n) Nations[n].player_kind = kComputer;
    for (int n = 0; n < 14; ++n) {
        PostMoveNations[n] = Nations[n];
        PreTradeNations[n] = Nations[n];
    }
    for (int i = 0; i < kTerrRecords; ++i) PostMoveTerr[i] = Terr[i];
    for (int k = 0; k < kStacks; ++k) {
        TradingStock[k] = CardStack{};
        DiscardStack[k] = CardStack{};
        HeldDiscards[k] = CardStack{};
    }
    CounterOfferCnt = RankedCnt = 0;
    TradeLog = TradeLogRecord{};
    CensusCount = TurnOrderCount = 0;
    for (auto& p : PbemPlayers) p = PbemPlayer{};
    PbemHost = 0;
    for (auto& v : StackBought) v = -1;
    for (auto& v : TargetStack) v = 0;
    for (auto& v : WantedCnt) v = 0;
    for (auto& v : BoughtCount) v = 0;
    for (auto& row : PreRolled)
        for (auto& v : row) v = 0;
    FreeMoveLists();
    for (auto& c : MoveCount) c = 0;
}
