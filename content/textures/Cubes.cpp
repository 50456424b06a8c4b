// Cube maps, DXT1 with full mip chains: the cube light's projected lattice, a wall of
// plants all around, and the forest sky ("skog") with pines along the horizon.
#include "content/textures/Common.h"
#include "content/textures/Textures.h"

#include "content/gen/Vec.h"
#include "scene/Scalar.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Direction through texel (x, y) of cube face f, in GL's face order and orientation,
// with row 0 being the first row stored.
Vec3 faceDirection(int f, int x, int y, int size)
{
    const float s = (float(x) + 0.5f) / float(size) * 2.0f - 1.0f, t = (float(y) + 0.5f) / float(size) * 2.0f - 1.0f;
    switch (f) {
    case 0: return normalize({1, -t, -s});
    case 1: return normalize({-1, -t, s});
    case 2: return normalize({s, 1, t});
    case 3: return normalize({s, -1, -t});
    case 4: return normalize({s, -t, 1});
    default: return normalize({-s, -t, -1});
    }
}

std::vector<Image> cube(int size, const std::function<Colour(Vec3)>& colourOf)
{
    std::vector<Image> faces;
    for (int f = 0; f < 6; ++f) {
        Image img(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                img.at(x, y) = colourOf(faceDirection(f, x, y, size));
        faces.push_back(std::move(img));
    }
    return faces;
}

// Longitude in [0, 1) and latitude in [-1, 1] of a direction.
float longitude(Vec3 d)
{
    return std::atan2(d.x, d.z) / (2.0f * pi) + 0.5f;
}

// Light through a carved lattice screen: warm light in diamond openings.
Colour lattice(Vec3 d)
{
    const float a = longitude(d) * 16.0f, b = (std::asin(d.y) / pi + 0.5f) * 8.0f;
    const float fa = a - std::floor(a), fb = b - std::floor(b);
    const float diamond = std::fabs(fa - 0.5f) + std::fabs(fb - 0.5f);
    const float open = smoothstep(0.42f, 0.36f, diamond) + 0.6f * smoothstep(0.1f, 0.04f, std::hypot(fa - 0.5f, fb - 0.5f));
    const float k = clamp01(open);
    return {k, k * 0.85f, k * 0.62f, 1.0f};
}

// A plant wall: leaves of many sizes from cellular noise over the sphere's longitude
// and latitude, darker low down.
Colour plants(Vec3 d)
{
    const float u = longitude(d), v = std::asin(std::max(-1.0f, std::min(1.0f, d.y))) / pi + 0.5f;
    const CellSample c = cellular(u, v, 24, 401);
    const CellSample big = cellular(u, v, 9, 402);
    const float leafBody = smoothstep(0.5f, 0.2f, c.nearest), vein = smoothstep(0.04f, 0.0f, std::fabs(c.toX * 0.7f + c.toY * 0.7f));
    const float tone = float(c.id & 255) / 255.0f;
    const Colour leaf = mix(mix(hex(0x1f4a1c), hex(0x6a9a3a), tone), hex(0xb8d070), vein * 0.5f);
    const Colour shade = mix(hex(0x0c1a0a), hex(0x24401c), smoothstep(0.6f, 0.2f, big.nearest));
    const Colour base = mix(shade, leaf, leafBody);
    return scaled(base, 0.55f + 0.45f * smoothstep(-0.6f, 0.6f, d.y));
}

// One row of spruce tops along the horizon: `count` trees round the circle, each a
// spike of its own height; the elevation of the row's outline at longitude u.
float spruceRow(float u, int count, float low, float spread, uint32_t seed)
{
    const float t = float(count) * u;
    const float f = t - std::floor(t);
    const float height = low + spread * hashUnit(int(std::floor(t)), 0, seed);
    return height * (1.0f - std::fabs(f - 0.5f) * 2.0f);
}

// Forest sky at nightfall: deep blue at the zenith, a cold afterglow low on one side,
// thin clouds holding the last light, dark hills and a ragged skyline of spruce tops in
// two rows, the forest floor black below. Dark, so that lamps, glow and the closing
// credits stand out against it.
Colour forestSky(Vec3 d)
{
    const float u = longitude(d);
    const float elev = d.y;
    const float hills = 0.06f + 0.05f * (fbm(u, 0.5f, 3, 4, 0.5f, 411) * 0.5f + 0.5f);
    const float skyline = std::max(spruceRow(u, 64, 0.02f, 0.05f, 412), spruceRow(u, 97, 0.015f, 0.035f, 415)) +
                          0.015f * fbm(u, 0.2f, 16, 2, 0.5f, 413);
    const float afterglow = std::pow(0.5f + 0.5f * std::cos(2.0f * pi * (u - 0.3f)), 3.0f);
    const Colour horizon = mix(hex(0x1e2a44), hex(0x5a5670), afterglow);
    Colour sky = mix(horizon, hex(0x060a18), smoothstep(0.0f, 0.55f, elev));
    const float cloud = smoothstep(0.1f, 0.6f, fbm(u * 1.0f, elev * 0.5f + 0.5f, 4, 5, 0.5f, 414) * 0.5f + 0.5f) * smoothstep(0.02f, 0.2f, elev);
    sky = mix(sky, mix(hex(0x262c3e), hex(0x5c5466), afterglow * smoothstep(0.5f, 0.05f, elev)), cloud * 0.7f);
    if (elev < hills)
        sky = mix(hex(0x0e1624), hex(0x1a2438), clamp01(elev / hills));
    if (elev < skyline)
        sky = mix(hex(0x020504), hex(0x07100c), clamp01((elev + 0.2f) * 2.0f));
    return sky;
}

} // namespace

bool paintCubes(const std::string& dir)
{
    return writeDdsCube(join(dir, "cubelight_cube.dds"), cube(128, lattice), DdsFormat::Dxt1) &&
           writeDdsCube(join(dir, "PlantsCube512.dds"), cube(512, plants), DdsFormat::Dxt1) &&
           writeDdsCube(join(dir, "skog_cubemap.dds"), cube(256, forestSky), DdsFormat::Dxt1);
}
