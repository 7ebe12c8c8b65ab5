// The eight computer nations of the self-running demo on the real board over twenty rounds, each
// with cities on its home land so that cards are dealt, held, resolved and discarded: after every
// state of the round driver every card is in exactly one place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "calamity/calamity_driver.h"
#include "core/shell/integrity.h"
#include "core/shell/round_driver.h"
#include "core/state/cmdline.h"
#include "core/state/phase_names.h"
#include "tests/headless_child.h"
#include "tests/real_board.h"
#include "tests/scratch_dir.h"
#include "tests/state_fixture.h"
#include "trade/hands.h"
#include "trade/trade_phases.h"

namespace {

class EightNationDemo : public ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        setenv("QUORVANE_DATA", QUORVANE_TEST_DATA, 1);
    }
};

// The home territories with tokens get a city each, up to cities per nation; then the nation's free
// land, its home land first and then its cities' neighbours, takes tokens up to its limit until two
// stand outside the cities for each city, so that the cities outlast the city support; a nation
// whose land holds too few keeps fewer cities. The tokens on the map are counted in play.
void BuildHomeCities(int cities) {
    auto has_city = [](int p) { return (CityBuilt[p].flags & kCityPresent) != 0; };
    for (int k = 0; k < TurnOrderCount; ++k) {
        const int n = TurnOrder[k];
        Nation& nat = Nations[n];
        for (int p = 0; p < kTerritories; ++p)
            if (TerrAt(p).NumTok[n - 1] > 0 && nat.cities_built < cities && !has_city(p)) AddCity(p, n);
        for (;;) {
            int support = 0;
            for (int p = 0; p < kTerritories; ++p)
                if (!has_city(p)) support += TerrAt(p).NumTok[n - 1];
            auto fill = [&](int p) {
                const TerrRecord& t = TerrAt(p);
                if (!TerrInPlay[p] || has_city(p) || (t.NumOccupyingNations > 0 && t.OccpNat[n - 1] != n)) return;
                const int add = std::min(PopulationLimit(p, n) - t.NumTok[n - 1], 2 * nat.cities_built - support);
                if (add <= 0) return;
                AddTokens(p, n, add);
                support += add;
            };
            for (int p = 0; p < kTerritories; ++p)
                if (StartNation(TerrFlag[p]) == n) fill(p);
            for (int c = 0; c < nat.cities_built; ++c) {
                const int16_t* around = LandAdj[nat.city_loc[c] - 1];
                for (int i = 0; i < AdjCount(around); ++i) fill(AdjAt(around, i));
            }
            if (support >= 2 * nat.cities_built) break;
            RemoveCity(nat.city_loc[nat.cities_built - 1] - 1, n);
        }
        int on_map = 0;
        for (int p = 0; p < kTerritories; ++p) on_map += TerrAt(p).NumTok[n - 1];
        nat.tokens_inplay = static_cast<uint8_t>(on_map);
    }
}

TEST_F(EightNationDemo, ACardIsInExactlyOnePlaceAfterEveryStateOfTwentyRounds) {
    if (!realboard::DataSetPresent()) GTEST_SKIP() << "the data set has not been built";
    headless::InChild("", [] {
        if (!realboard::SetUpBoard(8)) return 1;
        realboard::PlaceHomeUnits(1);
        Options.humans = 0;
        Options.computers = 8;
        DemoPlayers = 8;
        for (int k = 0; k < TurnOrderCount; ++k) Nations[TurnOrder[k]].player_kind = kComputer;
        BuildHomeCities(3);
        MakeConsistent();
        SetStopAfterRounds(0);
        Round = 1;
        Phase = PhaseTaxation;
        CurrentNation = TurnOrder[0];
        realboard::ShowGameScreen(false);
        int rounds = 0, most_held = 0, calamities = 0, discards = 0, spent = 0;
        while (rounds < 20) {
            const int state = Phase;
            if (state == PhaseDiscardExcess)
                for (int n = 1; n <= kLastPlayableNation; ++n)
                    if (Nations[n].player_kind != kNotInPlay && CardsHeld(n) > 8) ++discards;
            int held_before = 0;
            for (int n = 1; n <= kLastPlayableNation; ++n)
                if (Nations[n].player_kind != kNotInPlay) held_before += CardsHeld(n);
            if (RunRoundState()) return headless::Failed(2, "the game ended in round " + std::to_string(Round));
            int held_after = 0;
            for (int n = 1; n <= kLastPlayableNation; ++n)
                if (Nations[n].player_kind != kNotInPlay) held_after += CardsHeld(n);
            if (state == PhaseAcquireAdvances && held_after < held_before) ++spent;
            IntegrityReport r;
            if (CheckCards(&r))
                return headless::Failed(3, "stack " + std::to_string(r.failing_stack + 1) + " broken after state " +
                                               std::to_string(state) + " of round " + std::to_string(Round));
            for (int n = 1; n <= kLastPlayableNation; ++n)
                if (Nations[n].player_kind != kNotInPlay) most_held = std::max(most_held, CardsHeld(n));
            if (state == PhaseCalamities) calamities += CalamityCnt;
            if (state == PhaseShowAst) ++rounds;
        }
        // The run is worth its name only when cards came and went.
        // Cards leave hands as discards of a hand above eight or as payments for advances.
        if (most_held <= 8 || calamities == 0 || discards + spent == 0)
            return headless::Failed(4, "held at most " + std::to_string(most_held) + ", " + std::to_string(calamities) +
                                           " calamities, " + std::to_string(discards) + " discards, " +
                                           std::to_string(spent) + " payments for advances");
        return 0;
    });
}

}  // namespace
