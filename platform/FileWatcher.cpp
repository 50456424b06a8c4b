/*
 * Collects inotify events for a folder tree and releases each changed path once it has gone quiet.
 * addTree registers a folder and those below it, drainEvents turns queued events into paths with
 * their latest time, and poll hands out the settled ones. After a failed start the descriptor
 * stays -1 and poll returns nothing.
 */
#include "platform/FileWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// IN_CREATE is also what reveals new subfolders, which need watches of their own.
constexpr uint32_t fileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;

std::string joined(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

} // namespace

FileWatcher::FileWatcher(const std::string& root, Clock::duration quietPeriod) : quiet(quietPeriod), rootFolder(root)
{
    std::error_code code;
    if (!std::filesystem::is_directory(root, code)) {
        failure = "\"" + root + "\" is not a folder";
        return;
    }
    descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0) {
        failure = std::string("inotify: ") + std::strerror(errno);
        return;
    }
    addTree("");
}

FileWatcher::~FileWatcher()
{
    if (descriptor >= 0)
        close(descriptor);
}

void FileWatcher::addTree(const std::string& relativeFolder)
{
    const std::string folder = joined(rootFolder, relativeFolder);
    // The watch is set before the folder is listed, so a subfolder made in between shows up in the
    // listing or as an event. Adding a folder twice returns the same watch descriptor, so its
    // entry is simply overwritten.
    const int watch = inotify_add_watch(descriptor, folder.c_str(), fileEvents | IN_ONLYDIR);
    if (watch < 0) {
        // The root must be watched; a subfolder that vanished meanwhile is simply left out.
        if (relativeFolder.empty()) {
            // The message is built before close, which may change errno.
            failure = "inotify: \"" + folder + "\": " + std::strerror(errno);
            close(descriptor);
            descriptor = -1;
        }
        return;
    }
    folders[watch] = relativeFolder;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code))
        if (entry.is_directory(code))
            addTree(joined(relativeFolder, entry.path().filename().string()));
}

void FileWatcher::drainEvents(Clock::time_point now)
{
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t length = read(descriptor, buffer, sizeof buffer);
        if (length <= 0)
            return; // EAGAIN: nothing more queued
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // Records vary in length: the header is followed by len bytes of padded name.
            offset += ssize_t(sizeof(inotify_event) + event->len);
            const auto folder = folders.find(event->wd);
            // Events without a name concern the watched folder itself, such as IN_IGNORED once it
            // is gone.
            if (folder == folders.end() || event->len == 0)
                continue;
            const std::string path = joined(folder->second, event->name);
            if (event->mask & IN_ISDIR) {
                if (event->mask & (IN_CREATE | IN_MOVED_TO))
                    addTree(path);
                continue;
            }
            // Each event restarts the wait: with a 100 ms period, events read at 0 and 60 ms
            // release the path from 160 ms on.
            pending[path] = now;
        }
    }
}

std::vector<std::string> FileWatcher::poll(Clock::time_point now)
{
    std::vector<std::string> settled;
    if (descriptor < 0)
        return settled;
    drainEvents(now);
    for (auto entry = pending.begin(); entry != pending.end();) {
        if (now - entry->second >= quiet) {
            settled.push_back(entry->first);
            entry = pending.erase(entry);
        } else {
            ++entry;
        }
    }
    return settled;
}
