/*
 * Decodes the binary board files, whose numbers are little-endian. Each reader loads its file
 * whole, compares the size with what the format needs, and then picks fields out by offset, so the
 * bounds checks must come before the reads they cover. ReadBoard chains the flag file and the
 * three adjacency files and stops at the first failure, with the reason in err and the output
 * partly filled.
 */
#include "board_read.h"

#include <cstdio>

namespace bpmgen {

namespace {

bool ReadWhole(const std::string& path, std::vector<uint8_t>& out, std::string& err) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        err = "cannot open " + path;
        return false;
    }
    out.clear();
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
    // fread returns a short count both at the end of the file and on an error, so ferror has to
    // tell them apart while the file is still open.
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    if (!ok) err = "cannot read " + path;
    return ok;
}

// The cast to 16 bits restores the sign: bytes FF FF give -1. The caller must have checked that at
// + 1 lies inside the buffer.
int S16(const std::vector<uint8_t>& b, size_t at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); }

}  // namespace

bool IsOpenSea(int p) {
    switch (p) {
        case 17: case 35: case 51: case 60: case 77: case 89: case 125: case 134: return true;
        default: return false;
    }
}

int TerritoryOf(int p) {
    switch (p) {
        case 157: return 57;
        case 158: return 13;
        case 159: return 135;
        default: return p;
    }
}

bool ReadTerrFlagFile(const std::string& path, std::array<TerritoryFlags, kPositions>& out, std::string& err) {
    std::vector<uint8_t> b;
    if (!ReadWhole(path, b, err)) return false;
    constexpr size_t kRecord = 35;
    // Two version bytes and 160 records of 35 make 5602 bytes. Longer files pass, and the rest is
    // not read.
    if (b.size() < 2 + kPositions * kRecord) {
        err = path + ": shorter than 160 records";
        return false;
    }
    if (S16(b, 0) != 3) {
        err = path + ": version " + std::to_string(S16(b, 0)) + ", expected 3";
        return false;
    }
    for (int p = 0; p < kPositions; ++p) {
        const uint8_t* r = b.data() + 2 + p * kRecord;
        TerritoryFlags& t = out[p];
        t.coastal = (r[0] & 0x02) != 0;
        t.start_nation = r[0] >> 4;
        // Byte 1 packs three fields: bits 3..5 the limit, bit 6 the city site, bit 7 the flood
        // plain. A8 hex gives limit 5, no city site and a flood plain.
        t.pop_limit = (r[1] >> 3) & 7;
        t.city_site = (r[1] & 0x40) != 0;
        t.flood_plain = (r[1] & 0x80) != 0;
        t.ai_flag = (r[2] & 0x01) != 0;
        // The fourteen variant bytes are 21..34, the last of the record.
        for (int v = 0; v < kBoardVariants; ++v) t.in_play[v] = r[21 + v] != 0;
        // Four bits can hold up to 15, so 10..15 must be refused here.
        if (t.start_nation > 9) {
            err = path + ": position " + std::to_string(p) + " names start nation " + std::to_string(t.start_nation);
            return false;
        }
    }
    return true;
}

bool ReadAdjacencyFile(const std::string& path, std::array<std::vector<int>, kPositions>& out, std::string& err) {
    std::vector<uint8_t> b;
    if (!ReadWhole(path, b, err)) return false;
    if (b.size() < 4) {
        err = path + ": no byte count";
        return false;
    }
    // The count leaves out its own four bytes. The top byte is widened before the shift because 24
    // places could overflow an int.
    const size_t count = b[0] | (b[1] << 8) | (b[2] << 16) | (size_t{b[3]} << 24);
    if (count != b.size() - 4) {
        err = path + ": byte count " + std::to_string(count) + " but " + std::to_string(b.size() - 4) + " bytes follow";
        return false;
    }
    size_t at = 4;
    for (int p = 0; p < kPositions; ++p) {
        if (at + 2 > b.size()) {
            err = path + ": ends in the list of position " + std::to_string(p);
            return false;
        }
        const int n = S16(b, at);
        at += 2;
        // The sign is tested first, since a negative count turned into size_t would become huge.
        // Each entry takes two bytes, so the whole list is known to fit before the loop reads it.
        if (n < 0 || at + 2 * size_t(n) > b.size()) {
            err = path + ": bad count " + std::to_string(n) + " for position " + std::to_string(p);
            return false;
        }
        out[p].clear();
        for (int k = 0; k < n; ++k, at += 2) {
            const int q = S16(b, at);
            if (q < 0 || q >= kPositions) {
                err = path + ": position " + std::to_string(p) + " has neighbour " + std::to_string(q);
                return false;
            }
            out[p].push_back(q);
        }
    }
    return true;
}

bool ReadBoard(const std::string& dir, BoardData& out, std::string& err) {
    return ReadTerrFlagFile(dir + "/terrflag.dat", out.flags, err) &&
           ReadAdjacencyFile(dir + "/landadj.dat", out.land, err) &&
           ReadAdjacencyFile(dir + "/coastadj.dat", out.coast, err) &&
           ReadAdjacencyFile(dir + "/seaadj.dat", out.sea, err);
}

}  // namespace bpmgen
