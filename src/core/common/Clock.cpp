/*
 * Keeps one process-wide clock pointer; while it is null, callers get the shared system clock.
 */
#include "core/common/Clock.h"

namespace {
const SystemClock systemClock;
const Clock *installedClock = nullptr;
} // namespace

const Clock &Clock::current()
{
    return installedClock ? *installedClock : systemClock;
}

void Clock::setCurrent(const Clock *clock)
{
    installedClock = clock;
}
