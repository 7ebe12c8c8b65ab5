// Game files: the exact layout, the CRC, the round trip, the recorded-move block, the conversions of
// older versions and the refusal of bad files.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ai/terrpref.h"
#include "core/state/crc.h"
#include "core/state/savefile.h"
#include "core/state/utils.h"
#include "state_fixture.h"

namespace {

// Offsets of a version-56 file without recorded moves.
constexpr size_t kOffOptions = 79;
// Fourteen records of 199 bytes, numbers 0 to 13: 85 + 14 * 199 = 2871, where the territories
// begin.
constexpr size_t kOffNations = 85;
// Records of 69 bytes with numbers 0 to 160: 2871 + 161 * 69 = 13980. TerrAt(10) is record 11
// here, because TerrAt counts positions from 0.
constexpr size_t kOffTerr = 2871;
constexpr size_t kOffStock = 13980;
// Three bytes for each of the 160 positions, 480 in all, which leads to kOffPhase.
constexpr size_t kOffCityBuilt = 14205;
constexpr size_t kOffPhase = 14685;  // then Round, CensusCount, CensusOrder, TurnOrderCount, TurnOrder
constexpr size_t kOffCounterCnt = 14730 + 56 * 16;
constexpr size_t kOffPbemHost = 15888;
constexpr size_t kOffPlayerCount = 17850;
constexpr size_t kOffTokens = 21054;
constexpr size_t kOffPostMoveTerr = 27051;
// Version 50 files end here, so this is also a cut point in OldFile. The block takes 190 bytes, up
// to kOffCouldNotPopulate.
constexpr size_t kOffGoodsUsed = 40868 + 20 + 100;
constexpr size_t kOffCouldNotPopulate = 41178;
constexpr size_t kOffTerrAnalysis = 41188;

// A game with something in most blocks, all within range.
void SetUpRichGame() {
    // The reader checks fields against each other, so linked values have to change together.
    // Nation records hold area numbers from 1 while TerrAt and CityBuilt count from 0: area 11 in
    // terr_occp and ship is TerrAt(10), and city_loc 44 is CityBuilt[43].
    SetUpSmallGame(5);
    RandomSeed = 0x12345678;
    Round = 7;
    Phase = PhaseRemoveSurplus;
    Nations[1].terr_occp_count = 2;
    Nations[1].terr_occp[0] = 11;
    Nations[1].terr_occp[1] = 12;
    TerrAt(10).OccpNat[0] = 1;
    TerrAt(10).NumOccupyingNations = 1;
    TerrAt(10).NumTok[0] = 3;
    TerrAt(10).unmoved[0] = 2;
    TerrAt(11).NumTok[0] = 1;
    Nations[1].ships_inplay = 1;
    Nations[1].ship[0] = 11;
    TerrAt(10).ships[0] = 1;
    Nations[2].cities_built = 1;
    Nations[2].city_loc[0] = 44;
    CityBuilt[43] = CitySite{2, 5, kCityPresent};
    Nations[3].calamities_held = 1;
    Nations[3].calamity[0] = 22;
    Nations[3].calamity_from[0] = 4;
    TradingStock[0] = CardStack{3, 7, 7, {1, 2, 19}};
    DiscardStack[4] = CardStack{1, 6, 7, {9}};
    CounterOfferCnt = 1;
    CounterOfferTable[0] = CounterOffer{{3, 4}, {5, 0, 0}, {5, 0, 0}, {3, 4, 5, 0, 0}, 1, 2, 0};
    RankedCnt = 1;
    RankedResponses[0] = RankedResponse{CounterOfferTable[0], -12, 0, 1};
    TradeLog.count = 1;
    TradeLog.offerer[0] = 1;
    TradeLog.responder[0] = 2;
    std::strcpy(PbemPlayers[0].name_address, "Ann <ann@example.org>");
    PbemPlayers[0].nation = 1;
    PbemPlayers[0].start_area = 155;
    std::strcpy(PbemBaseName, "AFRC0709");
    std::strcpy(FileName, "AFRC0709.PL1");
    for (int r = 0; r < 45; ++r) ScoreHistory[3][r] = static_cast<int16_t>(r * 10);
    for (int p = 0; p < 160; ++p) {
        // The fill patterns differ by position, so a shifted or transposed block shows up. The
        // values run from -80 to 79 and 0 to 53, which fit in an int8_t.
        TerrPlanFlags[2][p] = static_cast<uint8_t>(p & 7);
        TerrValueBase[2][p] = static_cast<int8_t>(p - 80);
        CitySiteValue[4][p] = static_cast<int8_t>(p / 3);
    }
    // The largest entry is 29 * 1000 + 9 = 29009, which fits in an int16_t.
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 10; ++c) PreRolled[r][c] = static_cast<int16_t>(r * 1000 + c);
    BoughtCount[2] = 2;
    BoughtList[2][0] = 3;
    BoughtList[2][1] = 17;
    GoodsUsed[2][4] = 2;
    CouldNotPopulate[6] = 1;
    TerrAnalysis[9][156] = 0x0101;
    TradingEverPossible = 1;
    LastSessionPicky[8] = 1;
    PlaybackReady = 1;
    PlaybackRound = 6;
}

