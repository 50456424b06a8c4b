// Font: single lines of ASCII text from a TrueType font. Loading rasterises the codes
// 0-127 with FreeType into one 512 x 512 single-channel atlas; drawing queues two
// textured triangles per character and draws them in batches of at most 64 characters
// (384 vertices) with the program "text", through two upload buffers that alternate so
// an upload never waits on the previous draw.
//
// Use: load once; then begin, any number of print, end. The caller sets
// "ProjectionMatrix" on the device (before or after begin); text coordinates are whatever
// it maps. Both users map pixels with the origin at the top left and y growing downwards.
#pragma once

#include "render/Buffer.h"
#include "render/Device.h"
#include "render/Program.h"
#include "render/SamplerSet.h"
#include "render/Texture.h"
#include "scene/Object.h"
#include "timeline/Part.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

// Where a glyph sits in the atlas (texture coordinates) and how it sits on the pen.
struct GlyphRecord {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float left = 0;  // horizontal bearing, pixels
    float top = 0;   // baseline up to the bitmap's top row, pixels
    float width = 0; // bitmap size, pixels
    float rows = 0;
    int32_t advance = 0; // whole pixels
};

// Pixels of a width x height target to clip space: (0, 0) at the top left, y growing
// downwards. The projection both users print with.
Matrix4 pixelProjection(int32_t width, int32_t height);

// Formats into a 256-byte buffer: the text is cut to at most 255 characters.
std::string formatLine(const char* format, va_list arguments);

class Font : public Object {
public:
    static constexpr int32_t atlasSize = 512;
    static constexpr int32_t glyphCount = 128;
    static constexpr int32_t batchCapacity = 384; // vertices: 64 characters
    static constexpr int32_t bufferBytes = 6144;  // one batch of 16-byte vertices

    // Rasterises the glyphs at `size` points (96 dots per inch), uploads the atlas, makes
    // the buffers and finds the program "text". False when FreeType or the face cannot be
    // opened, a glyph cannot be loaded or converted, or the atlas runs out of room.
    bool load(const std::string& path, int32_t size);

    // Holds the device until end; premultiplied-alpha blending, the program and the atlas;
    // "color" = colour.
    void begin(const RenderContext& context, const float color[4]);
    // Formats one line and queues it with the pen starting at (x, y) on the baseline. The
    // line ends at a newline; characters outside 0-127 are skipped.
    void print(float x, float y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // Queues an already formatted line the same way.
    void printLine(float x, float y, const char* text);
    // Draws the pending vertices, if any.
    void flush();
    // Flushes and lets go of the device.
    void end();

    int32_t pendingVertices() const { return batchCount; }
    const float* pendingBatch() const { return batch; }

    std::vector<GlyphRecord> glyphs; // by character code, 0-127 once loaded
    Ref<Texture2D> atlas;
    Ref<Device> device;
    Ref<Program> program;
    Ref<SamplerSet> samplers;
    Ref<VertexBuffer> buffers[2];
    int32_t currentBuffer = 0;
    float size = 0;
    std::vector<uint8_t> atlasPixels; // row-major, 512 bytes per row, top row first
    int32_t cursorX = 0;
    int32_t cursorY = 0;

private:
    bool rasterise(void* face, int32_t code);
    void queue(const GlyphRecord& glyph, float penX, float penY);

    int32_t rowHeight = 0; // tallest bitmap in the atlas row being filled

    float batch[batchCapacity * 4] = {};
    int32_t batchCount = 0;
};
