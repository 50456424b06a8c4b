/*
 * Gives loaders their shared defaults. A concrete loader overrides the ways of loading it
 * supports; a call to one it lacks ends in `fail`, which stores the reason and returns the null
 * the caller sees. `textureDecoding` and `createTexture` belong together: rows decoded with the
 * first are laid out for the upload in the second.
 */
#include "assets/Loader.h"

#include <utility>

bool Loader::handles(const std::string& path) const
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = path.substr(dot + 1);
    size_t start = 0;
    // With "png:PNG" the items compared start at 0 and 4; then start becomes 8, past the size of
    // 7, and the loop ends.
    while (start <= extensions.size()) {
        size_t end = extensions.find(':', start);
        if (end == std::string::npos)
            end = extensions.size();
        if (extensions.compare(start, end - start, extension) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

Ref<Object> Loader::loadFromMemory(const uint8_t*, size_t)
{
    return fail("loading from memory is not supported for this type");
}

Ref<Object> Loader::loadFromStream(std::istream&)
{
    return fail("loading from a stream is not supported for this type");
}

Ref<Object> Loader::loadFromFile(const std::string&)
{
    return fail("loading from a file is not supported for this type");
}

std::nullptr_t Loader::fail(std::string reason)
{
    lastFailure = std::move(reason);
    return nullptr;
}

DecodeOptions ImageLoader::textureDecoding()
{
    DecodeOptions options;
    options.bottomUp = true;
    options.rowAlignment = 4;
    return options;
}

Ref<Texture> ImageLoader::createTexture(const DecodedImage& image)
{
    static const TextureFormat byChannels[] = {TextureFormat::R8, TextureFormat::RG8, TextureFormat::RGB8,
                                               TextureFormat::RGBA8};
    // The channel count must be 1 to 4, since it picks the table entry: 3 gives index 2, RGB8.
    const TextureFormat format = byChannels[image.channels - 1];
    if (image.height < 2) {
        Ref<Texture1D> texture(new Texture1D);
        texture->create(image.width, format);
        texture->bind();
        texture->upload(image.pixels.data());
        texture->unbind();
        return texture;
    }
    Ref<Texture2D> texture(new Texture2D);
    texture->create(image.width, image.height, format);
    texture->bind();
    texture->upload(image.pixels.data());
    texture->unbind();
    return texture;
}
