// Linked into every test program that needs a GL context: it runs headless on SDL's
// offscreen video driver (EGL), so the tests need no display.
#include <cstdlib>

namespace {
const bool headless = setenv("SDL_VIDEODRIVER", "offscreen", 0) == 0;
// Every run compiles its programs from the sources instead of taking them from the
// per-user shader cache, so that no run depends on what an earlier one left there. With
// a warm cache, Mesa 22.3's multithreaded llvmpipe now and then loses a whole light batch
// of the deferred tests under the sanitizers; compiled afresh it never does.
const bool uncached = setenv("MESA_SHADER_CACHE_DISABLE", "true", 0) == 0;
}
