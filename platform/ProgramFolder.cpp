/*
 * Locates the data folder from the executable's own path rather than from the working folder, then
 * makes its parent the working folder. Each step reports failure through an empty string or false,
 * and enterDataFolder stops at the first one.
 */
#include "platform/ProgramFolder.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string programFolder()
{
    std::error_code failure;
    // The link points at the running executable; the error_code overload reports a failure without
    // throwing.
    const fs::path executable = fs::read_symlink("/proc/self/exe", failure);
    return failure ? std::string() : executable.parent_path().string();
}

std::string findDataFolder(const std::string& folder, std::string& error)
{
    const fs::path beside = fs::path(folder) / "data";
    // The build names the installed place relative to the programs' folder.
    const fs::path installed = (fs::path(folder) / LYN_INSTALLED_DATA_FOLDER).lexically_normal();
    std::error_code failure;
    // The order matters: a folder beside the program wins over an installed one.
    for (const fs::path& data : {beside, installed})
        if (fs::is_directory(data, failure))
            return data.string();
    error = "no data folder beside the program (" + beside.string() + ") nor where an install puts it (" +
            installed.string() + ")";
    return {};
}

bool enterDataFolder(std::string& error)
{
    const std::string folder = programFolder();
    if (folder.empty()) {
        error = "cannot tell which folder the program runs from, so its data folder cannot be found";
        return false;
    }
    const std::string data = findDataFolder(folder, error);
    if (data.empty())
        return false;
    // For /a/b/data this enters /a/b, so that names starting with "data/" resolve.
    const fs::path parent = fs::path(data).parent_path();
    std::error_code failure;
    fs::current_path(parent, failure);
    if (failure) {
        error = "cannot enter " + parent.string() + ": " + failure.message();
        return false;
    }
    return true;
}
