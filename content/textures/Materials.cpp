// Tileable surface materials: iron, sand, road, snow, stone walls and floors, the river
// bed, the painted dome, water ripples and the small utility maps. Each set derives its
// colour, "-spec" and "-dot3" from one height field.
#include "content/textures/Common.h"
#include "content/textures/Motifs.h"
#include "content/textures/Textures.h"
#include "scene/Scalar.h"

#include <cmath>

namespace {

// The side of the square sets in pixels. The per-pixel hashes below use int(u * S), which gives
// back the column x only while the set really is S wide.
constexpr int S = 512;

MaterialSet blank(int s = S)
{
    return {Image(s, s), Field(s, s), Field(s, s)};
}

// Fills all three layers from one function of (u, v) giving height, colour and shine.
template <class F>
void shade(MaterialSet& m, F&& f)
{
    const int w = m.colour.width(), h = m.colour.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // f returns the colour and writes the other two through references; one it leaves
            // alone stays 0.
            float height = 0.0f, shine = 0.0f;
            // Samples are taken at pixel centres, so u and v stay strictly between 0 and 1 and a
            // floor of u * 4 never reaches 4.
            const Colour c = f((float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h), height, shine);
            m.colour.at(x, y) = c;
            // Anything outside 0..1 is cut flat here, so a recipe that overshoots loses its relief
            // at the top.
            m.height.at(x, y) = clamp01(height);
            m.specular.at(x, y) = clamp01(shine);
        }
}

// Riveted plates of wrought iron, hammered, with rust gathering along the seams.
bool iron02(const std::string& dir)
{
    MaterialSet m = blank();
    shade(m, [](float u, float v, float& h, float& s) {
        // The tile holds two plates across and three down; fu and fv run from 0 to 1 within a
        // plate.
        const float pu = u * 2.0f, pv = v * 3.0f;
        const float fu = pu - std::floor(pu), fv = pv - std::floor(pv);
        // Zero at a plate's border. With the limit of 0.06 below, the seam takes up 0.03 of the
        // plate's width and 0.02 of its height on each side.
        const float seam = std::min(std::min(fu, 1.0f - fu) * 2.0f, std::min(fv, 1.0f - fv) * 3.0f);
        const float edge = smoothstep(0.0f, 0.06f, seam);
        float rivet = 0.0f;
        for (float ru : {0.06f, 0.94f})
            for (int k = 0; k < 5; ++k) {
                const float rv = 0.1f + 0.2f * float(k);
                // Dividing by the plate counts turns plate units back into tile units, which keeps
                // the rivets round, with a radius of about 6 pixels.
                const float d = std::hypot((fu - ru) * 0.5f, (fv - rv) / 3.0f * 1.0f);
                rivet = std::max(rivet, 1.0f - smoothstep(0.0f, 0.012f, d));
            }
        const CellSample dent = cellular(u, v, 24, 3);
        const float hammer = dent.nearest * dent.nearest * 0.6f;
        // Seams push the value up by 0.4: with noise at 0 an open surface gets 0.5 and a rust of
        // about 0.32, while a seam gets 0.9 and is fully rusted.
        const float rustMask = smoothstep(0.35f, 0.75f, fbm(u, v, 6, 5, 0.55f, 4) * 0.5f + 0.5f + (1.0f - edge) * 0.4f);
        const float pits = ridged(u, v, 32, 3, 0.5f, 5);
        // Seams and rusted pits sink and rivets stand out; pits count only where there is rust.
        h = 0.55f * edge + 0.25f * rivet - 0.15f * hammer - 0.12f * rustMask * pits + 0.1f;
        const Colour metal = mix(hex(0x3a3f44), hex(0x5c636a), 0.5f + 0.5f * fbm(u, v, 16, 3, 0.5f, 6));
        const Colour rust = mix(hex(0x6b2e12), hex(0xa35420), pits);
        // Rust kills the shine down to a base of 0.05.
        s = (1.0f - rustMask) * (0.55f + 0.3f * rivet) + 0.05f;
        return mix(metal, rust, rustMask);
    });
    return writeSet(dir, "iron02", m, SetColour | SetSpec | SetDot3, 5.0f);
}

