// SIGINT and SIGTERM during a capture. While the show loads nothing has been written, so
// the process ends at once with a line saying so. Once frames are drawn the signal is
// only noted: the capture stops after the frame in hand and removes what it had begun.
#pragma once

// Installs the handlers in their loading state.
void catchStopSignals();
// From now on a signal is only noted.
void deferStopSignals();
// The signal caught since deferStopSignals, or 0.
int stopSignal();
// "SIGINT", "SIGTERM", or "a signal".
const char* stopSignalName(int signal);
