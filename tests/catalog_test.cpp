// Catalogue files: writing, chained directory blocks, lookups and damaged directories.
#include "platform/catalog.h"

#include <cstring>

#include "platform/catalog_write.h"
#include "platform/files.h"
#include "tests/scratch_dir.h"

namespace {

// Handles are closed before the scratch directory is torn down, so no catalogue stays open on a
// file being removed. The slots are shared by the whole process, and handles left open would use
// them up for later tests.
class CatalogTest : public ScratchDirTest {
protected:
    void TearDown() override {
        plat::CatalogCloseAll();
        ScratchDirTest::TearDown();
    }
};

// The bytes depend on the seed and the position and wrap at 256, so entries with neighbouring
// seeds differ from the first byte on.
std::vector<uint8_t> Bytes(size_t size, int seed) {
    std::vector<uint8_t> v(size);
    for (size_t i = 0; i < size; ++i) v[i] = static_cast<uint8_t>(seed * 17 + i * 5);
    return v;
}

// `count` entries "E000.DAT".., sizes 0..49, type cycling 0..6; MINIMAP.GIF and a 12-character
// name among them when there is room.
std::vector<plat::CatalogSource> Sources(int count, int seed = 0) {
    std::vector<plat::CatalogSource> out;
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "E%03d.DAT", i);
        plat::CatalogSource s;
        s.name = name;
        s.type = static_cast<uint8_t>(i % 7);
        // The size follows from the index: with seed 0, entry 0 is empty, entry 1 has 13 bytes and
        // entry 2 has 26. Later tests expect these numbers, so a change here must be carried into
        // them.
        s.data = Bytes(static_cast<size_t>((i * 13 + seed) % 50), i + seed);
        out.push_back(s);
    }
    // Entry 40 exists only with more than 40 sources. The lower-case name is deliberate input for
    // the upper-casing, and the other fills all 12 bytes without a terminator.
    if (count > 40) {
        out[5].name = "minimap.gif";
        out[5].type = plat::kCatGif;
        out[40].name = "ABCDEFGHIJKL";
    }
    return out;
}

// The copy avoids an unaligned read, and the value is taken in the byte order of the machine. The
// caller must keep `at` + 4 within the image.
uint32_t Get32(const std::vector<uint8_t>& image, size_t at) {
    uint32_t v;
    std::memcpy(&v, image.data() + at, 4);
    return v;
}
void Put32(std::vector<uint8_t>& image, size_t at, uint32_t v) { std::memcpy(image.data() + at, &v, 4); }

// File offsets of the directory blocks, following the end markers of full blocks.
std::vector<size_t> BlockOffsets(const std::vector<uint8_t>& image, size_t blocks) {
    // A full block has 32 entries of 24 bytes and then its marker at byte 768. The link to the
    // next block is 12 bytes into the marker, at 780. This holds for full blocks only, so `blocks`
    // must not exceed the length of the chain.
    std::vector<size_t> out{0};
    while (out.size() < blocks) out.push_back(Get32(image, out.back() + 32 * 24 + 12));
    return out;
}

std::vector<uint8_t> Image(const std::vector<plat::CatalogSource>& sources) {
    std::vector<uint8_t> image;
    EXPECT_TRUE(plat::BuildCatalog(sources, image));
    return image;
}

