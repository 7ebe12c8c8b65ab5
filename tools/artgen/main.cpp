// qv_artgen: draws the game's pictures from the descriptions under data/art.
//   qv_artgen build OUT_DIR [ART_DIR]     writes every picture as a GIF87a file into OUT_DIR, and
//                                         the nation-choice table "choose.tab"
//   qv_artgen contact OUT.png [ART_DIR [PICTURE...]]
// The board generator's pictures (the ground of the nation-choice board) are read from QUORVANE_DATA_DIR,
// or from OUT_DIR when building.
//                                         writes a contact sheet of every picture (or of the
//                                         named ones) with their plain areas and sprites outlined
#include <cstdio>
#include <cstdlib>
#include <string>

#include "canvas.h"
#include "contact.h"
#include "platform/gif.h"
#include "script.h"

#ifndef QV_ART_SOURCE_DIR
#define QV_ART_SOURCE_DIR "data/art"
#endif
#ifndef QV_BOARD_DATA_DIR
#define QV_BOARD_DATA_DIR "."
#endif

int main(int argc, char** argv) {
  const bool contact = argc >= 3 && std::string(argv[1]) == "contact";
  if (argc < 3 || (!contact && (argc > 4 || std::string(argv[1]) != "build"))) {
    std::fprintf(stderr, "usage: qv_artgen build OUT_DIR [ART_DIR] | qv_artgen contact OUT.png [ART_DIR [PICTURE...]]\n");
    return 2;
  }
  const std::string art_dir = argc >= 4 ? argv[3] : QV_ART_SOURCE_DIR;
  std::string board_dir = contact ? QV_BOARD_DATA_DIR : argv[2];
  if (const char* env = std::getenv("QUORVANE_DATA_DIR"); env && contact) board_dir = env;
  artgen::Art art;
  std::string err;
  if (!artgen::BuildArt(art_dir, board_dir, art, err)) {
    std::fprintf(stderr, "qv_artgen: %s\n", err.c_str());
    return 1;
  }
  if (contact) {
    if (argc > 4) {
      artgen::Art some;
      for (int k = 4; k < argc; ++k)
        if (const artgen::Picture* p = art.Find(argv[k])) some.pictures.push_back(*p);
      art = std::move(some);
    }
    if (!artgen::WriteContactSheet(art, argv[2], err)) {
      std::fprintf(stderr, "qv_artgen: %s\n", err.c_str());
      return 1;
    }
    return 0;
  }
  const std::string table = artgen::ChoiceTableText(art.nation_places);
  const std::string table_path = std::string(argv[2]) + "/choose.tab";
  FILE* tf = std::fopen(table_path.c_str(), "wb");
  if (!tf || std::fwrite(table.data(), 1, table.size(), tf) != table.size() || std::fclose(tf) != 0) {
    std::fprintf(stderr, "qv_artgen: cannot write %s\n", table_path.c_str());
    return 1;
  }
  uint8_t pal[768];
  artgen::Palette6(pal);
  for (const auto& p : art.pictures) {
    if (p.external) continue;
    const std::string path = std::string(argv[2]) + "/" + p.name;
    const auto bytes = plat::EncodeGif(p.canvas.px.data(), p.canvas.w, p.canvas.h, pal);
    FILE* f = bytes.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0) f = nullptr;
    if (!ok || !f) {
      std::fprintf(stderr, "qv_artgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
