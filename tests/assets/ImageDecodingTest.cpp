// PNG and JPEG decoding into memory: channel expansion, row order and padding,
// premultiplication, and clean rejection of truncated or oversized images.
#include "assets/FileBytes.h"
#include "assets/ImageDecoding.h"

#include "Fixtures.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

namespace {

// Decodes a file that must be valid. The check is an EXPECT because ASSERT cannot be used in a
// function returning a value, so after a failure the caller still receives the image as the
// decoder left it.
DecodedImage decoded(const std::vector<uint8_t>& file, const DecodeOptions& options = {})
{
    DecodedImage image;
    std::string error;
    EXPECT_TRUE(decodePNG(file.data(), file.size(), options, image, error)) << error;
    return image;
}

// Copies one pixel with all its channels. y counts rows as they are stored, not as they lie in the
// file, and rowBytes includes any padding, so the same helper serves both row orders and every
// alignment.
std::vector<uint8_t> pixel(const DecodedImage& image, int x, int y)
{
    const uint8_t* p = image.pixels.data() + size_t(y) * image.rowBytes + size_t(x) * image.channels;
    return std::vector<uint8_t>(p, p + image.channels);
}

using Bytes = std::vector<uint8_t>;

// Each case is one row high, so the check does not depend on row order, and its first pixel is
// chosen to show the conversion.
TEST(PNGDecoding, ExpandsEveryColourTypeTo8BitChannels)
{
    // PNG stores 16-bit samples high byte first, so this one pixel is 0xABCD and decodes to 0xAB.
    PngSpec grey16{1, 1, 16, PNG_COLOR_TYPE_GRAY, {0xAB, 0xCD}};
    // One byte holds the whole row of 8 pixels. 0xA0 is 10100000 in binary, so the first pixel is
    // 1 and expands to 255.
    PngSpec grey1{8, 1, 1, PNG_COLOR_TYPE_GRAY, {0xA0}};
    // The pixels are the palette indices 1 and 0, so the first one takes the second colour, 40,
    // 50, 60.
    PngSpec palette{2, 1, 8, PNG_COLOR_TYPE_PALETTE, {1, 0}};
    palette.palette = {10, 20, 30, 40, 50, 60};
    PngSpec paletteAlpha = palette;
    // Covers entry 0 only. Entry 1 gets the default alpha of 255, which the table expects for the
    // first pixel; the check after the loop sees 0x80 on the second.
    paletteAlpha.transparency = {0x80};
    PngSpec greyAlpha{1, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {7, 9}};
    PngSpec rgb16{1, 1, 16, PNG_COLOR_TYPE_RGB, {1, 2, 3, 4, 5, 6}};
    const struct {
        const char* name;
        PngSpec spec;
        int channels;
        Bytes first; // the first pixel of the first file row
    } cases[] = {
        {"16-bit grey keeps the high byte", grey16, 1, {0xAB}},
        {"1-bit grey expands to 0 and 255", grey1, 1, {0xFF}},
        {"palette expands to RGB", palette, 3, {40, 50, 60}},
        {"palette with transparency expands to RGBA", paletteAlpha, 4, {40, 50, 60, 255}},
        {"grey with alpha", greyAlpha, 2, {7, 9}},
        {"16-bit RGB keeps the high bytes", rgb16, 3, {1, 3, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedImage image = decoded(encodePng(c.spec));
        EXPECT_EQ(image.channels, c.channels);
        EXPECT_EQ(pixel(image, 0, image.height - 1), c.first);
    }
    const DecodedImage image = decoded(encodePng(paletteAlpha));
    EXPECT_EQ(pixel(image, 1, 0), (Bytes{10, 20, 30, 0x80}));
    EXPECT_EQ(decoded(encodePng(grey1)).width, 8);
}

TEST(PNGDecoding, RowOrderAndPadding)
{
    // 3 x 2 RGB: rows of 9 bytes, padded to 12 with an alignment of 4.
    PngSpec spec{3, 2, 8, PNG_COLOR_TYPE_RGB, {}};
    // Bytes count from 1 to 18, so a pixel's values tell its place: the top row holds 1 to 9, the
    // bottom row 10 to 18.
    for (int i = 0; i < 18; ++i)
        spec.rows.push_back(uint8_t(i + 1));
    // Interlacing changes only the order in which pixels are stored in the file, so both rounds
    // must give identical results.
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced);
        spec.interlaced = interlaced;
        const Bytes file = encodePng(spec);

        const DecodedImage bottomUp = decoded(file);
        EXPECT_EQ(bottomUp.rowBytes, 9u);
        EXPECT_EQ(pixel(bottomUp, 0, 0), (Bytes{10, 11, 12})); // the file's last row comes first
        // Stored row 1 is the file's top row, and its third pixel is bytes 7 to 9.
        EXPECT_EQ(pixel(bottomUp, 2, 1), (Bytes{7, 8, 9}));

        DecodeOptions options;
        options.bottomUp = false;
        options.rowAlignment = 4;
        const DecodedImage topDown = decoded(file, options);
        EXPECT_EQ(topDown.rowBytes, 12u);
        // Two rows of 12 bytes. An ASSERT, since the reads below would run past a shorter buffer.
        ASSERT_EQ(topDown.pixels.size(), 24u);
        EXPECT_EQ(pixel(topDown, 0, 0), (Bytes{1, 2, 3}));
        EXPECT_EQ(pixel(topDown, 0, 1), (Bytes{10, 11, 12}));
    }
}

// Colour is scaled by alpha and alpha itself is kept: 200 at alpha 128 becomes 200 * 128 / 256 =
// 100. Alpha 0 clears the colour to black, grey with alpha follows the same rule, and RGB has no
// alpha and passes through unchanged. Without the option the stored values come back untouched.
TEST(PNGDecoding, PremultipliesColourByAlpha)
{
    const PngSpec rgba{2, 1, 8, PNG_COLOR_TYPE_RGBA, {200, 100, 50, 128, 255, 255, 255, 0}};
    const PngSpec greyAlpha{1, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {200, 128}};
    const PngSpec rgb{1, 1, 8, PNG_COLOR_TYPE_RGB, {200, 100, 50}};
    DecodeOptions premultiplied;
    premultiplied.premultiply = true;

    DecodedImage image = decoded(encodePng(rgba), premultiplied);
    EXPECT_EQ(pixel(image, 0, 0), (Bytes{100, 50, 25, 128}));
    EXPECT_EQ(pixel(image, 1, 0), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(pixel(decoded(encodePng(rgba)), 0, 0), (Bytes{200, 100, 50, 128}));
    EXPECT_EQ(pixel(decoded(encodePng(greyAlpha), premultiplied), 0, 0), (Bytes{100, 128}));
    EXPECT_EQ(pixel(decoded(encodePng(rgb), premultiplied), 0, 0), (Bytes{200, 100, 50}));
}

TEST(PNGDecoding, RejectsTruncatedAndCorruptFiles)
{
    PngSpec spec{16, 16, 8, PNG_COLOR_TYPE_RGB, {}};
    // The values wrap modulo 256, which gives the image varied content rather than one flat
    // colour.
    for (int i = 0; i < 16 * 16 * 3; ++i)
        spec.rows.push_back(uint8_t(i * 31));
    const Bytes valid = encodePng(spec);
    // Tries every shorter length from 0 up, so cuts fall in the signature, inside chunk headers,
    // in the pixel data and in checksums. The end chunk is excluded because by then all pixels
    // have been read.
    for (size_t length = 0; length < valid.size() - 12; ++length) { // the last 12 bytes are the end chunk
        SCOPED_TRACE(length);
        const Bytes cut(valid.begin(), valid.begin() + std::ptrdiff_t(length));
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(decodePNG(cut.data(), cut.size(), {}, image, error));
        EXPECT_FALSE(error.empty());
        // A failed decode must not hand out a partly filled image.
        EXPECT_TRUE(image.pixels.empty());
    }
    Bytes notPng = valid;
    // Breaks the signature, whose second byte is 'P', and leaves the rest of the file intact.
    notPng[1] = 'Q';
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(decodePNG(notPng.data(), notPng.size(), {}, image, error));
}

TEST(PNGDecoding, RejectsSizesTheDataCannotHold)
{
    // A header claiming 16384 x 16384 RGBA (1 GiB decoded) in a file of a few hundred bytes.
    PngSpec spec{1, 1, 8, PNG_COLOR_TYPE_RGBA, {1, 2, 3, 4}};
    Bytes file = encodePng(spec);
    // PNG integers are stored most significant byte first: 16384 is written as 0, 0, 0x40, 0.
    auto putBigEndian = [&file](size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            file[offset + i] = uint8_t(value >> (24 - 8 * i));
    };
    // After the 8-byte signature, 4 bytes of chunk length and 4 of chunk type, the width lies at
    // offset 16 and the height at 20.
    putBigEndian(16, 16384);
    putBigEndian(20, 16384);
    // The checksum covers 4 type bytes and 13 data bytes from offset 12, and follows them at 29.
    // It is recomputed so that the refusal comes from the size and not from a checksum mismatch.
    putBigEndian(29, uint32_t(crc32(0, file.data() + 12, 17))); // IHDR's type and data
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(decodePNG(file.data(), file.size(), {}, image, error));
    EXPECT_NE(error.find("cannot come from"), std::string::npos) << error;

    DecodeOptions small;
    // One side over the limit is enough: the width of 9 exceeds 8 although the height is 1.
    small.maxSide = 8;
    spec = PngSpec{9, 1, 8, PNG_COLOR_TYPE_GRAY, Bytes(9, 0)};
    file = encodePng(spec);
    EXPECT_FALSE(decodePNG(file.data(), file.size(), small, image, error));
    EXPECT_NE(error.find("9 x 1 is larger than 8"), std::string::npos) << error;
}

TEST(JPEGDecoding, GreyAndColourFiles)
{
    ScratchFolder folder;
    writeJpeg(folder.file("grey.jpg"), 8, 2, 1, Bytes(16, 200));
    Bytes colour;
    // 64 pixels at a width of 16 are the top 4 rows. The checks below read rows 0 and 7, away from
    // the edge where compression blends the colours.
    for (int i = 0; i < 16 * 8; ++i)
        colour.insert(colour.end(), {uint8_t(i < 64 ? 250 : 10), 10, 10}); // red top half
    writeJpeg(folder.file("colour.jpg"), 16, 8, 3, colour);

    DecodedImage image;
    std::string error;
    ASSERT_TRUE(decodeJPEGFile(folder.file("grey.jpg"), {}, image, error)) << error;
    EXPECT_EQ(image.channels, 1);
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.height, 2);
    // JPEG is lossy even at quality 100, so values are compared with a tolerance or a threshold.
    EXPECT_NEAR(pixel(image, 3, 1)[0], 200, 2);

    ASSERT_TRUE(decodeJPEGFile(folder.file("colour.jpg"), {}, image, error)) << error;
    EXPECT_EQ(image.channels, 3);
    EXPECT_GT(pixel(image, 8, 7)[0], 200); // bottom-up: the red top rows come last
    EXPECT_LT(pixel(image, 8, 0)[0], 60);

    DecodeOptions topDown;
    topDown.bottomUp = false;
    ASSERT_TRUE(decodeJPEGFile(folder.file("colour.jpg"), topDown, image, error)) << error;
    EXPECT_GT(pixel(image, 8, 0)[0], 200);
}

TEST(JPEGDecoding, TruncatedFilesEndTheirImage)
{
    ScratchFolder folder;
    Bytes noisy;
    // A busy pattern compresses poorly, so the image data makes up most of the file and a cut at
    // two thirds of its length lands inside it.
    for (int i = 0; i < 64 * 64 * 3; ++i)
        noisy.push_back(uint8_t(i * 37 + i / 7));
    writeJpeg(folder.file("full.jpg"), 64, 64, 3, noisy);
    Bytes full;
    std::string error;
    ASSERT_TRUE(readFileBytes(folder.file("full.jpg"), full, error));

    // Cut inside the image data: the decoder completes the image instead of failing, and
    // says that the file ended early; the whole file does not.
    DecodedImage image;
    ASSERT_TRUE(decodeJPEGFile(folder.file("full.jpg"), {}, image, error)) << error;
    EXPECT_FALSE(image.endsEarly);
    writeFile(folder.file("cut.jpg"), Bytes(full.begin(), full.begin() + std::ptrdiff_t(full.size() * 2 / 3)));
    ASSERT_TRUE(decodeJPEGFile(folder.file("cut.jpg"), {}, image, error)) << error;
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 64);
    EXPECT_TRUE(image.endsEarly);

    // Cut before the header is complete, or no JPEG at all: nothing to decode.
    for (size_t length : {size_t(0), size_t(2), size_t(40)}) {
        SCOPED_TRACE(length);
        // Length 0 is an empty file and 2 is only the start marker. Each round replaces the
        // previous stub, as writeFile truncates an existing file.
        writeFile(folder.file("stub.jpg"), Bytes(full.begin(), full.begin() + std::ptrdiff_t(length)));
        EXPECT_FALSE(decodeJPEGFile(folder.file("stub.jpg"), {}, image, error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(decodeJPEGFile(folder.file("absent.jpg"), {}, image, error));
    EXPECT_EQ(error, "missing or unreadable");
}

TEST(JPEGDecoding, RejectsOversizedImages)
{
    ScratchFolder folder;
    // Only the width of 24 is over the limit of 16; the height of 8 would pass.
    writeJpeg(folder.file("wide.jpg"), 24, 8, 1, Bytes(24 * 8, 90));
    DecodeOptions small;
    small.maxSide = 16;
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(decodeJPEGFile(folder.file("wide.jpg"), small, image, error));
    EXPECT_NE(error.find("larger than 16"), std::string::npos) << error;
}

} // namespace
