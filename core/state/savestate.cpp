/*
 * Copies the live game into a file record and back; ConfigStamp goes out with the record but is
 * not taken back.
 */
#include "core/state/savestate.h"

#include <cstring>

#include "ai/ai_state.h"

int16_t ConfigStamp = 0;
char LoadedPbemBaseName[20];

void CaptureLiveState(GameFileState* s) {
    s->version = 56;
    std::memset(s->title, 0, sizeof s->title);
    std::memcpy(s->title, "Quorvane", 8);
    std::memset(s->description, 0, sizeof s->description);
    s->state = Game;
    std::memcpy(s->pbem_base_name, PbemBaseName, sizeof s->pbem_base_name);
    std::memset(s->release_tag, 0, sizeof s->release_tag);
    std::memcpy(s->release_tag, "R1.00", 5);
    s->config_stamp = ConfigStamp;
    s->refill_pre_rolled = false;
}

void CommitLiveState(const GameFileState& s) {
    Game = s.state;
    std::memcpy(LoadedPbemBaseName, s.pbem_base_name, sizeof LoadedPbemBaseName);
    // Must follow the assignment to Game, which would otherwise overwrite the fresh table with the
    // record's.
    if (s.refill_pre_rolled) FillPreRolledTable();
}
