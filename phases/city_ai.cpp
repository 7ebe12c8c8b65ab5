// A computer nation's city building: the sites its tokens pay for, cheaper first when there are
// more than it has room for, then with Architecture one city partly from the treasury.
#include <algorithm>
#include <vector>

#include "core/state/config.h"
#include "core/state/nation.h"
#include "phases/choice_screen.h"
#include "phases/cities.h"
#include "phases/stock.h"
#include "platform/clock.h"
#include "ui/highlights.h"
#include "ui/input.h"
#include "ui/mapview.h"

namespace {

struct Candidate {
    int p, cost;
    bool used;
};

// With Architecture: those its tokens pay, then planned city sites, then those the analysis does
// not mark, then the rest; each group in list order.
void GroupForArchitecture(std::vector<Candidate>& list, int n) {
    auto group = [n](const Candidate& c) {
        if (TokensAt(c.p, n) >= c.cost) return 0;
        if (CityBuilt[c.p].flags & kCityPlanned) return 1;
        return (TerrAnalysis[n][c.p] & 0x0080) == 0 ? 2 : 3;
    };
    std::stable_sort(list.begin(), list.end(),
                     [&group](const Candidate& a, const Candidate& b) { return group(a) < group(b); });
}

}  // namespace

void ComputerCityConstruction(int n, bool architecture) {
    DrawGameScreen(n);
    const unsigned start = plat::Hundredths();
    const int half = Nations[n].tokens_inplay / 2;
    std::vector<Candidate> list;
    for (int i = 0; i < ChoiceCount; ++i) list.push_back({ChoiceList[i], CitySiteCost[i], false});
    if (Nations[n].cities_built + static_cast<int>(list.size()) > kCityLimit) {
        if (architecture) GroupForArchitecture(list, n);
        std::stable_sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
    }
    for (Candidate& c : list) {
        if (Nations[n].cities_built >= kCityLimit) break;
        if (TokensAt(c.p, n) < c.cost) continue;
        ClearTerrHighlights();
        SetTerrHighlight(c.p, 15);
        CentreMapOnTerritory(c.p);
        plat::Delay(300);
        ReturnTokensToStock(n, c.cost);
        BuildCityWithMessage(c.p, n, c.cost, 0);
        c.used = true;
    }
    bool architecture_used = !architecture;
    for (Candidate& c : list) {
        if (architecture_used || Nations[n].cities_built >= half) break;
        const int tokens = TokensAt(c.p, n);
        const TerrRecord& t = TerrAt(c.p);
        const bool alone = t.NumOccupyingNations == 1 && tokens > 0;
        if (c.used || Nations[n].cities_built >= kCityLimit || !alone || tokens >= c.cost ||
            c.cost > tokens + Nations[n].treasury)
            continue;
        const int from_treasury = c.cost - tokens;
        Nations[n].tokens_inplay = ClampedByte(Nations[n].tokens_inplay - tokens);
        Nations[n].stock = ClampedByte(Nations[n].stock + c.cost);
        Nations[n].treasury = ClampedByte(Nations[n].treasury - from_treasury);
        BuildCityWithMessage(c.p, n, tokens, 1);
        c.used = architecture_used = true;
    }
    if (!ConfigFlag(kCfgPauseCityBuild)) WaitAtLeast(start, CheckAutoContinue() ? 100 : 200);
}
