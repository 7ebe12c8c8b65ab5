/*
 * Turns a text list into checked entries and renders an entry to the bytes of a GIF or FLC file.
 * ParseMediaList sets the limits RenderMedia relies on, such as the two-frame minimum for
 * animations. The quantizer passed in must be built from the same palette, or the indices would
 * name other colours.
 */
#include "media.h"

#include <sstream>

#include "picture.h"
#include "platform/flc_write.h"
#include "platform/gif.h"
#include "scenes.h"

namespace anim {

bool ParseMediaList(const std::string& text, std::vector<MediaEntry>* out, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Entries gather here first, so a failed parse leaves *out untouched.
    std::vector<MediaEntry> list;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        MediaEntry e;
        std::string kind;
        // Blank and comment-only lines end here without an error, though they still count in the
        // line number.
        if (!(in >> e.file)) continue;
        if (!(in >> kind >> e.width >> e.height >> e.frames >> e.ms >> e.scene >> e.seed) || (kind != "flc" && kind != "gif")) {
            if (error) *error = "line " + std::to_string(number) + ": expected FILE flc|gif W H FRAMES MS SCENE SEED";
            return false;
        }
        e.gif = kind == "gif";
        // An animation needs two frames because RenderMedia divides by frames - 1. A GIF must have
        // exactly one, and its ms is not checked.
        if (e.width < 8 || e.height < 8 || e.width > 640 || e.height > 480 || e.frames < 1 || e.frames > 200 ||
            (e.gif && e.frames != 1) || (!e.gif && (e.frames < 2 || e.ms < 10 || e.ms > 1000)) || !FindScene(e.scene)) {
            if (error) *error = "line " + std::to_string(number) + ": bad size, frame count, speed or scene";
            return false;
        }
        list.push_back(e);
    }
    *out = list;
    return true;
}

std::vector<uint8_t> RenderMedia(const MediaEntry& e, const Palette& pal, const Quantizer& quant) {
    const SceneFn scene = FindScene(e.scene);
    if (!scene) return {};
    // The titles keep clean edges; the event animations dither their soft light and smoke.
    const bool dither = FindTitleScene(e.scene) == nullptr;
    if (e.gif) {
        Canvas c(e.width, e.height);
        scene(c, 0, e.seed);
        uint8_t six[768];
        // Cuts the components to six bits for the GIF encoder, so 255 becomes 63; the FLC writer
        // gets the full bytes.
        for (int k = 0; k < 768; ++k) six[k] = uint8_t(pal[size_t(k)] >> 2);
        return plat::EncodeGif(quant.Reduce(c, dither).data(), e.width, e.height, six);
    }
    plat::FlcWriter writer(e.width, e.height, uint32_t(e.ms));
    for (int f = 0; f < e.frames; ++f) {
        Canvas c(e.width, e.height);
        // Time runs from 0 to 1 with both ends included: five frames get 0, 0.25, 0.5, 0.75 and 1.
        // The canvas is new each time, so no pixels carry over.
        scene(c, float(f) / float(e.frames - 1), e.seed);
        if (!writer.AddFrame(quant.Reduce(c, dither).data(), pal.data())) return {};
    }
    return writer.Finish();
}

// Packs colour k at bytes 3k to 3k + 2, the layout Quantizer reads.
Palette GamePaletteBytes() {
    const auto game = boardgen::GamePalette();
    Palette p{};
    for (int k = 0; k < 256; ++k) {
        p[size_t(3 * k)] = game[size_t(k)].r;
        p[size_t(3 * k + 1)] = game[size_t(k)].g;
        p[size_t(3 * k + 2)] = game[size_t(k)].b;
    }
    return p;
}

}  // namespace anim
