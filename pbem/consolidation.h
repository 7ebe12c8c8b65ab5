// The host's consolidation as rules over game-state values: the turn-ins of one stretch merged
// into the live game (each nation's own part from its own file, the shared parts from the base
// file), the trades carried out by the offerers' orders of preference, the repeated deal, the
// return of the discard piles, and the next file of every player with the turn-ins written for
// nations that sit out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/state/game_state.h"
#include "pbem/host_files.h"

// The slot of the first played turn-in (SitOut clear) in slot order; -1 when none is played.
int BaseTurnIn(const std::vector<TurnIn>& turn_ins);
// What decides play in which the played turn-in differs from the base file ("" when nothing).
std::string SharedPartsDiffer(const GameState& base, const GameState& turn_in);

// For each of the nine stacks, the cards of from[k] go after those of to[k] (as many as fit);
// from is left as it was.
void AppendDiscardPiles(const CardStack* from, CardStack* to);
// Carries out the trade of entry rankedIndex of RankedResponses without screens, attitudes or
// calamity memory; false when the entry names no trade whose cards are all held.
bool ExecutePbemTrade(int rankedIndex);

// The player table the host accepted on the edit screen (taken when PlayerInfoEdited is set).
struct PlayerTable {
    bool edited = false;
    PbemPlayer players[8]{};
    int16_t host = 0;
};

struct ConsolidationResult {
    std::string refused;  // the file refused and why, the message as the program ends with it
    std::vector<PendingExchangeFile> files;  // answers (slot order), then the sit-out turn-ins
    std::vector<int> listed_slots;         // the slots whose answers go out by mail
    std::vector<std::string> outgoing;     // their names in PBEM_OUT
    std::vector<std::string> sit_out_names;  // the turn-ins written for nations that sit out
    std::string suffix;                    // "RRSS.PLx" of the answers
    int local_slot = -1;                   // the slot whose answer stays in the working directory
};

// Merges the checked turn-ins of the stretch (one per slot, in slot order) into the live game and
// builds every file the consolidation writes. sent: the answer of the stretch as the host sent
// it (its copy), whose discard piles every turn-in starts from; nullptr when unknown. The
// running host's own slot is that of the table in the files (before any edit).
ConsolidationResult ConsolidateTurnIns(std::vector<TurnIn>& turn_ins, int consolidation_phase, const GameState* sent,
                                       const PlayerTable& edited);
