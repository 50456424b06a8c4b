// Runs a program of the build as a child process and collects what it printed and its
// exit code; for tests that check a program from the outside.
#pragma once

#include <functional>
#include <string>
#include <utility>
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

// A copy of a program of the build in `folder` (emptied first), with or without a copy of
// the data folder that lies beside the original; returns the copy's path. For tests that
// damage or take away what the program reads without touching the build.
std::string copyProgram(const std::string& program, const std::string& folder, bool withData);

// Whether what a program printed holds `part`.
inline bool contains(const std::string& printed, const std::string& part)
{
    return printed.find(part) != std::string::npos;
}

// The whole file, or nothing when it cannot be read.
std::string fileBytes(const std::string& path);

// The width and height a PNG file's header gives, from its bytes; zeros for no PNG.
std::pair<int, int> pngSize(const std::string& bytes);
