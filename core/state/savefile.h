// Game files: every save game, autosave and play-by-email file. A 75-byte header, the saved state
// as a fixed sequence of raw dumps, the recorded moves when there are any, and a CRC-32 of bytes
// 75..end appended at the end.
//
// The reader takes a file from anybody: it parses into scratch state, checks the exact length for
// the file's version and move counts and every count, index and string, and changes the live
// state only for a file that passes. It does not test the CRC or the version gate of restores;
// the callers do (SaveFileCrcOk, CheckSaveVersion).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/state/savestate.h"
#include "platform/files.h"

constexpr int16_t kSaveVersion = 56;
constexpr int16_t kOldestReadableVersion = 44;
constexpr size_t kSaveHeaderBytes = 75;
constexpr size_t kSaveFileBytes = 44062;  // version 56 without recorded moves, CRC included
constexpr size_t kMoveBlockOffset = 15912;

// The bytes of a version-56 game file without the CRC, from the given state.
std::vector<uint8_t> SerializeGameState(const GameFileState& s);
// WriteSaveGame: the bytes 0..end (no CRC) of the live state under the description.
std::vector<uint8_t> WriteSaveGame(const char* description);
// Appends the CRC of bytes 75..end, little-endian; the result then has BufferCrc 0.
void AppendCrc(std::vector<uint8_t>* bytes);
// Writes a complete game file of the live state: to a temporary name, every write checked, then
// renamed over the target, synced to the disk as `sync` says. False (the old file untouched) when
// anything fails.
bool WriteGameFile(const std::string& dos_name, const char* description,
                   plat::WriteSync sync = plat::WriteSync::kSynced);

struct LoadResult {
    bool ok = false;
    int16_t version = 0;
    char description[51] = {};
    std::string error;  // why the file was refused
};

// A check of a whole parsed state beyond the reader's own (the shell's consistency checks).
using GameStateCheck = bool (*)(const GameState& state);

// Parses a whole game file (CRC included) into *s, which must hold the live state on entry (blocks
// an old version lacks keep its values). Checks everything, and the state with `also` when one is
// given; false with result.error on refusal.
bool ParseGameFile(const uint8_t* data, size_t size, GameFileState* s, LoadResult* result,
                   GameStateCheck also = nullptr);
// ReadSaveGame: parse, check and, when the file passes, make it the live state.
LoadResult ReadSaveGame(const uint8_t* data, size_t size, GameStateCheck also = nullptr);
LoadResult ReadGameFile(const std::string& dos_name);

// The restore checks of a file's version: at least 53, or at least 44 in a play-by-email game.
bool SaveVersionAccepted(int16_t version, bool pbem);
// The CRC check of the restore: files of version 30 or later must have a CRC of 0.
bool SaveFileCrcOk(const uint8_t* data, size_t size);
