/*
 * Reads a stream to its end into a byte vector; the file variant opens and measures the file, then
 * passes it on.
 */
#include "assets/FileBytes.h"

#include <fstream>
#include <istream>

bool readStreamBytes(std::istream& in, std::vector<uint8_t>& bytes, std::string& error)
{
    bytes.clear();
    char chunk[1 << 16];
    while (in) {
        in.read(chunk, sizeof chunk);
        // The last read usually comes up short and ends the loop, but gcount still reports the
        // bytes it delivered.
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    if (in.bad()) {
        error = "read error";
        return false;
    }
    return true;
}

bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "missing or unreadable";
        return false;
    }
    // Knowing the size up front avoids regrowing the buffer for large files.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0)
        bytes.reserve(size_t(size));
    return readStreamBytes(in, bytes, error);
}
