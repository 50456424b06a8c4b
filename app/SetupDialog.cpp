/*
 * Turns display modes and a settings record into list lines and control state, then writes the
 * choices back. open() runs first and only appends to the lists, so it suits one call per object.
 * Clicks then change the control state, and run() copies that state into the record, which is
 * untouched until then.
 */
#include "app/SetupDialog.h"

#include <cstdio>

namespace {

std::string formatLine(const char* format, int32_t a, int32_t b = 0)
{
    // Two int32_t values of at most 11 characters each, plus " * " and the terminator, need 26
    // bytes.
    char line[32];
    std::snprintf(line, sizeof line, format, a, b);
    return line;
}

} // namespace

void SetupDialog::open(const std::vector<DisplayMode>& modes)
{
    for (const DisplayMode& mode : modes) {
        // Counts the lines kept so far, not the modes looked at, so skipped modes do not use up
        // the limit.
        if (int(displayModeList.size()) >= maxDisplayModes)
            break;
        if (mode.width < 640 || mode.height < 400 || mode.bitsPerPixel != record.colorBits)
            continue;
        // The same size at another refresh rate follows directly; later repeats stay.
        if (!displayModeList.empty() && displayModeList.back() == std::make_pair(mode.width, mode.height))
            continue;
        displayModeList.emplace_back(mode.width, mode.height);
        resolutionLines.push_back(formatLine("%d * %d", mode.width, mode.height));
    }
    // Without a match the selection stays -1, and run() then keeps the record's size. If a size is
    // listed twice, the last line wins.
    for (size_t i = 0; i < displayModeList.size(); ++i)
        if (displayModeList[i] == std::make_pair(record.width, record.height))
            resolutionSelection = int(i);

    alwaysOnTopChecked = record.alwaysOnTop;
    fullscreenChecked = record.fullscreen;
    alwaysOnTopEnabled = !record.fullscreen;
    verticalSyncChecked = record.verticalSync;

    for (size_t i = 0; i < std::size(sampleChoices); ++i) {
        sampleLines.push_back(formatLine("%dx", sampleChoices[i]));
        if (sampleChoices[i] == record.samples)
            sampleSelection = int(i);
    }
}

void SetupDialog::fullscreenClicked(bool checked)
{
    fullscreenChecked = checked;
    if (checked)
        alwaysOnTopChecked = false;
    alwaysOnTopEnabled = !checked;
}

void SetupDialog::run()
{
    if (resolutionSelection >= 0 && resolutionSelection < int(displayModeList.size())) {
        record.width = displayModeList[resolutionSelection].first;
        record.height = displayModeList[resolutionSelection].second;
    }
    record.fullscreen = fullscreenChecked;
    record.alwaysOnTop = alwaysOnTopChecked;
    record.verticalSync = verticalSyncChecked;
    if (sampleSelection >= 0 && sampleSelection < int(std::size(sampleChoices)))
        record.samples = sampleChoices[sampleSelection];
}