// Corrugated sheet iron, rusted through in streaks.
bool iron03(const std::string& dir)
{
    MaterialSet m = blank();
    shade(m, [](float u, float v, float& h, float& s) {
        // Sixteen whole corrugations, so the tile closes. The same wave also shades the colour,
        // which makes the folds visible without a normal map.
        const float wave = std::sin(u * 2.0f * pi * 16.0f) * 0.5f + 0.5f;
        const float streak = fbm(u * 1.0f, v, 8, 4, 0.5f, 21) * 0.5f + 0.5f;
        // The fine noise is weighted by 1 - v, so it breaks up the streaks near v = 0 and fades
        // out towards v = 1.
        const float rust = smoothstep(0.45f, 0.8f, streak + 0.3f * (1.0f - v) * fbm(u, v, 32, 2, 0.5f, 22));
        h = wave * 0.8f;
        s = (1.0f - rust) * 0.6f;
        return mix(mix(hex(0x6e757a), hex(0x9aa1a3), wave), mix(hex(0x5a230e), hex(0xb2612a), streak), rust);
    });
    return writeSet(dir, "iron03", m, SetColour, 4.0f);
}

// Red farm-machine paint over cast iron, chipped and worn at raised ribs.
bool iron04(const std::string& dir)
{
    MaterialSet m = blank();
    shade(m, [](float u, float v, float& h, float& s) {
        const float du = u * 8.0f - std::floor(u * 8.0f), dv = v * 8.0f - std::floor(v * 8.0f);
        // Ribs run through the middle of an 8 x 8 grid of cells, in both directions, each fading
        // out within 0.08 of a cell, about 5 pixels.
        const float rib = 1.0f - smoothstep(0.0f, 0.08f, std::min(std::fabs(du - 0.5f), std::fabs(dv - 0.5f)));
        // The narrow range gives chips a hard outline. With noise at 0, bare paint has 0.5 and
        // stays whole, while a rib has 0.75 and is worn through.
        const float chip = smoothstep(0.55f, 0.62f, fbm(u, v, 8, 5, 0.6f, 31) * 0.5f + 0.5f + rib * 0.25f);
        const float grime = fbm(u, v, 4, 4, 0.5f, 32) * 0.5f + 0.5f;
        h = 0.4f + 0.3f * rib - 0.12f * chip + 0.05f * grime;
        s = 0.45f * (1.0f - chip) + 0.2f * chip;
        const Colour paint = mix(hex(0xa3241a), hex(0x6e1a12), grime * 0.6f);
        return mix(paint, mix(hex(0x2f3236), hex(0x5a4030), grime), chip);
    });
    return writeSet(dir, "iron04", m, SetColour | SetDot3, 4.0f);
}

// Wind-rippled sand with scattered darker grains.
MaterialSet sandSet(uint32_t seed, Colour light, Colour dark)
{
    MaterialSet m = blank();
    shade(m, [&](float u, float v, float& h, float& s) {
        // The warp bends the ripple lines by moving v before the sine; the 22 ripples and the 3
        // side waves are whole numbers, so the sine part repeats at the edges.
        const float warp = fbm(u, v, 3, 3, 0.5f, seed) * 0.08f;
        const float ripple = std::sin((v + warp + 0.03f * std::sin(u * 2.0f * pi * 3.0f)) * 2.0f * pi * 22.0f) * 0.5f + 0.5f;
        const float grains = hashUnit(int(u * S), int(v * S), seed);
        h = 0.35f + 0.35f * ripple * ripple + 0.1f * fbm(u, v, 8, 3, 0.5f, seed + 1) + 0.05f * grains;
        // Only a grain hash above 0.985 glints, roughly one and a half grains in a hundred.
        s = 0.1f + (grains > 0.985f ? 0.8f : 0.0f);
        return mix(dark, light, 0.35f + 0.45f * ripple + 0.2f * (grains - 0.5f));
    });
    return m;
}

bool sand(const std::string& dir)
{
    const MaterialSet a = sandSet(51, hex(0xe2c995), hex(0xb0915a));
    const MaterialSet b = sandSet(52, hex(0xa58a5c), hex(0x6b5534));
    return writeSet(dir, "sand", a, SetColour | SetSpec | SetDot3, 3.0f) && writeSet(dir, "sand2", b, SetColour, 3.0f);
}

