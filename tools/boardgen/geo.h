// Geography of the board: the coastline file, our own coast details and
// rivers, and the land mask rasterised from them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace boardgen {

constexpr int kMapW = 1716;
constexpr int kMapH = 568;

struct PointF {
  double x = 0, y = 0;
};

struct Projection {
  double lon_w = 0, lon_e = 1, lat_n = 1, lat_s = 0;
  PointF ToMap(double lon, double lat) const {
    return {(lon - lon_w) * kMapW / (lon_e - lon_w), (lat_n - lat) * kMapH / (lat_n - lat_s)};
  }
};

struct Polyline {
  std::string name;
  double width = 1;  // pixels
  std::vector<PointF> pts;  // map pixels
};

struct Geography {
  Projection proj;
  std::vector<std::vector<PointF>> rings;  // coastline rings, map pixels
  std::vector<Polyline> straits;           // water carved through land
  std::vector<Polyline> rivers;
  std::vector<Polyline> ranges;            // mountain ranges, painted as hills
};

// Reads the coastline file written by the extraction tool.
bool ReadCoastline(const std::string& path, Geography& geo, std::string& err);
// Reads our coast details: "strait <width> lon,lat ...", "river <NAME> <width> lon,lat ..."
// and "range <NAME> <width> lon,lat ...".
bool ReadDetails(const std::string& path, Geography& geo, std::string& err);

// 1 for land, 0 for water; row-major kMapW x kMapH.
std::vector<uint8_t> RasteriseLand(const Geography& geo);

// Calls fn(x, y) for every pixel within width/2 of the polyline.
template <class Fn>
void ForEachPixelNear(const Polyline& line, double width, Fn fn);

bool ParseLonLat(const std::string& tok, double& lon, double& lat);

}  // namespace boardgen

#include "geo_inl.h"