// WriteSaveGame leaves the CRC off, and AppendCrc adds its four bytes. The tests also use the
// result as a snapshot: equal bytes mean that everything a file holds is equal.
std::vector<uint8_t> FileOfLiveState(const char* description = "AutoSaved after CONFLICT - R7") {
    std::vector<uint8_t> bytes = WriteSaveGame(description);
    AppendCrc(&bytes);
    return bytes;
}

// Replaces the CRC after a change.
void Reseal(std::vector<uint8_t>* bytes) {
    // Needs at least four bytes, since the subtraction would wrap below that. The length stays the
    // same, so a file cut short stays exactly as short after resealing.
    bytes->resize(bytes->size() - 4);
    AppendCrc(bytes);
}

// Callers name T to fix the width written. The bytes go out in the machine's order, which has to
// be low byte first like the file's (version 56 puts 56 in byte 0). There is no bounds check:
// offset plus the size of T must lie inside the buffer.
template <class T>
void Poke(std::vector<uint8_t>* bytes, size_t offset, T value) {
    std::memcpy(bytes->data() + offset, &value, sizeof value);
}

TEST(GameFile, Version56WithoutMovesIs44062BytesWithCrcZero) {
    ScratchDir dir;
    SetUpRichGame();
    const std::vector<uint8_t> bytes = FileOfLiveState();
    ASSERT_EQ(bytes.size(), kSaveFileBytes);
    // The CRC is taken over the whole file with its own four bytes included, and a correct file
    // then gives zero.
    EXPECT_EQ(BufferCrc(bytes.data(), bytes.size()), 0u);
    EXPECT_EQ(bytes[0], 56);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[2])), "Quorvane");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[24])), "AutoSaved after CONFLICT - R7");
    // trade_rules holds two numbers: the minimum goods in the high four bits and the most sessions
    // in the low four, so 0x62 is 6 and 2.
    EXPECT_EQ(bytes[kOffOptions + 3], 0x62);
    EXPECT_EQ(bytes[kOffNations + 199 * 3 + 61], 3);  // Nations[3].id
    EXPECT_EQ(bytes[kOffTerr + 69 * 160], 160);      // Terr[160].index
    EXPECT_EQ(bytes[kOffPhase], 9);
    EXPECT_EQ(bytes[kOffPlayerCount], 5);
    EXPECT_EQ(bytes[kOffTokens], 47);
    EXPECT_EQ(bytes[kOffCouldNotPopulate + 6], 1);

    // The file on disk must match the bytes built in memory, so WriteGameFile has to add the CRC
    // itself.
    ASSERT_TRUE(WriteGameFile("savgamea.dat", "AutoSaved after CONFLICT - R7"));
    EXPECT_EQ(FileCrc("savgamea.dat"), 0u);
    EXPECT_EQ(ReadBytes("savgamea.dat"), bytes);
}

