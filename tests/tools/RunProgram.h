// Runs a program of the build as a child process and collects what it printed and its
// exit code; for tests that check a program from the outside.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ProgramResult {
    int exitCode = -1;   // -1 when it did not start or did not exit normally
    int killedBy = 0;    // the signal that ended it, if one did
    std::string out;
    std::string err;
};

// Sends `signal` to the running program as soon as `when` (asked every few milliseconds
// with what the program has printed on stderr so far) says so; at most once.
struct SignalWhen {
    int signal = 0;
    std::function<bool(const std::string& errSoFar)> when;
};

// Runs program with the arguments in the folder `directory`. One that is still running
// after ten minutes is killed (killedBy SIGKILL).
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& directory, const SignalWhen& interrupt = {});

// A copy of a program of the build in `folder` (created), beside a copy of the data
// folder that lies beside the original; returns the copy's path. For tests that damage
// what the program reads without touching the build.
std::string copyProgramWithData(const std::string& program, const std::string& folder);
