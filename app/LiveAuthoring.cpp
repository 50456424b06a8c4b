#include "app/LiveAuthoring.h"

#include <cstdio>
#include <filesystem>

namespace {

// How long the read-out shows what happened last.
constexpr auto statusDuration = std::chrono::seconds(4);

bool isDataFolder(const std::string& folder)
{
    std::error_code code;
    return std::filesystem::is_directory(folder + "/shaders", code);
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

} // namespace

LiveAuthoring::LiveAuthoring(const std::string& folder, Clock::duration quietPeriod)
    : watcher(folder, quietPeriod),
      shaderPrefix(isDataFolder(folder) ? "shaders/" : ""),
      programs(folder + "/" + shaderPrefix)
{
}

void LiveAuthoring::update(Device& device, Clock::time_point now)
{
    for (const std::string& path : watcher.poll(now)) {
        const bool shader = path.compare(0, shaderPrefix.size(), shaderPrefix) == 0 &&
                            path.find('/', shaderPrefix.size()) == std::string::npos;
        if (shader)
            shaderChanged(path.substr(shaderPrefix.size()), device, now);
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
        std::fprintf(stderr, "lyngsprett: refused %s: %s\n", name.c_str(), outcome.error.c_str());
        if (status.empty())
            status = "refused " + name + ": " + firstLogLine(outcome.error);
    }
    if (status.empty())
        status = "reloaded " + name +
                 (outcomes.size() > 1 ? " (" + std::to_string(outcomes.size()) + " programs)" : std::string());
    statusTime = now;
}

std::string LiveAuthoring::statusLine(Clock::time_point now) const
{
    return !status.empty() && now - statusTime < statusDuration ? status : std::string();
}
