/*
 * Builds the territory plan of one nation and turns it into file bytes and back. MakePlan has
 * HomeDistance measure the way from the homes of each choosable nation, scores land by closeness
 * to its own homes, and lowers the score where a rival is nearer or equally near. Priority, hold
 * and target flags are then picked from those scores, so the steps depend on their order. A last
 * pass fills in second coasts and city values and narrows the numbers to signed bytes. EncodePlan
 * and DecodePlan share one byte layout and have to change together.
 */
#include "plan_values.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace bpmgen {

namespace {

constexpr int kOutOfPlay = -20;
constexpr int kAiFlagCap = 30;      // a territory the computer players treat with care is never much wanted
constexpr int kBestStartValue = 110;
constexpr int kKeySiteValue = 106;
constexpr int kPlainCap = 104;      // everything but the key positions stays below this
constexpr int kCityCap = 117;
constexpr int kMaxPriority = 4, kMaxHold = 6, kMaxTarget = 3;

// The range test comes first, so second coasts, numbered from kTerritories up, are ruled out
// before the sea lookup.
bool IsLand(int p) { return p < kTerritories && !IsOpenSea(p); }

// Separates territories at equal distance: a pop_limit of 3 with a city site and no flood plain
// gives 6.
int Quality(const TerritoryFlags& f) { return f.pop_limit + (f.city_site ? 3 : 0) + (f.flood_plain ? 1 : 0); }

int8_t Clamp8(int v) { return static_cast<int8_t>(std::clamp(v, -128, 127)); }

}  // namespace

std::array<bool, kPositions> InPlayFor(const BoardData& board, int players) {
    std::array<bool, kPositions> in{};
    const int variant = BoardVariantFor(players);
    for (int p = 0; p < kPositions; ++p) in[p] = board.flags[p].in_play[variant];
    return in;
}

// Searches outward from all of the nation's starting territories at once. An entry in dist only
// ever falls, and a position is queued again each time it does, so the queue runs dry once no
// shorter way is left.
std::array<int, kPositions> HomeDistance(const BoardData& board, int nation, int players) {
    const auto in = InPlayFor(board, players);
    std::array<int, kPositions> dist;
    dist.fill(kFar);
    // Steps cost 1 or 2: a territory goes back on the queue whenever a shorter way to it is found.
    std::deque<int> queue;
    for (int p = 0; p < kTerritories; ++p)
        if (in[p] && IsLand(p) && StartNationFor(board.flags[p], p, players) == nation) {
            dist[p] = 0;
            queue.push_back(p);
        }
    // A second coast is folded into its territory before the tests, so distances are kept under
    // territory numbers alone. An equally long way is dropped and queues nothing.
    auto relax = [&](int from, int to, int cost) {
        to = TerritoryOf(to);
        if (!in[to] || to >= kTerritories || dist[from] + cost >= dist[to]) return;
        dist[to] = dist[from] + cost;
        queue.push_back(to);
    };
    while (!queue.empty()) {
        const int p = queue.front();
        queue.pop_front();
        // Putting out to sea costs 3 and landing costs 3, so the shortest crossing is 6; each
        // further sea on the way adds 2.
        if (IsOpenSea(p)) {
            // Across open water: a step from sea to sea or back onto a coast.
            for (int q : board.sea[p]) relax(p, q, IsOpenSea(q) ? 2 : 3);
            continue;
        }
        std::vector<int> ships;  // the position and its second coast
        ships.push_back(p);
        for (int s : {157, 158, 159})
            if (TerritoryOf(s) == p && in[s]) ships.push_back(s);
        for (int q : board.land[p]) relax(p, q, 1);
        // Ships may leave from either coast, yet both share the distance of p, so relax is still
        // given p as the origin.
        for (int from : ships) {
            for (int q : board.coast[from]) relax(p, q, 2);
            for (int q : board.sea[from])
                if (IsOpenSea(q)) relax(p, q, 3);
        }
    }
    // Open seas only carried the walk; they are no one's territory.
    for (int p = 0; p < kTerritories; ++p)
        if (IsOpenSea(p)) dist[p] = kFar;
    return dist;
}

