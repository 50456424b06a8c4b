// SIGINT and SIGTERM for a program that loads, then draws frames. While it loads nothing
// has been written, so the process ends at once with a line saying so. Once frames are
// drawn the signal is only noted: the frame in hand finishes and the program ends through
// its usual close path. Installed before SDL starts, these keep SDL's own handlers out.
#pragma once

// Installs the handlers in their loading state; `program` starts the line they print.
void catchStopSignals(const char* program);
// From now on a signal is only noted.
void deferStopSignals();
// The signal caught since deferStopSignals, or 0.
int stopSignal();
// "SIGINT", "SIGTERM", or "a signal".
const char* stopSignalName(int signal);