TEST_F(CatalogTest, RoundTripThroughThreeChainedBlocks) {
    // 70 entries fill two blocks of 32 and put 6 in the third, so the end marker of that block is
    // at index 6.
    const auto sources = Sources(70);
    std::string error;
    ASSERT_TRUE(plat::WriteCatalog("qvrn.ct2", sources, &error)) << error;
    std::vector<uint8_t> image = Image(sources);
    EXPECT_EQ(Read("qvrn.ct2"), std::string(image.begin(), image.end()));  // same input, same bytes
    std::vector<size_t> blocks = BlockOffsets(image, 3);
    EXPECT_EQ(Get32(image, blocks[2] + 6 * 24 + 12), 0u);  // the third block ends the chain
    EXPECT_EQ(static_cast<uint8_t>(image[blocks[2] + 6 * 24]), 0xFF);

    // The file was written in lower case and is opened in upper case, so the name of the catalogue
    // must match without regard to case.
    plat::CatalogHandle h = plat::CatalogOpen("QVRN.CT2");
    ASSERT_NE(h, 0u);
    // Backwards, so that every block is re-entered from the first one.
    for (int i = static_cast<int>(sources.size()) - 1; i >= 0; --i) {
        const plat::CatalogSource& s = sources[static_cast<size_t>(i)];
        EXPECT_EQ(plat::CatalogEntrySize(h, s.name), static_cast<int64_t>(s.data.size())) << s.name;
        EXPECT_EQ(plat::CatalogEntryType(h, s.name), s.type) << s.name;
        std::vector<uint8_t> got;
        EXPECT_EQ(plat::CatalogReadEntry(h, s.name, got), plat::kCatOk) << s.name;
        EXPECT_EQ(got, s.data) << s.name;
        // The buffer has one byte more than the size passed in. That last byte must still be 0xEE
        // afterwards, which shows that the read stops at the end of the entry.
        std::vector<uint8_t> exact(s.data.size() + 1, 0xEE);
        EXPECT_EQ(plat::CatalogReadEntry(h, s.name, exact.data(), s.data.size()), plat::kCatOk);
        EXPECT_EQ(exact.back(), 0xEE);
    }

    std::vector<plat::CatalogEntry> listed;
    ASSERT_EQ(plat::ListCatalog("qvrn.ct2", listed), plat::kCatOk);
    ASSERT_EQ(listed.size(), sources.size());
    // The names are built with an explicit length, because a 12-character name has no terminating
    // zero in its field.
    EXPECT_EQ(std::string(listed[69].name, 8), "E069.DAT");
    EXPECT_EQ(std::string(listed[40].name, 12), "ABCDEFGHIJKL");
}

TEST_F(CatalogTest, NamesCompareUpperCasedOverTwelveBytes) {
    ASSERT_TRUE(plat::WriteCatalog("qvrn.ct2", Sources(70)));
    plat::CatalogHandle h = plat::CatalogOpen("qvrn.ct2");
    ASSERT_NE(h, 0u);
    // A shorter name must not match as a prefix, and a name of 13 characters must not be cut to 12
    // and then match.
    struct Case { const char* name; int result; } cases[] = {
        {"minimap.gif", plat::kCatOk},   {"MiniMap.Gif", plat::kCatOk},   {"MINIMAP.GIF", plat::kCatOk},
        {"minimap", plat::kCatNoEntry},  {"minimap.gi", plat::kCatNoEntry}, {"nothere.dat", plat::kCatNoEntry},
        {"abcdefghijkl", plat::kCatOk},  {"ABCDEFGHIJK", plat::kCatNoEntry},
        {"ABCDEFGHIJKLM", plat::kCatNoEntry}, {"", plat::kCatNoEntry},
    };
    for (const Case& c : cases) {
        plat::CatalogEntry e;
        EXPECT_EQ(plat::CatalogFind(h, c.name, &e), c.result) << c.name;
        // The size call returns errors as negative numbers, so a result of zero or more means that
        // the entry was found.
        EXPECT_EQ(plat::CatalogEntrySize(h, c.name) >= 0, c.result == plat::kCatOk) << c.name;
    }
    plat::CatalogEntry e;
    ASSERT_EQ(plat::CatalogFind(h, "minimap.gif", &e), plat::kCatOk);
    EXPECT_EQ(std::string(e.name, 11), "MINIMAP.GIF");
    EXPECT_EQ(e.name[11], '\0');
    EXPECT_EQ(e.type, plat::kCatGif);
}

