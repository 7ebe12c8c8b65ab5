/*
 * Turns two text files into a land mask in map pixels. ReadCoastline must run before ReadDetails
 * on the same Geography, because the details are given in degrees and converted with the
 * projection the coastline file supplies. RasteriseLand then fills the rings and carves the
 * straits; rivers and ranges are stored but leave the mask unchanged. Both readers append to the
 * Geography and may leave it partly filled when they fail.
 */
#include "geo.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace boardgen {

// Both numbers must use up their whole side of the comma: "12.5,41.9" passes, while "12.5x,41.9"
// fails because stod stops at 4 and the comma is at 5. A side with no number makes stod throw,
// which also gives false.
bool ParseLonLat(const std::string& tok, double& lon, double& lat) {
  const auto comma = tok.find(',');
  if (comma == std::string::npos) return false;
  try {
    size_t used = 0;
    lon = std::stod(tok.substr(0, comma), &used);
    if (used != comma) return false;
    const std::string rest = tok.substr(comma + 1);
    lat = std::stod(rest, &used);
    return used == rest.size();
  } catch (...) {
    return false;
  }
}

bool ReadCoastline(const std::string& path, Geography& geo, std::string& err) {
  std::ifstream in(path);
  if (!in) {
    err = "cannot open " + path;
    return false;
  }
  std::string line;
  int w = 0, h = 0;
  size_t want_rings = 0;
  bool have_proj = false;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string key;
    ls >> key;
    if (key == "frame") {
      ls >> w >> h;
      if (w != kMapW || h != kMapH) {
        err = path + ": frame is not 1716 x 568";
        return false;
      }
    } else if (key == "projection") {
      std::string kind;
      ls >> kind >> geo.proj.lon_w >> geo.proj.lon_e >> geo.proj.lat_n >> geo.proj.lat_s;
      if (!ls || kind != "equirectangular" || geo.proj.lon_e <= geo.proj.lon_w ||
          geo.proj.lat_n <= geo.proj.lat_s) {
        err = path + ": bad projection line";
        return false;
      }
      have_proj = true;
    } else if (key == "rings") {
      ls >> want_rings;
    } else if (key == "ring") {
      size_t n = 0;
      ls >> n;
      // Bounds the count before the vector is allocated, so a corrupt number can't demand huge
      // memory.
      if (!ls || n < 3 || n > 1000000) {
        err = path + ": bad ring count";
        return false;
      }
      std::vector<PointF> ring(n);
      for (auto& p : ring) {
        // Points are read straight from the following lines, so a blank or comment line inside a
        // ring is an error.
        if (!std::getline(in, line)) {
          err = path + ": file ends inside a ring";
          return false;
        }
        std::istringstream ps(line);
        ps >> p.x >> p.y;
        if (!ps) {
          err = path + ": bad point line '" + line + "'";
          return false;
        }
      }
      geo.rings.push_back(std::move(ring));
    } else {
      err = path + ": unknown line '" + line + "'";
      return false;
    }
  }
  // The ring total catches a file cut off cleanly between two rings.
  if (!have_proj || w == 0 || geo.rings.size() != want_rings) {
    err = path + ": missing frame, projection or rings";
    return false;
  }
  return true;
}

bool ReadDetails(const std::string& path, Geography& geo, std::string& err) {
  std::ifstream in(path);
  if (!in) {
    err = "cannot open " + path;
    return false;
  }
  std::string line;
  int lineno = 0;
  while (std::getline(in, line)) {
    ++lineno;
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    std::string key;
    if (!(ls >> key)) continue;
    Polyline pl;
    if (key == "strait") {
      ls >> pl.width;
    } else if (key == "river" || key == "range") {
      ls >> pl.name >> pl.width;
    } else {
      err = path + ":" + std::to_string(lineno) + ": unknown keyword " + key;
      return false;
    }
    std::string tok;
    while (ls >> tok) {
      double lon, lat;
      if (!ParseLonLat(tok, lon, lat)) {
        err = path + ":" + std::to_string(lineno) + ": bad point " + tok;
        return false;
      }
      pl.pts.push_back(geo.proj.ToMap(lon, lat));
    }
    // Written as !(width > 0) so that NaN fails too; an unreadable width becomes 0 and is caught
    // here.
    if (pl.pts.size() < 2 || !(pl.width > 0)) {
      err = path + ":" + std::to_string(lineno) + ": a line needs a width and two points";
      return false;
    }
    (key == "strait" ? geo.straits : key == "river" ? geo.rivers : geo.ranges).push_back(std::move(pl));
  }
  return true;
}

std::vector<uint8_t> RasteriseLand(const Geography& geo) {
  std::vector<uint8_t> land(size_t(kMapW) * kMapH, 0);
  std::vector<double> xs;
  for (int y = 0; y < kMapH; ++y) {
    const double yc = y + 0.5;
    xs.clear();
    for (const auto& ring : geo.rings) {
      const size_t n = ring.size();
      for (size_t i = 0; i < n; ++i) {
        const PointF a = ring[i], b = ring[(i + 1) % n];
        // The half-open test counts a vertex lying on the scanline once where the outline passes
        // through it, and skips horizontal edges, which would divide by zero.
        if ((a.y <= yc) != (b.y <= yc)) xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    }
    // Crossings of all rings are paired together, so a ring inside another cuts a hole, whatever
    // its direction.
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Fills pixels whose centres lie in the half-open span: crossings 2.3 and 5.5 give pixels 2
      // to 4, so adjoining spans don't share one.
      const int x0 = std::max(0, int(std::ceil(xs[k] - 0.5)));
      const int x1 = std::min(kMapW - 1, int(std::ceil(xs[k + 1] - 0.5)) - 1);
      for (int x = x0; x <= x1; ++x) land[size_t(y) * kMapW + x] ^= 1;
    }
  }
  // Carved last, so that water wins over the filled rings.
  for (const auto& s : geo.straits)
    ForEachPixelNear(s, s.width, [&](int x, int y) { land[size_t(y) * kMapW + x] = 0; });
  return land;
}

}  // namespace boardgen
