// The Intro's moving parts: the controller that spins and scales its cut pieces into place,
// the one that pops its ornaments up along the river, and where the 256 ornaments stand. Building the scene and
// drawing it are Intro's (parts/Intro.h).
#pragma once

#include "anim/Controllers.h"
#include "render/State.h"

#include <vector>

// rotation := (-heading, -pitch, -bank) and scale := (x, y, z) of an item's channels; the
// node is shown from the heading channel's first key on (always, without keys).
class PetalController : public Controller {
public:
    explicit PetalController(const ChannelArray& channels);
    void apply(Node& target, float beat) override;

private:
    ChannelTriple rotation, scale;
};

// Hidden before `start`; from then on it swells with a sine of the square root of the
// beats since: scale s = (0.5 sin(sqrt((beat - start) * 0.5 * 10)) + 0.5) * size, and it
// turns away from `baseHeading` by up to half a turn as s grows towards 1.
class OrnamentController : public Controller {
public:
    OrnamentController(float start, float size, float baseHeading)
        : start(start), size(size), baseHeading(baseHeading)
    {
    }
    void apply(Node& target, float beat) override;

    static constexpr float amplitude = 0.5f;
    static constexpr float frequency = 10.0f;
    float start;
    float size;
    float baseHeading;
};

// One ornament: where on the river's path it belongs (beats), how big it grows, where it
// stands (y is the river's, 0) and which way it first faces.
struct OrnamentPlacement {
    float pathTime;
    float size;
    Vec3 position;
    float heading;
};

// The 256 ornaments scattered within 60 units either side of the river item's path
// (x and z channels), from the generator seeded 0xDEADBEEF and the noise tables' noise1.
// Empty when the path's x channel has no keys.
std::vector<OrnamentPlacement> placeOrnaments(const ChannelArray& river);
