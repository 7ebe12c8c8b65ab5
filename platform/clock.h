// Monotonic time and waiting. The headless backend runs a virtual clock, so waits cost nothing.
#pragma once

#include <cstdint>

namespace plat {

uint32_t Millis();      // monotonic milliseconds since start-up
uint32_t Hundredths();  // monotonic hundredths of a second since start-up
// Waits ms milliseconds, sleeping rather than spinning; the window stays alive meanwhile.
void Delay(uint32_t ms);

struct TimeOfDay {
    int hour, minute, second, hundredth;
};
TimeOfDay Now();  // local time of day; QUORVANE_SEED=h:m:s:hh (or a plain number) pins it for tests

}  // namespace plat
