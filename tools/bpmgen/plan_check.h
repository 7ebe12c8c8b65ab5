// The rules every territory plan file keeps, and the computer's choice of a
// starting territory made from it.
#pragma once

#include <string>
#include <vector>

#include "board_read.h"
#include "plan_values.h"
#include "plans.h"

namespace bpmgen {

// Every position 0..156 the computer may pick as its start: those with the
// highest value, a priority position counting 5 more.
std::vector<int> BestStartCandidates(const TerritoryPlan& plan);

// The faults of one plan file's bytes for the game it serves.
std::vector<std::string> CheckPlanFile(const BoardData& board, const PlanInfo& info, const std::vector<uint8_t>& bytes);

// The faults of the start choice: for every game that can be set up (nations
// in play, each human or computer) the file the nation asks for must be among
// plans and every candidate it offers must be a legal starting territory.
// plans[k] belongs to infos[k].
std::vector<std::string> CheckStartChoices(const BoardData& board, const std::vector<PlanInfo>& infos,
                                           const std::vector<TerritoryPlan>& plans);

}  // namespace bpmgen
