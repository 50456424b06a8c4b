/*
 * Decodes a PNG held in memory into rows of 8-bit channels through libpng. `decodePNG` owns the
 * libpng structures and the row table, `readImage` sets the point libpng jumps back to on an
 * error, and `decodeRows` checks the header, sets up the conversions and reads the pixels. One
 * PngInput is shared by the read callback, the error callback and the decoding, and carries the
 * reason for a failure back to `decodePNG`.
 */
#include "assets/ImageDecoding.h"

#include "assets/Message.h"

#include <png.h>

#include <cstring>

namespace {

// Deflate never expands more than this: a 258-byte match costs at least two bits.
constexpr uint64_t deflateMaxRatio = 1032;

// libpng holds a bare pointer to this for both callbacks, so it must outlive the read structure.
// `at` never passes `size`.
struct PngInput {
    const uint8_t* data;
    size_t size;
    size_t at;
    std::string error;
};

void readBytes(png_structp png, png_bytep out, png_size_t count)
{
    PngInput& in = *static_cast<PngInput*>(png_get_io_ptr(png));
    // Comparing with the bytes left, rather than adding count to `at`, cannot overflow.
    if (count > in.size - in.at) {
        in.error = "truncated: the file ends early";
        png_longjmp(png, 1);
    }
    std::memcpy(out, in.data + in.at, count);
    in.at += count;
}

void fail(png_structp png, png_const_charp text)
{
    PngInput& in = *static_cast<PngInput*>(png_get_error_ptr(png));
    if (in.error.empty())
        in.error = std::string("corrupt PNG: ") + text;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

void premultiply(DecodedImage& image)
{
    // Alpha is the last channel, so only gray-alpha (2) and RGBA (4) images are changed. The shift
    // below divides by 256: 200 at alpha 128 becomes 100, and 255 at alpha 255 becomes 254.
    const int alpha = image.channels - 1;
    if (image.channels != 2 && image.channels != 4)
        return;
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* pixel = image.pixels.data() + size_t(y) * image.rowBytes;
        for (int32_t x = 0; x < image.width; ++x, pixel += image.channels) {
            for (int c = 0; c < alpha; ++c)
                pixel[c] = uint8_t((pixel[c] * pixel[alpha]) >> 8);
        }
    }
}

// The decoding proper. libpng may jump out of its calls here: no object with a destructor
// is alive across one of them (the error texts are made and stored between them), and
// the caller owns what must be freed.
[[gnu::noinline]] bool decodeRows(png_structp png, png_infop info, PngInput& in, const DecodeOptions& options, DecodedImage& image,
                std::vector<png_bytep>& rows)
{
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
    // The sides are checked before anything is sized from them.
    if (width > options.maxSide || height > options.maxSide) {
        in.error = message("%u x %u is larger than %u pixels on a side", unsigned(width), unsigned(height),
                           unsigned(options.maxSide));
        return false;
    }

    // Counted as stored, before any expansion. An 8-bit RGBA image of 1000 x 1000 has 4,000,000
    // raw bytes and so needs a file of at least 3,876 bytes; a smaller one is refused before the
    // pixels are allocated.
    const uint64_t rawBytes = uint64_t(width) * height * png_get_channels(png, info) * uint64_t(depth) / 8;
    if (rawBytes > deflateMaxRatio * in.size) {
        in.error = message("truncated: %u x %u pixels cannot come from %zu bytes", unsigned(width), unsigned(height),
                           in.size);
        return false;
    }

    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Palette entries become colours, small gray depths become 8 bits and a tRNS chunk becomes an
    // alpha channel. With 16-bit samples cut to 8 below, a channel is one byte, which the row size
    // check relies on.
    if ((colourType == PNG_COLOR_TYPE_PALETTE && depth <= 8) || (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) ||
        hasTransparency)
        png_set_expand(png);
    if (depth == 16)
        png_set_strip_16(png);
    png_set_interlace_handling(png);
    // Applies the conversions to `info`. The channel count and row size must be read after this
    // call, or they would describe the stored pixels instead of the output.
    png_read_update_info(png, info);

    image.width = int32_t(width);
    image.height = int32_t(height);
    image.channels = png_get_channels(png, info);
    const size_t tightBytes = size_t(width) * size_t(image.channels);
    if (png_get_rowbytes(png, info) != tightBytes) {
        in.error = "unexpected row layout after expansion";
        return false;
    }
    image.rowBytes = paddedRowBytes(tightBytes, options.rowAlignment);
    // Zero filling also gives the row padding a fixed value. The row pointers below lead into this
    // buffer, so it must not be resized until the image is read.
    image.pixels.assign(image.rowBytes * height, 0);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        // With bottomUp and a height of 4, the file's row 0 goes to stored row 3 and its row 3 to
        // stored row 0.
        const png_uint_32 stored = options.bottomUp ? height - 1 - y : y;
        rows[y] = image.pixels.data() + size_t(stored) * image.rowBytes;
    }
    png_read_image(png, rows.data());
    return true;
}

// The frame that catches libpng's jumps holds nothing but the jump buffer's setting, so no
// local can be left half-changed by the jump (hence the decoding is never inlined here).
bool readImage(png_structp png, png_infop info, PngInput& in, const DecodeOptions& options, DecodedImage& image,
               std::vector<png_bytep>& rows)
{
    // setjmp gives 0 on the first pass; a jump from `readBytes` or `fail` returns here with a
    // nonzero value, the reason already being in `in.error`.
    if (setjmp(png_jmpbuf(png)))
        return false;
    return decodeRows(png, info, in, options, image, rows);
}

} // namespace

bool decodePNG(const uint8_t* data, size_t size, const DecodeOptions& options, DecodedImage& image, std::string& error)
{
    image = DecodedImage();
    PngInput in{data, size, 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, fail, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "cannot set up the PNG decoder";
        return false;
    }
    png_set_read_fn(png, &in, readBytes);
    // Kept outside the frame that is jumped back to, so the table is freed normally after an error
    // too.
    std::vector<png_bytep> rows;
    const bool decoded = readImage(png, info, in, options, image, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) {
        error = in.error;
        // Rows may already have been written when decoding failed; the caller gets an empty image
        // instead.
        image = DecodedImage();
        return false;
    }
    if (options.premultiply)
        premultiply(image);
    return true;
}
