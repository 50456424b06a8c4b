// Linked into every test program that needs a GL context: it runs headless on SDL's
// offscreen video driver (EGL), so the tests need no display.
#include <cstdlib>

namespace {
const bool headless = setenv("SDL_VIDEODRIVER", "offscreen", 0) == 0;
}

// The GL driver keeps allocations for the life of the process; leak checking stays on
// for the CPU-only test programs.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
