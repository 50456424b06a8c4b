#include "app/Lyngsprett.h"
#include "parts/ShowPosition.h"
#include "platform/ProgramFolder.h"
#include "platform/StartupFailure.h"
#include "platform/StopSignals.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    ShowOptions options;
    std::string error;
    if (!parseShowOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "lyngsprett: %s\n\n%s", error.c_str(), showUsage.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(showUsage.c_str(), stdout);
        return 0;
    }
    if (options.list) {
        std::fputs(scheduleListing().c_str(), stdout);
        return 0;
    }
    // The folder to watch is named from where the show was started, not from its data.
    if (!options.authorFolder.empty())
        options.authorFolder = std::filesystem::absolute(options.authorFolder).string();
    if (!enterDataFolder(error)) {
        reportStartupFailure("%s", error.c_str());
        return 1;
    }
    // Before SDL starts, so that its own handlers (a quit event queued behind the loading)
    // stay out.
    catchStopSignals("lyngsprett");
    auto* show = new Lyngsprett(options);
    show->run();
    delete show;
    SDL_Quit();
    // Stopped by a signal, the show says so and exits the way a killed program would.
    if (const int signal = stopSignal()) {
        std::fprintf(stderr, "lyngsprett: stopped by %s\n", stopSignalName(signal));
        return 128 + signal;
    }
    // A cancelled setup is not a failure; anything that stopped the start-up said so.
    return startupFailed() ? 1 : 0;
}
