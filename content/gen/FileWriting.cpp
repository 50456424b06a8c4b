#include "content/gen/FileWriting.h"

#include <cstdio>

bool writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // A failed close can lose buffered bytes, so it counts as a failed write.
    if (f && std::fclose(f) != 0)
        ok = false;
    if (!ok)
        std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
    return ok;
}