// Stones set in a matrix: cellular noise gives the stones, their edges the joints.
MaterialSet stones(int cells, uint32_t seed, Colour joint, const std::vector<Colour>& stone, float roundness, float jointWidth)
{
    MaterialSet m = blank();
    shade(m, [&](float u, float v, float& h, float& s) {
        const CellSample c = cellular(u, v, cells, seed);
        // The two nearest cell points are equally far away on a border, so this is 0 there and
        // grows towards the middle of a stone.
        const float edge = c.second - c.nearest;
        const float inStone = smoothstep(jointWidth, jointWidth + 0.08f, edge);
        // A roundness below 1 makes the side rise steeply and the top flatten: at 0.6 an edge of
        // 0.2 already gives about 0.5.
        const float dome = std::pow(clamp01(edge * 1.6f), roundness);
        // The low byte of the cell's id picks one place on the colour ramp, so a stone has a
        // single tone throughout.
        const float tone = float(c.id & 255) / 255.0f;
        const float rough = fbm(u, v, cells * 4, 3, 0.5f, seed + 9);
        h = inStone * (0.45f + 0.4f * dome) + 0.08f * rough;
        s = inStone * (0.25f + 0.2f * dome);
        // The rough noise both roughens the height and darkens the stone by up to about 15
        // percent, so colour and relief agree.
        const Colour st = mix(ramp(stone, tone), hex(0x000000), 0.15f * (rough * 0.5f + 0.5f));
        return mix(mix(joint, hex(0x000000), 0.2f * (rough + 1.0f)), st, inStone);
    });
    return m;
}

bool riverbottom(const std::string& dir)
{
    MaterialSet m = stones(14, 61, hex(0x3d4a3a), {hex(0x6f6a5c), hex(0x8c8470), hex(0x5a6160), hex(0x9a8a6a)}, 0.6f, 0.02f);
    // Green algae in the hollows.
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            // Algae start below a height of 0.45: at 0.25 the depth term is 0.6, halved where the
            // noise is 0. This reads the finished heights, so it must come after stones.
            const float a = clamp01((0.45f - m.height.at(x, y)) * 3.0f) * (0.5f + 0.5f * fbm(float(x) / S, float(y) / S, 6, 3, 0.5f, 62));
            m.colour.at(x, y) = mix(m.colour.at(x, y), hex(0x3f5a2a), a);
        }
    return writeSet(dir, "riverbottom", m, SetColour | SetDot3, 6.0f);
}

bool wall(const std::string& dir)
{
    // Courses of dressed blocks: stretch the cells horizontally by sampling v twice.
    MaterialSet m = blank();
    shade(m, [](float u, float v, float& h, float& s) {
        const float row = std::floor(v * 8.0f);
        // Each row is moved by a different fraction so that upright joints do not line up: row 1
        // by 0.37, row 3 by 0.11.
        const float shift = std::fmod(row * 0.37f, 1.0f);
        const float bu = u * 4.0f + shift, bv = v * 8.0f;
        const float fu = bu - std::floor(bu), fv = bv - std::floor(bv);
        // Blocks are twice as wide as they are high, a quarter against an eighth of the tile, so
        // doubling fu gives joints of equal thickness.
        const float joint = std::min(std::min(fu, 1.0f - fu) * 2.0f, std::min(fv, 1.0f - fv));
        const float inBlock = smoothstep(0.03f, 0.09f, joint);
        // The shift can carry bu past 4. The mask brings column 4 back to 0, so a block cut by the
        // right edge has the same tone as its other part on the left.
        const float id = hashUnit(int(std::floor(bu)) & 3, int(row), 71);
        const float chip = fbm(u, v, 16, 4, 0.55f, 72);
        const float moss = smoothstep(0.2f, 0.7f, fbm(u, v, 4, 4, 0.5f, 73) * 0.5f + 0.5f - v * 0.3f);
        h = inBlock * (0.55f + 0.25f * smoothstep(0.0f, 0.3f, joint) + 0.12f * chip);
        s = inBlock * 0.18f * (1.0f - moss);
        const Colour stone = mix(hex(0x77736b), hex(0xa19a8c), id * 0.7f + 0.3f * (chip * 0.5f + 0.5f));
        // Moss is multiplied by inBlock and therefore leaves the joints dark.
        return mix(mix(hex(0x3b3832), stone, inBlock), hex(0x4d5a33), moss * 0.55f * inBlock);
    });
    return writeSet(dir, "wall", m, SetAll, 6.0f);
}

