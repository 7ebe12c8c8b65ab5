// The exchange files of a play-by-email game, shared by the players' and the host's programs.
//
// Names: an eight-character base, the nation code and the round (modulo 100) and phase as two
// digits each ("AFRC0106"), then ".1ST" (a player's first file), ".hst" (a turn-in for the host)
// or ".pl" and the session letter (the host's answer). Names compare ignoring case, and only names
// of exactly this form are ever listed, loaded or deleted: a directory listing of these helpers
// passes over every other file ("notes.pl", "x.hst" stay).
//
// Writing: every exchange file is written whole under a temporary name beside its target, read
// back and its CRC checked, and only then renamed into place. A batch of files is placed only
// when every file of it was written and checked; callers delete old files after that. A failure
// names the file that could not be written.
//
// Reading: a file is parsed into scratch state and refused ("%s has been corrupted.",
// "%s is an invalid save game.") before anything live changes. A file is known by its contents:
// its stored own name, its nation and its round and phase (a turn-in: the base name it stores)
// must agree with the name it lies under.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/state/savefile.h"
#include "core/state/savestate.h"

inline constexpr char kPbemOutDir[] = "PBEM_OUT";
inline constexpr char kPbemCopyDir[] = "PBEMCOPY";

enum class ExchangeKind { None, First, TurnIn, Answer };

// The session letters of answer files, by TradeSession: "R", "R", "2", "3", "4".
extern const char* const SessionSuffix[5];
// The letter of a session, sessions outside 0..4 taking the nearest one.
const char* SessionLetter(int session);

// The nation code of a nation in a game with these options ("ITAL" for nation 2 with three players).
const char* ExchangeNationCode(int nation, const GameOptions& options);

// "%s%02d%02d": code, round modulo 100, phase modulo 100; the code of the live nation variant.
std::string ExchangeBaseName(int nation, int round, int phase);
std::string FirstFileName(int nation);                                     // "AFRC0100.1ST"
std::string TurnInFileName(const std::string& base);                       // base + ".hst"
std::string AnswerFileName(int nation, int round, int phase, int session);  // "AFRC0106.plR"
// A name inside a directory: "PBEM_OUT\\AFRC0100.1ST"; dir "" is the working directory.
std::string InDirectory(const std::string& dir, const std::string& name);

// A name of the exchange form taken apart. nation is 0 when the four letters are no nation's
// code (both "IBER" and "ITAL" give 2); letter is the answer's session letter.
struct ExchangeName {
    ExchangeKind kind = ExchangeKind::None;
    int nation = 0;
    int round = 0;  // the two digits as written
    int phase = 0;
    char letter = 0;
    std::string base;  // the first eight characters
};
bool ParseExchangeName(const std::string& name, ExchangeName* out);
ExchangeKind ExchangeKindOf(const std::string& name);  // None for any other name
bool SameFileName(const std::string& a, const std::string& b);  // ignoring case

// The exchange files of one kind in a directory ("" the working directory), in name order
// ignoring case.
std::vector<std::string> ListExchangeFiles(const std::string& dir, ExchangeKind kind);
// Deletes them one by one; false when one could not be removed (the rest are still tried).
bool DeleteExchangeFiles(const std::string& dir, ExchangeKind kind);

// The index of the first slot among the first NationsInGame of PbemPlayers whose nation's code
// equals the first four characters of name (ignoring case); -1 when none does.
int FindPbemPlayerByPrefix(const std::string& name);

// One exchange file ready to be written: the live state serialised with FileName set to its name.
struct PendingExchangeFile {
    std::string dir;
    std::string name;
    std::vector<uint8_t> bytes;  // CRC included
    std::string temp;            // its temporary DOS name once written
};
// Sets FileName to name and serialises the live state under the description.
PendingExchangeFile PrepareExchangeFile(const std::string& dir, const std::string& name, const char* description);
// Writes every file under a temporary name, reads each back and checks its bytes and CRC, then
// renames them all into place. When a write or check fails no target is touched; the temporary
// files are removed and *failed is the DOS name that could not be written (a rename refused
// after others went through leaves those in place and names its file). The directories must
// exist.
bool PlaceExchangeFiles(std::vector<PendingExchangeFile>* files, std::string* failed);
// The same for one file of the live state.
bool WriteExchangeFile(const std::string& dir, const std::string& name, const char* description,
                       std::string* failed);
// "%s could not be written." with the DOS name.
std::string ExchangeWriteFailure(const std::string& dos_name);

// Whether a parsed file agrees with the name it lies under: its FileName is that name, its
// file_nation the name's nation, and its Round modulo 100 and Phase the name's digits; for a
// turn-in the base name it stores is the name's base instead of the round and phase.
bool ExchangeContentsMatchName(const GameFileState& s, const std::string& name);

enum class ExchangeRead { Ok, Corrupted, Invalid };
// Reads dir\name into *s (which the reader fills from the live state first) and checks it: the
// reader's checks, the consistency check `also` and the CRC (Corrupted), the version gate of a
// play-by-email file and the name (Invalid). Nothing live changes.
ExchangeRead ReadExchangeFile(const std::string& dir, const std::string& name, GameFileState* s,
                              GameStateCheck also, int16_t* version = nullptr);
// "%s has been corrupted.\n" or "%s is an invalid save game.\n" with the name.
std::string ExchangeRefusal(ExchangeRead result, const std::string& name);
