/*
 * Turns a game state into the bytes of a game file and back. Transfer walks the blocks once for
 * both directions: Writer appends them and Reader copies them out, so the two orders cannot drift
 * apart. Saving captures the live state into a scratch record, serializes it, appends the CRC and
 * writes the file. Loading captures the live state too, reads the file over it, tests the length
 * and the contents, and commits the record only when everything has passed. A refused file
 * therefore leaves the live game as it was.
 */
#include "core/state/savefile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/state/crc.h"
#include "core/state/savecheck.h"
#include "platform/files.h"

namespace {

// Appends the blocks of a version-56 file.
class Writer {
public:
    // Lets Transfer pick a different table for writing than for reading.
    static constexpr bool kWrites = true;
    explicit Writer(std::vector<uint8_t>* out) : out_(out) {}
    // The version is fixed to the newest, so the branches of Transfer for older files do not run
    // when writing.
    int version() const { return kSaveVersion; }
    bool Raw(const void* p, size_t n) {
        // An empty move list may have a null data pointer; returning here keeps it out of the
        // insert.
        if (n == 0) return true;
        const uint8_t* b = static_cast<const uint8_t*>(p);
        out_->insert(out_->end(), b, b + n);
        return true;
    }
    bool Skip(size_t n) {
        out_->insert(out_->end(), n, 0);
        return true;
    }
    bool Terr(TerrRecord* records) { return Raw(records, sizeof(TerrRecord) * kTerrRecords); }
    // Exactly count records, whatever the list holds.
    bool Moves(std::vector<MoveRecord>* list, int16_t count) {
        // The reader takes the length from the stored count, so the bytes must match it and not
        // the list. A count of 5 with 3 moves in the list gives those 3 and 2 zeroed records; with
        // 7 moves the first 5 are written. A negative count writes nothing.
        const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
        const size_t have = std::min(n, list->size());
        Raw(list->data(), sizeof(MoveRecord) * have);
        return Skip(sizeof(MoveRecord) * (n - have));
    }
    // 10 nations by 160 positions, one byte for each pair.
    bool NationTable(void* table) { return Raw(table, 1600); }
    bool Fail(const char*) { return true; }  // the writer writes the state as it is

private:
    std::vector<uint8_t>* out_;
};

// Takes the blocks of a file of any readable version, never reading past its end.
class Reader {
public:
    static constexpr bool kWrites = false;
    // The buffer is not copied and must outlive the Reader.
    Reader(const uint8_t* data, size_t size, int version, std::string* error)
        : data_(data), size_(size), version_(version), error_(error) {}
    int version() const { return version_; }
    size_t pos() const { return pos_; }
    bool Raw(void* p, size_t n) {
        // pos_ never passes size_, so the subtraction cannot wrap, whereas pos_ + n could for a
        // huge n. Keep the test in this form.
        if (n > size_ - pos_) return Fail("the file is truncated");
        if (n == 0) return true;
        std::memcpy(p, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    bool Skip(size_t n) {
        if (n > size_ - pos_) return Fail("the file is truncated");
        pos_ += n;
        return true;
    }
    // Before version 52 a territory record is 61 bytes with a single unmoved byte.
    bool Terr(TerrRecord* records) {
        if (version_ >= 52) return Raw(records, sizeof(TerrRecord) * kTerrRecords);
        for (int i = 0; i < kTerrRecords; ++i) {
            TerrRecordV51 old;
            if (!Raw(&old, sizeof old)) return false;
            TerrRecord& r = records[i];
            r.index = old.index;
            r.NumOccupyingNations = old.NumOccupyingNations;
            std::memcpy(r.OccpNat, old.OccpNat, sizeof r.OccpNat);
            std::memcpy(r.NumTok, old.NumTok, sizeof r.NumTok);
            std::memcpy(r.ships, old.ships, sizeof r.ships);
            // The one old byte is spread over the whole array, so all its elements start with the
            // same value.
            std::memset(r.unmoved, old.unmoved, sizeof r.unmoved);
            std::memcpy(r.selected_ship, old.selected_ship, sizeof r.selected_ship);
            r.ai_reserved_tokens = old.ai_reserved_tokens;
            r.ai_reinforcements = old.ai_reinforcements;
            r.ai_attack_mark = old.ai_attack_mark;
            std::memcpy(r.loss_mark, old.loss_mark, sizeof r.loss_mark);
        }
        return true;
    }
    bool Moves(std::vector<MoveRecord>* list, int16_t count) {
        // A negative count must be refused before the cast below, which would turn it into a huge
        // size.
        if (count < 0 || count > kMoveRecordLimit) return Fail("a recorded-move count is out of range");
        const size_t bytes = sizeof(MoveRecord) * static_cast<size_t>(count);
        // Tested before the resize, so a short file that claims many moves fails without
        // allocating room for them.
        if (bytes > size_ - pos_) return Fail("the file is truncated");
        list->resize(static_cast<size_t>(count));
        return Raw(list->data(), bytes);
    }
    // Versions 37..47 store the nation-by-position tables transposed.
    bool NationTable(void* table) {
        if (version_ >= 48) return Raw(table, 1600);
        uint8_t transposed[160][10];
        if (!Raw(transposed, sizeof transposed)) return false;
        uint8_t* out = static_cast<uint8_t*>(table);
        // The file runs by position, the table by nation. The value of nation 2 at position 5 is
        // byte 52 in the file (5 * 10 + 2) and goes to byte 325 (2 * 160 + 5).
        for (int p = 0; p < 160; ++p)
            for (int n = 0; n < 10; ++n) out[n * 160 + p] = transposed[p][n];
        return true;
    }
    bool Fail(const char* what) {
        // Keeps the first message. This needs an empty string at the start, which ParseGameFile
        // provides by clearing it.
        if (error_->empty()) *error_ = what;
        return false;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    int version_;
    std::string* error_;
};

// T takes a field of the file record, S one of the game state inside it; both expect the names io,
// s and g in scope. The size comes from the field, so changing its type or array length changes
// the file format.
#define T(field) io.Raw(&s.field, sizeof s.field)
#define S(field) io.Raw(&g.field, sizeof g.field)

// The blocks of the file in order; the same walk writes and reads.
template <class IO>
bool Transfer(IO& io, GameFileState& s) {
    GameState& g = s.state;
    const int v = io.version();
    // The chain runs left to right and stops at the first failure, so the order of its terms is
    // the order of the blocks in the file.
    bool ok = T(version) && T(title) && T(description) && S(PbemGameId) && S(Options) && S(board.Nations) &&
              io.Terr(g.board.Terr) && S(TradingStock) && S(board.CityBuilt) && S(Phase) && S(Round) &&
              S(CensusCount) && S(CensusOrder) && S(TurnOrderCount) && S(TurnOrder) && S(TradeSession) &&
              S(CounterOfferTable) && S(CounterOfferCnt) && S(RandomSeed) && S(PbemPlayers) && S(PbemHost) &&
              T(pbem_base_name) && S(CardDrawPending);
    if (!ok) return false;
    // Options was transferred in the chain above, so when reading, the flag is already the file's
    // own.
    if ((g.Options.flags & kOptMovesRecorded) != 0) {
        // The counts of nations 0..10, then the lists of nations 1..10.
        if (!io.Raw(g.MoveCount, sizeof(int16_t) * 11)) return false;
        // Only the Reader refuses here; Fail of the Writer returns true and the walk goes on.
        if (g.MoveCount[0] != 0 && !io.Fail("nation 0 has recorded moves")) return false;
        for (int n = 1; n <= 10; ++n)
            if (!io.Moves(&g.MoveLists[n], g.MoveCount[n])) return false;
    }
    ok = S(SitOut) && S(WantsTrade) && S(CensusInvalid) && S(DiscardStack) && S(HeldDiscards) &&
         S(HeldDiscardsPending) && S(ReturnPilesPending) && S(GrainUsed) && S(ScoreHistory) && S(TradeLog) &&
         T(release_tag) && T(config_stamp) && S(StackBought) && S(TargetStack) && S(WantedCnt) && S(PlayerCount);
    if (!ok) return false;
    // The territory values are written from their base and read into the values themselves.
    if (v >= 37 && !(io.NationTable(g.TerrPlanFlags) && io.NationTable(IO::kWrites ? g.TerrValueBase : g.TerrValue)))
        return false;
    ok = S(TokensPerNation) && S(FileName) && S(RankedResponses) && S(RankedCnt) && S(AcceptancePending) &&
         S(PbemTradeRecords) && S(PbemTraded) && S(PreTradeNations) && S(Fought) && S(SurplusRemoved) &&
         S(PostMove.Nations) && io.Terr(g.PostMove.Terr) && S(PostMove.CityBuilt) && S(PlaybackReady) &&
         S(PlaybackRound);
    if (!ok) return false;
    // Older files have a block of another size at this place. It has to be skipped exactly, or the
    // later blocks would be read from the wrong offset. A version-44 file passes over 270 bytes
    // and asks for the table to be filled anew after the commit.
    if (v >= 47) {
        if (!S(PreRolled)) return false;
    } else if (v == 44) {
        if (!io.Skip(270)) return false;
        s.refill_pre_rolled = true;
    } else if (v == 45 || v == 46) {
        if (!io.Skip(300)) return false;
    } else {
        s.refill_pre_rolled = true;
    }
    if (v == 46 && !io.Skip(130)) return false;
    if (v > 48 && !S(CitySiteValue)) return false;
    if (v < 50) {
        // The record came in holding the live game, so a block the file lacks is zeroed to keep
        // the running game's values out of the loaded one. With BoughtCount at 0, the entries of
        // BoughtList for these nations are not looked at by the state check.
        for (int n = 1; n <= 9; ++n) g.BuyDeclaration[n] = g.BoughtCount[n] = 0;
    } else if (!(S(BuyDeclaration) && S(BoughtCount) && S(BoughtList))) {
        return false;
    }
    if (v <= 50) {
        // Clears 18 bytes from index 1 on; element 0 of the row stays.
        for (int n = 1; n <= 9; ++n) std::memset(&g.GoodsUsed[n][1], 0, 18);
    } else if (!S(GoodsUsed)) {
        return false;
    }
    if (v < 53) {
        for (int n = 1; n <= 9; ++n) g.CouldNotPopulate[n] = 0;
    } else if (!S(CouldNotPopulate)) {
        return false;
    }
    // Rows 1..9 of the territory analysis.
    if (v > 53 && !io.Raw(g.TerrAnalysis[1], sizeof g.TerrAnalysis[0] * 9)) return false;
    if (v < 55) {
        g.TradingEverPossible = 0;
    } else if (!S(TradingEverPossible)) {
        return false;
    }
    if (v < 56) {
        std::memset(g.LastSessionPicky, 0, sizeof g.LastSessionPicky);
    } else if (!S(LastSessionPicky)) {
        return false;
    }
    return true;
}

// The recorded moves as the live state holds them: only with the option, and only the lists of
// nations 1..10 (the buffer of the one recording stays).
void NormaliseMoveLists(GameState* g) {
    // Without the option Transfer leaves the lists alone, so they still hold the moves captured
    // from the live game. Clearing them keeps those moves out of the loaded one.
    const bool recorded = (g->Options.flags & kOptMovesRecorded) != 0;
    for (int n = 0; n < 12; ++n)
        if (!recorded || n == 0 || n == 11) g->MoveCount[n] = 0;
    for (int n = 1; n <= 11; ++n) {
        if (recorded && n <= 10) continue;
        g->MoveLists[n].clear();
        g->MoveLists[n].shrink_to_fit();
    }
}

#undef S
#undef T

}  // namespace

std::vector<uint8_t> SerializeGameState(const GameFileState& state) {
    GameFileState& s = const_cast<GameFileState&>(state);  // the writer only reads the record
    std::vector<uint8_t> out;
    // The size includes the four CRC bytes, so without recorded moves AppendCrc needs no new
    // allocation.
    out.reserve(kSaveFileBytes);
    Writer w(&out);
    // The version word goes out from the record like any other block, so it is set for the walk
    // and put back afterwards.
    const int16_t version = s.version;
    s.version = kSaveVersion;
    // The result can be ignored because the methods of Writer that Transfer calls always return
    // true.
    Transfer(w, s);
    s.version = version;
    return out;
}

std::vector<uint8_t> WriteSaveGame(const char* description) {
    auto s = std::make_unique<GameFileState>();
    CaptureLiveState(s.get());
    // Must follow the capture, which clears the description. Longer text is cut to 50 characters,
    // and null gives an empty one.
    std::snprintf(s->description, sizeof s->description, "%s", description != nullptr ? description : "");
    return SerializeGameState(*s);
}

void AppendCrc(std::vector<uint8_t>* bytes) {
    // The header is left out of the CRC, so a change to the title or description does not alter
    // it. A buffer with nothing after the header gets 0.
    const uint32_t crc = bytes->size() > kSaveHeaderBytes
                             ? CrcUpdate(bytes->size() - kSaveHeaderBytes, 0, bytes->data() + kSaveHeaderBytes)
                             : 0;
    // Low byte first: 0x12345678 is appended as 78 56 34 12.
    for (int i = 0; i < 4; ++i) bytes->push_back(static_cast<uint8_t>(crc >> (8 * i)));
}

bool WriteGameFile(const std::string& dos_name, const char* description, plat::WriteSync sync) {
    std::vector<uint8_t> bytes = WriteSaveGame(description);
    AppendCrc(&bytes);
    return plat::WriteWholeFile(dos_name, bytes.data(), bytes.size(), sync);
}

bool ParseGameFile(const uint8_t* data, size_t size, GameFileState* s, LoadResult* result, GameStateCheck also) {
    result->ok = false;
    result->error.clear();
    if (size < 2) {
        result->error = "the file is too short to be a game file";
        return false;
    }
    int16_t version;
    std::memcpy(&version, data, 2);
    // Set before the version is judged, so the caller learns it even when the file is refused for
    // it.
    result->version = version;
    if (version < kOldestReadableVersion || version > kSaveVersion) {
        char text[80];
        std::snprintf(text, sizeof text, "game file version %d cannot be read", version);
        result->error = text;
        return false;
    }
    // Transfer only ever sets this flag, so it has to start out false.
    s->refill_pre_rolled = false;
    Reader r(data, size, version, &result->error);
    // On failure the record is partly overwritten and must be thrown away.
    if (!Transfer(r, *s)) return false;
    // What remains must be exactly the four bytes of the CRC.
    if (size - r.pos() != 4) {
        result->error = "the file is longer than its version and recorded moves allow";
        return false;
    }
    // Files stored with fewer than three goods to trade take three.
    GameOptions& options = s->state.Options;
    // The minimum sits in the upper four bits: 0x12 becomes 0x32, while 0x54 stays. This must
    // precede the state check, which refuses less than 3.
    if ((options.trade_rules >> 4) < 3) options.trade_rules = static_cast<uint8_t>(0x30 | (options.trade_rules & 0x0F));
    if (!CheckGameFileState(*s, &result->error)) return false;
    // Done before the extra check, so that it sees the lists as they will go live.
    NormaliseMoveLists(&s->state);
    if (also != nullptr && !also(s->state)) {
        result->error = "the game state fails the consistency checks";
        return false;
    }
    std::memcpy(result->description, s->description, sizeof result->description);
    result->ok = true;
    return true;
}

LoadResult ReadSaveGame(const uint8_t* data, size_t size, GameStateCheck also) {
    LoadResult result;
    auto s = std::make_unique<GameFileState>();
    // Blocks that an older version lacks keep the values captured here, so the capture must come
    // before the parse.
    CaptureLiveState(s.get());
    if (ParseGameFile(data, size, s.get(), &result, also)) CommitLiveState(*s);
    return result;
}

LoadResult ReadGameFile(const std::string& dos_name) {
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(dos_name, bytes)) {
        LoadResult result;
        result.error = "the file cannot be read";
        return result;
    }
    return ReadSaveGame(bytes.data(), bytes.size());
}

// Version 50, for example, passes only for play-by-email, although ParseGameFile itself reads it
// in either case.
bool SaveVersionAccepted(int16_t version, bool pbem) { return version >= 53 || (pbem && version >= 44); }

bool SaveFileCrcOk(const uint8_t* data, size_t size) {
    if (size < 2) return false;
    int16_t version;
    std::memcpy(&version, data, 2);
    return version < 30 || BufferCrc(data, size) == 0;
}
