// Prints the RMS level of a raw 16-bit stereo file over the span from its first to its last
// non-zero sample (the device may write silence before the sound starts).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s(bytes.size() / 2);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[i * 2]) | static_cast<uint8_t>(bytes[i * 2 + 1]) << 8);
    size_t a = 0, b = s.size();
    while (a < b && s[a] == 0) ++a;
    while (b > a && s[b - 1] == 0) --b;
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
    std::printf("%.6f\n", b > a ? std::sqrt(sum / static_cast<double>(b - a)) / 32768.0 : 0.0);
    return 0;
}
