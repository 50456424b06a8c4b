// Runs a program of the build as a child process and collects what it printed and its
// exit code; for tests that check a program from the outside.
#pragma once

#include <string>
#include <vector>

struct ProgramResult {
    int exitCode = -1; // -1 when it did not start or did not exit normally
    std::string out;
    std::string err;
};

// Runs program with the arguments in the folder `directory`.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& directory);
