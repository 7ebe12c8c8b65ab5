/*
 * Reads board pictures as palette indices and, separately, works out from the geographic and board
 * sources which territory each pixel belongs to. The regions are computed once at full map size
 * and then sampled down, so both resolutions rest on the same data. On failure either function
 * returns false and leaves its output as it was.
 */
#include "board_view.h"

#include <gif_lib.h>

#include "geo.h"
#include "regions.h"
#include "table.h"

namespace artgen {

bool ReadBoardGif(const std::string& path, Canvas& out, std::string& err) {
  int code = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
  if (!gif) {
    err = "cannot open " + path + " (build the board data first)";
    return false;
  }
  const bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1 && gif->SWidth > 0 && gif->SHeight > 0 &&
                  gif->SWidth <= 4096 && gif->SHeight <= 4096;
  if (ok) {
    // The first image is the one copied. Its offset within the screen is added, and its bytes are
    // kept as palette indices without a look at the file's colour table.
    const SavedImage& im = gif->SavedImages[0];
    const GifImageDesc& d = im.ImageDesc;
    out = Canvas(gif->SWidth, gif->SHeight, 0);
    if (!d.Interlace)
      for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x) out.Put(d.Left + x, d.Top + y, im.RasterBits[size_t(y) * d.Width + x]);
  }
  DGifCloseFile(gif, &code);
  if (!ok) err = path + " is no readable GIF";
  return ok;
}

bool LoadBoardLand(const std::string& data_src_dir, BoardLand& out, std::string& err) {
  using namespace boardgen;
  Geography geo;
  Table table;
  BoardExtras extras;
  Regions rg;
  // The order matters: geo has to be loaded before its proj is passed on, and BuildRegions needs
  // all the rest. The chain stops at the first failure, so err is not overwritten by a later step.
  if (!ReadCoastline(data_src_dir + "/geo/coastline.txt", geo, err) ||
      !ReadDetails(data_src_dir + "/geo/details.txt", geo, err) ||
      !ReadTable(data_src_dir + "/board/territories.txt", geo.proj, table, err) ||
      !ReadExtras(data_src_dir + "/board/extras.txt", geo.proj, extras, err) ||
      !BuildRegions(geo, table, extras, rg, err))
    return false;
  for (const auto& r : table.rows) {
    if (r.pos < 0 || r.pos >= 160) continue;
    out.start_nation[r.pos] = r.start_nation;
    out.territory[r.name] = r.pos;
  }
  out.map_w = kMapW, out.map_h = kMapH;
  out.map_owner.assign(size_t(kMapW) * kMapH, -1);
  for (size_t i = 0; i < out.map_owner.size(); ++i)
    if (rg.land[i]) out.map_owner[i] = rg.land_owner[i];
  // The board pictures are the map scaled to 624 x 319: a pixel shows the middle of its block.
  out.owner.assign(size_t(out.w) * out.h, -1);
  out.zone.assign(size_t(out.w) * out.h, -1);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      // Doubling finds the middle in whole numbers: for a map 1248 wide, x 0 would read column 1
      // and x 623 column 1247.
      const int mx = (2 * x + 1) * kMapW / (2 * out.w), my = (2 * y + 1) * kMapH / (2 * out.h);
      const size_t i = size_t(my) * kMapW + mx;
      if (rg.land[i]) out.owner[size_t(y) * out.w + x] = rg.land_owner[i];
      const int p = rg.label[i];
      if (p >= 0 && table.rows[size_t(p)].kind == Kind::kLand) out.zone[size_t(y) * out.w + x] = p;
    }
  return true;
}

}  // namespace artgen
