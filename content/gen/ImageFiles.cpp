/*
 * Encodes pictures as PNG and JPEG files. The public writers turn an Image or Field into a tightly
 * packed byte buffer with packRows, then pass it with its size and channel count to writePngBytes
 * or writeJpegBytes, which drive the library. A Field is first copied into an opaque grey Image so
 * that both kinds share the same packing. The open file is held by a File, which closes it when
 * the encoder function returns.
 */
#include "content/gen/ImageFiles.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <memory>
#include <vector>

namespace {

// unique_ptr does not call its deleter on a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File openForWriting(const std::string& path)
{
    File f(std::fopen(path.c_str(), "wb"));
    if (!f)
        std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
    return f;
}

// Must agree with pngColourType for each value: this count sets the row length in the buffer,
// while the colour type tells libpng how many samples to read per pixel.
int channelCount(PngChannels c)
{
    switch (c) {
    case PngChannels::Grey: return 1;
    case PngChannels::GreyAlpha: return 2;
    case PngChannels::Rgb: return 3;
    case PngChannels::Rgba: return 4;
    }
    return 4;
}

int pngColourType(PngChannels c)
{
    switch (c) {
    case PngChannels::Grey: return PNG_COLOR_TYPE_GRAY;
    case PngChannels::GreyAlpha: return PNG_COLOR_TYPE_GRAY_ALPHA;
    case PngChannels::Rgb: return PNG_COLOR_TYPE_RGB;
    case PngChannels::Rgba: return PNG_COLOR_TYPE_RGBA;
    }
    return PNG_COLOR_TYPE_RGBA;
}

// Interleaved 8-bit rows, top first. Grey channels take the red channel: callers that
// write grey pictures store grey in all three.
std::vector<unsigned char> packRows(const Image& image, int channels)
{
    std::vector<unsigned char> bytes(size_t(image.width()) * image.height() * channels);
    size_t k = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Colour& c = image.at(x, y);
            if (channels <= 2) {
                // A grey and alpha pixel takes two bytes, red then alpha; an Rgba pixel takes
                // four.
                bytes[k++] = toByte(c.r);
            } else {
                bytes[k++] = toByte(c.r);
                bytes[k++] = toByte(c.g);
                bytes[k++] = toByte(c.b);
            }
            if (channels == 2 || channels == 4)
                bytes[k++] = toByte(c.a);
        }
    return bytes;
}

Image fromField(const Field& field)
{
    Image image(field.width(), field.height());
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x) {
            const float v = field.at(x, y);
            image.at(x, y) = {v, v, v, 1.0f};
        }
    return image;
}

bool writePngBytes(const std::string& path, const unsigned char* bytes, int width, int height, int channels, int colourType)
{
    File f = openForWriting(path);
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports errors by jumping back here, where setjmp then returns non-zero. It must come
    // before the first call that writes, and png and info must already exist so that this branch
    // can free them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fprintf(stderr, "content: libpng failed on %s\n", path.c_str());
        return false;
    }
    png_init_io(png, f.get());
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are sent top first, each starting width * channels bytes after the one before, with no
    // padding between them.
    for (int y = 0; y < height; ++y)
        png_write_row(png, bytes + size_t(y) * width * channels);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool writeJpegBytes(const std::string& path, const unsigned char* bytes, int width, int height, bool grey, int quality)
{
    File f = openForWriting(path);
    if (!f)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f.get());
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = grey ? 1 : 3;
    // The input colour space must be set before jpeg_set_defaults, which chooses the file's own
    // colour space from it. Quality and sampling follow because the defaults would overwrite them.
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Full-resolution colour: normal maps keep their directions, tiles keep their seams.
    cinfo.comp_info[0].h_samp_factor = 1;
    // For colour input the defaults sample brightness at 2x2 and the two colour components at 1x1,
    // which halves the colour resolution. Lowering component 0 to 1x1 puts all three on the same
    // grid.
    cinfo.comp_info[0].v_samp_factor = 1;
    // Computes Huffman tables for this picture in an extra pass, which makes the file smaller
    // without changing the decoded pixels.
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    const int stride = width * (grey ? 1 : 3);
    // The library advances next_scanline itself as rows are accepted, so the loop needs no counter
    // of its own.
    while (cinfo.next_scanline < cinfo.image_height) {
        // The cast is needed because libjpeg's row type is not const.
        JSAMPROW row = const_cast<unsigned char*>(bytes + size_t(cinfo.next_scanline) * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

bool writePng(const std::string& path, const Image& image, PngChannels channels)
{
    const int n = channelCount(channels);
    const std::vector<unsigned char> bytes = packRows(image, n);
    return writePngBytes(path, bytes.data(), image.width(), image.height(), n, pngColourType(channels));
}

bool writePng(const std::string& path, const Field& field)
{
    return writePng(path, fromField(field), PngChannels::Grey);
}

bool writeJpeg(const std::string& path, const Image& image, int quality)
{
    // Three channels, since JPEG has no alpha here; the picture's alpha is dropped.
    const std::vector<unsigned char> bytes = packRows(image, 3);
    return writeJpegBytes(path, bytes.data(), image.width(), image.height(), false, quality);
}

bool writeJpeg(const std::string& path, const Field& field, int quality)
{
    const std::vector<unsigned char> bytes = packRows(fromField(field), 1);
    return writeJpegBytes(path, bytes.data(), field.width(), field.height(), true, quality);
}
