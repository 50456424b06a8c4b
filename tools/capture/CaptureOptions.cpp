/*
 * Turns the command line into a filled CaptureOptions, or into one error message for the user. A
 * single loop matches each option, takes the argument after it as its value and hands that to a
 * parser for its kind, which writes straight into the options. Rules that involve more than one
 * option are checked only after the loop, so the order in which options are given does not matter.
 * The usage text is built here too, at program start, with the show's tempo and length put in from
 * the show's constants.
 */
#include "tools/capture/CaptureOptions.h"

#include "parts/ShowPosition.h"
#include "platform/CommandLine.h"

#include <algorithm>

namespace {

// Must stay above captureUsage: strings at namespace scope are constructed in the order they are
// defined within a file, and the usage text reads this one while it is being built.
const std::string wholeShow = "0 to " + std::to_string(int(showLength));

} // namespace

// The defaults named in this text for size, frame rate and interval are typed by hand, so they
// have to be changed together with the initialisers in CaptureOptions.
const std::string captureUsage =
    "usage: lyngsprett-capture (--still POS[,POS...] --out DIR | --storyboard FILE.png | --video FILE.mp4)\n"
    "                          [--size WxH] [--fps N] [--from POS] [--to POS] [--every BEAT]\n"
    "                          [--shadows auto|on|off]\n"
    "       lyngsprett-capture --list\n"
    "\n"
    "Renders the show headless at a fixed frame rate; the beat of frame n is n / fps * " + std::to_string(int(showTempo)) +
    " / 60.\n"
    "A position POS is a beat (372.5), a time on the music M:SS or M:SS.s (2:40), or a\n"
    "scene's name, optionally with +BEATS (diruv, diruv+4); --list shows the scenes.\n"
    "  --still POSITIONS  PNG stills at these positions, written to DIR as beat-NNN.NN.png\n"
    "  --out DIR          folder for the stills (created if missing)\n"
    "  --storyboard FILE  one PNG sheet of frames labelled with beat and scene\n"
    "  --every BEAT       the storyboard's interval in beats (default 8)\n"
    "  --video FILE       H.264 + AAC video with the music, through ffmpeg\n"
    "  --size WxH         frame size (default 640x360)\n"
    "  --fps N            frames per second of show time (default 30)\n"
    "  --from, --to       beat range for the storyboard or video (default " + wholeShow + ")\n"
    "  --shadows MODE     shadow-casting lights: auto (only on NVIDIA GPUs, the default),\n"
    "                     on or off (on any GPU)\n"
    "  --list             the scenes with their first and last beats and times\n"
    "  --help             this text\n";

namespace {

// Options that consume the argument after them. A new one needs an entry here and a branch in
// parseCaptureOptions: without the entry it is refused as unknown, and without the branch its
// value is accepted and then ignored.
const std::string valuedOptions[] = {"--still", "--storyboard", "--video", "--out", "--size",
                                     "--fps",   "--from",       "--to",    "--every", "--shadows"};
// Keeps the sheet within a few hundred megabytes.
constexpr int maxStoryboardFrames = 1000;

// Splits the text at commas and appends one beat per piece. For "372.5,2:40" the pieces start at 0
// and 6, and the next start, 11, lies past the size of 10 and ends the loop. Beats parsed before a
// bad piece stay in the list.
bool positionList(const std::string& text, std::vector<float>& beats, std::string& reason)
{
    size_t start = 0;
    // With <= an empty text or a trailing comma still yields an empty piece, which goes to the
    // position parser instead of being dropped here.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        float beat;
        if (!parseShowPosition(text.substr(start, comma - start), beat, reason))
            return false;
        beats.push_back(beat);
        start = comma + 1;
    }
    return true;
}

} // namespace

bool parseCaptureOptions(int argc, const char* const* argv, CaptureOptions& o, std::string& error)
{
    // Counts occurrences, not kinds, so giving --video twice is refused as well.
    int outputs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Help and the listing return at once: later arguments are not looked at and the checks
        // after the loop are skipped. A wrong argument before them still fails first.
        if (option == "--help" || option == "-h") {
            o.help = true;
            return true;
        }
        if (option == "--list") {
            o.list = true;
            return true;
        }
        if (std::find(std::begin(valuedOptions), std::end(valuedOptions), option) == std::end(valuedOptions)) {
            error = unknownArgument(option);
            return false;
        }
        if (i + 1 >= argc) {
            error = option + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        bool valid = true;
        // Set by the position parsers only; for other options it stays empty and the message ends
        // with the option's name.
        std::string reason;
        if (option == "--still") {
            o.output = CaptureOutput::Stills;
            ++outputs;
            valid = positionList(value, o.stillBeats, reason);
        } else if (option == "--storyboard") {
            o.output = CaptureOutput::Storyboard;
            ++outputs;
            o.outFile = value;
        } else if (option == "--video") {
            o.output = CaptureOutput::Video;
            ++outputs;
            o.outFile = value;
        } else if (option == "--out") {
            o.outDirectory = value;
        } else if (option == "--size") {
            valid = parseSize(value, o.width, o.height);
        } else if (option == "--fps") {
            // The frame rate is a divisor in beatOfFrame, so zero must not get through.
            valid = parseCount(value, o.fps) && o.fps > 0 && o.fps <= 240;
        } else if (option == "--from") {
            valid = parseShowPosition(value, o.from, reason);
        } else if (option == "--to") {
            valid = parseShowPosition(value, o.to, reason);
        } else if (option == "--every") {
            // The interval divides in the frame limit below and is the step in requestedFrames,
            // where zero would never reach the end of the range.
            valid = parseNumber(value, o.every) && o.every > 0;
        } else if (option == "--shadows") {
            valid = parseShadowChoice(value, o.shadows);
        }
        if (!valid) {
            error = "bad value '" + value + "' for " + option + (reason.empty() ? "" : ": " + reason);
            return false;
        }
    }
    if (outputs != 1) {
        error = outputs ? "give only one of --still, --storyboard and --video" : "nothing to capture: give --still, --storyboard or --video";
        return false;
    }
    if (o.output == CaptureOutput::Stills) {
        if (o.outDirectory.empty()) {
            error = "--still needs --out DIR";
            return false;
        }
        // The show's end is a position, but no frame shows it.
        for (float beat : o.stillBeats)
            if (beat == showLength) {
                error = "still positions must lie before the show's end, beat " + std::to_string(int(showLength));
                return false;
            }
    }
    // Equal ends are refused too, since the range leaves out its end. The test also runs for
    // stills, which do not use the range.
    if (!(o.from < o.to)) {
        error = "--from must come before --to";
        return false;
    }
    // Over 300 beats, an interval of 0.25 asks for 1200 frames and is refused, while 0.5 asks for
    // 600 and passes.
    if (o.output == CaptureOutput::Storyboard && (o.to - o.from) / o.every > maxStoryboardFrames) {
        error = "a storyboard holds at most " + std::to_string(maxStoryboardFrames) + " frames: raise --every or narrow --from/--to";
        return false;
    }
    return true;
}
