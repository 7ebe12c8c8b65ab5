/*
 * Turns the map files into blocks of 16-bit words with tables of pointers into them. Each parser
 * walks its file through a BlockReader, checks the records while filling a local block, and
 * publishes block and pointers after the last record has passed, so bad data leaves the globals as
 * they were. The pointers lead into the vectors, which must not be resized while the tables are in
 * use. RemoveOutOfPlayPositions then edits the loaded adjacency lists in place and needs
 * TerrInPlay set beforehand.
 */
#include "core/state/mapdata.h"

#include <cstdio>
#include <cstring>

#include "core/state/exit.h"
#include "core/state/terrflag.h"
#include "platform/files.h"

std::vector<int16_t> ShapeData;
const int16_t* TerrShapes[kPositions];
std::vector<int16_t> BorderData1, BorderData2;
const int16_t* TerrBorders[kBorderTerritories];
std::vector<int16_t> LandAdjData, CoastAdjData, SeaAdjData;
int16_t* LandAdj[kPositions];
int16_t* CoastAdj[kPositions];
int16_t* SeaAdj[kPositions];
uint8_t LandAdjMatrix[kTerritories][kTerritories];

namespace {

constexpr size_t kMaxBlockBytes = 65535u * 2u;  // the block is counted in 16-bit words

// Reads the byte count and walks the words of the block, checking every read against both the
// declared count and the file.
class BlockReader {
public:
    BlockReader(const std::vector<uint8_t>& bytes, const char* name, std::string* error)
        : bytes_(bytes), name_(name), error_(error) {}

    bool Begin() {
        if (bytes_.size() < 4) return Fail("shorter than its byte count");
        uint32_t count;
        std::memcpy(&count, bytes_.data(), 4);
        if (count % 2 != 0) return Fail("odd byte count");
        if (count > kMaxBlockBytes) return Fail("byte count above the block limit");
        // The size is at least 4 here, so the subtraction cannot wrap. Bytes beyond the declared
        // count are ignored.
        if (count > bytes_.size() - 4) return Fail("byte count larger than the file");
        words_ = count / 2;
        return true;
    }
    size_t words() const { return words_; }
    size_t pos() const { return pos_; }
    bool Next(int16_t* out) {
        if (pos_ >= words_) return Fail("record runs past the byte count");
        std::memcpy(out, bytes_.data() + 4 + pos_ * 2, 2);
        ++pos_;
        return true;
    }
    bool Fail(const char* what) {
        // The first message stays: when Next has failed, its text is kept and the caller's FailAt
        // just passes false along. The error string must therefore be empty when parsing starts.
        if (error_->empty()) *error_ = std::string(name_) + ": " + what + "\n";
        return false;
    }
    bool FailAt(const char* what, int record) {
        char text[120];
        std::snprintf(text, sizeof text, "%s in record %d", what, record);
        return Fail(text);
    }

private:
    const std::vector<uint8_t>& bytes_;
    const char* name_;
    std::string* error_;
    size_t words_ = 0;
    size_t pos_ = 0;
};

// Returns true or not at all: ExitProgram does not return, and the message set here makes its
// status 1.
bool ReadFileOrFail(const char* name, std::vector<uint8_t>* bytes) {
    if (plat::ReadWholeFile(name, *bytes)) return true;
    std::snprintf(ExitMessage, sizeof ExitMessage, "Can't find %s\n", name);
    ExitProgram();
}

bool InColumn(int x) { return x >= 0 && x < kMapWidth; }
// Leaves room for points right of the map, whose last column is 1715, and is small enough that the
// shift by 8 still fits 16 bits.
constexpr int kMaxOutlineX = 4000;

}  // namespace

bool AdjContains(const int16_t* list, int position) {
    const int n = AdjCount(list);
    for (int i = 0; i < n; ++i)
        if (list[1 + i] == position) return true;
    return false;
}

