#include "tests/support/waiting.h"

#include <chrono>
#include <thread>

// Short enough not to slow a test down, long enough not to load the machine.
constexpr int kStepMs = 10;

bool WaitUntil(const std::function<bool()> &predicate, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        if (predicate())
            return true;
        Pause(kStepMs);
    }
    return predicate();
}

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
