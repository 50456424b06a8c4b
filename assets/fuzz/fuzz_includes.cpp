// Fuzz target: include expansion over an in-memory file set. The input is split at zero
// bytes: the first piece is the main source, the following ones are the files "a", "b",
// ... "z". Expansion must end, succeed within the size limit or fail with a reason.
#include "assets/IncludeExpansion.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    MemoryFiles files;
    std::string main;
    size_t start = 0;
    for (int piece = 0; start <= input.size() && piece <= 26; ++piece) {
        size_t end = input.find('\0', start);
        if (end == std::string::npos)
            end = input.size();
        const std::string text = input.substr(start, end - start);
        if (piece == 0)
            main = text;
        else
            files.files[std::string(1, char('a' + piece - 1))] = text;
        start = end + 1;
    }

    std::string expanded, error;
    if (expandIncludes("main", main, "", files, expanded, error)) {
        if (expanded.size() > maxExpandedSource)
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