TEST_F(CatalogTest, EndMarkerWithOffsetZeroEndsTheSearch) {
    // A second complete catalogue is appended behind the first. Its directory is well formed, but
    // nothing links to it while the first marker holds offset 0.
    std::vector<uint8_t> image = Image(Sources(3));
    const size_t appended = image.size();
    std::vector<uint8_t> more = Image({{"HIDDEN.DAT", 0, 0, Bytes(10, 1)}});
    image.insert(image.end(), more.begin(), more.end());
    WriteBytes("cat.ct", image);
    plat::CatalogHandle h = plat::CatalogOpen("cat.ct");
    ASSERT_NE(h, 0u);
    EXPECT_EQ(plat::CatalogEntrySize(h, "E002.DAT"), 26);
    EXPECT_EQ(plat::CatalogEntrySize(h, "HIDDEN.DAT"), plat::kCatNoEntry);
    // The file is about to be rewritten, so the handle to its old content is closed first.
    plat::CatalogClose(h);

    // The same data chained from the marker is found: the block behind is a real one.
    Put32(image, 3 * 24 + 12, static_cast<uint32_t>(appended));
    WriteBytes("cat.ct", image);
    h = plat::CatalogOpen("cat.ct");
    // Only the size is asked for. The data offset in the appended entry still counts from the
    // start of its own image, so its bytes would come from the wrong place.
    EXPECT_EQ(plat::CatalogEntrySize(h, "HIDDEN.DAT"), 10);
}

TEST_F(CatalogTest, LoopingChainEndsTheSearch) {
    std::vector<uint8_t> image = Image(Sources(70));
    std::vector<size_t> blocks = BlockOffsets(image, 3);
    // When the third block points back to the second, all 70 entries have been seen before the
    // loop closes. When the second points to itself, the third is cut off and 2 * 32 = 64 remain.
    // Either way the search must end with a plain miss, and the listing must not repeat entries.
    struct Case { const char* what; size_t marker; size_t target; bool third_reachable; } cases[] = {
        {"third block back to the second", blocks[2] + 6 * 24, blocks[1], true},
        {"second block to itself", blocks[1] + 32 * 24, blocks[1], false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = image;
        Put32(bad, c.marker + 12, static_cast<uint32_t>(c.target));
        WriteBytes("loop.ct", bad);
        plat::CatalogHandle h = plat::CatalogOpen("loop.ct");
        ASSERT_NE(h, 0u) << c.what;
        EXPECT_EQ(plat::CatalogEntrySize(h, "NOTHERE.DAT"), plat::kCatNoEntry) << c.what;
        EXPECT_EQ(plat::CatalogEntrySize(h, "E041.DAT") >= 0, true) << c.what;
        EXPECT_EQ(plat::CatalogEntrySize(h, "E069.DAT") >= 0, c.third_reachable) << c.what;
        std::vector<plat::CatalogEntry> listed;
        EXPECT_EQ(plat::ListCatalog("loop.ct", listed), plat::kCatOk) << c.what;
        EXPECT_EQ(listed.size(), c.third_reachable ? 70u : 64u) << c.what;
        plat::CatalogClose(h);
    }
}

TEST_F(CatalogTest, ChainLeavingTheFileIsAReadError) {
    std::vector<uint8_t> image = Image(Sources(70));
    std::vector<size_t> blocks = BlockOffsets(image, 3);
    // The first target is past the end. The second starts inside the file, but the 792 bytes of a
    // block do not fit into the last 100. The third would wrap around in 32 bits when the block
    // size is added, and so seem to lie inside.
    for (uint32_t target : {static_cast<uint32_t>(image.size() + 100), static_cast<uint32_t>(image.size() - 100),
                            0xFFFFFFF0u}) {
        std::vector<uint8_t> bad = image;
        Put32(bad, blocks[1] + 32 * 24 + 12, target);
        WriteBytes("out.ct", bad);
        plat::CatalogHandle h = plat::CatalogOpen("out.ct");
        ASSERT_NE(h, 0u);
        EXPECT_EQ(plat::CatalogEntrySize(h, "E069.DAT"), plat::kCatReadError) << target;
        EXPECT_EQ(plat::CatalogEntrySize(h, "NOTHERE.DAT"), plat::kCatReadError) << target;
        // Entry 41 is in the second block, which is searched before the bad link is followed. Only
        // names that need the third block fail.
        EXPECT_EQ(plat::CatalogEntrySize(h, "E041.DAT") >= 0, true) << target;
        EXPECT_EQ(plat::CatalogEntrySize(h, "E001.DAT") >= 0, true) << target;  // the first block again
        std::vector<plat::CatalogEntry> listed;
        EXPECT_EQ(plat::ListCatalog("out.ct", listed), plat::kCatReadError);
        plat::CatalogClose(h);
    }
}

TEST_F(CatalogTest, EntryBeyondTheEndOfTheFileIsAReadError) {
    std::vector<uint8_t> image = Image(Sources(3));
    const uint32_t file_size = static_cast<uint32_t>(image.size());
    const uint32_t offset1 = Get32(image, 1 * 24 + 12);
    // The offset is kept and the size is made to end at file_size + 1, the smallest possible
    // overshoot.
    Put32(image, 1 * 24 + 16, file_size - offset1 + 1);  // E001: one byte too long
    Put32(image, 2 * 24 + 12, file_size + 5);             // E002: starts after the end
    // Even a size of 0 does not excuse an offset behind the end of the file.
    Put32(image, 2 * 24 + 16, 0);
    WriteBytes("past.ct", image);
    plat::CatalogHandle h = plat::CatalogOpen("past.ct");
    ASSERT_NE(h, 0u);
    for (const char* name : {"E001.DAT", "E002.DAT"}) {
        std::vector<uint8_t> got;
        uint8_t buf[4096];
        plat::CatalogEntry e;
        // Each way of asking must give the same error, so no caller gets a size or type for data
        // that cannot be read.
        EXPECT_EQ(plat::CatalogFind(h, name, &e), plat::kCatReadError) << name;
        EXPECT_EQ(plat::CatalogEntrySize(h, name), plat::kCatReadError) << name;
        EXPECT_EQ(plat::CatalogEntryType(h, name), plat::kCatReadError) << name;
        EXPECT_EQ(plat::CatalogReadEntry(h, name, got), plat::kCatReadError) << name;
        EXPECT_EQ(plat::CatalogReadEntry(h, name, buf, sizeof buf), plat::kCatReadError) << name;
    }
    // An empty entry within the file is valid, and the damage to its neighbours does not affect
    // it.
    EXPECT_EQ(plat::CatalogEntrySize(h, "E000.DAT"), 0);
}

TEST_F(CatalogTest, BufferSmallerThanTheEntryIsRefused) {
    ASSERT_TRUE(plat::WriteCatalog("small.ct", {{"BIG.DAT", 0, 0, Bytes(100, 3)}}));
    plat::CatalogHandle h = plat::CatalogOpen("small.ct");
    ASSERT_NE(h, 0u);
    std::vector<uint8_t> buf(120, 0xEE);
    // One byte short is refused before anything is copied, so the whole buffer keeps its filling.
    // There is no partial read.
    EXPECT_EQ(plat::CatalogReadEntry(h, "big.dat", buf.data(), 99), plat::kCatShort);
    EXPECT_EQ(buf, std::vector<uint8_t>(120, 0xEE));
    EXPECT_EQ(plat::CatalogReadEntry(h, "big.dat", nullptr, 0), plat::kCatShort);
    EXPECT_EQ(plat::CatalogReadEntry(h, "big.dat", buf.data(), 120), plat::kCatOk);
    EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + 100), Bytes(100, 3));
    // A larger buffer is accepted, and the bytes behind the 100 of the entry stay as they were.
    EXPECT_EQ(buf[100], 0xEE);
}