bool MakePlan(const BoardData& board, const PlanInfo& info, TerritoryPlan& out, std::string& err) {
    const int n = info.nation, players = info.players;
    const auto in = InPlayFor(board, players);
    std::array<std::array<int, kPositions>, kNations + 1> dist{};
    // Rows of nations outside this list stay all zero, which would read as home everywhere; index
    // dist only with nations from the same list.
    for (int m : ChoosableNations(players)) dist[m] = HomeDistance(board, m, players);
    const auto& own = dist[n];

    std::array<int, kPositions> value{};
    std::array<bool, kPositions> contested{}, rival_home{};
    for (int p = 0; p < kPositions; ++p) {
        if (!in[p]) {
            value[p] = kOutOfPlay;
            continue;
        }
        if (!IsLand(p)) continue;  // seas and second coasts: below
        const TerritoryFlags& f = board.flags[p];
        const int d = own[p];
        // Home scores 96 and each step takes off 11: distance 1 gives 85, distance 5 gives 41, and
        // from distance 9 on the floor of 5 holds.
        const int base = d >= kFar ? 0 : std::max(5, 96 - 11 * d);
        int v = d >= kFar ? 0 : std::min(kPlainCap, base + Quality(f));
        // Rivals change v only through min, so the order in which they are visited does not matter
        // and the harshest limit wins.
        for (int m : ChoosableNations(players)) {
            if (m == n || info.others[m] == Presence::kAbsent) continue;
            const bool sure = info.others[m] == Presence::kPresent;
            const int dm = dist[m][p];
            if (dm <= 1) rival_home[p] = true;
            // A rival strictly nearer. The contested mark can arise here only with dm 2 and d 3:
            // base is 63, and v is capped at 31 for a sure rival or 47 for a possible one.
            if (dm < d) {
                if (dm == 0) v = std::min(v, sure ? -40 : -15);
                else if (dm == 1) v = std::min(v, sure ? -20 : -5);
                else v = std::min(v, sure ? base / 2 : base * 3 / 4);
                if (dm >= 2 && d <= 3) contested[p] = true;
            } else if (dm == d && d >= 1 && d < kFar) {
                // With both nations one step away, the cap is 85 * 3 / 4 = 63.
                v = std::min(v, base * 3 / 4);
                contested[p] = true;
            }
        }
        if (f.ai_flag) v = std::min(v, kAiFlagCap);
        value[p] = v;
    }

    // Key positions: the best starting territory and the best city site beside home.
    std::vector<int> starts;
    for (int p = 0; p < kTerritories; ++p)
        if (in[p] && IsLand(p) && own[p] == 0) starts.push_back(p);
    // Flagged territories go last, so starts[0] carries the ai flag only when every start does.
    // Among equals the lower position number stays in front.
    std::stable_sort(starts.begin(), starts.end(), [&](int a, int b) {
        const auto &fa = board.flags[a], &fb = board.flags[b];
        if (fa.ai_flag != fb.ai_flag) return !fa.ai_flag;
        return Quality(fa) > Quality(fb);
    });
    // This test comes before out is reset, so a failed call leaves the caller's plan as it was.
    if (starts.empty() || board.flags[starts[0]].ai_flag) {
        err = info.name + ": nation " + std::to_string(n) + " has no starting territory in play without the ai flag";
        return false;
    }
    out = TerritoryPlan{};
    int priorities = 0;
    value[starts[0]] = kBestStartValue;
    // Takes three starts at most, which leaves the fourth priority for the key site.
    for (int p : starts)
        if (!board.flags[p].ai_flag && priorities < kMaxPriority - 1) {
            out.flags[p] |= kPriority;
            ++priorities;
        }
    int key_site = -1;
    for (int p = 0; p < kTerritories; ++p) {
        const auto& f = board.flags[p];
        // At distance 1, a rival at distance 0 or 1 sets rival_home, so a key site is nearer to
        // this nation than to any other that may be in play.
        if (!in[p] || !IsLand(p) || own[p] != 1 || !f.city_site || f.ai_flag || contested[p] || rival_home[p]) continue;
        if (key_site < 0 || Quality(f) > Quality(board.flags[key_site])) key_site = p;
    }
    if (key_site >= 0) {
        value[key_site] = kKeySiteValue;
        out.flags[key_site] |= kPriority;
    }

    // Hold the own territories that face a rival's home; aim at a few contested ones.
    std::vector<int> frontier, targets;
    for (int p = 0; p < kTerritories; ++p) {
        if (!in[p] || !IsLand(p) || value[p] <= 0 || board.flags[p].ai_flag) continue;
        if (own[p] <= 2 && !rival_home[p]) {
            bool faces = false;
            for (int q : board.land[p]) faces = faces || (in[q] && rival_home[TerritoryOf(q)]);
            if (faces) frontier.push_back(p);
        }
        if (contested[p] && own[p] <= 3) targets.push_back(p);
    }
    auto by_value = [&](int a, int b) { return value[a] > value[b]; };
    std::stable_sort(frontier.begin(), frontier.end(), by_value);
    std::stable_sort(targets.begin(), targets.end(), [&](int a, int b) {
        if (board.flags[a].city_site != board.flags[b].city_site) return board.flags[a].city_site;
        return value[a] > value[b];
    });
    // Flags are combined with or, since a key site on the frontier can be both priority and hold.
    for (size_t k = 0; k < frontier.size() && k < size_t(kMaxHold); ++k) out.flags[frontier[k]] |= kHold;
    for (size_t k = 0; k < targets.size() && k < size_t(kMaxTarget); ++k) out.flags[targets[k]] |= kTarget;

    for (int p = 0; p < kPositions; ++p) {
        const int t = TerritoryOf(p);
        int v = value[p], c = 0;
        if (!in[p]) {
            c = kOutOfPlay;
        } else if (p >= kTerritories) {
            v = std::min(value[t], kPlainCap);  // ships there serve the territory
        } else if (IsLand(p)) {
            const auto& f = board.flags[p];
            // A city site adds 8: the key site's 106 gives 114, and a best start of 110 would give
            // 118 but stops at 117. Land without a city site gets half, so 63 gives 31.
            c = v <= 0 ? std::max(v, -50) : f.city_site ? std::min(kCityCap, v + 8) : v / 2;
            if (f.ai_flag) c = std::min(c, kAiFlagCap);
        }
        out.value[p] = Clamp8(v);
        out.city_value[p] = Clamp8(c);
    }
    return true;
}

