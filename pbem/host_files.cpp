/*
 * Works out which stretch of the game the host is consolidating, checks the turn-ins in the
 * working directory against it, and writes the resulting files. The stretch comes from the host's
 * copies, or from a turn-in when no copy can be read. For writing, ExchangeFileOf builds a file in
 * memory, HostCopiesOf adds a copy of each outgoing file to the batch, and CommitExchangeFiles
 * places the batch and only then deletes old files. The message texts take names and addresses
 * from the live PbemPlayers table.
 */
#include "pbem/host_files.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/shell/integrity.h"
#include "core/state/game_state.h"
#include "core/state/nation.h"
#include "core/state/phase_names.h"
#include "core/state/savefile.h"
#include "core/state/territory.h"
#include "platform/files.h"

namespace {

bool IsTradingStep(int phase) {
    return phase == PhaseDeclareOffers || phase == PhaseCounterOffers || phase == PhaseAcceptTrades;
}

// The session of the answer a turn-in was played from: a stretch from ACCEPT TRADES into another
// session carries the next session's number.
int AnswerSession(const GameState& s, int answer_phase) {
    // A turn-in played from session 1 that stopped in DECLARE OFFERS of session 2 stores 2, and 2
    // - 1 gives back the session of its answer.
    if (answer_phase == PhaseAcceptTrades && s.Phase == PhaseDeclareOffers) return s.TradeSession - 1;
    return s.TradeSession;
}

TurnInStatus StatusOf(ExchangeRead r) {
    switch (r) {
        case ExchangeRead::Ok: return TurnInStatus::Ok;
        case ExchangeRead::Corrupted: return TurnInStatus::Corrupted;
        case ExchangeRead::Invalid: break;
    }
    return TurnInStatus::Invalid;
}

// The first host copy (answers before first files) that reads, in name order.
bool FirstCopy(GameFileState* s) {
    // Each attempt overwrites *s, so its contents count only when the result is true.
    for (ExchangeKind kind : {ExchangeKind::Answer, ExchangeKind::First})
        for (const std::string& n : ListExchangeFiles(kPbemCopyDir, kind))
            if (ReadExchangeFile(kPbemCopyDir, n, s, GameStatePassesIntegrity) == ExchangeRead::Ok) return true;
    return false;
}

// Without copies: the first turn-in in the working directory that reads, and its name.
bool FirstTurnIn(GameFileState* s, ExchangeName* name) {
    for (const std::string& n : ListExchangeFiles("", ExchangeKind::TurnIn))
        if (ReadExchangeFile("", n, s, GameStatePassesIntegrity) == ExchangeRead::Ok && ParseExchangeName(n, name))
            return true;
    return false;
}

std::string SlotNameAddress(int slot) {
    const PbemPlayer& p = PbemPlayers[slot];
    return std::string(p.name_address, strnlen(p.name_address, sizeof p.name_address));
}

bool EnsureDirectory(const char* dir) { return plat::DirectoryExists(dir) || plat::MakeDirectory(dir); }

}  // namespace

Stretch HostStretch() {
    auto s = std::make_unique<GameFileState>();
    Stretch t;
    if (FirstCopy(s.get())) {
        t.known = true;
        t.game_id = s->state.PbemGameId;
        t.round = s->state.Round;
        t.phase = s->state.Phase;
        t.session = s->state.TradeSession;
        return t;
    }
    ExchangeName name;
    if (!FirstTurnIn(s.get(), &name)) return t;
    t.known = true;
    t.game_id = s->state.PbemGameId;
    t.round = s->state.Round;
    // The state in a turn-in has already been played on, so the phase comes from the digits in the
    // name: "AFRC0106.hst" gives 6. AnswerSession takes the stored session back in the same way.
    t.phase = static_cast<uint8_t>(name.phase);
    t.session = static_cast<int16_t>(AnswerSession(s->state, name.phase));
    return t;
}

// Searches in the same order as HostStretch, so both settle on the same file as long as the
// directories do not change in between.
bool StretchState(GameFileState* s, bool* from_copy) {
    ExchangeName name;
    const bool copy = FirstCopy(s);
    if (from_copy != nullptr) *from_copy = copy;
    return copy || FirstTurnIn(s, &name);
}

