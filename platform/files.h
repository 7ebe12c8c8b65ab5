// Files by their DOS names, in place of the DOS services.
//
// Names are plain DOS names relative to the working directory ("savgame3.dat", "anims\qvrn.ct4"):
// backslashes are separators and every component is matched ignoring case. A name beginning
// with a drive ("D:\qvrn.ct4") is looked for in the media directory (QUORVANE_MEDIA, else the
// data directory). Read-only data files that are not in the working directory are found in the
// data directory: QUORVANE_DATA, else the data set the build produced.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

enum class Access { Read, Write };

// The host path a DOS name stands for. For Read: an existing file in the working directory,
// else in the data directory, else "" when neither has it. For Write: the existing file of that
// name ignoring case, else the name as given in its (existing) directory.
std::string ResolvePath(const std::string& dos_name, Access access);

// fopen by DOS name; mode as for fopen ("rb", "wb", "ab", "r+b"). nullptr on failure.
FILE* OpenFile(const std::string& dos_name, const char* mode);
bool FileExists(const std::string& dos_name);
int64_t FileSize(const std::string& dos_name);  // -1 when missing
bool ReadWholeFile(const std::string& dos_name, std::vector<uint8_t>& out);
// The same for a path of the host system (the tools' and test programs' command-line files).
bool ReadHostFile(const std::string& host_path, std::vector<uint8_t>& out);
// Whether a write waits for the disk. Synced: the new file and its directory are flushed before
// and after it replaces the old one, so even a power cut leaves the old file or the new one.
// Unsynced leaves the flushing to the system: a killed program still leaves one or the other,
// never a part, but a power cut may lose the new file. An unsynced write over a plain file swaps
// a spare file beside it with the target and keeps the old file as the spare of the next write
// (the writers' hidden name with "qvswap"); the spares go when the program ends
// (RemoveSpareFiles) or, after a kill, with the stale temporary files at the next start.
enum class WriteSync { kSynced, kUnsynced };
// Writes to a temporary file beside the target, checks every write, then renames over it.
bool WriteWholeFile(const std::string& dos_name, const void* data, size_t size, WriteSync sync = WriteSync::kSynced);
// Writes a new temporary file beside dos_name under the writers' hidden name ("." + its name + "."
// + six letters or digits), every write checked and the file synced; *temp_name is its DOS name
// (with the directory part of dos_name). The target itself is not touched. False on failure,
// and no temporary file is left then.
bool WriteTempFileBeside(const std::string& dos_name, const void* data, size_t size, std::string* temp_name);
// Renames a file over another in the same directory (replacing it), the rename synced.
bool ReplaceFile(const std::string& from, const std::string& to);
// Removes the temporary files that an interrupted write left in the working directory (or the
// directory dos_dir names): hidden names of the writers' own form, "." + a name matching one of
// the patterns + "." + six letters or digits. Returns how many were removed.
// Removes the spare files of this program's unsynced writes; run at exit.
void RemoveSpareFiles();
int RemoveStaleTempFiles(const std::vector<std::string>& dos_patterns, const std::string& dos_dir = "");

// Directory search with DOS wildcards (* and ?), ignoring case. The pattern may name a
// directory ("PBEM_OUT\*.pl?"). Returns the matching plain file names (without the directory),
// sorted ignoring case.
std::vector<std::string> FindFiles(const std::string& dos_pattern);
bool WildcardMatch(const std::string& pattern, const std::string& name);

// In-process replacements for "copy", "del" and "ren". CopyFile overwrites the target through
// a temporary file; RenameFile never replaces an existing file. All return false on failure.
bool CopyFile(const std::string& from, const std::string& to, WriteSync sync = WriteSync::kSynced);
bool RemoveFile(const std::string& dos_name);
int RemoveFiles(const std::string& dos_pattern);  // count removed
bool RenameFile(const std::string& from, const std::string& to);
bool MakeDirectory(const std::string& dos_name);
bool DirectoryExists(const std::string& dos_name);

std::string WorkingDirectory();  // as the OS reports it, no trailing separator
std::string DataDirectory();
std::string MediaDirectory();

// Clears the text console (the "cls" of the start-up), in-process.
void ClearConsole();

}  // namespace plat
