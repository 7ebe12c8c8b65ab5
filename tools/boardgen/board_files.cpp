/*
 * Turns board data into little-endian byte images and back. The encoders append to a growing
 * buffer, and the decoders walk a cursor over the loaded bytes and stop at the first bad value
 * with a message in err. Shapes, outlines and adjacency lists share one frame: a four-byte length,
 * written as zero and patched once the body is complete, which the reader compares with the real
 * file length before it trusts any count. Flag records and route files have their own fixed
 * layouts. Encoder and decoder of a pair must change together, since the field order is held in
 * the code of both.
 */
#include "board_files.h"

#include <cstring>
#include <fstream>

namespace boardgen {
namespace {

// Append-only buffer that stores the low byte first, whatever the byte order of the host.
struct Out {
  std::vector<uint8_t> b;
  void U8(uint8_t v) { b.push_back(v); }
  // Keeps the low 16 bits, so negative values come out in two's complement: -30 is written as E2
  // FF and In::I16 reads it back as -30.
  void I16(int v) {
    b.push_back(uint8_t(v & 0xff));
    b.push_back(uint8_t((v >> 8) & 0xff));
  }
  void U32(uint32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(uint8_t(v >> (8 * k)));
  }
  // Overwrites four bytes that are already in the buffer; it does not grow it, so the place must
  // have been reserved earlier.
  void PatchU32(size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k));
  }
};

// Read cursor whose ok flag stays false after the first short read. Failed reads return 0 and
// leave pos alone, so callers can read several fields and test ok once. It refers to the vector,
// which must outlive it.
struct In {
  const std::vector<uint8_t>& b;
  size_t pos = 0;
  bool ok = true;
  bool Need(size_t n) {
    if (pos + n > b.size()) ok = false;
    return ok;
  }
  uint8_t U8() { return Need(1) ? b[pos++] : 0; }
  int16_t I16() {
    if (!Need(2)) return 0;
    const int16_t v = int16_t(b[pos] | (b[pos + 1] << 8));
    pos += 2;
    return v;
  }
  int32_t I32() {
    if (!Need(4)) return 0;
    // Collected as unsigned, so that shifting a byte into the top bit does not touch a sign bit.
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= uint32_t(b[pos + k]) << (8 * k);
    pos += 4;
    return int32_t(v);
  }
};

// Every block file starts with the byte count of what follows.
bool BlockHeader(In& in, const std::vector<uint8_t>& b, std::string& err) {
  const uint32_t size = uint32_t(in.I32());
  // ok is tested first: it proves the file has at least four bytes, so the subtraction cannot wrap
  // below zero.
  if (!in.ok || size != b.size() - 4) {
    err = "byte count does not match the file length";
    return false;
  }
  // 131,070 bytes are 65,535 words and pass; 131,072 bytes are refused.
  if (size / 2 > kMaxBlockWords) {
    err = "data holds more than 65,535 words";
    return false;
  }
  return true;
}

}  // namespace

// Writes the fields one by one in the order of the packed struct, because DecodeTerrFlags copies
// each record back as a whole. The image is 2 + 160 * 35 = 5,602 bytes.
std::vector<uint8_t> EncodeTerrFlags(const std::array<TerrFlagRecord, 160>& recs) {
  Out o;
  o.I16(kTerrFlagVersion);
  for (const auto& r : recs) {
    o.U8(r.terrain);
    o.U8(r.site);
    o.U8(r.map_flags);
    for (int v : {r.token_x, r.token_y, r.ship_x, r.ship_y, r.city_x, r.city_y, r.limit_x, r.limit_y}) o.I16(v);
    o.U8(uint8_t(r.view_col));
    o.U8(uint8_t(r.view_row));
    for (uint8_t v : r.in_play) o.U8(v);
  }
  return o.b;
}

bool DecodeTerrFlags(const std::vector<uint8_t>& b, std::array<TerrFlagRecord, 160>& recs, std::string& err) {
  // This one length test covers the copies below, which do no bounds check of their own.
  if (b.size() < 2 + 160 * sizeof(TerrFlagRecord)) {
    err = "file shorter than the version word and 160 records";
    return false;
  }
  In in{b};
  const int v = in.I16();
  if (v != kTerrFlagVersion) {
    err = "version is " + std::to_string(v) + ", not 3";
    return false;
  }
  for (auto& r : recs) {
    std::memcpy(&r, &b[in.pos], sizeof r);  // the record is byte-exact and little-endian
    in.pos += sizeof r;
  }
  return true;
}

