// SetupDialog: what the setup dialog does, apart from any toolkit. It builds the
// resolution and multisampling lines from the display modes and the record, keeps the
// state of the controls, and writes the record on "Run". A view (SetupDialogView) shows
// these controls and forwards clicks; it holds no logic of its own.
#pragma once

#include "platform/DisplayModes.h"
#include "platform/WindowSettings.h"

#include <string>
#include <utility>
#include <vector>

class SetupDialog {
public:
    static constexpr int32_t sampleChoices[6] = {1, 2, 4, 8, 16, 32};
    static constexpr int maxDisplayModes = 4096;

    // Edits the record in place; it must outlive the dialog.
    explicit SetupDialog(WindowSettings& record) : record(record) {}

    // The opening step: fill the lists from the modes and set the controls from the record.
    void open(const std::vector<DisplayMode>& modes);
    // The full-screen box was clicked and now shows `checked`; always-on-top follows it.
    void fullscreenClicked(bool checked);
    // "Run": the record takes the controls' values. A box without a selected line (no
    // matching mode, or text typed into the samples field) leaves its fields unchanged.
    void run();
    // "Cancel", Escape and the close box leave the record untouched: nothing to do.

    // Line i of the resolution box is entry i of this list.
    std::vector<std::pair<int32_t, int32_t>> displayModeList;
    std::vector<std::string> resolutionLines;
    std::vector<std::string> sampleLines;

    // Control state; the view writes the viewer's choices back here before run().
    int resolutionSelection = -1; // -1: no line selected
    int sampleSelection = -1;
    bool fullscreenChecked = false;
    bool alwaysOnTopChecked = false;
    bool alwaysOnTopEnabled = true;
    bool verticalSyncChecked = false;

private:
    WindowSettings& record;
};

// Dialog results: "Run", "Cancel" (also Escape and the close box), or not shown at all.
enum SetupResult { SetupCancelled = 0, SetupRun = 1, SetupUnavailable = -1 };
