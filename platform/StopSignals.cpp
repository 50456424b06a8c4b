#include "platform/StopSignals.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t caught = 0;
volatile std::sig_atomic_t deferred = 0;
// Written before the handlers are installed: a handler may not format text.
char interruptedLine[160];
char stoppedLine[160];

void writeLine(const char* text)
{
    // Only write(2) may be called from a handler; a short write loses part of a message.
    const ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void onStopSignal(int signal)
{
    if (deferred) {
        caught = signal;
        return;
    }
    writeLine(signal == SIGINT ? interruptedLine : stoppedLine);
    _exit(128 + signal);
}

} // namespace

void catchStopSignals(const char* program)
{
    std::snprintf(interruptedLine, sizeof interruptedLine,
                  "\n%s: interrupted (SIGINT) while loading; nothing was written\n", program);
    std::snprintf(stoppedLine, sizeof stoppedLine, "\n%s: stopped (SIGTERM) while loading; nothing was written\n",
                  program);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait (for ffmpeg, say) returns early so the program can stop.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void deferStopSignals()
{
    deferred = 1;
}

int stopSignal()
{
    return caught;
}

const char* stopSignalName(int signal)
{
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}