std::vector<uint8_t> EncodePlan(const PlanInfo& info, const TerritoryPlan& plan) {
    std::vector<uint8_t> b(kPlanFileBytes, 0);
    // Our header: a tag, the file's own name, nation and player count.
    const std::string tag = "QVRN territory plan " + info.name;
    // At most 40 bytes are copied, so byte 40 stays zero and ends the tag even when a long name is
    // cut.
    std::memcpy(b.data(), tag.data(), std::min(tag.size(), kHeaderBytes - 3));
    b[kHeaderBytes - 2] = static_cast<uint8_t>(info.nation);
    b[kHeaderBytes - 1] = static_cast<uint8_t>(info.players);
    for (int p = 0; p < kPositions; ++p) {
        // The three tables start at bytes 43, 203 and 363. Negative values are stored as their
        // two's complement byte, -20 as 236.
        b[kHeaderBytes + p] = static_cast<uint8_t>(plan.value[p]);
        b[kHeaderBytes + kPositions + p] = plan.flags[p];
        b[kHeaderBytes + 2 * kPositions + p] = static_cast<uint8_t>(plan.city_value[p]);
    }
    return b;
}

bool DecodePlan(const std::vector<uint8_t>& b, TerritoryPlan& out, std::string& err) {
    // Longer input is accepted and its tail ignored; short input is refused before out is touched.
    if (b.size() < kPlanFileBytes) {
        err = "file of " + std::to_string(b.size()) + " bytes, a plan needs " + std::to_string(kPlanFileBytes);
        return false;
    }
    for (int p = 0; p < kPositions; ++p) {
        out.value[p] = static_cast<int8_t>(b[kHeaderBytes + p]);
        out.flags[p] = b[kHeaderBytes + kPositions + p];
        out.city_value[p] = static_cast<int8_t>(b[kHeaderBytes + 2 * kPositions + p]);
    }
    return true;
}

}  // namespace bpmgen
