/*
 * Feeds raw frames through a pipe to an ffmpeg child process and settles what becomes of its
 * output file. start() spawns the child and keeps the pipe's write end, write() pushes one frame's
 * pixels, and finish() closes the pipe, waits and renames the result. abandon(), which the
 * destructor also calls, kills the child and deletes the partial file. A value of -1 in `child` or
 * `input` and an empty `partialFile` mean there is nothing to clean up.
 */
#include "tools/capture/VideoEncoder.h"

#include "platform/StopSignals.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

std::string partialVideoPath(const std::string& outFile)
{
    std::filesystem::path path(outFile);
    const std::string extension = path.extension().string();
    // Only the last path component changes, so the later rename stays within one directory.
    path.replace_filename(path.stem().string() + ".partial" + extension);
    return path.string();
}

bool VideoEncoder::start(const std::string& outFile, const std::string& musicFile, double musicOffset, int width,
                         int height, int fps, std::string& error)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        error = "cannot open a pipe to ffmpeg";
        return false;
    }
    finalFile = outFile;
    partialFile = partialVideoPath(outFile);
    char offset[32], size[32], rate[16];
    std::snprintf(offset, sizeof offset, "%.6f", musicOffset);
    std::snprintf(size, sizeof size, "%dx%d", width, height);
    std::snprintf(rate, sizeof rate, "%d", fps);
    // x264's "veryfast" keeps the encoder from taking the processors the GL driver renders
    // with; at this quality level it costs file size, not picture.
    const std::vector<std::string> arguments = {
        "ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y",
        "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", size, "-r", rate, "-i", "-",
        "-ss", offset, "-i", musicFile,
        "-map", "0:v", "-map", "1:a", "-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p",
        "-c:a", "aac", "-b:a", "192k", "-shortest",
        // Always a plain file, even for a name that looks like an option or a protocol.
        "file:" + partialFile};
    // These pointers borrow from `arguments`, which must stay alive and unchanged until the spawn
    // call returns.
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    // If ffmpeg kept its copy of the write end, it would never see the end of its input.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    // A group of its own: Ctrl-C at the terminal reaches the capture alone, which then
    // decides what becomes of ffmpeg and its file.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int spawned = posix_spawnp(&child, "ffmpeg", &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // With the read end still open here, writing after ffmpeg's death would fill the pipe and
    // block instead of failing.
    close(pipeEnds[0]);
    if (spawned != 0) {
        close(pipeEnds[1]);
        // A failed spawn leaves the pid unspecified, and started() and abandon() go by it.
        child = -1;
        error = "cannot start ffmpeg (is it installed?)";
        return false;
    }
    input = pipeEnds[1];
    std::signal(SIGPIPE, SIG_IGN); // a dying ffmpeg shows up as a failed write instead
    return true;
}

bool VideoEncoder::write(const RgbImage& frame)
{
    const uint8_t* data = frame.pixels.data();
    size_t left = frame.pixels.size();
    // A pipe may take only part of a frame, so the loop goes on from where the last write ended. A
    // stop signal ends it early, and the frame then counts as failed unless all its bytes were
    // already sent.
    while (left > 0 && !stopSignal()) {
        const ssize_t written = ::write(input, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= size_t(written);
    }
    return left == 0;
}

bool VideoEncoder::finish(std::string& error)
{
    // Closing the pipe is what tells ffmpeg that the video is complete; waiting first would leave
    // both processes waiting for each other.
    if (input >= 0)
        close(input);
    input = -1;
    if (child < 0)
        return true;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        if (stopSignal()) {
            abandon();
            error = "stopped while ffmpeg finished the video";
            return false;
        }
    }
    // The child has been reaped and its pid may be reused, so abandon() must not kill it.
    child = -1;
    std::error_code failure;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::filesystem::rename(partialFile, finalFile, failure);
        if (!failure) {
            // Leaves the destructor's abandon() nothing to delete.
            partialFile.clear();
            return true;
        }
        error = "cannot name the video " + finalFile + ": " + failure.message();
    } else {
        error = "ffmpeg failed to write the video";
    }
    std::filesystem::remove(partialFile, failure);
    return false;
}

void VideoEncoder::abandon()
{
    if (input >= 0)
        close(input);
    input = -1;
    if (child >= 0) {
        kill(child, SIGKILL);
        // Waiting reaps the child and makes sure it is gone before its file is removed.
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        child = -1;
    }
    if (!partialFile.empty()) {
        std::error_code ignored;
        std::filesystem::remove(partialFile, ignored);
        partialFile.clear();
    }
}
