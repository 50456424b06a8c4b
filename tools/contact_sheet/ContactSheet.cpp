// contact_sheet TEXTURE_DIR OUT.png: draws every PNG, JPEG and DDS file of the folder as
// a thumbnail labelled with its name and size, in name order. Pictures with alpha sit
// on a chequerboard so their transparency shows; a cube map shows its six faces in the
// order +X, -X, +Y, -Y, +Z, -Z (two rows of three).
#include "tools/capture/Image.h"

#include "assets/DDSImage.h"
#include "assets/FileBytes.h"
#include "assets/ImageDecoding.h"

#include <squish.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Side of a square thumbnail in pixels; smaller pictures keep their size.
constexpr int thumb = 160;

// A decoded picture as RGBA, top row first.
struct Picture {
    int width = 0, height = 0;
    // Four bytes per pixel with no padding between rows, so pixel (x, y) starts at (y * width + x)
    // * 4.
    std::vector<uint8_t> rgba;
};

// Expands one to four channels to RGBA: one is grey, two are grey and alpha, three are colour,
// four are colour and alpha. Without an alpha channel the pixel becomes opaque.
Picture fromDecoded(const DecodedImage& d)
{
    Picture p{d.width, d.height, std::vector<uint8_t>(size_t(d.width) * d.height * 4)};
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            // Source rows are rowBytes apart, which may be more than the pixels need.
            const uint8_t* s = &d.pixels[size_t(y) * d.rowBytes + size_t(x) * d.channels];
            uint8_t* o = &p.rgba[(size_t(y) * d.width + x) * 4];
            const bool grey = d.channels <= 2;
            o[0] = s[0];
            o[1] = grey ? s[0] : s[1];
            o[2] = grey ? s[0] : s[2];
            o[3] = d.channels == 2 ? s[1] : d.channels == 4 ? s[3] : 255;
        }
    return p;
}

// The top level of each face, side by side in two rows of three for a cube map.
bool decodeDds(const std::vector<uint8_t>& bytes, Picture& out, std::string& error)
{
    DDSImage dds;
    if (!readDDS(bytes.data(), bytes.size(), 16384, dds, error))
        return false;
    const int flags = dds.format == TextureFormat::DXT1 ? squish::kDxt1 : dds.format == TextureFormat::DXT3 ? squish::kDxt3 : squish::kDxt5;
    const int w = int(dds.width), h = int(dds.height);
    // Each stored face carries its whole chain of levels, so this is the distance from one face to
    // the next, though only the first level is decompressed.
    const size_t faceBytes = size_t(compressedChainSize(dds.width, dds.height, dds.levels, dds.format));
    const int faces = dds.faceMask ? 6 : 1;
    const int columns = faces == 6 ? 3 : 1, rows = faces == 6 ? 2 : 1;
    // The zero fill leaves absent faces fully transparent, so they show as bare chequerboard.
    out = {w * columns, h * rows, std::vector<uint8_t>(size_t(w) * columns * h * rows * 4, 0)};
    std::vector<uint8_t> face(size_t(w) * h * 4);
    // `f` is the place in the grid and `present` counts the faces stored in the data. If only face
    // 1 is absent, face 2 is read from the second stored block but still drawn in the third
    // column.
    for (int f = 0, present = 0; f < faces; ++f) {
        if (dds.faceMask && !(dds.faceMask & (1u << f)))
            continue;
        squish::DecompressImage(face.data(), w, h, dds.data + faceBytes * size_t(present++), flags);
        // Face 4 lands in column 1, row 1, at (w, h).
        const int ox = (f % columns) * w, oy = (f / columns) * h;
        for (int y = 0; y < h; ++y)
            std::copy_n(&face[size_t(y) * w * 4], size_t(w) * 4, &out.rgba[(size_t(oy + y) * out.width + ox) * 4]);
    }
    return true;
}

bool load(const fs::path& path, Picture& out, std::string& error)
{
    const std::string ext = path.extension().string();
    DecodeOptions options;
    // Picture keeps its top row first.
    options.bottomUp = false;
    DecodedImage decoded;
    if (ext == ".jpg" || ext == ".jpeg") {
        if (!decodeJPEGFile(path.string(), options, decoded, error))
            return false;
        out = fromDecoded(decoded);
        return true;
    }
    std::vector<uint8_t> bytes;
    if (!readFileBytes(path.string(), bytes, error))
        return false;
    if (ext == ".dds")
        return decodeDds(bytes, out, error);
    // What is left here is taken as PNG, since main() lets through only the extensions handled in
    // this function.
    if (!decodePNG(bytes.data(), bytes.size(), options, decoded, error))
        return false;
    out = fromDecoded(decoded);
    return true;
}

// Fits the picture into a square thumbnail over a chequerboard.
RgbImage thumbnail(const Picture& p)
{
    // Blending over the chequerboard happens at full size, so the scaling below has no alpha to
    // deal with; the 8-pixel squares shrink along with the picture.
    RgbImage full(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* s = &p.rgba[(size_t(y) * p.width + x) * 4];
            const int check = ((x / 8 + y / 8) % 2) ? 150 : 100;
            uint8_t* o = full.at(x, y);
            // Weighted by alpha in whole numbers: colour 200 at alpha 128 over 150 gives 44650 /
            // 255, cut to 175.
            for (int c = 0; c < 3; ++c)
                o[c] = uint8_t((s[c] * s[3] + check * (255 - s[3])) / 255);
        }
    // The longer side decides and the scale never exceeds 1: 640x320 becomes 160x80. The lower
    // bound of 1 below keeps very thin pictures visible, as 2048x4 would otherwise get a height of
    // 0.
    const float scale = std::min(1.0f, float(thumb) / float(std::max(p.width, p.height)));
    const RgbImage small = scaledDown(full, std::max(1, int(p.width * scale)), std::max(1, int(p.height * scale)));
    RgbImage cell(thumb, thumb, 40);
    // Centres the picture: at 160x80 it starts 40 rows down.
    const int ox = (thumb - small.width) / 2, oy = (thumb - small.height) / 2;
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            std::copy_n(small.at(x, y), 3, cell.at(ox + x, oy + y));
    return cell;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: contact_sheet TEXTURE_DIR OUT.png\n");
        return 2;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(argv[1])) {
        const std::string ext = e.path().extension().string();
        if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".dds")
            files.push_back(e.path());
    }
    // Directory iteration has no specified order, so sorting is what makes the sheet repeatable.
    std::sort(files.begin(), files.end());
    std::vector<SheetCell> cells;
    for (const fs::path& f : files) {
        Picture p;
        std::string error;
        // One unreadable file ends the run before anything is written.
        if (!load(f, p, error)) {
            std::fprintf(stderr, "contact_sheet: %s: %s\n", f.string().c_str(), error.c_str());
            return 1;
        }
        // Only the thumbnail is kept, so full-size pictures do not pile up in memory. For a cube
        // map the size is that of the whole layout: 256x256 faces are labelled 768x512.
        cells.push_back({thumbnail(p), f.filename().string() + " " + std::to_string(p.width) + "x" + std::to_string(p.height)});
    }
    RgbImage sheet;
    std::string error;
    // The sheet is written only if assembling it succeeded, and `error` comes from whichever step
    // failed.
    if (!assembleSheet(cells, 7, LYN_LABEL_FONT, sheet, error) || !writePng(argv[2], sheet, error)) {
        std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
        return 1;
    }
    std::printf("contact_sheet: %zu pictures on %s\n", cells.size(), argv[2]);
    return 0;
}
