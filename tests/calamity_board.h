// Small boards for the calamity tests: the phase board with land neighbours of its own, messages
// that go on by themselves, calamity cards dealt out of the stacks into hands, and the checks a
// running game makes after every calamity.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "ai/score_gap.h"
#include "calamity/calamity_driver.h"
#include "calamity_cards.h"
#include "calamity/calamity_state.h"
#include "core/shell/integrity.h"
#include "core/state/mapdata.h"
#include "phase_board_fixture.h"
#include "trade/cards.h"
#include "trade/hands.h"

class CalamityBoard : public PhaseBoard {
protected:
    void SetUp() override {
        PhaseBoard::SetUp();
        DemoPlayers = 4;  // messages go on by themselves
        ClearAdjacency();
        std::memset(ScoreGap, 0, sizeof ScoreGap);
    }
    void TearDown() override {
        ClearAdjacency();
        PhaseBoard::TearDown();
    }

    // Land neighbours, both ways.
    void Link(std::initializer_list<std::pair<int, int>> edges) {
        for (const auto& [a, b] : edges) {
            land_[a].push_back(static_cast<int16_t>(b));
            land_[b].push_back(static_cast<int16_t>(a));
        }
        RebuildAdjacency();
    }

    // The card goes from its draw pile into n's hand, given by from (255 drawn).
    static void Deal(int n, int card, int from = 255) {
        if (!DealCard(n, card, from)) ADD_FAILURE() << "card " << card << " not in the stacks";
    }

    // The entry of a calamity held by v, as the phase lists it; its index.
    static int Listed(int card) {
        ListHeldCalamities();
        for (int i = 0; i < CalamityCnt; ++i)
            if (CalamityList[i].card == card) return i;
        ADD_FAILURE() << "calamity " << card << " not held";
        return 0;
    }
    // Resolves the one calamity card as the phase does, with the checks after it.
    static void Strike(int card) {
        const int i = Listed(card);
        CurCalamity = card;
        HandlerOfCalamity(card)(i);
        CheckEliminations();
        ExpectIntact();
    }
    static void ExpectIntact() {
        const IntegrityReport r = RunIntegrityChecks();
        EXPECT_FALSE(r.cards_failed);
        EXPECT_FALSE(r.tokens_failed);
        EXPECT_FALSE(r.cities_failed);
        ExpectTokensKept();
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(Nations[n].calamities_held, 0) << "the card of nation " << n << " went back";
    }
    static int UnitPointsOf(int n) { return 5 * Nations[n].cities_built + Nations[n].tokens_inplay; }

private:
    void RebuildAdjacency() {
        LandAdjData.clear();
        std::vector<size_t> start(kPositions);
        for (int p = 0; p < kPositions; ++p) {
            start[p] = LandAdjData.size();
            LandAdjData.push_back(static_cast<int16_t>(land_[p].size()));
            LandAdjData.insert(LandAdjData.end(), land_[p].begin(), land_[p].end());
        }
        for (int p = 0; p < kPositions; ++p) LandAdj[p] = LandAdjData.data() + start[p];
    }
    void ClearAdjacency() {
        for (auto& l : land_) l.clear();
        for (auto& l : LandAdj) l = nullptr;
        for (auto& l : CoastAdj) l = nullptr;
        LandAdjData.clear();
    }
    std::vector<int16_t> land_[kPositions];
};