TEST(GameFile, WriteReadWriteGivesIdenticalBytes) {
    SetUpRichGame();
    const std::vector<uint8_t> first = FileOfLiveState();
    // A field that the reader forgets keeps its value from this other game, and the final byte
    // comparison then fails.
    SetUpSmallGame(3);  // something else entirely in the live state
    const LoadResult r = ReadSaveGame(first.data(), first.size());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.version, 56);
    EXPECT_STREQ(r.description, "AutoSaved after CONFLICT - R7");
    EXPECT_EQ(PlayerCount, 5);
    EXPECT_EQ(RandomSeed, 0x12345678u);
    EXPECT_EQ(TerrValue[2][0], -80);  // the base values land in TerrValue
    EXPECT_STREQ(LoadedPbemBaseName, "AFRC0709");
    // As a restore goes on: the territory values become their base, the base name is taken over.
    ReloadNationBpm();
    // The reader puts the base name in LoadedPbemBaseName and leaves PbemBaseName to the caller.
    // Without this copy and the reload before it, the second file would be written from the small
    // game's values.
    std::memcpy(PbemBaseName, LoadedPbemBaseName, sizeof PbemBaseName);
    EXPECT_EQ(FileOfLiveState(), first);
}

TEST(GameFile, RecordedMovesAddTwentyTwoPlusTenPerRecord) {
    // Zero moves is a case of its own: with the flag set, the 22 bytes of counts are written even
    // when no record follows.
    for (int n : {0, 1, 7}) {
        SetUpRichGame();
        Options.flags |= kOptMovesRecorded;
        for (int i = 0; i < n; ++i) {
            // Moves alternate between two nations, so seven give four to nation 2 and three to
            // nation 5. The file grows by 22 + 70 = 92 bytes.
            const int nation = (i % 2 == 0) ? 2 : 5;
            MoveLists[nation].push_back(MoveRecord{10, 1, 10, 15, 1, 11, 14, 2, 1, static_cast<int8_t>(1 + i % 3)});
            // The count is kept apart from the list and is stored in the file, so both must grow
            // together.
            ++MoveCount[nation];
        }
        const std::vector<uint8_t> bytes = FileOfLiveState();
        EXPECT_EQ(bytes.size(), kSaveFileBytes + 22 + 10 * n) << n;
        EXPECT_EQ(BufferCrc(bytes.data(), bytes.size()), 0u);
        // Empties the lists first, so that the moves checked below can only have come from the
        // file.
        FreeMoveLists();
        const LoadResult r = ReadSaveGame(bytes.data(), bytes.size());
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(MoveCount[2], (n + 1) / 2);
        EXPECT_EQ(MoveLists[5].size(), static_cast<size_t>(n / 2));
        EXPECT_EQ(FileOfLiveState(), bytes);
    }
}

// Old files are built from a version-56 file: blocks cut away, the territory records narrowed.
std::vector<uint8_t> OldFile(const std::vector<uint8_t>& v56, int version) {
    // Each later test lowers the end again, so their order matters: version 50 passes through
    // 41178 and ends at 40988. Every cut lies before the old CRC, which therefore drops out and is
    // made anew at the end.
    size_t end = kOffTerrAnalysis;  // 53 lacks the analysis and everything after it
    if (version <= 52) end = kOffCouldNotPopulate;
    if (version <= 50) end = kOffGoodsUsed;
    std::vector<uint8_t> out(v56.begin(), v56.begin() + end);
    Poke<int16_t>(&out, 0, static_cast<int16_t>(version));
    if (version <= 51) {
        // Turns 69-byte records into 61-byte ones: 37 bytes, one unmoved byte in place of nine,
        // then the last 23. The block shrinks by 161 * 8 = 1288 bytes and everything after it
        // moves down.
        auto narrow = [&](size_t offset) {
            std::vector<uint8_t> old;
            for (int i = 0; i < kTerrRecords; ++i) {
                const uint8_t* r = &out[offset + 69 * i];
                old.insert(old.end(), r, r + 37);   // index .. ships
                old.push_back(r[37]);               // one unmoved byte
                old.insert(old.end(), r + 46, r + 69);
            }
            out.erase(out.begin() + offset, out.begin() + offset + 69 * kTerrRecords);
            out.insert(out.begin() + offset, old.begin(), old.end());
        };
        narrow(kOffPostMoveTerr);  // the later block first, so the earlier offset stays right
        narrow(kOffTerr);
    }
    AppendCrc(&out);
    return out;
}