// The names are equal in both files, so a directory block kept from the other catalogue would
// still yield a match, but with the wrong size and data.
TEST_F(CatalogTest, HeldBlockFollowsTheCatalogueAsked) {
    // Two catalogues with the same names and different data.
    ASSERT_TRUE(plat::WriteCatalog("a.ct", Sources(70, 0)));
    ASSERT_TRUE(plat::WriteCatalog("b.ct", Sources(70, 9)));
    plat::CatalogHandle a = plat::CatalogOpen("a.ct");
    plat::CatalogHandle b = plat::CatalogOpen("b.ct");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    ASSERT_NE(a, b);
    const auto sa = Sources(70, 0), sb = Sources(70, 9);
    // The indices jump between the three blocks while the catalogue changes as well. Steps 4 and 5
    // ask for entry 69 in the same catalogue twice, which covers the repeated lookup.
    const int order[] = {69, 0, 33, 1, 69, 69, 2, 68, 31, 64};
    for (int k = 0; k < 10; ++k) {
        const int i = order[k];
        plat::CatalogHandle h = (k % 3 == 0) ? a : b;
        const auto& want = (h == a) ? sa : sb;
        std::vector<uint8_t> got;
        ASSERT_EQ(plat::CatalogReadEntry(h, want[static_cast<size_t>(i)].name, got), plat::kCatOk) << k;
        EXPECT_EQ(got, want[static_cast<size_t>(i)].data) << "step " << k;
    }
}

