// The folder the running program was started from, and the data folder beside it. The
// show and its tools name every file as "data/..." relative to the working folder, so
// each program's entry moves into its own folder first: then it runs from anywhere.
// What the data folder holds, and whether it is complete, is for the loaders to say.
#pragma once

#include <string>

// The absolute folder that holds the running executable, with no trailing slash; empty
// when the system does not say.
std::string programFolder();

// Makes the program's folder the working folder if it holds a "data" folder. Otherwise
// leaves the working folder as it is and returns false with one line for the user that
// names the folder looked for.
bool enterDataFolder(std::string& error);
