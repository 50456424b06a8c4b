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

void reportStartupFailure(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    if (collector) {
        if (collector->firstFailure.empty()) {
            char message[512];
            std::vsnprintf(message, sizeof message, format, args);
            collector->firstFailure = message;
        }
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
    collector = this;
}

FailureCollector::~FailureCollector()
{
    collector = outer;
}
