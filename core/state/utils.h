// Small services: the random-number generator, the delay, free memory, the article of a nation
// adjective and the two tracing hooks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/state/game_state.h"

// 0..32767: the seed steps by x 22695477 + 1 and the result is its bits 16..30.
int Random();
// r x n / 2^15 for a result r of Random: 0..n-1.
inline int ScaleRandom(int r, int n) { return static_cast<int>((static_cast<int64_t>(r) * n) >> 15); }

// Waits ms milliseconds in steps of the hundredth-second clock; below 10 ms it does not wait.
void Delay(uint32_t ms);
int64_t FreeMemoryBytes();
// 1 when the nation's adjective takes "An"; 0 for Thrace, Crete and Babylon.
int TakesArticleAn(int nation);

// Tracing hooks; they do nothing unless a trace sink is installed (test and debug builds).
const char* TraceCheckpoint(const char* text);
int32_t TraceAlloc(int32_t size, const char* buffer_name, const char* note);
using TraceSink = void (*)(const char* kind, const char* text, int32_t size);
void SetTraceSink(TraceSink sink);

// Sets every byte of a plain record or array to zero.
template <class T>
void ZeroFill(T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memset(&v, 0, sizeof v);
}

// A hash of a block of bytes for the computer players' remembered answers: eight bytes a step,
// then the rest one by one. Only which slot an answer takes depends on it, never the answer.
inline uint64_t HashKeyBytes(const void* data, size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint64_t h = 1469598103934665603ULL;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t w;
        std::memcpy(&w, bytes + i, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
        h ^= h >> 31;
    }
    for (; i < length; ++i) h = (h ^ bytes[i]) * 1099511628211ULL;
    return h;
}
