#include "platform/StartupFailure.h"

#include <cstdarg>
#include <cstdio>

namespace {
bool failed = false;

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
    reportLine(format, args);
    va_end(args);
    failed = true;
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