bool floorTiles(const std::string& dir)
{
    MaterialSet m = blank();
    shade(m, [](float u, float v, float& h, float& s) {
        const float fu = u * 4.0f - std::floor(u * 4.0f), fv = v * 4.0f - std::floor(v * 4.0f);
        const float joint = std::min(std::min(fu, 1.0f - fu), std::min(fv, 1.0f - fv));
        const float inTile = smoothstep(0.01f, 0.04f, joint);
        const float wear = fbm(u, v, 8, 5, 0.55f, 81);
        // One hash per tile sets its slate tone and, through the height, a small step of at most
        // 0.05 between neighbours.
        const float id = hashUnit(int(u * 4.0f), int(v * 4.0f), 82);
        h = inTile * (0.6f + 0.15f * wear) + 0.05f * id;
        // Where wear is negative the smoothstep is 0 and the tile keeps a shine of 0.3; worn
        // places rise towards 0.6.
        s = inTile * (0.3f + 0.3f * smoothstep(0.0f, 0.6f, wear));
        const Colour slate = mix(hex(0x3e4449), hex(0x5e666b), id);
        return mix(hex(0x24211d), mix(slate, hex(0x7a7d78), 0.3f * (wear * 0.5f + 0.5f)), inTile);
    });
    return writeSet(dir, "floor", m, SetColour | SetSpec | SetDot3, 4.0f);
}

bool snowground(const std::string& dir)
{
    MaterialSet m = blank();
    shade(m, [](float u, float v, float& h, float& s) {
        const float drift = fbm(u, v, 3, 5, 0.5f, 91) * 0.5f + 0.5f;
        const float crust = ridged(u, v, 12, 3, 0.5f, 92);
        // A per-pixel hash lights about 8 pixels in 1000, and these alone reach full shine.
        const float sparkle = hashUnit(int(u * S), int(v * S), 93) > 0.992f ? 1.0f : 0.0f;
        h = 0.3f + 0.5f * drift + 0.1f * crust;
        s = 0.25f + 0.75f * sparkle;
        return mix(hex(0x7f8ea6), hex(0xcfd7e3), 0.4f + 0.6f * drift - 0.1f * crust);
    });
    // The drifts change slowly from pixel to pixel, so their slopes need a much larger strength
    // than the other sets use.
    return writeSet(dir, "snowground", m, SetAll, 12.0f);
}

// Turf on an earth bank under the winter's snow: drifts cover most of it, with tufts of
// dry grass, soil and pebbles showing through where the wind bared it; as bright as the
// snow field round it, so that the banks read in the same dim light.
bool banken(const std::string& dir)
{
    MaterialSet m = blank();
    shade(m, [](float u, float v, float& h, float& s) {
        const float turf = smoothstep(0.4f, 0.6f, fbm(u, v, 4, 4, 0.5f, 101) * 0.5f + 0.5f);
        // Ninety half waves are 45 whole blades across, so the pattern closes before the noise
        // bends it.
        const float blades = std::sin((u * 90.0f + 8.0f * fbm(u, v, 8, 2, 0.5f, 102)) * pi) * 0.5f + 0.5f;
        const CellSample peb = cellular(u, v, 20, 103);
        // The limits are given in falling order, so a pebble is full near its cell point and gone
        // beyond 0.25. Turf hides pebbles altogether.
        const float pebble = (1.0f - turf) * smoothstep(0.25f, 0.15f, peb.nearest);
        // Turf blades raise the value by up to 0.15, so snow takes hold on grass a little sooner
        // than on soil.
        const float snow = smoothstep(0.38f, 0.52f, fbm(u, v, 3, 4, 0.5f, 106) * 0.5f + 0.5f + 0.15f * turf * blades);
        h = 0.3f + 0.35f * turf * blades + 0.3f * pebble + 0.05f * fbm(u, v, 32, 2, 0.5f, 104);
        // Snow levels the ground towards 0.75: a height of 0.3 under half cover becomes 0.525.
        // This has to follow the line that builds the bare ground.
        h = h + (0.75f - h) * snow;
        s = 0.05f + 0.15f * pebble + 0.2f * snow;
        const Colour soil = mix(hex(0x3a2a1c), hex(0x5a4330), fbm(u, v, 16, 3, 0.5f, 105) * 0.5f + 0.5f);
        const Colour grass = mix(hex(0x6b6a3a), hex(0xa39a62), blades);
        const Colour bare = mix(mix(soil, hex(0x7c7466), pebble), grass, turf);
        const Colour drift = mix(hex(0x9aa7ba), hex(0xd5dce7), fbm(u, v, 6, 3, 0.5f, 107) * 0.5f + 0.5f);
        return mix(bare, drift, snow);
    });
    return writeSet(dir, "banken", m, SetAll, 5.0f);
}

