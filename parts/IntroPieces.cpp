/*
 * Animates the Intro's paper pieces and scatters its ornaments along the river. Placement runs
 * once, while the scene is built, and its path times, sizes and headings become the arguments of
 * the ornament controllers. Both controllers write the node's transform and visibility afresh from
 * the beat.
 */
#include "parts/IntroPieces.h"

#include "effects/Perlin.h"
#include "effects/Random.h"
#include "effects/VectorMath.h"
#include "scene/Scalar.h"

#include <algorithm>
#include <cmath>

PetalController::PetalController(const ChannelArray& channels)
    : rotation(channels, Channel::Heading), scale(channels, Channel::ScaleX)
{
}

void PetalController::apply(Node& target, float beat)
{
    const Ref<Envelope>& heading = rotation.envelopes[0];
    target.enabled = !heading || !heading->firstKey() || beat >= heading->firstKey()->time;
    const Vec3 hpb = rotation.at(beat);
    target.transform.rotation = {-hpb.x, -hpb.y, -hpb.z};
    target.transform.scale = scale.at(beat);
}

void OrnamentController::apply(Node& target, float beat)
{
    if (beat < start) {
        target.enabled = 0;
        return;
    }
    // With size 1 an ornament appears at s = 0.5, reaches 1 after about 0.49 beats and shrinks to
    // 0 after about 4.4, each later swing taking longer.
    const float s = (amplitude * std::sin(std::sqrt((beat - start) * 0.5f * frequency)) + 0.5f) * size;
    target.transform.scale = {s, s, s};
    const float turn = smoothRamp(clamp01(s)) * pi * (baseHeading < 0 ? -1.0f : 1.0f);
    target.transform.rotation = {turn + baseHeading, 0, 0};
    target.enabled = 1;
}

std::vector<OrnamentPlacement> placeOrnaments(const ChannelArray& river)
{
    const Ref<Envelope>& x = river[Channel::PositionX];
    if (!x || !x->lastKey())
        return {};
    const ChannelTriple path(river, Channel::PositionX);
    auto at = [&](float t) {
        const Vec3 p = path.at(t);
        return Vec3{p.x, 0, p.z};
    };
    const float step = 0.0625f; // sixteen places per beat
    const float lastTime = x->lastKey()->time;

    uint32_t state = 0xDEADBEEFu;
    // The path is flattened to y = 0, so this points along the y axis and keeps the sideways
    // offsets below horizontal.
    Vec3 up = normalized(cross(at(step) - at(0), at(0) + at(step)));
    std::vector<OrnamentPlacement> placements;
    for (int i = 0; i < 256; ++i) {
        // Seven draws per ornament; the first, third, fourth and sixth are used.
        float r[7];
        // The unused draws still advance the generator; leaving them out would move the ornaments.
        for (float& value : r)
            value = randomSigned(state);
        OrnamentPlacement o;
        // Rounds down to a sixteenth of a beat: r[0] = 0 with a last key at 10.1 gives floor(80.8)
        // / 16 = 5.
        o.pathTime = std::floor((r[0] * 0.5f + 0.5f) * lastTime * 16.0f) * step;
        o.size = 0.6f + 0.4f * Perlin::instance().noise1(float(i) / 256.0f + 4096.0f);
        const Vec3 along = normalized(at(o.pathTime + step) - at(o.pathTime));
        const Vec3 side = normalized(cross(up, along));
        up = normalized(cross(along, side));
        o.position = at(o.pathTime) + normalized(side + along * r[2]) * (r[3] * 60.0f);
        o.heading = r[5] * pi;
        placements.push_back(o);
    }
    return placements;
}
