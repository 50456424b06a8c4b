/*
 * Writes byte vectors to disk and checks a generator step's outputs by trying to open each one for
 * reading.
 */
#include "content/gen/FileWriting.h"

#include <cstdio>

bool writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    // An empty vector succeeds, since 0 bytes written equals 0 requested.
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // A failed close can lose buffered bytes, so it counts as a failed write.
    if (f && std::fclose(f) != 0)
        ok = false;
    if (!ok)
        std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
    return ok;
}

bool writeListedFiles(const std::vector<std::string>& outputs, const std::function<bool()>& write)
{
    // The result is ignored because a file that does not exist yet is fine here.
    for (const std::string& path : outputs)
        std::remove(path.c_str());
    if (!write())
        return false;
    bool ok = true;
    for (const std::string& path : outputs) {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (f) {
            std::fclose(f);
            continue;
        }
        std::fprintf(stderr, "content: %s was not written, though the build lists it\n", path.c_str());
        ok = false;
    }
    return ok;
}
