/*
 * Checks finished plans against the board and reports each broken rule as a line of text, an empty
 * list meaning none was found. CheckPlanFile judges one file from its encoded bytes, decoding them
 * again, so that the encoding is tested along with the values. CheckStartChoices works on the
 * plans as a set: it goes through the line-ups of nations, asks which file each would use, and
 * tests the best starting positions that BestStartCandidates finds in it.
 */
#include "plan_check.h"

#include <map>

namespace bpmgen {

namespace {

constexpr int kAiFlagHighest = 50;
constexpr int kKeyValue = 105;

}  // namespace

std::vector<int> BestStartCandidates(const TerritoryPlan& plan) {
    std::vector<int> best;
    // Tries scores from the top down and stops after the first that some territory has, so all
    // ties come back in ascending order. A priority flag adds 5: value 100 with the flag ties with
    // 105 without it. Second coasts are left out.
    for (int v = 127; v >= -128 && best.empty(); --v)
        for (int p = 0; p < kTerritories; ++p) {
            const int score = plan.value[p] + ((plan.flags[p] & kPriority) ? 5 : 0);
            if (score == v) best.push_back(p);
        }
    return best;
}

std::vector<std::string> CheckPlanFile(const BoardData& board, const PlanInfo& info, const std::vector<uint8_t>& bytes) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& what) { faults.push_back(info.name + ": " + what); };
    // A wrong size or a failed decode returns at once, as the checks below need a decoded plan;
    // from there on faults add up.
    if (bytes.size() != kPlanFileBytes) {
        fault("file of " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(kPlanFileBytes));
        return faults;
    }
    TerritoryPlan plan;
    std::string err;
    if (!DecodePlan(bytes, plan, err)) {
        fault(err);
        return faults;
    }
    const auto in = InPlayFor(board, info.players);
    int keys = 0, priority = 0, hold = 0, target = 0;
    for (int p = 0; p < kPositions; ++p) {
        const std::string at = "position " + std::to_string(p);
        const int v = plan.value[p], c = plan.city_value[p];
        const uint8_t fl = plan.flags[p];
        if (fl & ~(kHold | kTarget | kPriority)) fault(at + ": unknown plan flag bits");
        if (c > 117) fault(at + ": city-site value " + std::to_string(c) + " above 117");
        // 122 plus the bonus of 5 is 127, the highest score BestStartCandidates tries. At 123 the
        // sum would be 128 and the position would be passed over.
        if ((fl & kPriority) && v > 122) fault(at + ": priority value " + std::to_string(v) + " above 122");
        if (!in[p]) {
            // Negative values are allowed out of play; just positive ones count as valued.
            if (v > 0 || c > 0) fault(at + " is out of play but valued");
            if (fl) fault(at + " is out of play but flagged");
            continue;
        }
        // The flag is taken from the owning territory, so position 157 answers to the flag of 57.
        if (board.flags[TerritoryOf(p)].ai_flag && (v > kAiFlagHighest || c > kAiFlagHighest))
            fault(at + " has the ai flag but value " + std::to_string(v) + " / " + std::to_string(c));
        // Strictly above: 106 is a key position, 105 is not. Second coasts are left out of this
        // count, but the flag counts below include them.
        if (p < kTerritories && v > kKeyValue) ++keys;
        priority += (fl & kPriority) != 0;
        hold += (fl & kHold) != 0;
        target += (fl & kTarget) != 0;
        const int starter = StartNationFor(board.flags[p], p, info.players);
        // A territory where another nation starts must have a negative value, even 0 being a
        // fault, but just when this plan's info marks that nation as present.
        if (p < kTerritories && starter != 0 && starter != info.nation &&
            info.others[starter] == Presence::kPresent && v >= 0)
            fault(at + " is a starting territory of nation " + std::to_string(starter) + " but valued " +
                  std::to_string(v));
    }
    if (keys < 1 || keys > 4) fault(std::to_string(keys) + " key positions above 105 (1..4 wanted)");
    if (priority > 6 || hold > 8 || target > 4)
        fault("too many flags: priority " + std::to_string(priority) + ", hold " + std::to_string(hold) +
              ", target " + std::to_string(target));
    return faults;
}

std::vector<std::string> CheckStartChoices(const BoardData& board, const std::vector<PlanInfo>& infos,
                                           const std::vector<TerritoryPlan>& plans) {
    std::vector<std::string> faults;
    std::map<std::string, size_t> index;
    // Leads from a file name to its plan, so plans must stand in the same order as infos.
    for (size_t k = 0; k < infos.size(); ++k) index[infos[k].name] = k;
    std::map<std::string, bool> reported;
    for (int players = 3; players <= 8; ++players) {
        const std::vector<int> set = ChoosableNations(players);
        const int k = static_cast<int>(set.size());
        const auto in_play = InPlayFor(board, players);
        for (int mask = 0; mask < (1 << k); ++mask) {
            // Each bit of mask stands for one entry of set, and masks with the wrong number of
            // bits are skipped. With four choosable nations and three players, 4 of the 16 masks
            // remain.
            if (__builtin_popcount(static_cast<unsigned>(mask)) != players) continue;
            std::array<bool, kNations + 1> in{};
            for (int i = 0; i < k; ++i) in[set[i]] = (mask >> i) & 1;
            for (int n = 1; n <= kNations; ++n) {
                if (!in[n]) continue;
                for (bool human : {false, true}) {
                    const std::string name = PlanFileName(n, players, human, in);
                    // Different line-ups can ask for the same file. Once a name has a fault it is
                    // skipped, so one bad plan is not reported again for each of them.
                    if (reported[name]) continue;
                    const auto it = index.find(name);
                    if (it == index.end()) {
                        faults.push_back("nation " + std::to_string(n) + " with " + std::to_string(players) +
                                         " players asks for " + (name.empty() ? "no file" : name) +
                                         ", which is not made");
                        reported[name] = true;
                        continue;
                    }
                    const std::vector<int> best = BestStartCandidates(plans[it->second]);
                    // Every tied candidate has to pass: one best position outside the nation's own
                    // starting territories is a fault even if the others are right. All bad ones
                    // of this plan are listed before the name is skipped.
                    for (int p : best)
                        if (!in_play[p] || StartNationFor(board.flags[p], p, players) != n) {
                            faults.push_back(name + ": the computer may start nation " + std::to_string(n) +
                                             " with " + std::to_string(players) + " players on position " +
                                             std::to_string(p) + ", which is not its starting territory in play");
                            reported[name] = true;
                        }
                }
            }
        }
    }
    return faults;
}

}  // namespace bpmgen
