// Reading the generated media for the tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// A file that cannot be opened gives an empty vector and no error, so callers have to check for
// that or compare the content.
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Likewise gives an empty string for a file that cannot be opened.
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Generated files are found under one root and the sources they are made from under another; both
// macros must be defined as strings by the build.
inline std::string DataFile(const std::string& name) { return std::string(QUORVANE_TEST_DATA) + "/" + name; }
inline std::string SourceFile(const std::string& name) { return std::string(QUORVANE_MEDIA_SOURCES) + "/" + name; }

// Each byte is widened before its shift, so the top one cannot reach a sign bit. Nothing checks
// the range: at + 3 must lie inside b.
inline uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
inline uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// The samples of a 16-bit mono PCM WAV image with the canonical 44-byte header; empty when the
// header is anything else or the sizes disagree.
inline std::vector<int16_t> WavSamples(const std::vector<uint8_t>& w, int* rate = nullptr) {
    // The size test stands first so that every later read stays within the 44 bytes.
    if (w.size() < 44 || std::string(w.begin(), w.begin() + 4) != "RIFF" ||
        std::string(w.begin() + 8, w.begin() + 16) != "WAVEfmt " || Le32(w, 16) != 16 || Le16(w, 20) != 1 ||
        Le16(w, 22) != 1 || Le16(w, 34) != 16 || Le16(w, 32) != 2 || Le32(w, 28) != Le32(w, 24) * 2 ||
        std::string(w.begin() + 36, w.begin() + 40) != "data" || Le32(w, 40) + 44 != w.size() ||
        Le32(w, 4) + 8 != w.size())
        return {};
    // Set only on success; after a rejected header the caller's value is unchanged.
    if (rate) *rate = int(Le32(w, 24));
    std::vector<int16_t> s((w.size() - 44) / 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(Le16(w, 44 + 2 * i));
    return s;
}
