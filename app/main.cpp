#include "app/Lyngsprett.h"
#include "platform/StartupFailure.h"

#include <SDL.h>

int main()
{
    auto* show = new Lyngsprett;
    show->run();
    delete show;
    SDL_Quit();
    // A cancelled setup is not a failure; anything that stopped the start-up said so.
    return startupFailed() ? 1 : 0;
}
