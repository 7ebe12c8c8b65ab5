// The host's screens: the missing files with the choice of a missing nation to play, the
// progress notice of the consolidation and the send list.
#pragma once

#include <string>
#include <vector>

// The missing-files screen (the list also written to "missing.txt"): 0 on FINISHED, else what
// SelectMissingNationToPlay gives.
int ShowMissingFiles(const std::vector<std::string>& missing);
// The box of the missing nations: 0 on CANCEL; for a row, the file the host then plays is put
// in the working directory and named by MissingFileToPlay(): -92 a first file, -71 an answer.
int SelectMissingNationToPlay(int count, const std::vector<std::string>& names);
const std::string& MissingFileToPlay();
void ResetHostScreens();

void ShowConsolidationProgress();
// The send list of the slots listed (also written to "sendlist.txt"), then, when the
// consolidation wrote turn-ins for nations sitting out, the screen that names them.
void ShowSendList(const std::vector<int>& slots, const std::string& suffix, const std::vector<std::string>& sit_outs);
