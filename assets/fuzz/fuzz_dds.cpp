// Fuzz target: DDS reading. Whatever the bytes, the reader either rejects them with a
// reason or hands back data that lies inside the input and covers every level of every
// face that the compressed upload walks.
#include "assets/DDSImage.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DDSImage image;
    std::string error;
    if (!readDDS(data, size, 16384, image, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (image.data < data || image.dataSize > size_t(data + size - image.data))
        std::abort();
    // Walk the data as the upload does: faces in order, each with its chain of levels.
    unsigned sum = 0;
    size_t offset = 0;
    for (uint32_t face = 0; face < (image.faceMask ? 6u : 1u); ++face) {
        if (image.faceMask && !(image.faceMask & (1u << face)))
            continue;
        uint32_t width = image.width, height = image.height;
        for (uint32_t level = 0; level < image.levels; ++level) {
            const uint64_t levelSize = compressedLevelSize(width, height, image.format);
            if (offset + levelSize > image.dataSize)
                std::abort();
            sum += image.data[offset] + image.data[offset + levelSize - 1];
            offset += size_t(levelSize);
            width = std::max(width / 2, 1u);
            height = std::max(height / 2, 1u);
        }
    }
    volatile unsigned sink = sum;
    (void)sink;
    return 0;
}
