/*
 * Turns PNG, JPEG and DDS input into textures. The PNG and DDS entry points first gather the input
 * into memory and share one textureFrom each, while JPEG decodes straight from its path. Each step
 * that can fail leaves a reason in a local string that goes to fail, and a successful decode calls
 * clearFailure before the texture is made.
 */
#include "assets/ImageLoaders.h"

#include "assets/DDSImage.h"
#include "assets/FileBytes.h"
#include "platform/StartupFailure.h"

// PNG

Ref<Object> PNGLoader::textureFrom(const uint8_t* bytes, size_t size)
{
    DecodeOptions options = textureDecoding();
    options.premultiply = premultiply;
    DecodedImage image;
    std::string error;
    if (!decodePNG(bytes, size, options, image, error))
        return fail(error);
    clearFailure();
    return createTexture(image);
}

Ref<Object> PNGLoader::loadFromMemory(const uint8_t* bytes, size_t size)
{
    return textureFrom(bytes, size);
}

Ref<Object> PNGLoader::loadFromStream(std::istream& in)
{
    std::vector<uint8_t> file;
    std::string error;
    if (!readStreamBytes(in, file, error))
        return fail(error);
    return textureFrom(file.data(), file.size());
}

Ref<Object> PNGLoader::loadFromFile(const std::string& path)
{
    std::vector<uint8_t> file;
    std::string error;
    if (!readFileBytes(path, file, error))
        return fail(error);
    return textureFrom(file.data(), file.size());
}

bool PNGLoader::decodePixels(const std::string& path, std::vector<uint8_t>& pixels, int32_t& width, int32_t& height,
                             int32_t& channels)
{
    DecodeOptions options;
    options.premultiply = premultiply;
    // Rows stay in file order here, and the default row alignment of 1 leaves them unpadded.
    options.bottomUp = false;
    std::vector<uint8_t> file;
    DecodedImage image;
    std::string error;
    // Decoding runs only if the file was read, and both steps write the same string, so one fail
    // call covers either.
    if (!readFileBytes(path, file, error) || !decodePNG(file.data(), file.size(), options, image, error)) {
        fail(error);
        return false;
    }
    clearFailure();
    // The caller's outputs are assigned only after success; a failure leaves them as they were.
    pixels = std::move(image.pixels);
    width = image.width;
    height = image.height;
    channels = image.channels;
    return true;
}

// JPEG

Ref<Object> JPEGLoader::loadFromFile(const std::string& path)
{
    DecodedImage image;
    std::string error;
    if (!decodeJPEGFile(path, textureDecoding(), image, error))
        return fail(error);
    clearFailure();
    if (image.endsEarly)
        reportStartupWarning("the JPEG file \"%s\" ends early; its picture is incomplete", path.c_str());
    return createTexture(image);
}

// DDS

Ref<Object> DDSLoader::textureFrom(const std::vector<uint8_t>& file)
{
    DDSImage image;
    std::string error;
    if (!readDDS(file.data(), file.size(), largestImageSide, image, error))
        return fail(error);
    clearFailure();

    // These casts cannot overflow: readDDS has limited the sides to 16384, and with them the
    // levels to 15.
    const int32_t width = int32_t(image.width);
    const int32_t height = int32_t(image.height);
    const int32_t levels = int32_t(image.levels);
    Ref<Texture> texture;
    if (image.faceMask) {
        Ref<TextureCube> cube(new TextureCube);
        cube->create(width, height, image.format);
        cube->bind();
        // image.data still points into the file buffer, so that buffer has to stay alive until the
        // upload is done.
        cube->uploadCompressed(image.faceMask, levels, image.data);
        texture = cube;
    } else {
        Ref<Texture2D> flat(new Texture2D);
        flat->create(width, height, image.format);
        flat->bind();
        flat->uploadCompressed(levels, image.data);
        texture = flat;
    }
    // Starts from the texture's current parameters so that only the minification filter changes.
    if (levels >= 2) {
        TextureParams params = texture->params();
        params.minFilter = TextureFilter::LinearMipmapLinear;
        texture->setParams(params);
    }
    texture->unbind();
    return texture;
}

Ref<Object> DDSLoader::loadFromStream(std::istream& in)
{
    std::vector<uint8_t> file;
    std::string error;
    if (!readStreamBytes(in, file, error))
        return fail(error);
    return textureFrom(file);
}

Ref<Object> DDSLoader::loadFromFile(const std::string& path)
{
    std::vector<uint8_t> file;
    std::string error;
    if (!readFileBytes(path, file, error))
        return fail(error);
    return textureFrom(file);
}
