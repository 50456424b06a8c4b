// Loader: the shared base of the file loaders. Each accepts a fixed list of file-name
// extensions and offers up to three ways to load: from memory, from an open binary
// stream, from a file path. There is no global table of loaders: whoever needs one
// constructs it and asks `handles` first. A loader that does not support a way to load
// returns none from it. Every none comes with a reason (`failure`), which start-up
// prints together with the file name.
//
// ImageLoader and MeshLoader are the intermediate kinds whose results are a Texture and a
// Mesh; the shader loader derives from Loader directly.
#pragma once

#include "assets/ImageDecoding.h"
#include "render/Texture.h"
#include "scene/Object.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

class Loader : public Object {
public:
    // True when the text after the path's last "." equals one of the ":"-separated
    // extensions exactly (case matters); false for a path without a ".".
    bool handles(const std::string& path) const;

    virtual Ref<Object> loadFromMemory(const uint8_t* bytes, size_t size);
    virtual Ref<Object> loadFromStream(std::istream& in);
    virtual Ref<Object> loadFromFile(const std::string& path);

    // Why the last load returned none: "missing or unreadable", "truncated ...", ...
    const std::string& failure() const { return lastFailure; }

    const std::string extensions; // for example "png:PNG"

protected:
    explicit Loader(std::string acceptedExtensions) : extensions(std::move(acceptedExtensions)) {}
    // Records the reason and returns none, for `return fail(...)`.
    std::nullptr_t fail(std::string reason);
    void clearFailure() { lastFailure.clear(); }

private:
    std::string lastFailure;
};

// Loaders whose result is a Texture.
class ImageLoader : public Loader {
public:
    // Pixels decoded for a texture: bottom row first, rows padded to GL's default unpack
    // alignment of 4.
    static DecodeOptions textureDecoding();
    // A Texture1D (height below 2) or Texture2D in R8, RG8, RGB8 or RGBA8 by the channel
    // count, with the pixels uploaded; unbound afterwards.
    static Ref<Texture> createTexture(const DecodedImage& image);

protected:
    using Loader::Loader;
};

// Loaders whose result is a Mesh.
class MeshLoader : public Loader {
protected:
    using Loader::Loader;
};
