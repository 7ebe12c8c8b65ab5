// The sound layer's settings files.
#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/audio.h"
#include "platform/files.h"

namespace plat {
namespace {

// Turns key=value text into an AudioIni and picks a letter from a driver's file name. ReadAudioIni
// loads the bytes and hands them to ParseAudioIni, which trims each line, splits it at the first
// '=' and lowers the key alone, so values keep their case.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string Trim(const std::string& s) {
    // getline cuts at \n alone, so the \r of a CRLF line is still there and has to go here.
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

}  // namespace

AudioIni ParseAudioIni(const uint8_t* data, size_t size) {
    AudioIni result;
    std::istringstream in(std::string(data, data + size));
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // A repeated key keeps its last value. "Rate = 22050" is stored as "rate" with "22050",
        // and "a=b=c" as "a" with "b=c".
        result.values[Lower(Trim(line.substr(0, eq)))] = Trim(line.substr(eq + 1));
    }
    const auto driver = result.values.find("driver");
    if (driver != result.values.end()) result.driver = driver->second;
    return result;
}

bool ReadAudioIni(const std::string& dos_name, AudioIni* ini) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(dos_name, bytes)) return false;
    *ini = ParseAudioIni(bytes.data(), bytes.size());
    return true;
}

char MusicSetLetter(const std::string& driver) {
    const std::string d = Lower(driver);
    if (d == "adlib.mdi" || d == "sblaster.mdi") return 'f';
    if (d == "sbpro1.mdi" || d == "sbpro2.mdi") return 's';
    return 'g';
}

}  // namespace plat
