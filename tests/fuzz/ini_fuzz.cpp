// Fuzzes the sound settings files (DIG.INI, MDI.INI): every key comes out in lower case, keys
// and values trimmed, the driver is the value of "driver", and its music set is one of three.
#include <cstdint>
#include <string>

#include "platform/audio.h"

namespace {

bool Trimmed(const std::string& s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    return s.empty() || (!blank(s.front()) && !blank(s.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const plat::AudioIni ini = plat::ParseAudioIni(data, size);
    for (const auto& [key, value] : ini.values) {
        if (!Trimmed(key) || !Trimmed(value)) __builtin_trap();
        for (char c : key)
            if (c >= 'A' && c <= 'Z') __builtin_trap();
    }
    const auto driver = ini.values.find("driver");
    if (ini.driver != (driver == ini.values.end() ? std::string() : driver->second)) __builtin_trap();
    const char set = plat::MusicSetLetter(ini.driver);
    if (set != 'f' && set != 's' && set != 'g') __builtin_trap();
    return 0;
}
