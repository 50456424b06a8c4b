/*
 * Turns a frame count and clock readings into a status line and limits how often it is printed.
 * update() reaches print() only once the interval has passed, finish() does so regardless, and
 * print() notes the time from which the next update() measures. The start time and each `now` must
 * come from the same clock, such as monotonicSeconds().
 */
#include "tools/capture/Progress.h"

#include <chrono>

namespace {

// A terminal line redraws often enough to look alive; a log gets a line now and then.
constexpr double terminalInterval = 0.25;
constexpr double logInterval = 5.0;

std::string clock(double seconds)
{
    // Rounds to the nearest second before the split into fields, so 59.6 gives 1:00.
    const long whole = long(seconds + 0.5);
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

} // namespace

std::string progressText(int64_t done, int64_t total, double elapsedSeconds)
{
    // A rate of 0 means unknown and skips the division below. With 300 of 900 frames after 30 s
    // the rate is 10, and 600 / 10 gives 1:00 left.
    const double rate = done > 0 && elapsedSeconds > 0 ? double(done) / elapsedSeconds : 0;
    const double percent = total > 0 ? 100.0 * double(done) / double(total) : 100.0;
    char text[128];
    std::snprintf(text, sizeof text, "frame %lld of %lld (%.1f %%), %.1f frames/s, %s left", (long long)done,
                  (long long)total, percent, rate, rate > 0 ? clock(double(total - done) / rate).c_str() : "--:--");
    return text;
}

ProgressLine::ProgressLine(int64_t total, std::FILE* out, bool terminal, double startSeconds)
    : total(total), out(out), terminal(terminal), start(startSeconds), lastReport(startSeconds)
{
}

void ProgressLine::update(int64_t done, double now)
{
    if (now - lastReport >= (terminal ? terminalInterval : logInterval))
        print(done, now);
}

void ProgressLine::finish(int64_t done, double now)
{
    print(done, now);
    if (terminal)
        std::fputc('\n', out);
}

void ProgressLine::print(int64_t done, double now)
{
    lastReport = now;
    const std::string text = progressText(done, total, now - start);
    // On a terminal the line is rewritten and the rest of the old one erased.
    std::fprintf(out, terminal ? "\r%s\033[K" : "%s\n", text.c_str());
    // The terminal line has no newline, so a buffered stream could hold it back.
    std::fflush(out);
}

double monotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
