/*
 * Reads a position typed on a command line into a beat, and prints beats back as clock times.
 * parseShowPosition picks the reader by form: a colon means a time, otherwise a plain number is
 * tried before a scene name. The time and scene readers leave a finished message in error when
 * they fail, so their false is simply passed on. The show's bounds are checked once at the end,
 * whichever reader gave the beat.
 */
#include "parts/ShowPosition.h"

#include "parts/Schedule.h"
#include "platform/CommandLine.h"
#include "timeline/Song.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// What every refusal ends with: the forms accepted, with the show's bounds and names.
std::string acceptedForms()
{
    std::string names;
    for (const ScheduledPart& scene : showScenes())
        names += (names.empty() ? "" : ", ") + std::string(scene.name);
    char bounds[96];
    std::snprintf(bounds, sizeof bounds, "a beat 0 to %.0f, a time M:SS or M:SS.s up to %s", double(showLength),
                  musicTime(showLength).c_str());
    return std::string("give ") + bounds + ", or a scene (" + names + ") with an optional +BEATS";
}

// The false it returns lets a reader set its message and fail in a single return statement.
bool refuse(const std::string& what, std::string& error)
{
    error = what + "; " + acceptedForms();
    return false;
}

bool allDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Digits with an optional fraction ("4", "2.5"): no sign, no exponent, no blanks.
bool readDecimal(const std::string& text, double& value)
{
    // Without a point, find gives npos and the first substr is the whole text. With one, both
    // sides need a digit, so "2." and ".5" are refused.
    const size_t point = text.find('.');
    if (!allDigits(text.substr(0, point)) || (point != std::string::npos && !allDigits(text.substr(point + 1))))
        return false;
    value = std::strtod(text.c_str(), nullptr);
    return true;
}

// M:SS or M:SS.s on the music's clock.
bool readTime(const std::string& text, float& beat, std::string& error)
{
    const size_t colon = text.find(':');
    const std::string minutes = text.substr(0, colon);
    const std::string seconds = text.substr(colon + 1);
    // Two digits, then the end or a point: "2:5" and "2:405" both fail.
    const bool twoDigits =
        seconds.size() >= 2 && allDigits(seconds.substr(0, 2)) && (seconds.size() == 2 || seconds[2] == '.');
    double second;
    if (!allDigits(minutes) || !twoDigits || !readDecimal(seconds, second))
        return refuse("'" + text + "' is no time", error);
    if (second >= 60)
        return refuse("'" + text + "' has more than 59 seconds", error);
    // "2:40.5" becomes 2 * 60 + 40.5 = 160.5 seconds before the conversion to beats.
    beat = beatAtSeconds(std::strtod(minutes.c_str(), nullptr) * 60 + second, showBeatRate);
    return true;
}

// SCENE or SCENE+BEATS.
bool readScene(const std::string& text, float& beat, std::string& error)
{
    const size_t plus = text.find('+');
    const std::string name = text.substr(0, plus);
    const ScheduledPart* scene = sceneNamed(name.c_str());
    if (!scene)
        return refuse("'" + name + "' is no beat, time or scene", error);
    double offset = 0;
    if (plus != std::string::npos && !readDecimal(text.substr(plus + 1), offset))
        return refuse("'" + text + "' has no number of beats after the +", error);
    beat = float(double(scene->beats.start) + offset);
    return true;
}

} // namespace

bool parseShowPosition(const std::string& text, float& beat, std::string& error)
{
    if (text.empty())
        return refuse("no position given", error);
    if (text.find(':') != std::string::npos) {
        if (!readTime(text, beat, error))
            return false;
    } else if (!parseNumber(text, beat) && !readScene(text, beat, error)) {
        return false;
    }
    // By now beat has been written, so after a refusal here it holds the value out of range; use
    // it only on true.
    if (beat < 0)
        return refuse("'" + text + "' lies before the show", error);
    if (beat > showLength)
        return refuse("'" + text + "' lies after the show's end", error);
    return true;
}

std::string musicTime(float beat)
{
    // Rounding comes before the split so that it carries: 59.96 seconds gives 600 tenths and
    // prints 1:00.0, not 0:60.0.
    const long tenths = std::lround(secondsAtBeat(beat, showBeatRate) * 10);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld.%ld", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}

std::string scheduleListing()
{
    std::string listing = "scene        first  last   start     end\n";
    for (const ScheduledPart& scene : showScenes()) {
        char line[96];
        // A scene's end is the first beat after it: a range of 64 to 96 lists 95 as last beat, but
        // the time of 96.
        std::snprintf(line, sizeof line, "%-12s %5.0f %5.0f  %6s  %6s\n", scene.name, double(scene.beats.start),
                      double(scene.beats.end - 1), musicTime(scene.beats.start).c_str(),
                      musicTime(scene.beats.end).c_str());
        listing += line;
    }
    return listing;
}
