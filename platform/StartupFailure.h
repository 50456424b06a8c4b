// Start-up failures: the one line that tells the user what failed, and the memory that
// it happened, so the program can exit non-zero. Functions keep their boolean results;
// this only adds the message. A rebuild while the program runs (live authoring) is not a
// start-up: it collects its failures with a FailureCollector instead.
#pragma once

#include <cstdarg>
#include <string>

// A printf-style message in full, however long: reasons may carry long paths.
std::string formatMessage(const char* format, va_list args);

// printf-style; prints "lyngsprett: <message>" on stderr and marks the start-up as failed.
// While a FailureCollector lives, the message goes to it instead and nothing is marked.
void reportStartupFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool startupFailed();

// printf-style; prints "lyngsprett: <message>" on stderr for something the program works
// around (it goes on), without marking the start-up as failed.
void reportStartupWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Takes the start-up failures reported while it lives, on this thread's single program
// flow: the caller decides what a failure means and what to print. Collectors nest; the
// innermost one takes the messages.
class FailureCollector {
public:
    FailureCollector();
    ~FailureCollector();
    FailureCollector(const FailureCollector&) = delete;
    FailureCollector& operator=(const FailureCollector&) = delete;

    // The first failure reported to it, without the program's name; empty when none.
    const std::string& first() const { return firstFailure; }

private:
    friend void reportStartupFailure(const char* format, ...);
    FailureCollector* outer;
    std::string firstFailure;
};
