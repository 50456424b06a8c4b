/*
 * Starts a child process with stdout and stderr redirected to temporary files, polls until it
 * ends, then reads both files back. Polling leaves room to send a signal chosen by the stderr so
 * far, and to kill a child that outlasts the limit. The other functions copy a program into an
 * emptied folder and read a file's bytes or a picture's size.
 */
#include "RunProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

// A program that hangs fails its test instead of the whole suite's time limit.
constexpr int pollMicroseconds = 20000;
// 600,000,000 / 20,000 gives 30,000 polls, so ten minutes of sleeping.
constexpr int maxPolls = 600 * 1000000 / pollMicroseconds;

} // namespace

std::string fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::pair<int, int> pngSize(const std::string& bytes)
{
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    // PNG numbers are big-endian: width starts at byte 16 and height at byte 20, hence the 24-byte
    // minimum. The uint8_t cast keeps a byte such as 0xA0 (160) from turning negative where char
    // is signed.
    const auto bigEndian = [&](size_t at) {
        return int(uint8_t(bytes[at])) << 24 | int(uint8_t(bytes[at + 1])) << 16 | int(uint8_t(bytes[at + 2])) << 8 |
               int(uint8_t(bytes[at + 3]));
    };
    return {bigEndian(16), bigEndian(20)};
}

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& directory, const SignalWhen& interrupt)
{
    // mkstemp fills in the X's in place, so these arrays become the real paths. A file, unlike a
    // pipe, does not fill up and block the child while the parent only polls.
    char outPath[] = "/tmp/run-program-out-XXXXXX";
    char errPath[] = "/tmp/run-program-err-XXXXXX";
    const int out = mkstemp(outPath);
    const int err = mkstemp(errPath);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    // The directory changes in the child alone; the test's own stays as it was.
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

    ProgramResult result;
    int status = 0;
    if (spawned == 0) {
        bool signalled = false;
        pid_t ended = 0;
        for (int polls = 0; (ended = waitpid(child, &status, WNOHANG)) == 0; ++polls) {
            if (polls == maxPolls) {
                kill(child, SIGKILL);
            } else if (interrupt.signal && !signalled && interrupt.when(fileBytes(errPath))) {
                kill(child, interrupt.signal);
                signalled = true;
            }
            usleep(pollMicroseconds);
        }
        // When spawning or waiting failed, exitCode stays -1 and killedBy 0.
        if (ended == child && WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        if (ended == child && WIFSIGNALED(status))
            result.killedBy = WTERMSIG(status);
    }
    close(out);
    close(err);
    result.out = fileBytes(outPath);
    result.err = fileBytes(errPath);
    std::remove(outPath);
    std::remove(errPath);
    return result;
}

std::string copyProgram(const std::string& program, const std::string& folder, bool withData)
{
    namespace fs = std::filesystem;
    const fs::path original(program), target(folder);
    fs::remove_all(target);
    fs::create_directories(target);
    if (withData)
        fs::copy(original.parent_path() / "data", target / "data", fs::copy_options::recursive);
    fs::copy_file(original, target / original.filename());
    return (target / original.filename()).string();
}
