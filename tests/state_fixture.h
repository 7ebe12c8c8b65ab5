// Helpers shared by the game-state tests: a scratch working directory and a small new game.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ai/ai_state.h"
#include "core/state/exit.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/territory.h"
#include "phases/phase_state.h"
#include "trade/cards.h"
#include "trade/trade_phases.h"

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

// A new game of the given size: the state at program start, the board numbered, nation records
// built, nations 1..count computers.
inline void SetUpSmallGame(int player_count) {
    ResetGameState();
    PlayerCount = player_count;
    Options = GameOptions{0, static_cast<int8_t>(player_count), 0, 0x62,
                          static_cast<uint16_t>(0x0400 | (player_count > 3 ? kOptMoreThanThree : 0))};
    Round = 1;
    TradeSession = 1;
    ClearTerr();
    InitNationRecords();
    for (int n = 1; n <= player_count; ++n) Nations[n].player_kind = kComputer;
    std::copy(std::begin(Nations), std::end(Nations), PreTradeNations);
    Game.PostMove = Game.board;
    for (auto& v : StackBought) v = -1;
}

// One token of each nation in play on the map (nation n at position 10 n), taken from its stock,
// so that no nation is out of the game for want of units.
inline void PlaceOneTokenEach() {
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        Nation& nat = Nations[n];
        if (nat.player_kind == kNotInPlay || nat.tokens_inplay > 0 || nat.stock == 0) continue;
        TerrRecord& t = TerrAt(10 * n);
        t.NumOccupyingNations = static_cast<uint8_t>(t.NumOccupyingNations + 1);
        t.OccpNat[n - 1] = static_cast<uint8_t>(n);
        t.NumTok[n - 1] = 1;
        nat.terr_occp[nat.terr_occp_count++] = static_cast<uint8_t>(10 * n + 1);
        nat.tokens_inplay = 1;
        --nat.stock;
    }
}

// Makes the game pass the consistency checks that a running game passes after every phase (and
// that a loaded file must pass): the deck dealt into its stacks, and each nation's stock making
// up the tokens it owns besides those on the map and in its treasury.
inline void MakeConsistent() {
    InitTradingCards();
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        Nation& nat = Nations[n];
        if (nat.player_kind != kNotInPlay)
            nat.stock = static_cast<uint8_t>(TokensForPlayerCount(PlayerCount) - nat.treasury - nat.tokens_inplay);
    }
}

// Takes the card out of its draw pile (from the top down) so that the totals stay whole.
inline void TakeFromStock(int card) {
    CardStack& pile = TradingStock[StackOfCard(card)];
    for (int i = pile.count - 1; i >= 0; --i) {
        if (pile.cards[i] != card) continue;
        std::memmove(pile.cards + i, pile.cards + i + 1, static_cast<size_t>(pile.count - i - 1));
        --pile.count;
        return;
    }
    ADD_FAILURE() << "card " << card << " not in its stack";
}