// Stores no row numbers with the runs. The first run of a row has its start as it is, later runs
// have it negated, and the reader takes a non-negative start as a new row. A row with runs 10-20
// and 30-35 becomes 10, 20, -30, 35. Runs must ascend, since a later run starting at 0 could not
// be marked.
std::vector<uint8_t> EncodeShapes(const std::vector<Shape>& shapes) {
  Out o;
  o.U32(0);
  for (const auto& s : shapes) {
    size_t spans = 0;
    // An empty row counts as one span because a placeholder pair is written for it.
    for (const auto& row : s.rows) spans += row.empty() ? 1 : row.size();
    o.I16(int(spans));
    o.I16(s.first_row);
    o.I16(s.last_row);
    for (const auto& row : s.rows) {
      if (row.empty()) {  // keeps the row count; no column lies in [1, 0]
        o.I16(1);
        o.I16(0);
        continue;
      }
      for (size_t k = 0; k < row.size(); ++k) {
        o.I16(k == 0 ? row[k].first : -row[k].first);
        o.I16(row[k].second);
      }
    }
  }
  // The length leaves out its own four bytes, as BlockHeader expects.
  o.PatchU32(0, uint32_t(o.b.size() - 4));
  return o.b;
}

// Rebuilds the rows from the signs of the run starts. On failure, shapes holds whatever was read
// up to the bad entry.
bool DecodeShapes(const std::vector<uint8_t>& b, std::vector<Shape>& shapes, std::string& err) {
  In in{b};
  if (!BlockHeader(in, b, err)) return false;
  shapes.assign(160, Shape{});
  for (int p = 0; p < 160; ++p) {
    Shape& s = shapes[p];
    const int n = in.I16();
    s.first_row = in.I16();
    s.last_row = in.I16();
    if (!in.ok || n < 1 || s.last_row < s.first_row) {
      err = "shape of position " + std::to_string(p) + " has no spans or bad rows";
      return false;
    }
    // Starts one row above the shape, so the first span moves it onto first_row.
    int row = s.first_row - 1;
    for (int k = 0; k < n; ++k) {
      int x0 = in.I16();
      const int x1 = in.I16();
      if (!in.ok) {
        err = "file ends inside the shape of position " + std::to_string(p);
        return false;
      }
      if (x0 >= 0) {
        ++row;
        s.rows.emplace_back();
      } else {
        x0 = -x0;
      }
      // A negative start continues a row, so it cannot come before a row has been opened.
      if (s.rows.empty()) {
        err = "shape of position " + std::to_string(p) + " starts with a continuing span";
        return false;
      }
      // The placeholder 1, 0 of an empty row has opened its row above but adds no run to it.
      if (x0 <= x1) s.rows.back().push_back({int16_t(x0), int16_t(x1)});
    }
    // Ties the row count to the header: rows 5..7 need exactly three non-negative starts.
    if (row != s.last_row) {
      err = "shape of position " + std::to_string(p) + " does not end on its last row";
      return false;
    }
  }
  if (in.pos != b.size()) {
    err = "bytes left after the 160 shapes";
    return false;
  }
  return true;
}

// Writes entries first to last, both included, so one outline list can be split over several
// files. Signs work as in the shapes: x values 12, 40, 55 on one row become 12, -40, -55.
std::vector<uint8_t> EncodeOutlines(const std::vector<Outline>& outlines, int first, int last) {
  Out o;
  o.U32(0);
  for (int t = first; t <= last; ++t) {
    const Outline& ol = outlines[t];
    size_t n = 0;
    for (const auto& row : ol.rows) n += row.empty() ? 1 : row.size();
    o.I16(int(n));
    // Stored one row too high because the reader steps down on each non-negative x, the first one
    // included.
    o.I16(ol.first_row - 1);
    for (const auto& row : ol.rows) {
      if (row.empty()) {
        o.I16(2000);  // moves down a row; lies right of every window
        continue;
      }
      for (size_t k = 0; k < row.size(); ++k) o.I16(k == 0 ? row[k] : -row[k]);
    }
  }
  o.PatchU32(0, uint32_t(o.b.size() - 4));
  return o.b;
}

// count must match the number of entries in this file. Entries are numbered from 0 within it, so
// messages for a file written from a later first are offset by that amount.
bool DecodeOutlines(const std::vector<uint8_t>& b, int count, std::vector<Outline>& outlines, std::string& err) {
  In in{b};
  if (!BlockHeader(in, b, err)) return false;
  outlines.assign(count, Outline{});
  for (int t = 0; t < count; ++t) {
    const int n = in.I16();
    outlines[t].first_row = in.I16() + 1;
    if (!in.ok || n < 0) {
      err = "bad outline header at entry " + std::to_string(t);
      return false;
    }
    for (int k = 0; k < n; ++k) {
      const int x = in.I16();
      if (!in.ok) {
        err = "file ends inside outline " + std::to_string(t);
        return false;
      }
      if (x >= 0) outlines[t].rows.emplace_back();
      if (outlines[t].rows.empty()) {
        err = "outline " + std::to_string(t) + " starts on no row";
        return false;
      }
      // The value 2000 has already opened its row, so an empty row comes back without a point.
      if (x < 2000) outlines[t].rows.back().push_back(int16_t(x < 0 ? -x : x));
    }
  }
  if (in.pos != b.size()) {
    err = "bytes left after the outlines";
    return false;
  }
  return true;
}

