#include "platform/ProgramFolder.h"

#include <filesystem>

std::string programFolder()
{
    std::error_code failure;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failure);
    return failure ? std::string() : executable.parent_path().string();
}

bool enterDataFolder(std::string& error)
{
    const std::string folder = programFolder();
    if (folder.empty()) {
        error = "cannot tell which folder the program runs from, so its data folder cannot be found";
        return false;
    }
    const std::string data = folder + "/data";
    std::error_code failure;
    if (!std::filesystem::is_directory(data, failure)) {
        error = "no data folder at " + data + " (the build writes it beside the program)";
        return false;
    }
    std::filesystem::current_path(folder, failure);
    if (failure) {
        error = "cannot enter " + folder + ": " + failure.message();
        return false;
    }
    return true;
}
