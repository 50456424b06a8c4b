/*
 * Turns a font face into a texture of glyphs and draws strings from it as textured triangles. load
 * fills the atlas, the glyph table and the two vertex buffers. begin then sets blending, program
 * and samplers, print hands its formatted text to printLine, which queues six vertices for each
 * drawn character, and flush uploads and draws what is queued. flush sets none of begin's state
 * again, so other drawing between begin and end can disturb the text.
 */
#include "pipeline/Font.h"

#include "assets/ResourceRegistry.h"
#include "render/GL.h"
#include "render/Uniform.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <algorithm>
#include <cstdio>
#include <cstring>

Matrix4 pixelProjection(int32_t width, int32_t height)
{
    Matrix4 p;
    // On a 1280 x 720 target x = 640 gives 640 * 2 / 1280 - 1 = 0, the centre, and y = 720 gives
    // -2 + 1 = -1, the bottom edge.
    p.at(0, 0) = 2.0f / float(width);
    p.at(0, 3) = -1;
    p.at(1, 1) = -2.0f / float(height);
    p.at(1, 3) = 1;
    p.at(2, 2) = -1;
    return p;
}

std::string formatLine(const char* format, va_list arguments)
{
    char text[256];
    const int written = std::vsnprintf(text, sizeof text, format, arguments);
    // Negative means a formatting error. An overlong line returns its full length instead, and the
    // buffer still holds a terminated, shortened copy.
    if (written < 0)
        return std::string();
    return std::string(text);
}

bool Font::rasterise(void* facePointer, int32_t code)
{
    const FT_Face face = static_cast<FT_Face>(facePointer);
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, FT_ULong(code)), FT_LOAD_DEFAULT) != 0)
        return false;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0)
        return false;
    // The last argument frees the loaded glyph on success and puts the bitmap glyph in its place;
    // on failure the original is still owned here and has to be released.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return false;
    }
    const FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    const int32_t width = int32_t(bitmap.width);
    const int32_t rows = int32_t(bitmap.rows);

    // The 4 spare texels keep texture filtering from reaching a neighbour. At cursorX 490 a glyph
    // 20 wide needs 514, so it starts a new row.
    if (cursorX + width + 4 > atlasSize) {
        // A row is as high as the font size, or as its tallest glyph when that is more,
        // so glyphs of the next row never overwrite the bottom of this one.
        cursorY += std::max(int32_t(size), rowHeight) + 4;
        cursorX = 0;
        rowHeight = 0;
    }
    // Tested after the wrap and before the copy, because the memcpy below has no bounds check of
    // its own.
    if (cursorY + rows > atlasSize || cursorX + width > atlasSize) {
        FT_Done_Glyph(glyph);
        return false;
    }
    for (int32_t row = 0; row < rows; ++row) {
        // Pitch may exceed the width (padding) or be negative (bottom-up bitmaps).
        const uint8_t* source = bitmap.buffer + row * bitmap.pitch;
        if (bitmap.pitch < 0)
            source = bitmap.buffer + (rows - 1 - row) * -bitmap.pitch;
        std::memcpy(&atlasPixels[size_t(cursorY + row) * atlasSize + size_t(cursorX)], source, size_t(width));
    }

    GlyphRecord& record = glyphs[size_t(code)];
    record.u0 = float(cursorX) / atlasSize;
    record.v0 = float(cursorY) / atlasSize;
    record.u1 = record.u0 + float(width) / atlasSize;
    record.v1 = record.v0 + float(rows) / atlasSize;
    record.left = float(bitmapGlyph->left);
    record.top = float(bitmapGlyph->top);
    record.width = float(width);
    record.rows = float(rows);
    // Advances come in 64ths of a pixel: 640 >> 6 gives 10.
    record.advance = int32_t(face->glyph->advance.x >> 6);

    cursorX += width + 4;
    rowHeight = std::max(rowHeight, rows);
    FT_Done_Glyph(glyph);
    return true;
}

