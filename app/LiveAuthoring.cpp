#include "app/LiveAuthoring.h"

#include "parts/SceneBuild.h"
#include "parts/Schedule.h"
#include "platform/StartupFailure.h"
#include "timeline/Timeline.h"

#include <cstdio>
#include <filesystem>

namespace {

// How long the read-out shows what happened last.
constexpr auto statusDuration = std::chrono::seconds(4);

const char* const scenePrefix = "scenes/";

bool isDataFolder(const std::string& folder)
{
    std::error_code code;
    return std::filesystem::is_directory(folder + "/shaders", code);
}

// The file name of a watched path directly in the folder `prefix`, or "" for any other.
std::string fileIn(const std::string& prefix, const std::string& path)
{
    const bool inFolder = path.compare(0, prefix.size(), prefix) == 0 &&
                          path.find('/', prefix.size()) == std::string::npos;
    return inFolder ? path.substr(prefix.size()) : std::string();
}

// An editor between two steps of a save leaves the file missing or empty for a moment.
bool missingOrEmpty(const std::string& path)
{
    std::error_code code;
    return std::filesystem::file_size(path, code) == 0 || code;
}

// The first line of the driver's words in a refusal: the line after our own heading when
// there is a log, otherwise the heading itself.
std::string firstLogLine(const std::string& error)
{
    const size_t heading = error.find('\n');
    const size_t start = heading == std::string::npos ? 0 : heading + 1;
    const size_t end = error.find('\n', start);
    return error.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void printRefusal(const std::string& name, const std::string& reason)
{
    std::fprintf(stderr, "lyngsprett: refused %s: %s\n", name.c_str(), reason.c_str());
}

} // namespace

LiveAuthoring::LiveAuthoring(const std::string& folder, Clock::duration quietPeriod)
    : watcher(folder, quietPeriod),
      dataFolder(isDataFolder(folder)),
      shaderPrefix(dataFolder ? "shaders/" : ""),
      programs(folder + "/" + shaderPrefix),
      previousSceneFolder(SceneBuild::sceneFolder())
{
    if (dataFolder)
        SceneBuild::setSceneFolder(folder + "/" + scenePrefix);
}

LiveAuthoring::~LiveAuthoring()
{
    SceneBuild::setSceneFolder(previousSceneFolder);
}

void LiveAuthoring::update(Device& device, Clock::time_point now)
{
    for (const std::string& path : watcher.poll(now)) {
        const std::string shader = fileIn(shaderPrefix, path);
        const std::string scene = dataFolder ? fileIn(scenePrefix, path) : std::string();
        if (!shader.empty())
            shaderChanged(shader, device, now);
        else if (!scene.empty())
            sceneChanged(scene, now);
    }
}

void LiveAuthoring::shaderChanged(const std::string& name, Device& device, Clock::time_point now)
{
    const std::vector<ProgramReloader::Outcome> outcomes = programs.fileChanged(name, device);
    if (outcomes.empty())
        return;
    status.clear();
    for (const ProgramReloader::Outcome& outcome : outcomes) {
        if (outcome.reloaded)
            continue;
        printRefusal(name, outcome.error);
        if (status.empty())
            status = "refused " + name + ": " + firstLogLine(outcome.error);
    }
    if (status.empty())
        status = "reloaded " + name +
                 (outcomes.size() > 1 ? " (" + std::to_string(outcomes.size()) + " programs)" : std::string());
    statusTime = now;
}

void LiveAuthoring::sceneChanged(const std::string& name, Clock::time_point now)
{
    const ScheduledPart* scene = sceneReading(name);
    if (!scene || missingOrEmpty(SceneBuild::sceneFolder() + name))
        return;
    // The old scene plays on unless the new one builds; its failure ends nothing.
    FailureCollector failures;
    if (Timeline::instance().replace(scene->make())) {
        status = "reloaded " + name;
    } else {
        const std::string reason = failures.first().empty() ? std::string(scene->name) + " did not build" : failures.first();
        printRefusal(name, reason);
        status = "refused " + name + ": " + reason;
    }
    statusTime = now;
}

std::string LiveAuthoring::statusLine(Clock::time_point now) const
{
    return !status.empty() && now - statusTime < statusDuration ? status : std::string();
}
