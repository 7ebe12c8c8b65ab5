// A game file as one record: its header, the game state it stores and the few blocks that the
// live state does not take over as they stand. A game file is read into it (scratch state) and
// checked before anything live changes, and it is written from it.
#pragma once

#include <cstdint>

#include "ai/ai_state.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "phases/phase_state.h"

extern int16_t ConfigStamp;  // written into every game file, ignored when read

struct GameFileState {
    // Header.
    int16_t version;
    char title[22];
    char description[51];
    GameState state;
    // The file's PbemBaseName: written from the live one, read into LoadedPbemBaseName.
    char pbem_base_name[20];
    char release_tag[11];
    int16_t config_stamp;
    // Set by the reader: the file was too old to hold the pre-rolled table, which is refilled
    // once the state is live.
    bool refill_pre_rolled;
};

// The live state into the record (header fields: version 56, the title, an empty description).
void CaptureLiveState(GameFileState* s);
// The record into the live state: the state as it stands, the file's PbemBaseName into
// LoadedPbemBaseName (the live one stays).
void CommitLiveState(const GameFileState& s);

// The PbemBaseName of the last game file read; the restore of a play-by-email game takes it over.
extern char LoadedPbemBaseName[20];
