/*
 * Holds the rules that tie a game's nations and player count to a plan file, a board variant and
 * the starting territories. PlanFileName picks the file for one nation in one game. AllPlanInfos
 * runs it over every possible game and works backwards, noting for each file which other nations
 * were in play whenever it was picked. A changed rule in PlanFileName or ChoosableNations
 * therefore changes both the list of files and their assumptions.
 */
#include "plans.h"

#include <map>

namespace bpmgen {

namespace {

const char* const kCodes[kNations + 1] = {"", "AFRC", "IBER", "ILLY", "THRC", "CRET", "ASIA", "ASSY", "BABL", "EGYP"};

std::string Name(int n, int players, int digit) {
    // Nation 2 has a code of its own in games of three. Name(1, 4, 0) gives "AFRC40.bpm".
    const std::string code = n == 2 && players == 3 ? "ITAL" : kCodes[n];
    return code + std::to_string(players) + std::to_string(digit) + ".bpm";
}

}  // namespace

std::vector<int> ChoosableNations(int players) {
    switch (players) {
        case 3:
        case 4: return {1, 2, 3, 4, 5};
        case 5: return {1, 2, 3, 4, 5, 6};
        case 6: return {1, 2, 3, 4, 5, 6, 7, 9};
        default: return {1, 2, 3, 4, 5, 6, 7, 8, 9};
    }
}

// Three players use variant 1; from four on the variant is players + 5, so 4 gives 9 and 8 gives
// 13.
int BoardVariantFor(int players) { return players == 3 ? 1 : 7 + players - 2; }

// Returning 0 takes a position away from every nation, because nation numbers start at 1.
// Positions without an exception keep the board's own start_nation.
int StartNationFor(const TerritoryFlags& f, int p, int players) {
    if (players == 3) {
        if (p == 155) return 0;
        if (p == 73) return 1;
    } else if (p == 18 || p == 14 || p == 7) {
        return 0;
    }
    if (players == 6 && (p == 5 || p == 120)) return 0;
    return f.start_nation;
}

// The last digit tells apart files for the same nation and player count, chosen by which
// neighbours play and, in some three and four player games, by whether a human plays n.
std::string PlanFileName(int n, int players, bool human, const std::array<bool, kNations + 1>& in) {
    switch (n) {
        case 1:
            if (players == 4) return Name(1, 4, human && in[3] && in[4] && in[5] ? 0 : 1);
            return Name(1, players, 0);
        case 2:
            if (players == 3) return Name(2, 3, in[4] ? 2 : human && in[3] ? 0 : 3);
            return Name(2, players, players == 4 || players == 5 ? 0 : 1);
        case 3:
            switch (players) {
                case 3: return Name(3, 3, in[4] ? 3 : human && in[2] ? 2 : 1);
                case 4: return Name(3, 4, human && in[4] && in[5] ? 0 : in[4] ? 1 : 2);
                case 5: return Name(3, 5, in[4] ? 0 : 1);
                case 6: return Name(3, 6, in[4] ? 1 : 2);
                case 7: return Name(3, 7, in[4] ? 0 : 1);
                default: return Name(3, 8, 0);
            }
        case 4:
            switch (players) {
                case 3: return Name(4, 3, 1);
                case 4:
                case 5: return Name(4, players, in[3] ? 1 : 0);
                case 6:
                case 7: return Name(4, players, in[3] ? 0 : 1);
                default: return Name(4, 8, 0);
            }
        case 5: return Name(5, players, 0);
        case 6: return players >= 5 ? Name(6, players, 0) : "";
        case 7:
            if (players == 6) return Name(7, 6, 0);
            return players >= 7 ? Name(7, players, in[8] ? 0 : 1) : "";
        case 8: return players >= 7 ? Name(8, players, 0) : "";
        case 9: return players >= 6 ? Name(9, players, 0) : "";
        default: return "";
    }
}

std::vector<PlanInfo> AllPlanInfos() {
    // Every combination of nations and human or computer a game can hold,
    // gathered by the file it selects: a nation another file's choice always
    // saw in play is assumed present, one it never saw absent.
    struct Seen {
        int nation = 0, players = 0;
        std::array<bool, kNations + 1> ever_in{}, ever_out{};
    };
    std::map<std::string, Seen> seen;
    for (int players = 3; players <= 8; ++players) {
        const std::vector<int> set = ChoosableNations(players);
        const int k = static_cast<int>(set.size());
        for (int mask = 0; mask < (1 << k); ++mask) {
            // Each mask is one choice of nations; only those with exactly as many bits as players
            // count. Three players out of five nations leave 10 of the 32 masks.
            if (__builtin_popcount(static_cast<unsigned>(mask)) != players) continue;
            std::array<bool, kNations + 1> in{};
            for (int i = 0; i < k; ++i) in[set[i]] = (mask >> i) & 1;
            for (int n = 1; n <= kNations; ++n) {
                if (!in[n]) continue;
                for (bool human : {false, true}) {
                    Seen& s = seen[PlanFileName(n, players, human, in)];
                    s.nation = n;
                    s.players = players;
                    // Each nation is entered in one of the two arrays for every game, so both
                    // become true once the file has served games with and without it.
                    for (int m = 1; m <= kNations; ++m) (in[m] ? s.ever_in : s.ever_out)[m] = true;
                }
            }
        }
    }
    std::vector<PlanInfo> infos;
    for (const auto& [name, s] : seen) {
        PlanInfo info;
        info.name = name;
        info.nation = s.nation;
        info.players = s.players;
        // AFRC40.bpm is picked only for nations 1, 3, 4 and 5 together, so 3, 4 and 5 become
        // present and 2 absent. AFRC41.bpm also serves other sets, which makes 2 to 5 maybe.
        for (int m = 1; m <= kNations; ++m)
            info.others[m] = m == s.nation    ? Presence::kPresent
                             : !s.ever_in[m]  ? Presence::kAbsent
                             : !s.ever_out[m] ? Presence::kPresent
                                              : Presence::kMaybe;
        infos.push_back(info);
    }
    return infos;
}

}  // namespace bpmgen
