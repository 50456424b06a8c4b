/*
 * Lists the primary display's modes through SDL, starting the video subsystem just for the query.
 */
#include "platform/DisplayModes.h"

#include <SDL.h>

int32_t bitsPerPixelOfFormat(uint32_t format)
{
    const int32_t bits = SDL_BITSPERPIXEL(format);
    return bits == 24 ? 32 : bits;
}

std::vector<DisplayMode> primaryDisplayModes()
{
    std::vector<DisplayMode> modes;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, index, &mode) == 0)
            modes.push_back({mode.w, mode.h, bitsPerPixelOfFormat(mode.format)});
    }
    // SDL counts subsystem starts, so this leaves video running for anyone else who started it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return modes;
}
