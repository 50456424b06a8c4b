/*
 * Decodes a JPEG file with libjpeg through a custom data source and error handler. decodeJPEGFile
 * owns the FILE and the decoder, and readImage makes the libjpeg calls that may fail. A fatal
 * error formats its text and jumps back to the setjmp in readImage, which returns false, so
 * cleanup in the caller runs on either outcome. The source's exhausted flag is how an early end of
 * the file reaches the image.
 */
#include "assets/ImageDecoding.h"

#include "assets/Message.h"

#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

namespace {

constexpr size_t sourceBufferSize = 1024;
const JOCTET endOfImage[2] = {0xFF, 0xD9};

// The data source: refills from the file in 1024-byte pieces and, once the file is
// exhausted, supplies an end-of-image marker, so a truncated file ends its image.
struct FileSource {
    // Must stay the first member: fillBuffer casts the decoder's src pointer back to the whole
    // struct.
    jpeg_source_mgr manager;
    FILE* file;
    bool exhausted; // the decoder asked for more than the file holds
    JOCTET buffer[sourceBufferSize];
};

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillBuffer(j_decompress_ptr decoder)
{
    FileSource& source = *reinterpret_cast<FileSource*>(decoder->src);
    size_t count = std::fread(source.buffer, 1, sourceBufferSize, source.file);
    // A file of 2500 bytes arrives as 1024, 1024 and 452 bytes; the next call finds nothing and
    // supplies the marker.
    if (count == 0) {
        source.exhausted = true;
        std::memcpy(source.buffer, endOfImage, sizeof endOfImage);
        count = sizeof endOfImage;
    }
    source.manager.next_input_byte = source.buffer;
    source.manager.bytes_in_buffer = count;
    return TRUE;
}

void skipData(j_decompress_ptr decoder, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr& manager = *decoder->src;
    // Skipping 1500 bytes with 1000 buffered leaves 500 to take from the next refill. Past the end
    // of the file each refill still brings two bytes, so the loop finishes.
    while (size_t(count) > manager.bytes_in_buffer) {
        count -= long(manager.bytes_in_buffer);
        fillBuffer(decoder);
    }
    manager.next_input_byte += count;
    manager.bytes_in_buffer -= size_t(count);
}

struct ErrorJump {
    // First member for the same reason as in FileSource: fatalError casts the err pointer back to
    // this struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

void fatalError(j_common_ptr decoder)
{
    ErrorJump& error = *reinterpret_cast<ErrorJump*>(decoder->err);
    (*decoder->err->format_message)(decoder, error.text);
    // libjpeg requires that its error exit does not return. The jump is valid only while readImage
    // is still running.
    std::longjmp(error.jump, 1);
}

// Warnings (such as the early end of a truncated file) are not errors here.
void silent(j_common_ptr) {}

// Everything libjpeg can jump out of lives here; no object with a destructor is created
// in this frame.
bool readImage(jpeg_decompress_struct& decoder, ErrorJump& error, FileSource& source, const DecodeOptions& options,
               DecodedImage& image)
{
    // Has to precede the first libjpeg call, as any of them may jump here.
    if (setjmp(error.jump))
        return false;

    jpeg_create_decompress(&decoder);
    std::fseek(source.file, 0, SEEK_SET);
    source.manager.init_source = initSource;
    source.manager.fill_input_buffer = fillBuffer;
    source.manager.skip_input_data = skipData;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = termSource;
    source.manager.bytes_in_buffer = 0;
    source.manager.next_input_byte = nullptr;
    // Set after jpeg_create_decompress, which clears the struct apart from a few fields such as
    // err.
    decoder.src = &source.manager;
    jpeg_read_header(&decoder, TRUE);

    if (decoder.image_width > options.maxSide || decoder.image_height > options.maxSide) {
        std::snprintf(error.text, sizeof error.text, "%u x %u is larger than %u pixels on a side",
                      unsigned(decoder.image_width), unsigned(decoder.image_height), unsigned(options.maxSide));
        return false;
    }
    // libjpeg takes the output colour space between reading the header and starting. A source it
    // cannot convert to RGB, such as CMYK, ends in fatalError.
    decoder.out_color_space = decoder.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&decoder);

    image.width = int32_t(decoder.output_width);
    image.height = int32_t(decoder.output_height);
    image.channels = decoder.output_components;
    const size_t tightBytes = size_t(image.width) * size_t(image.channels);
    image.rowBytes = paddedRowBytes(tightBytes, options.rowAlignment);
    // The pixels belong to the caller's image, so a jump out of the loop below skips no
    // destructor.
    image.pixels.assign(image.rowBytes * size_t(image.height), 0);
    while (decoder.output_scanline < decoder.output_height) {
        const JDIMENSION line = decoder.output_scanline;
        // With 3 rows stored bottom up, file row 0 goes to row 2 and file row 2 to row 0.
        const JDIMENSION stored = options.bottomUp ? decoder.output_height - 1 - line : line;
        JSAMPROW row = image.pixels.data() + size_t(stored) * image.rowBytes;
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    return true;
}

} // namespace

bool decodeJPEGFile(const std::string& path, const DecodeOptions& options, DecodedImage& image, std::string& error)
{
    image = DecodedImage();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "missing or unreadable";
        return false;
    }
    jpeg_decompress_struct decoder;
    // Zeroed so that jpeg_destroy_decompress finds no memory manager to release if creation itself
    // fails.
    std::memset(&decoder, 0, sizeof decoder);
    ErrorJump jump;
    std::memset(&jump, 0, sizeof jump);
    decoder.err = jpeg_std_error(&jump.manager);
    jump.manager.error_exit = fatalError;
    jump.manager.output_message = silent;
    FileSource source;
    std::memset(&source, 0, sizeof source);
    source.file = file;

    const bool decoded = readImage(decoder, jump, source, options, image);
    jpeg_destroy_decompress(&decoder);
    std::fclose(file);
    if (!decoded) {
        error = std::string("corrupt or unsupported JPEG: ") + jump.text;
        // Drops the rows decoded before the error, so a failure never hands back a partial
        // picture.
        image = DecodedImage();
    }
    image.endsEarly = decoded && source.exhausted;
    return decoded;
}