bool ParseShapeFile(const std::vector<uint8_t>& bytes, const char* name, std::string* error) {
    BlockReader in(bytes, name, error);
    if (!in.Begin()) return false;
    std::vector<int16_t> block(in.words());
    // Offsets are collected first, because TerrShapes may change only once the whole file has
    // passed.
    size_t starts[kPositions];
    for (int p = 0; p < kPositions; ++p) {
        starts[p] = in.pos();
        int16_t count = 0, first = 0, last = 0;
        if (!in.Next(&count) || !in.Next(&first) || !in.Next(&last)) return in.FailAt("short record", p);
        if (count < 0) return in.FailAt("negative span count", p);
        if (first < 0 || last >= kMapHeight || first > last) return in.FailAt("row out of range", p);
        block[starts[p]] = count;
        block[starts[p] + 1] = first;
        block[starts[p] + 2] = last;
        int row = first;
        for (int s = 0; s < count; ++s) {
            int16_t x0 = 0, x1 = 0;
            if (!in.Next(&x0) || !in.Next(&x1)) return in.FailAt("short span list", p);
            // The first span lies on the record's first row, so only later ones can move down.
            // With first 10, the starts 5, -20, 7 fall on rows 10, 10, 11.
            if (s > 0 && x0 >= 0) ++row;
            // A span whose end lies left of its start is empty; it only keeps the row count.
            const int start = x0 < 0 ? -x0 : x0;
            // The sign was removed in int, so even -32768 becomes 32768 and is rejected here
            // instead of overflowing.
            if (!InColumn(start) || !InColumn(x1)) return in.FailAt("column out of range", p);
            if (row > last) return in.FailAt("spans beyond the last row", p);
            // Both reads have already advanced pos(), so the pair belongs one and two words behind
            // it.
            block[in.pos() - 2] = x0;
            block[in.pos() - 1] = x1;
        }
    }
    ShapeData = std::move(block);
    for (int p = 0; p < kPositions; ++p) TerrShapes[p] = ShapeData.data() + starts[p];
    return true;
}

// Fills the TerrBorders entries from first_terr to first_terr + count - 1; the caller must keep
// that range within kBorderTerritories.
bool ParseBorderFile(const std::vector<uint8_t>& bytes, int first_terr, int count, std::vector<int16_t>* out,
                     const char* name, std::string* error) {
    BlockReader in(bytes, name, error);
    if (!in.Begin()) return false;
    std::vector<int16_t> block(in.words());
    std::vector<size_t> starts(count);
    for (int t = 0; t < count; ++t) {
        starts[t] = in.pos();
        int16_t n = 0, row0 = 0;
        if (!in.Next(&n) || !in.Next(&row0)) return in.FailAt("short record", first_terr + t);
        if (n < 0) return in.FailAt("negative count", first_terr + t);
        // Every non-negative value moves down a row before it is plotted, so the record's row is
        // the one above the first row drawn.
        if (row0 < -1 || row0 >= kMapHeight) return in.FailAt("row out of range", first_terr + t);
        block[starts[t]] = n;
        // The stored row is shifted by 6, while the checks below go on with the unshifted one.
        block[starts[t] + 1] = static_cast<int16_t>(row0 + 6);
        // With row0 at -1, the first non-negative x lands on row 0, the top of the map.
        int row = row0;
        for (int i = 0; i < n; ++i) {
            int16_t x = 0;
            if (!in.Next(&x)) return in.FailAt("short outline", first_terr + t);
            if (x >= 0) ++row;
            // Points right of the map are never plotted; they may stand in for an empty row.
            if ((x < 0 ? -x : x) > kMaxOutlineX) return in.FailAt("column out of range", first_terr + t);
            if (row >= kMapHeight) return in.FailAt("outline beyond the last row", first_terr + t);
            // The shift enlarges the magnitude and keeps the sign, since a negative x means
            // staying on the same row: 100 becomes 108 and -100 becomes -108.
            block[in.pos() - 1] = static_cast<int16_t>(x < 0 ? x - 8 : x + 8);
        }
    }
    *out = std::move(block);
    // The pointers are taken from the caller's vector, which now owns the words and has to outlive
    // their use.
    for (int t = 0; t < count; ++t) TerrBorders[first_terr + t] = out->data() + starts[t];
    return true;
}