TEST_F(CatalogTest, OpeningAndHandles) {
    EXPECT_EQ(plat::CatalogOpen("missing.ct"), 0u);
    // 500 bytes are less than the 792 of one directory block, so the open itself fails and returns
    // 0.
    WriteBytes("short.ct", std::vector<uint8_t>(500, 0));
    EXPECT_EQ(plat::CatalogOpen("short.ct"), 0u);  // no whole first block

    Write("no_data/QVRN.CT1", "");
    ASSERT_TRUE(plat::WriteCatalog("no_data/QVRN.CT1", Sources(2)));
    plat::CatalogHandle from_data = plat::CatalogOpen("qvrn.ct1");  // through the data directory
    ASSERT_NE(from_data, 0u);
    EXPECT_EQ(plat::CatalogEntrySize(from_data, "e001.dat"), 13);

    ASSERT_TRUE(plat::WriteCatalog("c.ct", Sources(2)));
    std::vector<plat::CatalogHandle> handles{from_data};
    // Together with the first handle these seven make eight, the number of slots.
    for (int i = 1; i < 8; ++i) {
        handles.push_back(plat::CatalogOpen("c.ct"));
        ASSERT_NE(handles.back(), 0u) << i;
    }
    EXPECT_EQ(plat::CatalogOpen("c.ct"), 0u);  // all slots in use
    plat::CatalogClose(handles[3]);
    plat::CatalogHandle again = plat::CatalogOpen("c.ct");
    ASSERT_NE(again, 0u);
    // The freed slot is used again under a new handle value. An old handle can therefore not reach
    // the catalogue that now occupies its slot.
    EXPECT_NE(again, handles[3]);
    EXPECT_EQ(plat::CatalogEntrySize(handles[3], "E001.DAT"), plat::kCatReadError);  // closed handle
    EXPECT_EQ(plat::CatalogEntrySize(again, "E001.DAT"), 13);
    // 0 is what a failed open returns, so passing it on gives an error and not another catalogue.
    EXPECT_EQ(plat::CatalogEntrySize(0, "E001.DAT"), plat::kCatReadError);
    plat::CatalogCloseAll();
    EXPECT_EQ(plat::CatalogEntrySize(again, "E001.DAT"), plat::kCatReadError);
}

TEST(CatalogWrite, RefusesNamesThatCannotBeLookedUp) {
    // Names must have 1 to 12 characters and stay distinct after upper-casing. A leading 0xFF is
    // refused because that byte marks the end of a block, and a search would stop there.
    struct Case { std::vector<std::string> names; bool ok; } cases[] = {
        {{"A.DAT", "B.DAT"}, true},
        {{"ABCDEFGHIJKL"}, true},
        {{"ABCDEFGHIJKLM"}, false},
        {{""}, false},
        {{"a.dat", "A.DAT"}, false},
        {{std::string("\xFF") + "X"}, false},
    };
    for (const Case& c : cases) {
        std::vector<plat::CatalogSource> sources;
        for (const std::string& n : c.names) sources.push_back({n, 0, 0, {}});
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_EQ(plat::BuildCatalog(sources, image, &error), c.ok) << c.names[0];
        // The error text is filled exactly when the catalogue is refused.
        EXPECT_EQ(error.empty(), c.ok) << c.names[0];
    }
    std::vector<uint8_t> empty;
    ASSERT_TRUE(plat::BuildCatalog({}, empty));
    // Without entries there is still one whole block of 33 * 24 = 792 bytes, and its first slot is
    // the end marker.
    ASSERT_EQ(empty.size(), 792u);
    EXPECT_EQ(empty[0], 0xFF);
}

}  // namespace
