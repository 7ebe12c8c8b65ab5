#include "pbem/pbem_host.h"

// Stand-in for the host's check of files: nothing to process.
int CheckConsolidationFiles() { return 0; }
// Stand-in for the host's consolidation: merges nothing.
void ConsolidatePbemTurn() {}
// Stand-in for the host's send list: shows nothing.
void ShowPbemSendList(const std::string&) {}
// Stand-in for the refresh of the host's copies: copies nothing.
void RefreshHostCopies() {}
