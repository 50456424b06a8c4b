/*
 * Turns the command line into a ShowOptions and lays that over a WindowSettings record.
 * parseShowOptions() walks the arguments once and hands valued options to readValue(), stopping at
 * the first error. Settings not given stay empty optionals, which lets applyShowOptions() leave
 * the record's own values in place. On failure the options may already be partly filled, so a
 * caller should use them only after a true result.
 */
#include "app/ShowOptions.h"

#include "app/SetupDialog.h"
#include "content/show/Show.h"
#include "parts/ShowPosition.h"
#include "platform/CommandLine.h"

#include <algorithm>
#include <iterator>

// Length and tempo come from the show's constants, cut to whole numbers. The sample counts and the
// default size are typed out here, so they must be kept in step with SetupDialog::sampleChoices
// and the record's defaults by hand.
const std::string showUsage =
    "usage: lyngsprett [--size WxH] [--fullscreen | --windowed] [--vsync | --no-vsync]\n"
    "                  [--samples N] [--from POSITION] [--shadows auto|on|off] [--author [DIR]]\n"
    "                  [--list]\n"
    "\n"
    "With no options the setup dialog asks for the display settings; any option starts\n"
    "the show at once, with the defaults (1024x768, windowed, no vertical sync) for the rest.\n"
    "  --size WxH       window size, or the full-screen mode's size\n"
    "  --fullscreen     full screen\n"
    "  --windowed       in a window (the default)\n"
    "  --vsync          wait for the display's vertical sync\n"
    "  --no-vsync       do not wait (the default)\n"
    "  --samples N      multisampling: 1, 2, 4, 8, 16 or 32\n"
    "  --from POSITION  start the music there: a beat, 0 to " + std::to_string(int(showLength)) + " (" +
    std::to_string(int(showTempo)) + " beats a minute),\n"
    "                   a time on the music M:SS or M:SS.s (2:40), or a scene's name,\n"
    "                   optionally with +BEATS (diruv, diruv+4)\n"
    "  --shadows MODE   shadow-casting lights: auto (only on NVIDIA GPUs, the default),\n"
    "                   on or off (on any GPU)\n"
    "  --author [DIR]   reload GLSL and scene files as they are saved, between two frames;\n"
    "                   DIR is a data folder or a folder of GLSL sources (the default:\n"
    "                   the data folder beside the program)\n"
    "  --list           the scenes with their first and last beats and times\n"
    "  --help           this text\n"
    "\n"
    "Keys:\n"
    "  Escape           end the show\n"
    "  F11, Alt+Enter   full screen on or off\n"
    "  f                frame rate, beat and scene read-out on or off\n"
    "  space            pause or resume\n"
    "  1, 2             mark the start and the end of a loop at the current beat\n"
    "  L                loop between the marks\n"
    "  R                release the loop and play on\n"
    "  Left, Right      seek an eighth of a beat back or forward\n"
    "  PageDown, PageUp seek a beat back or forward\n";

namespace {

// Checks against the dialog's own list, so both ways of starting accept the same counts: 8 passes,
// 3 does not.
bool knownSampleCount(int count)
{
    return std::find(std::begin(SetupDialog::sampleChoices), std::end(SetupDialog::sampleChoices), count) !=
           std::end(SetupDialog::sampleChoices);
}

// Reads the value of a valued option; false with the reason, if there is more to say
// than that the value is wrong.
bool readValue(const std::string& option, const std::string& value, ShowOptions& o, std::string& reason)
{
    if (option == "--size") {
        // Parsed into locals first, so a malformed size leaves both optionals as they were.
        int width, height;
        if (!parseSize(value, width, height))
            return false;
        o.width = width;
        o.height = height;
        return true;
    }
    if (option == "--samples") {
        int count;
        // The order matters: count is looked up only once parseCount() has succeeded and set it.
        if (!parseCount(value, count) || !knownSampleCount(count))
            return false;
        o.samples = count;
        return true;
    }
    if (option == "--shadows")
        return parseShadowChoice(value, o.shadows);
    // Only --from is left here. A new valued option needs its own branch above as well as a place
    // in the caller's list, or its value would be read as a position.
    if (!parseShowPosition(value, o.from, reason))
        return false;
    // The end itself gets a reason of its own, because it can be a well-formed position and "bad
    // value" alone would not explain the refusal.
    if (o.from == showLength)
        reason = "the show's end leaves nothing to play";
    return o.from < showLength;
}

} // namespace

bool parseShowOptions(int argc, const char* const* argv, ShowOptions& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Set for each argument before it is recognised, so any argument at all turns the dialog
        // off.
        o.useDialog = false;
        if (option == "--help" || option == "-h") {
            // Parsing goes on after this, so a later bad argument still makes the whole line fail,
            // and main() then prints the error instead of plain help.
            o.help = true;
        } else if (option == "--list") {
            o.list = true;
        } else if (option == "--fullscreen" || option == "--windowed") {
            // One optional serves both spellings, so the last one given wins: "--fullscreen
            // --windowed" ends as false.
            o.fullscreen = option == "--fullscreen";
        } else if (option == "--vsync" || option == "--no-vsync") {
            o.verticalSync = option == "--vsync";
        } else if (option == "--author") {
            // In "--author --vsync" the folder stays empty and --vsync is parsed on the next turn.
            // A folder whose name starts with '-' has to be written with a path in front, as in
            // ./-name.
            o.author = true;
            // The folder is optional: a following argument that is no option names it.
            if (i + 1 < argc && argv[i + 1][0] != '-')
                o.authorFolder = argv[++i];
        } else if (option == "--size" || option == "--samples" || option == "--from" || option == "--shadows") {
            if (i + 1 >= argc) {
                error = option + " needs a value";
                return false;
            }
            // Taken whatever it looks like: "--size --vsync" tries "--vsync" as the size and
            // fails, rather than reporting a missing value.
            const std::string value = argv[++i];
            std::string reason;
            if (!readValue(option, value, o, reason)) {
                // "--samples 3" gives "bad value '3' for --samples"; a reason, where there is one,
                // follows after a colon.
                error = "bad value '" + value + "' for " + option + (reason.empty() ? "" : ": " + reason);
                return false;
            }
        } else {
            error = unknownArgument(option);
            return false;
        }
    }
    return true;
}

void applyShowOptions(const ShowOptions& o, WindowSettings& record)
{
    record.width = o.width.value_or(record.width);
    record.height = o.height.value_or(record.height);
    record.fullscreen = o.fullscreen.value_or(record.fullscreen);
    // Tests the merged value, so a record that was already full screen loses always-on-top even
    // when no option mentions it.
    if (record.fullscreen)
        record.alwaysOnTop = false;
    record.verticalSync = o.verticalSync.value_or(record.verticalSync);
    record.samples = o.samples.value_or(record.samples);
}
