/*
 * Strict readers for command-line values: each checks the whole text and reports failure through
 * its result. On failure the number and size readers may already have written to their outputs, so
 * callers must test the result first.
 */
#include "platform/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

bool parseNumber(const std::string& text, float& value)
{
    // strtof would skip leading blanks by itself, so they are refused here.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())))
        return false;
    // strtof sets errno on a range error but does not clear it on success.
    errno = 0;
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(value);
}

bool parseCount(const std::string& text, int& value)
{
    // Six digits at most keep atoi within int.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6)
        return false;
    value = std::atoi(text.c_str());
    return true;
}

bool parseSize(const std::string& text, int& width, int& height, int maxSide)
{
    const size_t x = text.find('x');
    // Splits at the first x, so "640x480x2" fails on the count "480x2".
    return x != std::string::npos && parseCount(text.substr(0, x), width) && parseCount(text.substr(x + 1), height) &&
           width > 0 && height > 0 && width <= maxSide && height <= maxSide;
}

bool parseShadowChoice(const std::string& text, ShadowChoice& choice)
{
    const std::pair<const char*, ShadowChoice> words[] = {
        {"auto", ShadowChoice::Auto}, {"on", ShadowChoice::On}, {"off", ShadowChoice::Off}};
    for (const auto& [word, meaning] : words)
        if (text == word) {
            choice = meaning;
            return true;
        }
    return false;
}

std::string unknownArgument(const std::string& argument)
{
    return (argument.rfind("-", 0) == 0 ? "unknown option '" : "unknown argument '") + argument + "'";
}
