/*
 * Writes the requested pictures of a material set in turn; the first failure skips every later
 * write but leaves earlier files in place.
 */
#include "content/textures/Common.h"

bool writeSet(const std::string& dir, const std::string& base, const MaterialSet& set, unsigned members, float bumpStrength, bool tile,
              const std::string& colourFile)
{
    bool ok = true;
    if (members & SetColour) {
        const std::string name = colourFile.empty() ? base + ".jpg" : colourFile;
        // The name's ending picks the encoder: "face_ruins.png" keeps its transparent shards,
        // since JPEG has no alpha.
        ok = ok && (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0 ? writePng(join(dir, name), set.colour, PngChannels::Rgba)
                                                                                      : writeJpeg(join(dir, name), set.colour, 90));
    }
    if (members & SetSpec)
        ok = ok && writeJpeg(join(dir, base + "-spec.jpg"), set.specular, 88);
    if (members & SetHeight)
        ok = ok && writeJpeg(join(dir, base + "-height.jpg"), set.height, 92);
    // Computed from the height field in memory, so SetDot3 works without SetHeight.
    if (members & SetDot3)
        ok = ok && writeJpeg(join(dir, base + "-dot3.jpg"), normalMap(set.height, bumpStrength, tile), 92);
    return ok;
}
