// The host's side of the exchange files: which stretch the host is consolidating, the turn-in
// files found for it, the missing ones, the texts of "missing.txt" and "sendlist.txt", and the
// writing of a consolidation's files as one step that either puts every file in place or
// leaves every file as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/state/savestate.h"
#include "pbem/exchange_files.h"

// The stretch of play that the host's last answers opened: the game, the round and state every
// player resumed at, and the trading session.
struct Stretch {
    bool known = false;
    uint32_t game_id = 0;
    int16_t round = 0;
    uint8_t phase = 0;
    int16_t session = 0;
};

// One turn-in file read and checked.
struct TurnIn {
    int slot = -1;
    int nation = 0;
    std::string name;  // as found in the working directory
    std::unique_ptr<GameFileState> file;
    const GameState& state() const { return file->state; }
};

enum class TurnInStatus { Ok, Corrupted, Invalid, OtherStretch };

// The stretch of the host's copies in PBEMCOPY (the first readable copy in name order); without
// copies, that of the first readable turn-in in the working directory.
Stretch HostStretch();
// The state of the stretch: the first readable copy, else the first readable turn-in.
bool StretchState(GameFileState* s, bool* from_copy = nullptr);
// Reads and checks the turn-in file: CRC, version, every field, the state's consistency, that it
// is this nation's file of this stretch (game, round, state, session, its own and base names).
TurnInStatus ReadTurnIn(const std::string& name, int nation, const Stretch& stretch, TurnIn* out);

struct FileCheck {
    Stretch stretch;
    std::vector<std::string> found;     // turn-ins of the stretch present, in name order
    std::vector<std::string> expected;  // one per nation in play, in nation order
    std::vector<std::string> missing;   // expected and not found, in nation order
    GameState nations;                  // the state of the stretch (a copy or the first turn-in)
    bool from_copy = false;             // nations is the answer the host sent
};
// The check of files for the stretch: nations come from the stretch's state.
FileCheck CheckTurnInFiles();

// For a missing turn-in, the file sent to its player for this stretch: the host's copy copied
// back into the working directory under its own name (or, for the host's own nation, its answer
// lying there); nothing is deleted. -92 a first file, -71 an answer, 0 none; *file its name.
int TakeBackFileSent(const std::string& missing_name, std::string* file);

// The texts of "missing.txt" and "sendlist.txt".
std::string MissingListText(const std::vector<std::string>& missing);
std::string SendListText(const std::vector<int>& slots, const std::string& suffix);
// "%s from %s" or "%s can't find who is playing this file", as the missing list shows a name.
std::string MissingFromText(const std::string& name, bool with_name);

// A game file of the state (not the live one) under its own name, the base name it stores and
// the description, ready to be placed.
PendingExchangeFile ExchangeFileOf(const std::string& dir, const GameState& state, const char* base_name,
                                   const char* description);
// Places every file (each written under a temporary name and checked first, PBEM_OUT and
// PBEMCOPY made when needed); only when all are in place are the deletes made, never of a file
// just placed. False, with the failing name in *failed and every file as it was, otherwise.
bool CommitExchangeFiles(std::vector<PendingExchangeFile>* files, const std::vector<std::string>& deletes,
                         std::string* failed);
// The copies in PBEMCOPY of the files named (in PBEM_OUT), as files to place with the others.
bool HostCopiesOf(const std::vector<std::string>& outgoing, std::vector<PendingExchangeFile>* files);
// The copies of answers and first files in PBEMCOPY (their DOS names), replaced by new copies.
std::vector<std::string> OldHostCopies();
