/*
 * Steps the shared random seed, forwards delay and memory queries to the platform, and passes
 * trace messages to a sink when one is set.
 */
#include "core/state/utils.h"

#include "core/state/nation.h"
#include "platform/clock.h"
#include "platform/system.h"


namespace {
TraceSink g_trace = nullptr;
}

int Random() {
    // Equal seeds give equal sequences, so an extra call anywhere changes the later draws. Seed 0
    // steps to 1, whose bits 16 to 30 give 0.
    RandomSeed = RandomSeed * 22695477u + 1u;
    return static_cast<int>((RandomSeed >> 16) & 0x7FFF);
}

void Delay(uint32_t ms) {
    // The platform waits for ms / 10 ticks of the hundredth-second clock.
    plat::Delay(ms);
}

int64_t FreeMemoryBytes() { return plat::FreeMemoryBytes(); }

int TakesArticleAn(int nation) {
    return (nation == kThrace || nation == kCrete || nation == kBabylon) ? 0 : 1;
}

const char* TraceCheckpoint(const char* text) {
    if (g_trace != nullptr) g_trace("checkpoint", text, 0);
    return text;
}

int32_t TraceAlloc(int32_t size, const char* buffer_name, const char* note) {
    if (g_trace != nullptr) {
        g_trace("alloc", buffer_name, size);
        if (note != nullptr) g_trace("alloc-note", note, size);
    }
    return size;
}

void SetTraceSink(TraceSink sink) { g_trace = sink; }