TEST(GameFile, OlderVersionsAreConverted) {
    SetUpRichGame();
    const std::vector<uint8_t> v56 = FileOfLiveState();
    // The flags tell which blocks the version still holds. A block that the file lacks must come
    // out as zero, not keep what was there before.
    struct Case {
        int version;
        bool goods_used_read, could_not_populate_read;
    };
    for (const Case& c : {Case{53, true, true}, Case{52, true, false}, Case{51, true, false}, Case{50, false, false}}) {
        const std::vector<uint8_t> old = OldFile(v56, c.version);
        SetUpSmallGame(4);
        TerrAnalysis[9][156] = 0x7777;  // kept: no file below 54 holds the analysis
        TradingEverPossible = 1;
        LastSessionPicky[8] = 1;
        // The 9 tells three outcomes apart: 1 for CouldNotPopulate or 2 for GoodsUsed means read
        // from the file, 0 means cleared, and 9 would mean left alone.
        CouldNotPopulate[6] = 9;
        GoodsUsed[2][4] = 9;
        const LoadResult r = ReadSaveGame(old.data(), old.size());
        ASSERT_TRUE(r.ok) << c.version << ": " << r.error;
        EXPECT_EQ(r.version, c.version);
        EXPECT_EQ(TerrAnalysis[9][156], 0x7777) << c.version;
        EXPECT_EQ(TradingEverPossible, 0);
        EXPECT_EQ(LastSessionPicky[8], 0);
        EXPECT_EQ(CouldNotPopulate[6], c.could_not_populate_read ? 1 : 0) << c.version;
        EXPECT_EQ(GoodsUsed[2][4], c.goods_used_read ? 2 : 0) << c.version;
        EXPECT_EQ(BoughtList[2][1], 17);
        // The territory records, narrowed or not, read back field for field; the one unmoved byte
        // of an old record goes to all nine entries.
        EXPECT_EQ(TerrAt(10).NumTok[0], 3);
        EXPECT_EQ(TerrAt(10).ships[0], 1);
        EXPECT_EQ(TerrAt(10).unmoved[0], 2);
        EXPECT_EQ(TerrAt(10).unmoved[8], c.version <= 51 ? 2 : 0) << c.version;
        // The last record of each territory block would be the first to go wrong if the record
        // size were off, as errors add up over 160 records.
        EXPECT_EQ(Terr[160].index, 160);
        EXPECT_EQ(PostMoveTerr[160].index, 160);
        EXPECT_EQ(PlaybackRound, 6);
    }
}

TEST(GameFile, OldPreRolledTablesAreSkippedOrRefilled) {
    SetUpRichGame();
    const std::vector<uint8_t> v56 = FileOfLiveState();
    // Version 47..49 files hold the table; 46 holds 300 unused bytes and 130 more; 44 holds 270 and
    // the table is refilled from the loaded seed. Built by hand from the version-50 cut.
    std::vector<uint8_t> v50 = OldFile(v56, 50);
    // Eight bytes fewer in each of 161 records makes 1288.
    const size_t narrowed = 8 * kTerrRecords;  // per territory block of a file below version 52
    // Both territory blocks lie before this table, so it moves down twice: 38648 - 2576 = 36072.
    // The table takes 600 bytes, 30 rows of 10 words.
    const size_t pre_rolled = 38648 - 2 * narrowed;
    const size_t city_values = pre_rolled + 600;
    // Keeps everything before the table, puts filler in its place and adds the city values only
    // above version 48. The 0xEE filler would show up in the results if the reader took it for
    // data.
    auto build = [&](int version, size_t skipped) {
        std::vector<uint8_t> out(v50.begin(), v50.begin() + pre_rolled);
        out.insert(out.end(), skipped, 0xEE);
        if (version > 48) out.insert(out.end(), v50.begin() + city_values, v50.begin() + city_values + 1600);
        Poke<int16_t>(&out, 0, static_cast<int16_t>(version));
        // Below 48 the plan flags and values are stored transposed: one position's ten nations together.
        if (version < 48) {
            // Only the first territory block lies before these two tables, so they move down once,
            // to 16566 and 18166.
            for (size_t base : {17854 - narrowed, 19454 - narrowed}) {
                std::vector<uint8_t> t(1600);
                // Nation 2 at position 13 moves from 2 * 160 + 13 = 333 to 13 * 10 + 2 = 132.
                for (int n = 0; n < 10; ++n)
                    for (int p = 0; p < 160; ++p) t[p * 10 + n] = out[base + n * 160 + p];
                // The copy is made from a separate buffer, because transposing in place would
                // overwrite entries not yet moved.
                std::copy(t.begin(), t.end(), out.begin() + base);
            }
        }
        AppendCrc(&out);
        return out;
    };
    SetUpSmallGame(4);
    std::vector<uint8_t> f46 = build(46, 300 + 130);
    // A marker that must survive the load: version 46 has no table to read, and unlike version 44
    // it does not cause a refill.
    PreRolled[0][0] = 4242;
    LoadResult r = ReadSaveGame(f46.data(), f46.size());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(PreRolled[0][0], 4242);  // left as it was
    EXPECT_EQ(TerrPlanFlags[2][13], 13 & 7);
    // Position 100 was filled with 100 - 80 = 20, so this proves that the transposed values were
    // turned back.
    EXPECT_EQ(TerrValue[2][100], 20);

    std::vector<uint8_t> f44 = build(44, 270);
    r = ReadSaveGame(f44.data(), f44.size());
    ASSERT_TRUE(r.ok) << r.error;
    // The refill draws from the seed, so it is set back to the file's value to repeat the first
    // draw.
    RandomSeed = 0x12345678;
    const int first = Random();
    // Scales a 15-bit draw to 0..29999: a draw of 16384 gives 15000.
    EXPECT_EQ(PreRolled[0][0], (first * 30000) >> 15);  // refilled from the file's seed
}

