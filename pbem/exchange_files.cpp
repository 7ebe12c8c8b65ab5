/*
 * Builds, reads and checks the save files that the players and the host exchange. Outgoing data
 * goes from the live state through PrepareExchangeFile, which serialises it and appends a CRC, to
 * PlaceExchangeFiles, which puts a batch on disk. Incoming data goes through ReadExchangeFile into
 * the caller's scratch state, and ExchangeContentsMatchName ties what was read to the name.
 * Listing and deleting both rest on ParseExchangeName, so a single test of the name decides which
 * files they touch.
 */
#include "pbem/exchange_files.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/shell/save_files.h"
#include "core/state/crc.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/territory.h"
#include "platform/files.h"

const char* const SessionSuffix[5] = {"R", "R", "2", "3", "4"};

namespace {

// Compares only the first four characters, so a whole file name can be passed. A code that is not
// exactly four characters long, such as an empty one, matches nothing.
bool SameCode(const std::string& name, const char* code) {
    if (name.size() < 4 || std::strlen(code) != 4) return false;
    for (int i = 0; i < 4; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != std::toupper(static_cast<unsigned char>(code[i])))
            return false;
    return true;
}

// The nation whose code the first four letters are, either spelling of nation 2 included.
int NationOfCode(const std::string& name) {
    // NationCode[2] holds one spelling at a time, so both are tested here and the loop leaves 2
    // out; either spelling then parses the same whatever game is live.
    if (SameCode(name, "IBER") || SameCode(name, "ITAL")) return 2;
    for (int n = 1; n <= kLastPlayableNation; ++n)
        if (n != 2 && SameCode(name, NationCode[n])) return n;
    return 0;
}

int TwoDigits(const std::string& s, size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

// Only a coarse filter for the directory search: "*.hst" also finds "x.hst", which
// ListExchangeFiles then drops.
const char* PatternOf(ExchangeKind kind) {
    switch (kind) {
        case ExchangeKind::First: return "*.1st";
        case ExchangeKind::TurnIn: return "*.hst";
        case ExchangeKind::Answer: return "*.pl?";
        case ExchangeKind::None: break;
    }
    return "";
}

void RemoveTemps(std::vector<PendingExchangeFile>* files) {
    for (PendingExchangeFile& f : *files) {
        if (!f.temp.empty()) plat::RemoveFile(f.temp);
        f.temp.clear();
    }
}

}  // namespace

const char* SessionLetter(int session) {
    if (session < 0) session = 0;
    if (session > 4) session = 4;
    return SessionSuffix[session];
}

const char* ExchangeNationCode(int nation, const GameOptions& options) {
    if (nation == 2) return MoreThanThree(options) ? "IBER" : "ITAL";
    if (nation < 1 || nation > kLastPlayableNation) return "";
    return NationCode[nation];
}

std::string ExchangeBaseName(int nation, int round, int phase) {
    char text[16];
    const char* code = nation >= 1 && nation <= kLastPlayableNation ? NationCode[nation] : "";
    // The double modulo keeps negative numbers within two digits: -1 gives 99, and 106 gives 06.
    // Four letters and four digits make up the eight characters that ParseExchangeName cuts off
    // again.
    std::snprintf(text, sizeof text, "%s%02d%02d", code, ((round % 100) + 100) % 100, ((phase % 100) + 100) % 100);
    return text;
}

std::string FirstFileName(int nation) { return ExchangeBaseName(nation, 1, 0) + ".1ST"; }

std::string TurnInFileName(const std::string& base) { return base + ".hst"; }

std::string AnswerFileName(int nation, int round, int phase, int session) {
    return ExchangeBaseName(nation, round, phase) + ".pl" + SessionLetter(session);
}

std::string InDirectory(const std::string& dir, const std::string& name) {
    return dir.empty() ? name : dir + "\\" + name;
}

bool SameFileName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool ParseExchangeName(const std::string& name, ExchangeName* out) {
    *out = ExchangeName{};
    // This test must come first: the fixed offsets below rely on it, and so does TwoDigits, which
    // does not check that it is given digits. On false, *out is left at its defaults.
    if (name.size() != 12 || !IsPbemFileName(name)) return false;
    const std::string ext = name.substr(8);
    if (SameFileName(ext, ".1st")) {
        out->kind = ExchangeKind::First;
    } else if (SameFileName(ext, ".hst")) {
        out->kind = ExchangeKind::TurnIn;
    } else {
        out->kind = ExchangeKind::Answer;
        out->letter = ext[3];
    }
    out->nation = NationOfCode(name);
    out->round = TwoDigits(name, 4);
    out->phase = TwoDigits(name, 6);
    out->base = name.substr(0, 8);
    return true;
}

ExchangeKind ExchangeKindOf(const std::string& name) {
    ExchangeName parsed;
    return ParseExchangeName(name, &parsed) ? parsed.kind : ExchangeKind::None;
}

std::vector<std::string> ListExchangeFiles(const std::string& dir, ExchangeKind kind) {
    std::vector<std::string> out;
    if (kind == ExchangeKind::None) return out;
    for (const std::string& name : plat::FindFiles(InDirectory(dir, PatternOf(kind))))
        if (ExchangeKindOf(name) == kind) out.push_back(name);
    return out;
}

bool DeleteExchangeFiles(const std::string& dir, ExchangeKind kind) {
    bool ok = true;
    for (const std::string& name : ListExchangeFiles(dir, kind))
        if (!plat::RemoveFile(InDirectory(dir, name))) ok = false;
    return ok;
}

int FindPbemPlayerByPrefix(const std::string& name) {
    for (int i = 0; i < NationsInGame && i < 8; ++i) {
        const int n = PbemPlayers[i].nation;
        if (n >= 1 && n <= kLastPlayableNation && SameCode(name, NationCode[n])) return i;
    }
    return -1;
}

PendingExchangeFile PrepareExchangeFile(const std::string& dir, const std::string& name, const char* description) {
    // The name is set before serialising because ExchangeContentsMatchName later compares the
    // stored name with the one on disk. Clearing the whole field first keeps the tail of a longer
    // earlier name out of it. FileName is live and keeps the new name afterwards.
    std::memset(FileName, 0, sizeof FileName);
    std::snprintf(FileName, sizeof FileName, "%s", name.c_str());
    PendingExchangeFile f;
    f.dir = dir;
    f.name = name;
    f.bytes = WriteSaveGame(description);
    AppendCrc(&f.bytes);
    return f;
}

bool PlaceExchangeFiles(std::vector<PendingExchangeFile>* files, std::string* failed) {
    for (PendingExchangeFile& f : *files) {
        const std::string target = InDirectory(f.dir, f.name);
        std::vector<uint8_t> back;
        const bool written = plat::WriteTempFileBeside(target, f.bytes.data(), f.bytes.size(), &f.temp);
        // Data followed by its own CRC gives a BufferCrc of 0, so the check needs no separate copy
        // of the CRC.
        const bool checked = written && plat::ReadWholeFile(f.temp, back) && back == f.bytes &&
                             BufferCrc(back.data(), back.size()) == 0;
        if (!checked) {
            *failed = target;
            RemoveTemps(files);
            return false;
        }
    }
    for (PendingExchangeFile& f : *files) {
        const std::string target = InDirectory(f.dir, f.name);
        if (!plat::ReplaceFile(f.temp, target)) {
            *failed = target;
            RemoveTemps(files);
            return false;
        }
        // An emptied temp marks the file as placed, so when a later rename fails RemoveTemps
        // touches only the files still waiting.
        f.temp.clear();
    }
    return true;
}

bool WriteExchangeFile(const std::string& dir, const std::string& name, const char* description,
                       std::string* failed) {
    std::vector<PendingExchangeFile> files;
    files.push_back(PrepareExchangeFile(dir, name, description));
    return PlaceExchangeFiles(&files, failed);
}

std::string ExchangeWriteFailure(const std::string& dos_name) { return dos_name + " could not be written."; }

bool ExchangeContentsMatchName(const GameFileState& s, const std::string& name) {
    ExchangeName parsed;
    if (!ParseExchangeName(name, &parsed) || parsed.nation == 0) return false;
    const GameState& g = s.state;
    const std::string stored(g.FileName, strnlen(g.FileName, sizeof g.FileName));
    if (!SameFileName(stored, name)) return false;
    if (g.Options.file_nation != parsed.nation) return false;
    // The spelling must also fit the file's own options: with more than three players nation 2 has
    // to be "IBER", so an "ITAL" name is refused although both parse to 2.
    if (!SameCode(name, ExchangeNationCode(parsed.nation, g.Options))) return false;
    // A turn-in has been played on from its answer, so its round and phase need not equal the
    // digits in the name. The stored base name links them instead: "AFRC0106" for "AFRC0106.hst".
    if (parsed.kind == ExchangeKind::TurnIn) {
        const std::string base(s.pbem_base_name, strnlen(s.pbem_base_name, sizeof s.pbem_base_name));
        return SameFileName(base, parsed.base);
    }
    return g.Round % 100 == parsed.round && g.Phase == parsed.phase;
}

ExchangeRead ReadExchangeFile(const std::string& dir, const std::string& name, GameFileState* s,
                              GameStateCheck also, int16_t* version) {
    // *s is written before the file is even opened, so after a refusal it may hold live or partly
    // read data and must not be used as the file's state.
    CaptureLiveState(s);
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(InDirectory(dir, name), bytes)) return ExchangeRead::Corrupted;
    LoadResult r;
    if (!ParseGameFile(bytes.data(), bytes.size(), s, &r, also)) return ExchangeRead::Corrupted;
    if (version != nullptr) *version = r.version;
    // Versions below 30 skip the CRC test; the version gate that follows decides on them.
    if (r.version >= 30 && !SaveFileCrcOk(bytes.data(), bytes.size())) return ExchangeRead::Corrupted;
    const bool pbem = (s->state.Options.flags & kOptPbem) != 0;
    if (!pbem || !SaveVersionAccepted(r.version, pbem)) return ExchangeRead::Invalid;
    if (!ExchangeContentsMatchName(*s, name)) return ExchangeRead::Invalid;
    return ExchangeRead::Ok;
}

std::string ExchangeRefusal(ExchangeRead result, const std::string& name) {
    if (result == ExchangeRead::Ok) return "";
    return name + (result == ExchangeRead::Corrupted ? " has been corrupted.\n" : " is an invalid save game.\n");
}
