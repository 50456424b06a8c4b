/*
 * Formats start-up messages and routes failures either to stderr or to the innermost living
 * FailureCollector. The collectors form a stack through their outer pointers, with the file's
 * collector variable as its top.
 */
#include "platform/StartupFailure.h"

#include <cstdarg>
#include <cstdio>

namespace {
bool failed = false;
FailureCollector* collector = nullptr;

void reportLine(const char* format, va_list args)
{
    std::fputs("lyngsprett: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
}

} // namespace

std::string formatMessage(const char* format, va_list args)
{
    // Measuring uses up an argument list, so it works on a copy and args stays fresh for the real
    // formatting.
    va_list measuring;
    va_copy(measuring, args);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0)
        return std::string();
    // One extra character holds the terminator: "abc" needs 4, and pop_back leaves 3.
    std::string message(size_t(length) + 1, '\0');
    std::vsnprintf(message.data(), message.size(), format, args);
    message.pop_back();
    return message;
}

void reportStartupFailure(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    if (collector) {
        if (collector->firstFailure.empty())
            collector->firstFailure = formatMessage(format, args);
    } else {
        reportLine(format, args);
        failed = true;
    }
    va_end(args);
}

void reportStartupWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    reportLine(format, args);
    va_end(args);
}

bool startupFailed()
{
    return failed;
}

FailureCollector::FailureCollector() : outer(collector)
{
    // Collectors must end in reverse order of creation, since each destructor restores its
    // predecessor.
    collector = this;
}

FailureCollector::~FailureCollector()
{
    collector = outer;
}
