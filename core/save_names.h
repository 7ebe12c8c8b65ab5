// The start-up pass that gives game files renamed by other programs (mail readers) back the
// name stored in them.
#pragma once

// Renames every game file of the working directory whose stored own name differs from its name.
// Prints one line per rename; false (after the closing advice) when a rename failed.
bool RepairSaveFileNames();
