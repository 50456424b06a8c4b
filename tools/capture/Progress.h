// The progress of a long capture on stderr: one line redrawn in place on a terminal, a
// new line every few seconds otherwise (a log, a CI run). The text itself comes from a
// pure function; the clock is the caller's, so both can be checked without waiting.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// "frame 120 of 7200 (1.7 %), 9.8 frames/s, 12:03 left"; the rate is the mean since the
// start, and the time left is unknown ("--:--") until a frame is done.
std::string progressText(int64_t done, int64_t total, double elapsedSeconds);

class ProgressLine {
public:
    // terminal: redraw in place (carriage return); otherwise one line per report.
    ProgressLine(int64_t total, std::FILE* out, bool terminal, double startSeconds);

    // `done` frames at time `now`; prints when the last report is old enough.
    void update(int64_t done, double now);
    // The last state, once, ending the line.
    void finish(int64_t done, double now);

private:
    void print(int64_t done, double now);

    int64_t total;
    std::FILE* out;
    bool terminal;
    double start;
    double lastReport;
};

// Seconds on a monotonic clock, for the progress line's `now`.
double monotonicSeconds();
