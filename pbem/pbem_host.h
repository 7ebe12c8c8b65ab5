// The host's side of a play-by-email game: the check of the turn-in files, the consolidation,
// the send list and the host's copies of the files sent.
#pragma once

#include <cstdint>
#include <string>

// The host's check of the turn-in files: 1 when the consolidation may run, 0 when there is
// nothing to do or the host chose FINISHED, -92 / -71 when a missing nation's first file or
// answer was put in the working directory for the host to play (HostFileToPlay names it).
int CheckConsolidationFiles();
void ConsolidatePbemTurn();
struct ConsolidationResult;
struct PlayerTable;
// The consolidation without its screens: reads and checks every turn-in, merges them and places
// every file; "" when done, else the message the program ends with (no file changed then).
std::string RunConsolidation(const PlayerTable& edited, ConsolidationResult* result);
// The file the title menu loads next after the host's processing ("" for its own choice).
const std::string& HostFileToPlay();
void ForgetHostFileToPlay();
// The files the host must mail, for the name suffix ("0100.1ST" after the first files).
void ShowPbemSendList(const std::string& suffix);
// Creates "PBEMCOPY" and replaces the copies there by the files now in "PBEM_OUT".
void RefreshHostCopies();
// Back to the start of a program run.
void ResetPbemHost();
