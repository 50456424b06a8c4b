// Waiting in tests for what another thread (a mixer, a device) or a loop (the show's
// frames) brings about: a guard far beyond any loaded machine's delay turns a fault into
// a failed test instead of a hung suite. Neither measures how long anything took.
#pragma once

#include <chrono>
#include <thread>

// A deadline that only says whether it has passed.
class HangGuard {
public:
    explicit HangGuard(std::chrono::seconds limit = std::chrono::seconds(60))
        : giveUp(std::chrono::steady_clock::now() + limit)
    {
    }
    bool expired() const { return std::chrono::steady_clock::now() > giveUp; }

private:
    std::chrono::steady_clock::time_point giveUp;
};

// True once `done()` holds; false if it still does not after `guard`.
template <typename Condition>
bool waitFor(Condition done, std::chrono::seconds guard = std::chrono::seconds(60))
{
    const HangGuard hang(guard);
    while (!done()) {
        if (hang.expired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