TEST(GameFile, FewerThanThreeMinimumGoodsBecomeThree) {
    SetUpRichGame();
    std::vector<uint8_t> bytes = FileOfLiveState();
    // The minimum of 2 in 0x22 and of 0 in 0x04 both become 3, while the sessions in the low bits
    // stay, giving 0x32 and 0x34.
    for (uint8_t stored : {uint8_t{0x22}, uint8_t{0x04}}) {
        bytes[kOffOptions + 3] = stored;
        Reseal(&bytes);
        ASSERT_TRUE(ReadSaveGame(bytes.data(), bytes.size()).ok);
        EXPECT_EQ(Options.trade_rules, 0x30 | (stored & 0x0F));
    }
}

TEST(GameFile, BadFilesAreRefusedAndTheGameStaysAsItWas) {
    SetUpRichGame();
    const std::vector<uint8_t> good = FileOfLiveState();
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so each case works from
        // the namespace constants and its argument.
        void (*spoil)(std::vector<uint8_t>*);
    };
    // Offsets add the record number times the record size, then the field: the calamity count of
    // nation 3 is at 85 + 597 + 19 = 701. Territory record 11 is the one that SetUpRichGame fills
    // through TerrAt(10).
    const Case cases[] = {
        {"empty", [](std::vector<uint8_t>* b) { b->clear(); }},
        {"header only", [](std::vector<uint8_t>* b) { b->resize(75); }},
        {"one byte short", [](std::vector<uint8_t>* b) { b->pop_back(); }},
        {"cut in the middle", [](std::vector<uint8_t>* b) { b->resize(20000); }},
        {"one byte long", [](std::vector<uint8_t>* b) { b->push_back(0); }},
        {"version 43", [](std::vector<uint8_t>* b) { Poke<int16_t>(b, 0, 43); }},
        {"version 57", [](std::vector<uint8_t>* b) { Poke<int16_t>(b, 0, 57); }},
        {"huge counter-offer count", [](std::vector<uint8_t>* b) { Poke<int16_t>(b, kOffCounterCnt, 30000); }},
        {"calamities held 200", [](std::vector<uint8_t>* b) { (*b)[kOffNations + 199 * 3 + 19] = 200; }},
        {"terr_occp_count 200", [](std::vector<uint8_t>* b) { (*b)[kOffNations + 199 * 1 + 96] = 200; }},
        {"ship off the board", [](std::vector<uint8_t>* b) { Poke<int16_t>(b, kOffNations + 199 + 69, 500); }},
        {"ships_inplay 9", [](std::vector<uint8_t>* b) { (*b)[kOffNations + 199 + 64] = 9; }},
        {"city at position 0", [](std::vector<uint8_t>* b) { (*b)[kOffNations + 199 * 2 + 82] = 0; }},
        {"stack of 50 cards", [](std::vector<uint8_t>* b) { Poke<int16_t>(b, kOffStock, 50); }},
        {"card id 31", [](std::vector<uint8_t>* b) { (*b)[kOffStock + 6] = 31; }},
        {"selected ship 7", [](std::vector<uint8_t>* b) { (*b)[kOffTerr + 69 * 11 + 46] = 7; }},
        {"OccpNat names another nation", [](std::vector<uint8_t>* b) { (*b)[kOffTerr + 69 * 11 + 2] = 5; }},
        {"Phase 30", [](std::vector<uint8_t>* b) { (*b)[kOffPhase] = 30; }},
        {"PlayerCount 9", [](std::vector<uint8_t>* b) { (*b)[kOffPlayerCount] = 9; }},
        {"PbemHost 8", [](std::vector<uint8_t>* b) { Poke<int16_t>(b, kOffPbemHost, 8); }},
        {"max_sessions 0", [](std::vector<uint8_t>* b) { (*b)[kOffOptions + 3] = 0x60; }},
        {"ai_level 3", [](std::vector<uint8_t>* b) { (*b)[kOffOptions + 5] |= 0x0C; }},
        {"description unterminated", [](std::vector<uint8_t>* b) { std::memset(b->data() + 24, 'x', 51); }},
        {"moves flag without the block", [](std::vector<uint8_t>* b) { (*b)[kOffOptions + 4] |= 1; }},
        {"Round 32767", [](std::vector<uint8_t>* b) { Poke<int16_t>(b, kOffPhase + 1, 32767); }},
        // Fields that contradict each other.
        {"every city of nation 13", [](std::vector<uint8_t>* b) {
             // Nation 13 has a record of its own, since records run from 0 to 13, so a check
             // against the number of records alone would let it pass. The first byte of each entry
             // is the owner and the third the city's state.
             for (int p = 0; p < kPositions; ++p) {
                 (*b)[kOffCityBuilt + 3 * p] = 13;
                 (*b)[kOffCityBuilt + 3 * p + 2] = kCityPresent;
             }
         }},
        {"no humans and no computers", [](std::vector<uint8_t>* b) { (*b)[kOffOptions] = (*b)[kOffOptions + 1] = 0; }},
        {"turn and census orders of nation 13", [](std::vector<uint8_t>* b) {
             // Relative to the phase byte, the census count is at 3 with its order at 5, and the
             // turn count is at 25 with its order at 27. Both counts are set to match the entries
             // filled in, so only the nation number is out of place.
             Poke<int16_t>(b, kOffPhase + 3, 10);
             Poke<int16_t>(b, kOffPhase + 25, 8);
             for (int i = 0; i < 10; ++i) Poke<int16_t>(b, kOffPhase + 5 + 2 * i, 13);
             for (int i = 0; i < 8; ++i) Poke<int16_t>(b, kOffPhase + 27 + 2 * i, 13);
         }},
        {"a turn order naming a nation twice", [](std::vector<uint8_t>* b) {
             // Nation 3 is valid by itself, so only a check for repeats can refuse this order.
             Poke<int16_t>(b, kOffPhase + 25, 2);
             Poke<int16_t>(b, kOffPhase + 27, 3);
             Poke<int16_t>(b, kOffPhase + 29, 3);
         }},
        {"55 tokens in a game of 5", [](std::vector<uint8_t>* b) { Poke<int32_t>(b, kOffTokens, 55); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        c.spoil(&bad);
        // The empty case stays as it is, because Reseal needs four bytes to remove. Files cut to
        // 75 bytes or more get a CRC that fits their new content.
        if (bad.size() > 4) Reseal(&bad);
        // Starts each case from the same game, so that a load wrongly accepted in one cannot
        // affect the next comparison.
        SetUpRichGame();
        const std::vector<uint8_t> before = FileOfLiveState();
        const LoadResult r = ReadSaveGame(bad.data(), bad.size());
        EXPECT_FALSE(r.ok) << c.what;
        // A refusal must also carry a message for the caller to show.
        EXPECT_FALSE(r.error.empty()) << c.what;
        EXPECT_EQ(FileOfLiveState(), before) << c.what << ": the live state changed";
    }
}

TEST(GameFile, RoundsStopAtTheLastOneAFileMayHold) {
    SetUpRichGame();
    Round = kLastRound - 1;
    // The first call moves on to kLastRound and the second must stay there, since the round would
    // otherwise grow past what the reader accepts, as the refused Round 32767 shows.
    AdvanceRound();
    EXPECT_EQ(Round, kLastRound);
    AdvanceRound();
    EXPECT_EQ(Round, kLastRound);
    const std::vector<uint8_t> last = FileOfLiveState();
    EXPECT_TRUE(ReadSaveGame(last.data(), last.size()).ok);
}

TEST(GameFile, HugeOrBadRecordedMovesAreRefused) {
    SetUpRichGame();
    Options.flags |= kOptMovesRecorded;
    MoveLists[2].push_back(MoveRecord{10, 1, 10, 15, 1, 11, 14, 2, 1, 1});
    MoveCount[2] = 1;
    const std::vector<uint8_t> good = FileOfLiveState();
    const size_t counts = kMoveBlockOffset;
    // The counts are eleven words, 22 bytes, and the records follow. Only nation 2 has a move, so
    // its record comes first.
    const size_t first_record = counts + 22;
    struct Case {
        const char* what;
        size_t offset;
        int16_t value;
        // Tells whether the value replaces a whole count of two bytes or a single byte inside a
        // record.
        bool word;
    };
    const Case cases[] = {
        {"count far beyond the file", counts + 2 * 2, 30000, true},
        {"negative count", counts + 2 * 3, -5, true},
        {"count above the recording buffer", counts + 2 * 4, 1001, true},
        {"nation 0 has moves", counts, 1, true},
        {"kind 0", first_record + 8, 0, false},
        {"kind 12", first_record + 8, 12, false},
        {"destination 200", first_record + 5, 200, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        if (c.word)
            Poke<int16_t>(&bad, c.offset, c.value);
        else
            bad[c.offset] = static_cast<uint8_t>(c.value);
        const LoadResult r = ReadSaveGame(bad.data(), bad.size());
        EXPECT_FALSE(r.ok) << c.what;
    }
}

TEST(GameFile, FlippedBytesNeverCrashTheReaderAndFailTheCrc) {
    SetUpRichGame();
    Options.flags |= kOptMovesRecorded;
    MoveLists[3].assign(4, MoveRecord{20, 1, 20, 15, 1, 21, 14, 2, 1, 1});
    MoveCount[3] = 4;
    const std::vector<uint8_t> good = FileOfLiveState();
    // The fixed seed makes every run damage the same bytes, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 400; ++i) {
        std::vector<uint8_t> bad = good;
        // Damage starts behind the 75-byte header and can reach the CRC itself.
        const size_t at = 75 + rng() % (bad.size() - 75);
        // The mask runs from 1 to 255 and is never 0, so the byte really changes.
        bad[at] ^= static_cast<uint8_t>(1 + rng() % 255);
        EXPECT_FALSE(SaveFileCrcOk(bad.data(), bad.size())) << at;
        // A damaged file may be accepted and replace the live game, so each pass starts from a
        // known one.
        SetUpRichGame();
        ReadSaveGame(bad.data(), bad.size());  // accepted or refused, never out of bounds
    }
    EXPECT_TRUE(SaveFileCrcOk(good.data(), good.size()));
}

TEST(GameFile, FailedWriteReportsAndKeepsTheOldFile) {
    ScratchDir dir;
    SetUpRichGame();
    ASSERT_TRUE(WriteGameFile("savgame1.dat", "first"));
    const std::vector<uint8_t> first = ReadBytes("savgame1.dat");
    // The directory does not exist, so no file can be created there.
    EXPECT_FALSE(WriteGameFile("nodir/savgame1.dat", "second"));
    ASSERT_EQ(std::system("mkdir savgame2.dat"), 0);  // a directory in the way of the rename
    EXPECT_FALSE(WriteGameFile("savgame2.dat", "second"));
    // Neither failure may touch a file saved earlier under another name.
    EXPECT_EQ(ReadBytes("savgame1.dat"), first);
}

TEST(GameFile, VersionGateOfRestores) {
    // The second argument lowers the oldest accepted version from 53 to 44. Version 43 is refused
    // either way, as it is by ReadSaveGame.
    EXPECT_TRUE(SaveVersionAccepted(53, false));
    EXPECT_FALSE(SaveVersionAccepted(52, false));
    EXPECT_TRUE(SaveVersionAccepted(44, true));
    EXPECT_FALSE(SaveVersionAccepted(43, true));
}

}  // namespace
