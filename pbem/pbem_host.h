// The host's side of a play-by-email game: the check of the turn-in files, the consolidation,
// the send list and the host's copies of the files sent.
#pragma once

#include <string>

// The host's check of the turn-in files: 1 when the consolidation may run.
int CheckConsolidationFiles();
void ConsolidatePbemTurn();
// The files the host must mail, for the name suffix ("0100.1ST" after the first files).
void ShowPbemSendList(const std::string& suffix);
// Creates "PBEMCOPY" and replaces the copies there by the files now in "PBEM_OUT".
void RefreshHostCopies();
