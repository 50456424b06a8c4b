// The small readers both programs' command lines are built from: a beat or other decimal
// number, a count, a size "WxH". Each takes the whole text or nothing; which options a
// program has and what they mean is the program's business.
#pragma once

#include "platform/GLCapabilities.h"

#include <string>

// A finite decimal number, the whole text ("12", "-3.5", "1e2"); no blanks around it.
bool parseNumber(const std::string& text, float& value);
// Digits only, at most six of them.
bool parseCount(const std::string& text, int& value);
// "WxH" with two counts, each from 1 to maxSide.
bool parseSize(const std::string& text, int& width, int& height, int maxSide = 8192);

// "auto", "on" or "off".
bool parseShadowChoice(const std::string& text, ShadowChoice& choice);

// The line for an argument that is no option of the program: "unknown option '--x'", or
// "unknown argument 'x'" for one without a leading dash.
std::string unknownArgument(const std::string& argument);