// The tests go from the file itself to its place in the game: readable, right nation and base
// name, same game and round, and in a trading phase the same session. *out is written only when
// all of them pass, so a refused file leaves it as it was.
TurnInStatus ReadTurnIn(const std::string& name, int nation, const Stretch& stretch, TurnIn* out) {
    auto file = std::make_unique<GameFileState>();
    const TurnInStatus status = StatusOf(ReadExchangeFile("", name, file.get(), GameStatePassesIntegrity));
    if (status != TurnInStatus::Ok) return status;
    const GameState& s = file->state;
    ExchangeName parsed;
    if (!ParseExchangeName(name, &parsed) || parsed.kind != ExchangeKind::TurnIn || parsed.nation != nation ||
        !SameFileName(parsed.base, ExchangeBaseName(nation, stretch.round, stretch.phase)))
        return TurnInStatus::OtherStretch;
    // A stretch that passes the end of the round stops in the next one, at a state not past its start.
    const bool round_of_stretch =
        s.Round == stretch.round || (s.Round == stretch.round + 1 && s.Phase <= stretch.phase);
    // For a stretch starting at round 5, phase 6, a turn-in at round 6, phase 6 passes, while
    // round 6, phase 7 or round 7 does not.
    if (s.PbemGameId != stretch.game_id || !round_of_stretch) return TurnInStatus::OtherStretch;
    // The name carries no session, so in the trading phases two answers of the same round and
    // phase can only be told apart by this number.
    if (IsTradingStep(stretch.phase) && AnswerSession(s, stretch.phase) != stretch.session)
        return TurnInStatus::OtherStretch;
    if (out != nullptr) {
        out->nation = nation;
        out->name = name;
        out->file = std::move(file);
    }
    return TurnInStatus::Ok;
}

FileCheck CheckTurnInFiles() {
    FileCheck c;
    c.stretch = HostStretch();
    auto s = std::make_unique<GameFileState>();
    // Without a known stretch the lists stay empty, so an empty missing list means complete only
    // when stretch.known is set.
    if (!c.stretch.known || !StretchState(s.get(), &c.from_copy)) return c;
    c.nations = s->state;
    for (const std::string& name : ListExchangeFiles("", ExchangeKind::TurnIn)) {
        ExchangeName parsed;
        ParseExchangeName(name, &parsed);
        const int n = parsed.nation;
        if (n == 0 || s->state.board.Nations[n].player_kind == kNotInPlay) continue;
        if (!SameFileName(parsed.base, ExchangeBaseName(n, c.stretch.round, c.stretch.phase))) continue;
        // A damaged file is counted: the consolidation refuses it by name.
        const TurnInStatus st = ReadTurnIn(name, n, c.stretch, nullptr);
        // Files refused for other reasons are not counted, so their names turn up in missing
        // below.
        if (st == TurnInStatus::Ok || st == TurnInStatus::Corrupted) c.found.push_back(name);
    }
    for (int n = 1; n <= kLastPlayableNation; ++n) {
        if (s->state.board.Nations[n].player_kind == kNotInPlay) continue;
        const std::string name = TurnInFileName(ExchangeBaseName(n, c.stretch.round, c.stretch.phase));
        c.expected.push_back(name);
        bool present = false;
        for (const std::string& f : c.found) present = present || SameFileName(f, name);
        if (!present) c.missing.push_back(name);
    }
    return c;
}

int TakeBackFileSent(const std::string& missing_name, std::string* file) {
    const std::string base = missing_name.substr(0, 8);
    for (const char* dir : {kPbemCopyDir, ""})
        for (ExchangeKind kind : {ExchangeKind::First, ExchangeKind::Answer})
            for (const std::string& n : ListExchangeFiles(dir, kind)) {
                // Only the bases are compared because the extensions differ: a missing
                // "AFRC0106.hst" leads to "AFRC0106.plR", and "AFRC0100.hst" to "AFRC0100.1ST".
                if (!SameFileName(n.substr(0, 8), base)) continue;
                // A file found in PBEMCOPY is brought into the working directory; one already
                // there needs no copying. If the copy fails, the search ends with 0 and *file is
                // not set.
                if (*dir != '\0' && !plat::CopyFile(InDirectory(dir, n), n)) return 0;
                *file = n;
                return kind == ExchangeKind::First ? -92 : -71;
            }
    return 0;
}

std::string MissingFromText(const std::string& name, bool with_name) {
    const int slot = FindPbemPlayerByPrefix(name);
    if (slot < 0) return name + " can't find who is playing this file";
    return with_name ? name + " from " + SlotNameAddress(slot) : "from  " + SlotNameAddress(slot);
}

std::string MissingListText(const std::vector<std::string>& missing) {
    std::string text = "    The following files for this consolidation are missing:\n\n";
    for (const std::string& name : missing) text += MissingFromText(name, true) + "\n";
    return text;
}

