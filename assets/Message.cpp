/*
 * Formats into a fixed 256-byte buffer, so at most 255 characters survive.
 */
#include "assets/Message.h"

#include <cstdarg>
#include <cstdio>

std::string message(const char* pattern, ...)
{
    char text[256];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}
