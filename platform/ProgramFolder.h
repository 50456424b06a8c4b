// The folder the running program was started from, and the data folder it reads: beside
// it in a build tree, or where an install puts it, relative to the program's folder. The
// show and its tools name every file as "data/..." relative to the working folder, so each
// program's entry moves into the folder that holds "data" first: then it runs from anywhere.
// What the data folder holds, and whether it is complete, is for the loaders to say.
#pragma once

#include <string>

// The absolute folder that holds the running executable, with no trailing slash; empty
// when the system does not say.
std::string programFolder();

// The data folder of a program in `folder`: "data" beside it, else the installed one. When
// neither is a folder, returns "" and one line for the user that names both places.
std::string findDataFolder(const std::string& folder, std::string& error);

// Makes the folder that holds the program's data folder the working folder. Otherwise
// leaves the working folder as it is and returns false with one line for the user.
bool enterDataFolder(std::string& error);