// One parser serves any of the adjacency tables: lists must have kPositions entries, and its
// pointers are writable so that the lists can be shortened later.
bool ParseAdjacencyFile(const std::vector<uint8_t>& bytes, std::vector<int16_t>* out, int16_t** lists,
                        const char* name, std::string* error) {
    BlockReader in(bytes, name, error);
    if (!in.Begin()) return false;
    std::vector<int16_t> block(in.words());
    size_t starts[kPositions];
    for (int p = 0; p < kPositions; ++p) {
        starts[p] = in.pos();
        int16_t n = 0;
        if (!in.Next(&n)) return in.FailAt("short record", p);
        if (n < 0 || n >= kPositions) return in.FailAt("neighbour count out of range", p);
        block[starts[p]] = n;
        for (int i = 0; i < n; ++i) {
            int16_t q = 0;
            if (!in.Next(&q)) return in.FailAt("short neighbour list", p);
            // Neighbours are later used as indexes into TerrInPlay, so a value outside the
            // positions must not get through.
            if (q < 0 || q >= kPositions) return in.FailAt("neighbour out of range", p);
            block[in.pos() - 1] = q;
        }
    }
    *out = std::move(block);
    for (int p = 0; p < kPositions; ++p) lists[p] = out->data() + starts[p];
    return true;
}

void LoadTerrShapes() {
    std::vector<uint8_t> bytes;
    ReadFileOrFail("mapdataz.dat", &bytes);
    std::string error;
    if (!ParseShapeFile(bytes, "mapdataz.dat", &error)) FatalError(error.c_str());
}

void LoadTerrBorders() {
    std::vector<uint8_t> bytes;
    std::string error;
    ReadFileOrFail("borders1.dat", &bytes);
    // The first file covers territories 0..64 and the second 65..156, together the 157 entries.
    // Each needs its own vector, as loading the second must not move the words the first 65
    // pointers lead to.
    if (!ParseBorderFile(bytes, 0, 65, &BorderData1, "borders1.dat", &error)) FatalError(error.c_str());
    ReadFileOrFail("borders2.dat", &bytes);
    if (!ParseBorderFile(bytes, 65, 92, &BorderData2, "borders2.dat", &error)) FatalError(error.c_str());
}

void LoadMapShapes() {
    LoadTerrShapes();
    LoadTerrBorders();
}

void FreeMapData() {
    ShapeData.clear();
    ShapeData.shrink_to_fit();
    BorderData1.clear();
    BorderData1.shrink_to_fit();
    BorderData2.clear();
    BorderData2.shrink_to_fit();
    LandAdjData.clear();
    CoastAdjData.clear();
    SeaAdjData.clear();
    // AdjCount and WalkShape take a null pointer as empty, so clearing the tables keeps them from
    // reading released blocks.
    for (int p = 0; p < kPositions; ++p) {
        TerrShapes[p] = nullptr;
        LandAdj[p] = CoastAdj[p] = SeaAdj[p] = nullptr;
    }
    for (const int16_t*& b : TerrBorders) b = nullptr;
}

// Shortens the lists for good: a position put back into play later returns only when the adjacency
// data is parsed again. Just the neighbours are filtered, so a position out of play keeps its own
// list.
void RemoveOutOfPlayPositions() {
    int16_t** tables[3] = {LandAdj, CoastAdj, SeaAdj};
    for (int16_t** lists : tables) {
        for (int p = 0; p < kPositions; ++p) {
            int16_t* list = lists[p];
            if (list == nullptr) continue;
            int kept = 0;
            for (int i = 0; i < list[0]; ++i) {
                const int16_t q = list[1 + i];
                // kept never runs ahead of i, so no unread entry is overwritten. The list 3, 4, 7,
                // 9 with 7 out of play becomes 2, 4, 9, and the old last word stays unused behind
                // it.
                if (TerrInPlay[q] != 0) list[1 + kept++] = q;
            }
            list[0] = static_cast<int16_t>(kept);
        }
    }
    // Cleared first, so that pairs from an earlier run do not survive the rebuild.
    std::memset(LandAdjMatrix, 0, sizeof LandAdjMatrix);
    for (int p = 0; p < kTerritories; ++p) {
        const int16_t* list = LandAdj[p];
        for (int i = 0; i < AdjCount(list); ++i) {
            const int q = list[1 + i];
            // A list may name positions from kTerritories upwards, which have no column in the
            // matrix.
            if (q < kTerritories) LandAdjMatrix[p][q] = 1;
        }
    }
}
