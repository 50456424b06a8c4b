#include "platform/StartupFailure.h"

#include <cstdarg>
#include <cstdio>

namespace {
bool failed = false;
}

void reportStartupFailure(const char* format, ...)
{
    std::fputs("lyngsprett: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    failed = true;
}

bool startupFailed()
{
    return failed;
}