std::string SendListText(const std::vector<int>& slots, const std::string& suffix) {
    std::string text = "      Email the following files located in the PBEM_OUT sub-directory:\n\n";
    for (int slot : slots) {
        const int n = PbemPlayers[slot].nation;
        text += std::string(n >= 1 && n <= kLastPlayableNation ? NationCode[n] : "") + suffix + " to " +
                SlotNameAddress(slot) + "\n";
    }
    return text;
}

// Unlike PrepareExchangeFile, this leaves the live FileName alone. The live capture supplies what
// lies outside GameState, then state, description and base name are laid over it. The file is
// named after state.FileName, so the caller must set that first.
PendingExchangeFile ExchangeFileOf(const std::string& dir, const GameState& state, const char* base_name,
                                   const char* description) {
    auto f = std::make_unique<GameFileState>();
    CaptureLiveState(f.get());
    f->state = state;
    std::snprintf(f->description, sizeof f->description, "%s", description);
    std::memset(f->pbem_base_name, 0, sizeof f->pbem_base_name);
    std::snprintf(f->pbem_base_name, sizeof f->pbem_base_name, "%s", base_name);
    PendingExchangeFile out;
    out.dir = dir;
    out.name = std::string(state.FileName, strnlen(state.FileName, sizeof state.FileName));
    out.bytes = SerializeGameState(*f);
    AppendCrc(&out.bytes);
    return out;
}

bool CommitExchangeFiles(std::vector<PendingExchangeFile>* files, const std::vector<std::string>& deletes,
                         std::string* failed) {
    for (const char* dir : {kPbemOutDir, kPbemCopyDir})
        if (!EnsureDirectory(dir)) {
            *failed = dir;
            return false;
        }
    // What the targets hold now, put back when a file cannot be placed after others were.
    struct Before {
        std::string target;
        bool existed;
        std::vector<uint8_t> bytes;
    };
    std::vector<Before> before;
    // The old contents must be read before PlaceExchangeFiles runs: its renames overwrite the
    // targets, and a failure partway leaves the earlier ones replaced.
    for (const PendingExchangeFile& f : *files) {
        Before b{InDirectory(f.dir, f.name), false, {}};
        b.existed = plat::FileExists(b.target) && plat::ReadWholeFile(b.target, b.bytes);
        before.push_back(std::move(b));
    }
    if (!PlaceExchangeFiles(files, failed)) {
        // A target whose bytes have not changed is left alone, so a failure before the first
        // rename rewrites nothing.
        for (const Before& b : before) {
            std::vector<uint8_t> now;
            const bool present = plat::FileExists(b.target) && plat::ReadWholeFile(b.target, now);
            if (b.existed && (!present || now != b.bytes))
                plat::WriteWholeFile(b.target, b.bytes.data(), b.bytes.size());
            else if (!b.existed && present)
                plat::RemoveFile(b.target);
        }
        return false;
    }
    for (const std::string& name : deletes) {
        bool placed = false;
        // An old file may have the same path as a new one; removing it here would delete the file
        // just placed.
        for (const PendingExchangeFile& f : *files) placed = placed || SameFileName(InDirectory(f.dir, f.name), name);
        if (!placed) plat::RemoveFile(name);
    }
    return true;
}

// Taking the bytes from the batch lets a copy be made before its original is on disk, so call this
// before the batch is placed. On false, copies added for earlier names are still in *files.
bool HostCopiesOf(const std::vector<std::string>& outgoing, std::vector<PendingExchangeFile>* files) {
    for (const std::string& name : outgoing) {
        PendingExchangeFile copy;
        copy.dir = kPbemCopyDir;
        copy.name = name;
        bool found = false;
        for (const PendingExchangeFile& f : *files)
            if (SameFileName(f.dir, kPbemOutDir) && SameFileName(f.name, name)) {
                copy.bytes = f.bytes;
                found = true;
            }
        if (!found && !plat::ReadWholeFile(InDirectory(kPbemOutDir, name), copy.bytes)) return false;
        // Appended only after the search loop has ended, since growing the vector could invalidate
        // the reference and iterators it uses.
        files->push_back(std::move(copy));
    }
    return true;
}

// The names include the directory because CommitExchangeFiles compares and deletes by path.
std::vector<std::string> OldHostCopies() {
    std::vector<std::string> old;
    for (ExchangeKind kind : {ExchangeKind::Answer, ExchangeKind::First})
        for (const std::string& n : ListExchangeFiles(kPbemCopyDir, kind)) old.push_back(InDirectory(kPbemCopyDir, n));
    return old;
}
