// A small complete data set for running the program: five catalogues, the board files of a
// synthetic board and territory plans that lead every computer nation to its home. Each nation
// j has one home position (kHome[j]) whose shape is a short row that stays visible in the map
// window after the map is centred on the nation, so a script can click it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/state/nation.h"
#include "core/state/terrflag.h"
#include "platform/catalog_write.h"
#include "platform/gif.h"
#include "ui/mapview.h"

namespace gamedata {

constexpr int kHome[10] = {0, 2, 22, 32, 42, 52, 62, 82, 92, 102};

inline void Put16(std::vector<uint8_t>& b, int v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Write(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The map window's origin after the map is centred on nation n on a board of variant v.
inline void CentredOrigin(int n, int variant, bool more_than_three, int* ox, int* oy) {
    int index = n;
    if (n == 2 && more_than_three) index = 0;
    int col = NationViewCol[index];
    if (col < ScrollMinXByVariant[variant]) col = ScrollMinXByVariant[variant];
    if (col > ScrollMaxXByVariant[variant]) col = ScrollMaxXByVariant[variant];
    int row = NationViewRow[index];
    row = row < 0 ? 0 : (row > 7 ? 7 : row);
    *ox = col * 78;
    *oy = (row / 2) * 71 + (row % 2) * 35;
}

// Where the home of nation n lies on the map: the middle of the window once centred.
inline void HomeMapPoint(int n, int variant, bool more_than_three, int* mx, int* my) {
    int ox, oy;
    CentredOrigin(n, variant, more_than_three, &ox, &oy);
    *mx = ox + 300 + 4 * n;
    *my = oy + 150 + 3 * n;
}

// The screen point a script clicks to choose nation n's home.
inline void HomeClickPoint(int n, int variant, bool more_than_three, int* x, int* y) {
    int ox, oy, mx, my;
    CentredOrigin(n, variant, more_than_three, &ox, &oy);
    HomeMapPoint(n, variant, more_than_three, &mx, &my);
    *x = mx - ox + 8;
    *y = my - oy + 6;
}

inline std::vector<uint8_t> Counted(const std::vector<int16_t>& words) {
    std::vector<uint8_t> b;
    Put32(b, static_cast<uint32_t>(words.size() * 2));
    for (int16_t w : words) Put16(b, w);
    return b;
}

// The board files of a synthetic board laid out for board variant `variant`.
inline void WriteBoard(const std::filesystem::path& dir, int variant, bool more_than_three) {
    TerrFlagRecord flags[kPositions] = {};
    std::vector<int16_t> shapes, land, coast, sea;
    int home_of[kPositions] = {};
    for (int n = 1; n <= 9; ++n) home_of[kHome[n]] = n;
    for (int p = 0; p < kPositions; ++p) {
        TerrFlagRecord& r = flags[p];
        r.terrain = static_cast<uint8_t>(home_of[p] << 4);
        r.site = 3 << 3;  // population limit 3
        r.token_x = static_cast<int16_t>((p % 20) * 80 + 20);
        r.token_y = static_cast<int16_t>((p / 20) * 60 + 20);
        r.limit_x = kNoLimitMarker;
        std::memset(r.in_play, 1, sizeof r.in_play);
        if (home_of[p] != 0) {
            int mx, my;
            HomeMapPoint(home_of[p], variant, more_than_three, &mx, &my);
            shapes.insert(shapes.end(), {1, static_cast<int16_t>(my), static_cast<int16_t>(my + 2),
                                         static_cast<int16_t>(mx - 3), static_cast<int16_t>(mx + 3),
                                         static_cast<int16_t>(mx - 3), static_cast<int16_t>(mx + 3),
                                         static_cast<int16_t>(mx - 3), static_cast<int16_t>(mx + 3)});
            shapes[shapes.size() - 9] = 3;
        } else if (p > 0 && home_of[p - 1] != 0) {
            // Plain land just below each home, for clicks on a territory that is no home.
            int mx, my;
            HomeMapPoint(home_of[p - 1], variant, more_than_three, &mx, &my);
            shapes.insert(shapes.end(), {1, static_cast<int16_t>(my + 4), static_cast<int16_t>(my + 4),
                                         static_cast<int16_t>(mx - 3), static_cast<int16_t>(mx + 3)});
        } else {
            shapes.insert(shapes.end(), {1, 567, 567, 1715, 1715});
        }
        const int16_t next = static_cast<int16_t>((p + 1) % kPositions);
        const int16_t prev = static_cast<int16_t>((p + kPositions - 1) % kPositions);
        land.insert(land.end(), {2, next, prev});
        coast.insert(coast.end(), {2, next, prev});
        sea.insert(sea.end(), {1, static_cast<int16_t>((p + 2) % kPositions)});
    }
    std::vector<uint8_t> flag_file;
    Put16(flag_file, kTerrFlagVersion);
    flag_file.resize(2 + sizeof flags);  // (an insert here trips a false array-bounds warning)
    std::memcpy(flag_file.data() + 2, flags, sizeof flags);
    Write(dir / "terrflag.dat", flag_file);
    Write(dir / "mapdataz.dat", Counted(shapes));
    for (const auto& [name, count] : {std::pair<const char*, int>{"borders1.dat", 65}, {"borders2.dat", 92}}) {
        std::vector<int16_t> w;
        for (int t = 0; t < count; ++t) w.insert(w.end(), {1, 100, 5});
        Write(dir / name, Counted(w));
    }
    Write(dir / "landadj.dat", Counted(land));
    Write(dir / "coastadj.dat", Counted(coast));
    Write(dir / "seaadj.dat", Counted(sea));
    std::vector<uint8_t> routes;
    Put32(routes, 0);
    Put32(routes, 0);
    routes.resize(routes.size() + 1040 * 8, 0);
    Put32(routes, 0);
    routes.resize(routes.size() + 2760 * 8, 0);
    for (int pc = 3; pc <= 8; ++pc) Write(dir / (std::to_string(pc) + ".RL"), routes);
}

// Territory plans for every nation and plan name: value 100 at the nation's home, 0 elsewhere.
// With sea_start, AFRICA's plan points at the open sea 17 instead, which no token may enter.
inline void WritePlans(const std::filesystem::path& dir, bool sea_start = false) {
    const char* codes[] = {"AFRC", "ITAL", "IBER", "ILLY", "THRC", "CRET", "ASIA", "ASSY", "BABL", "EGYP"};
    const int nation_of[] = {1, 2, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int c = 0; c < 10; ++c) {
        std::vector<uint8_t> plan(523, 0);
        plan[43 + (sea_start && nation_of[c] == 1 ? 17 : kHome[nation_of[c]])] = 100;
        for (int pc = 3; pc <= 8; ++pc)
            for (int v = 0; v <= 3; ++v) {
                char name[20];
                std::snprintf(name, sizeof name, "%s%d%d.bpm", codes[c], pc, v);
                Write(dir / name, plan);
            }
    }
}

// The game palette of the data set: colour 0 black, the others spread over the colour cube.
inline void Palette(uint8_t out[768]) {
    for (int i = 0; i < 256; ++i) {
        out[3 * i] = static_cast<uint8_t>(i == 0 ? 0 : 8 + (i * 37) % 56);
        out[3 * i + 1] = static_cast<uint8_t>(i == 0 ? 0 : 8 + (i * 23) % 56);
        out[3 * i + 2] = static_cast<uint8_t>(i == 0 ? 0 : 8 + (i * 11) % 56);
    }
}

// A 640 x 480 background of horizontal bands in one colour family.
inline plat::CatalogSource Background(const char* name, int colour) {
    uint8_t palette[768];
    Palette(palette);
    std::vector<uint8_t> pixels(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) pixels[y * 640 + x] = static_cast<uint8_t>(colour + ((y / 40) % 2));
    plat::CatalogSource e;
    e.name = name;
    e.type = plat::kCatGif;
    e.data = plat::EncodeGif(pixels.data(), 640, 480, palette);
    return e;
}

// A w x h picture of one colour with a frame of colour 0, which the nation choice leaves out.
inline plat::CatalogSource FramedPicture(const char* name, int w, int h, int colour) {
    uint8_t palette[768];
    Palette(palette);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h, 0);
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x) pixels[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(colour);
    plat::CatalogSource e;
    e.name = name;
    e.type = plat::kCatGif;
    e.data = plat::EncodeGif(pixels.data(), w, h, palette);
    return e;
}

// Five catalogues: the fonts and the nation pictures of a four-nation game in the first, the backgrounds of the set-up screens in the second,
// one small picture in each of the others; "pal.pal" beside them.
inline void WriteCatalogues(const std::filesystem::path& dir) {
    uint8_t palette[768];
    Palette(palette);
    const uint8_t pixel[4] = {1, 2, 3, 4};
    Write(dir / "pal.pal", plat::EncodeGif(pixel, 2, 2, palette));
    plat::CatalogSource entry;
    entry.name = "blank.gif";
    entry.type = plat::kCatGif;
    entry.data = plat::EncodeGif(pixel, 2, 2, palette);
    const std::vector<plat::CatalogSource> backgrounds = {Background("egypt5.gif", 40), Background("choose.gif", 100),
                                                          Background("partha.gif", 120),
                                                          Background("chariot.gif", 140)};
    // Fonts of blocks: every glyph 6 x 10 pixels, a frame for each character but the blank.
    std::vector<uint8_t> font = {1, 10};
    for (int k = 0; k < 96; ++k) font.push_back(k == 95 ? 0 : 6);
    for (int k = 0; k < 96; ++k) font.push_back(k == 95 ? 0 : 10);
    for (int k = 0; k < 96; ++k)
        for (int row = 0; row < 10; ++row)
            font.push_back(k == 0 || k == 95 ? 0 : (row == 0 || row == 9 ? 0xF8 : 0x88));
    std::vector<plat::CatalogSource> fonts;
    for (const char* name : {"block05.fgf", "cognac10.fgf", "cognac19.fgf"}) {
        plat::CatalogSource f;
        f.name = name;
        f.data = font;
        fonts.push_back(f);
    }
    std::filesystem::create_directories(dir / "anims");
    for (int i = 1; i <= 5; ++i) {
        const std::filesystem::path p = (i == 4 ? dir / "anims" : dir) / ("qvrn.ct" + std::to_string(i));
        std::vector<plat::CatalogSource> entries = {entry};
        if (i == 1) {
            entries.insert(entries.end(), fonts.begin(), fonts.end());
            const struct {
                const char *highlighted, *plain;
                int x, y, w, h, emblem_x, emblem_y;
            } nations[] = {{"ch_af48.gif", "vq_af48.gif", 121, 196, 208, 123, 164, 256},
                           {"ch_ibera.gif", "vq_ibera.gif", 0, 91, 65, 135, 8, 155},
                           {"ch_illy.gif", "vq_illy.gif", 154, 0, 167, 35, 214, 6},
                           {"ch_thrce.gif", "vq_thrce.gif", 312, 0, 97, 29, 344, 6},
                           {"ch_crete.gif", "vq_cret3.gif", 337, 181, 48, 41, 355, 194}};
            // The table of their places, for the four-player board.
            plat::CatalogSource places;
            places.name = "choose.tab";
            std::string table;
            int nation = 0;
            for (const auto& n : nations) {
                entries.push_back(FramedPicture(n.highlighted, n.w, n.h, 15));
                entries.push_back(FramedPicture(n.plain, n.w, n.h, 60));
                table += "4 " + std::to_string(++nation) + " " + n.highlighted + " " + n.plain + " " + std::to_string(n.x) +
                         " " + std::to_string(n.y) + " " + std::to_string(n.w) + " " + std::to_string(n.h) + " " +
                         std::to_string(n.emblem_x) + " " + std::to_string(n.emblem_y) + "\n";
            }
            places.data.assign(table.begin(), table.end());
            entries.push_back(places);
        }
        if (i == 2) entries.insert(entries.end(), backgrounds.begin(), backgrounds.end());
        std::vector<uint8_t> image;
        plat::BuildCatalog(entries, image);
        Write(p, image);
    }
}

inline void WriteDataSet(const std::filesystem::path& dir, int variant, bool more_than_three,
                         bool sea_start = false) {
    std::filesystem::create_directories(dir);
    WriteCatalogues(dir);
    WriteBoard(dir, variant, more_than_three);
    WritePlans(dir, sea_start);
}

}  // namespace gamedata