std::vector<uint8_t> EncodeAdjacency(const AdjLists& lists) {
  Out o;
  o.U32(0);
  for (const auto& l : lists) {
    o.I16(int(l.size()));
    for (int v : l) o.I16(v);
  }
  o.PatchU32(0, uint32_t(o.b.size() - 4));
  return o.b;
}

// Limits neighbours to 0..159, which lets later code use them as array indexes without another
// test. Symmetry and self-links are left to the checker.
bool DecodeAdjacency(const std::vector<uint8_t>& b, AdjLists& lists, std::string& err) {
  In in{b};
  if (!BlockHeader(in, b, err)) return false;
  lists.assign(160, {});
  for (int p = 0; p < 160; ++p) {
    const int n = in.I16();
    if (!in.ok || n < 0 || n > 159) {
      err = "bad list count for position " + std::to_string(p);
      return false;
    }
    for (int k = 0; k < n; ++k) {
      const int q = in.I16();
      if (!in.ok || q < 0 || q > 159) {
        err = "bad neighbour in the list of position " + std::to_string(p);
        return false;
      }
      lists[p].push_back(int16_t(q));
    }
  }
  if (in.pos != b.size()) {
    err = "bytes left after the 160 lists";
    return false;
  }
  return true;
}

// Lays out two tables of fixed length, then one pool of four-byte paths that both share. An entry
// holds its path count and the index of its first path: if the first pair has three paths, the
// second starts at index 3. Sea entries go on counting where coast stopped.
std::vector<uint8_t> EncodeRoutes(const RouteFile& routes) {
  Out o;
  std::vector<uint8_t> blob;
  auto table = [&](const std::vector<RouteEntry>& entries, int slots) {
    // Two zero words reserve the four bytes of the count, which is patched just below.
    o.I16(0);
    o.I16(0);
    const size_t count_at = o.b.size() - 4;
    o.PatchU32(count_at, uint32_t(entries.size()));
    for (int k = 0; k < slots; ++k) {
      if (k < int(entries.size())) {
        const RouteEntry& e = entries[k];
        o.U8(e.from);
        o.U8(e.to);
        o.I16(int(e.paths.size()));
        o.U32(uint32_t(blob.size() / 4));
        for (const auto& p : e.paths) blob.insert(blob.end(), p.begin(), p.end());
      } else {
        // Unused slots are filled with zeros, so the sea table and the pool lie at the same offset
        // in each route file.
        for (int z = 0; z < 8; ++z) o.U8(0);
      }
    }
  };
  o.U32(0);
  table(routes.coast, kCoastRouteSlots);
  table(routes.sea, kSeaRouteSlots);
  // Here the leading number is the size of the path pool alone, not of everything that follows.
  o.PatchU32(0, uint32_t(blob.size()));
  o.b.insert(o.b.end(), blob.begin(), blob.end());
  return o.b;
}

bool DecodeRoutes(const std::vector<uint8_t>& b, RouteFile& routes, std::string& err) {
  In in{b};
  const uint32_t blob_size = uint32_t(in.I32());
  // Size of all that precedes the pool: 4 + 4 + 8,320 + 4 + 22,080 = 30,412 bytes.
  const size_t head = 4 + 4 + 8 * kCoastRouteSlots + 4 + 8 * kSeaRouteSlots;
  if (!in.ok || b.size() != head + blob_size || blob_size % 4 != 0) {
    err = "path blob size does not match the file length";
    return false;
  }
  const size_t rows = blob_size / 4;
  auto table = [&](std::vector<RouteEntry>& entries, int slots, const char* name) {
    const int count = in.I32();
    if (count < 0 || count > slots) {
      err = std::string(name) + " table count out of range";
      return false;
    }
    entries.clear();
    for (int k = 0; k < slots; ++k) {
      RouteEntry e;
      e.from = in.U8();
      e.to = in.U8();
      const int n = in.I16();
      const int first = in.I32();
      // Slots past the count are read just to move the cursor over them; their content is not
      // checked.
      if (k >= count) continue;
      // Added as size_t, so a large first cannot overflow. With 10 paths in the pool, first 8 and
      // n 2 pass, n 3 fails.
      if (n < 0 || first < 0 || size_t(first) + size_t(n) > rows) {
        err = std::string(name) + " entry " + std::to_string(k) + " points outside the path blob";
        return false;
      }
      for (int j = 0; j < n; ++j) {
        std::array<uint8_t, 4> p;
        std::memcpy(p.data(), &b[head + 4 * size_t(first + j)], 4);
        e.paths.push_back(p);
      }
      entries.push_back(std::move(e));
    }
    return true;
  };
  // Both calls move the same cursor, so coast must be read before sea, in file order.
  return table(routes.coast, kCoastRouteSlots, "coast") && table(routes.sea, kSeaRouteSlots, "sea");
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& err) {
  // A failed open leaves the stream in a failed state, so the test after the write reports it too.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) {
    err = "cannot write " + path;
    return false;
  }
  return true;
}

// Replaces the old content of bytes. An empty file is no error here and is left for the decoders
// to refuse.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& err) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err = "cannot open " + path;
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace boardgen