bool Font::load(const std::string& path, int32_t pointSize)
{
    size = float(pointSize);
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        return false;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // Sizes are passed in 64ths of a point; at 96 dots per inch, 24 points become 24 * 96 / 72 =
    // 32 pixels.
    FT_Set_Char_Size(face, FT_F26Dot6(pointSize) * 64, FT_F26Dot6(pointSize) * 64, 96, 96);

    atlasPixels.assign(size_t(atlasSize) * atlasSize, 0);
    glyphs.assign(glyphCount, GlyphRecord{});
    cursorX = cursorY = rowHeight = 0;
    bool complete = true;
    for (int32_t code = 0; code < glyphCount && complete; ++code)
        complete = rasterise(face, code);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!complete) {
        // With an empty table printLine skips every character, so a font that failed to load
        // prints nothing.
        glyphs.clear();
        atlasPixels.clear();
        return false;
    }

    atlas = new Texture2D;
    atlas->create(atlasSize, atlasSize, TextureFormat::R8);
    atlas->bind();
    // Rows of 512 single bytes: aligned for any unpack alignment.
    atlas->upload(atlasPixels.data());
    atlas->unbind();

    currentBuffer = 0;
    for (Ref<VertexBuffer>& buffer : buffers) {
        buffer = new VertexBuffer;
        buffer->stride = 16;
        buffer->addAttribute(0, VertexSemantic::Position, 2);
        buffer->addAttribute(8, VertexSemantic::TexCoord, 2);
        buffer->create();
        buffer->bind();
        // Reserves room for 384 vertices of 16 bytes without filling it; flush writes the contents
        // through map.
        buffer->setData(BufferUsage::StreamDraw, bufferBytes, nullptr);
        buffer->unbind();
    }

    program = ProgramRegistry::instance().find("text");
    SamplerBinding binding;
    binding.setProgram(program);
    binding.newSet();
    binding.bind("font", atlas);
    samplers = binding.set;
    return true;
}

void Font::begin(const RenderContext& context, const float color[4])
{
    device = context;
    // Drops vertices left over from printing done outside begin and end.
    batchCount = 0;
    BlendState premultiplied;
    premultiplied.enable = true;
    premultiplied.srcColor = BlendFactor::One;
    premultiplied.dstColor = BlendFactor::OneMinusSrcAlpha;
    premultiplied.targetMask = 1;
    device->applyBlendState(premultiplied);
    device->useProgram(program);
    device->bindSamplerSet(samplers);
    if (program)
        setUniform(*program, "color", {color[0], color[1], color[2], color[3]});
}

void Font::print(float x, float y, const char* format, ...)
{
    if (!format)
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = formatLine(format, arguments);
    va_end(arguments);
    printLine(x, y, text.c_str());
}

void Font::printLine(float x, float y, const char* text)
{
    float penX = x;
    for (const char* c = text; *c && *c != '\n'; ++c) {
        // The cast keeps bytes above 127 positive, so the size test drops them, and the pen does
        // not move for them.
        const unsigned char code = static_cast<unsigned char>(*c);
        if (code >= glyphs.size())
            continue;
        const GlyphRecord& glyph = glyphs[code];
        if (code != ' ')
            queue(glyph, penX, y);
        penX += float(glyph.advance);
        // queue checks no bounds, so a full batch has to go out before the next glyph. As 384 is a
        // multiple of 6, it fills exactly at 64 glyphs.
        if (batchCount >= batchCapacity)
            flush();
    }
}

void Font::queue(const GlyphRecord& g, float penX, float penY)
{
    const float x0 = penX + g.left;
    // The bearing counts upwards while y grows downwards, hence the subtraction: baseline 200, top
    // 20 and 25 rows span 180 to 205, 5 pixels below the baseline.
    const float y0 = penY - g.top;
    const float x1 = x0 + g.width;
    const float y1 = y0 + g.rows;
    const float vertices[6][4] = {
        {x1, y0, g.u1, g.v0}, {x0, y0, g.u0, g.v0}, {x0, y1, g.u0, g.v1},
        {x1, y0, g.u1, g.v0}, {x0, y1, g.u0, g.v1}, {x1, y1, g.u1, g.v1},
    };
    std::memcpy(&batch[batchCount * 4], vertices, sizeof vertices);
    batchCount += 6;
}

void Font::flush()
{
    if (batchCount == 0)
        return;
    if (!device || !buffers[currentBuffer]) {
        // Drawing outside begin/end, or with a font that never loaded: nothing to draw with.
        batchCount = 0;
        return;
    }
    VertexBuffer& buffer = *buffers[currentBuffer];
    buffer.bind();
    if (void* mapped = buffer.map()) {
        std::memcpy(mapped, batch, size_t(batchCount) * 16);
        buffer.unmap();
        buffer.unbind();
        device->bindVertexBuffer(buffers[currentBuffer]);
        gl.DrawArrays(GL_TRIANGLES, 0, batchCount);
    } else {
        buffer.unbind();
    }
    // Reset even when mapping failed: that batch is lost, but the next glyph has room.
    batchCount = 0;
    currentBuffer = 1 - currentBuffer;
}

void Font::end()
{
    if (batchCount > 0)
        flush();
    device.reset();
}