// A painted dome: deep blue plaster with gilded ribs and rosettes, cracked with age.
bool dome(const std::string& dir)
{
    MaterialSet m = blank();
    const Palette p = hallingdalBlue();
    // The rosettes wait in a layer of their own, because shade overwrites each pixel of the
    // colour. Their centres at 128 and 384 fall on crossings of the ribs.
    Image paintLayer(S, S, {0, 0, 0, 0});
    Random rnd("dome");
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            rose(paintLayer, {(float(i) + 0.5f) * S / 2.0f, (float(j) + 0.5f) * S / 2.0f}, 48.0f, p, rnd, true);
    shade(m, [&](float u, float v, float& h, float& s) {
        // The distance to the nearest quarter line, in quarter units, which gives ribs at 0, 128,
        // 256 and 384 pixels both ways.
        const float ru = std::fabs(u * 4.0f - std::round(u * 4.0f)), rv = std::fabs(v * 4.0f - std::round(v * 4.0f));
        const float rib = 1.0f - smoothstep(0.0f, 0.05f, std::min(ru, rv));
        // Cracks follow the borders of six cells across, where the two distances are nearly equal.
        const float crack = 1.0f - smoothstep(0.0f, 0.015f, cellular(u, v, 6, 111).second - cellular(u, v, 6, 111).nearest);
        const float plaster = fbm(u, v, 8, 4, 0.5f, 112);
        h = 0.5f + 0.3f * rib - 0.35f * crack + 0.05f * plaster;
        s = 0.1f + 0.6f * rib;
        return mix(mix(hex(0x1d2f52), hex(0x2c4472), 0.5f + 0.5f * plaster), hex(0xd4a84a), rib);
    });
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            const Colour& c = paintLayer.at(x, y);
            m.colour.blend(x, y, {c.r, c.g, c.b, 1.0f}, c.a);
            // This comes after the clamp in shade. The recipe tops out near 0.85, so the added 0.1
            // still stays below 1.
            m.height.at(x, y) += 0.1f * c.a;
        }
    return writeSet(dir, "dome", m, SetAll, 4.0f);
}

bool roads(const std::string& dir)
{
    MaterialSet asphalt = blank();
    shade(asphalt, [](float u, float v, float& h, float& s) {
        const float grit = hashUnit(int(u * S), int(v * S), 121);
        const float patch = smoothstep(0.3f, 0.5f, fbm(u, v, 4, 4, 0.5f, 122) * 0.5f + 0.5f);
        // The stripe is full within 0.02 of the middle and gone at 0.04. Along v there are four
        // dashes, each painted for half of its length.
        const float stripe = smoothstep(0.02f, 0.0f, std::fabs(u - 0.5f) - 0.02f) * (std::fmod(v * 4.0f, 1.0f) < 0.5f ? 1.0f : 0.0f);
        h = 0.45f + 0.15f * grit;
        s = 0.15f * grit;
        return mix(mix(mix(hex(0x2d2d2f), hex(0x4a4a4c), grit), hex(0x3a3833), patch * 0.5f), hex(0xd8d2b8), stripe * 0.85f);
    });
    MaterialSet gravel = stones(40, 123, hex(0x4a4136), {hex(0x7b7264), hex(0x9b9180), hex(0x5e574d)}, 0.8f, 0.05f);
    bool ok = writeJpeg(join(dir, "road01.jpg"), asphalt.colour, 88) && writeJpeg(join(dir, "road02.jpg"), gravel.colour, 88);
    // The one normal map is made from the gravel's stones, not from the asphalt.
    return ok && writeJpeg(join(dir, "road-dot3.jpg"), normalMap(gravel.height, 5.0f, true), 92);
}

