// Waiting in tests for what another thread (a mixer, a device) brings about: polls the
// condition and gives up only after a guard far beyond any loaded machine's delay, so a
// fault fails the test instead of hanging the suite. It never measures how long it took.
#pragma once

#include <chrono>
#include <thread>

// True once `done()` holds; false if it still does not after `guard`.
template <typename Condition>
bool waitFor(Condition done, std::chrono::seconds guard = std::chrono::seconds(60))
{
    const auto giveUp = std::chrono::steady_clock::now() + guard;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
