// The setup dialog on GTK 3: a modal window with the resolution list, the full-screen,
// always-on-top and vertical-sync boxes, the multisampling list, "Run" and "Cancel",
// beside the title picture. The behaviour lives in SetupDialog; this only shows it.
#pragma once

#include "app/SetupDialog.h"

// Shows the dialog on the record and blocks until it closes. SetupUnavailable when GTK
// cannot open a display; the record is then untouched.
SetupResult runSetupDialog(WindowSettings& record);