bool water(const std::string& dir)
{
    Field ripples(S, S), bumps(256, 256);
    auto waves = [](float u, float v, uint32_t seed) {
        float sum = 0.0f;
        // Whole numbers of waves along u and v make each sine repeat exactly at the tile's edges.
        const int dirs[6][2] = {{3, 1}, {-2, 3}, {1, -4}, {5, 2}, {-4, -3}, {2, 6}};
        // The integer division gives divisors 1, 1, 2, 2, 3, 3, so later waves are weaker. The 1.7
        // offsets keep them from lining up at the origin.
        for (int i = 0; i < 6; ++i)
            sum += std::sin(2.0f * pi * (float(dirs[i][0]) * u + float(dirs[i][1]) * v) + float(i) * 1.7f) / float(1 + i / 2);
        // The waves alone can swing about 0.55 either side of 0.5. That is harmless for ripples,
        // where the slope counts, but bumps are saved as heights and so are clamped.
        return sum * 0.15f + 0.5f + 0.25f * fbm(u, v, 8, 4, 0.5f, seed);
    };
    ripples.fill([&](float u, float v) { return waves(u, v, 131); });
    bumps.fill([&](float u, float v) { return clamp01(waves(u, v, 132)); });
    bool ok = writeJpeg(join(dir, "water-dot3.jpg"), normalMap(ripples, 12.0f, true), 92);
    ok = ok && writeJpeg(join(dir, "waterbump2.jpg"), bumps, 90);
    Field gentle(256, 256);
    gentle.fill([](float u, float v) { return 0.5f + 0.5f * fbm(u, v, 4, 3, 0.5f, 133); });
    return ok && writeJpeg(join(dir, "simple_dot3.jpg"), normalMap(gentle, 3.0f, true), 92);
}

bool foam(const std::string& dir)
{
    Field f(256, 256);
    f.fill([](float u, float v) {
        const CellSample c = cellular(u, v, 12, 141);
        const float lace = smoothstep(0.12f, 0.02f, c.second - c.nearest);
        const float body = smoothstep(0.1f, 0.6f, fbm(u, v, 4, 4, 0.5f, 142) * 0.5f + 0.5f);
        // Lace shows only where there is body: full lace on a body of 0.5 gives 0.65, and full
        // body without lace gives 0.6.
        return clamp01(lace * body + 0.6f * body * body);
    });
    return writeJpeg(join(dir, "foam.jpg"), f, 90);
}

bool cracking(const std::string& dir)
{
    // 0 along the cracks, rising to 1 at the middle of each shard, so a threshold that
    // sweeps from 1 to 0 makes the shards appear from their centres outwards.
    Field f(S, S);
    f.fill([](float u, float v) {
        const CellSample c = cellular(u, v, 7, 151);
        const float edge = (c.second - c.nearest) * 1.4f;
        // The square root makes the value climb quickly next to a crack: an edge of 0.25 already
        // gives 0.45 before the noise.
        return clamp01(std::sqrt(clamp01(edge)) * 0.9f + 0.1f * fbm(u, v, 16, 3, 0.5f, 152));
    });
    return writeJpeg(join(dir, "cracking.jpg"), f, 92);
}

bool displaceLines(const std::string& dir)
{
    Field f(256, 256);
    f.fill([](float u, float v) {
        // Twenty-four whole lines run down the tile, and the noise makes them waver.
        const float lines = std::sin(v * 2.0f * pi * 24.0f + 2.0f * fbm(u, v, 4, 2, 0.5f, 161)) * 0.5f + 0.5f;
        // Cubing thins the bright lines and widens the dark gaps: a midway 0.5 drops to 0.125.
        return clamp01(std::pow(lines, 3.0f) * 0.8f + 0.2f * (fbm(u, v, 16, 2, 0.5f, 162) * 0.5f + 0.5f));
    });
    return writeJpeg(join(dir, "displace_lines.jpg"), f, 90);
}

} // namespace

// Each set is built and saved in turn. The first failed write ends the run with false, and the
// files before it remain.
bool paintMaterials(const std::string& dir)
{
    return iron02(dir) && iron03(dir) && iron04(dir) && sand(dir) && riverbottom(dir) && wall(dir) && floorTiles(dir) && snowground(dir) &&
           banken(dir) && dome(dir) && roads(dir) && water(dir) && foam(dir) && cracking(dir) && displaceLines(dir);
}
