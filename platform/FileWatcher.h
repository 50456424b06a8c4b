// FileWatcher: tells which files under a folder tree changed, through Linux inotify on a
// non-blocking descriptor, so a caller can poll it once a frame at no cost when nothing
// happened. It owns the watches only; what a change means is the caller's business.
//
// Editors save in steps (truncate and write, or write a copy and rename it over), so a
// path is handed out only once it has been quiet for a while; a burst of events on one
// file comes out as one change. Folders made under the root later are watched too.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

class FileWatcher {
public:
    using Clock = std::chrono::steady_clock;

    // Watches `root` and every folder below it. Check watching() for success.
    explicit FileWatcher(const std::string& root, Clock::duration quietPeriod = std::chrono::milliseconds(100));
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    bool watching() const { return descriptor >= 0; }
    // Why watching failed; empty when it did not.
    const std::string& error() const { return failure; }

    // Reads what the system has queued without waiting, timing each event at `now`, then
    // returns the files (paths relative to the root, e.g. "shaders/blit.fs") whose last
    // event was read at least the quiet period before `now`, each once, in name order. Written, created, moved in,
    // moved away and deleted files all count as changed.
    std::vector<std::string> poll(Clock::time_point now = Clock::now());

private:
    void addTree(const std::string& relativeFolder);
    void drainEvents(Clock::time_point now);

    int descriptor = -1;
    Clock::duration quiet;
    std::string rootFolder;
    std::string failure;
    std::map<int, std::string> folders;            // watch descriptor -> folder relative to the root ("" is the root)
    std::map<std::string, Clock::time_point> pending; // changed file -> time of its last event
};
