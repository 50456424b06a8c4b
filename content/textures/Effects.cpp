// Sprites, look-up pictures and utility maps: solid colours, the point-light glow, bubbles,
// dust, rain, spray, grass and oat strands, the seamless noise, the smoke colour ramp, the
// overlay vignette and the river's flow map.
#include "content/textures/Common.h"
#include "content/textures/Textures.h"
#include "scene/Scalar.h"

#include <cmath>

namespace {

bool solids(const std::string& dir)
{
    return writePng(join(dir, "white.png"), Image(8, 8, {1, 1, 1, 1}), PngChannels::Rgb) &&
           writePng(join(dir, "black.png"), Image(8, 8, {0, 0, 0, 1}), PngChannels::Rgb) &&
           writePng(join(dir, "blue.png"), Image(8, 8, hex(0x2a5d9a)), PngChannels::Rgb);
}

// Distance from the sprite centre, 0 at the centre and 1 at the edge of the square.
float radius(float u, float v)
{
    return std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
}

bool pointlight(const std::string& dir)
{
    Image img(128, 128);
    img.fill([](float u, float v) {
        const float r = radius(u, v);
        const float glow = std::exp(-r * r * 6.0f) * (1.0f - smoothstep(0.8f, 1.0f, r));
        const float core = std::exp(-r * r * 60.0f);
        return Colour{1.0f, 0.92f + 0.08f * core, 0.8f + 0.2f * core, clamp01(glow + core)};
    });
    return writePng(join(dir, "pointlight.png"), img, PngChannels::Rgba);
}

bool bubbles(const std::string& dir)
{
    bool ok = true;
    for (int k = 0; k < 2; ++k) {
        Image img(128, 128);
        img.fill([&](float u, float v) {
            const float r = radius(u, v);
            const float rim = std::exp(-std::pow((r - 0.82f) * (k ? 9.0f : 12.0f), 2.0f));
            const float inner = 0.12f * smoothstep(0.9f, 0.2f, r);
            const float hl = std::exp(-(std::pow(u - 0.35f, 2.0f) + std::pow(v - 0.32f, 2.0f)) * 400.0f);
            const float iris = 0.5f + 0.5f * std::sin(std::atan2(v - 0.5f, u - 0.5f) * 3.0f + r * 8.0f);
            const Colour tint = k ? mix(hex(0x88c8ff), hex(0xffc8f0), iris) : mix(hex(0xb0f0e0), hex(0x90b0ff), iris);
            Colour c = scaled(tint, clamp01(rim + inner));
            c.r += hl;
            c.g += hl;
            c.b += hl;
            return c;
        });
        ok = ok && writeJpeg(join(dir, k ? "bubble2.jpg" : "bubble1.jpg"), img, 90);
    }
    return ok;
}

bool dust(const std::string& dir)
{
    Image img(64, 64), inv(64, 64);
    img.fill([](float u, float v) {
        const float r = radius(u, v) * (1.0f + 0.25f * fbm(u, v, 4, 2, 0.5f, 301));
        const float a = clamp01(std::exp(-r * r * 5.0f) * 1.1f - 0.05f);
        return Colour{0.85f, 0.78f, 0.66f, a};
    });
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Colour c = img.at(x, y);
            inv.at(x, y) = {0.15f, 0.12f, 0.1f, 1.0f - c.a};
        }
    return writePng(join(dir, "dust.png"), img, PngChannels::Rgba) && writePng(join(dir, "dust_inv.png"), inv, PngChannels::Rgba);
}

bool raindrop(const std::string& dir)
{
    Image img(64, 64);
    img.fill([](float u, float v) {
        const float x = (u - 0.5f) * 2.0f, y = (v - 0.5f) * 2.0f;
        // A streak, thin at the top and round at the falling end.
        const float width = 0.08f + 0.22f * clamp01((y + 0.6f) / 1.4f);
        const float body = smoothstep(width, width * 0.5f, std::fabs(x)) * smoothstep(-0.95f, -0.6f, y) * smoothstep(0.95f, 0.7f, y);
        return Colour{0.8f, 0.88f, 1.0f, body * (0.4f + 0.6f * clamp01(y + 0.5f))};
    });
    return writePng(join(dir, "raindrop.png"), img, PngChannels::Rgba);
}

bool spray(const std::string& dir)
{
    const int s = 128;
    Image img(s, s);
    Field h(s, s);
    img.fill([](float u, float v) {
        const float r = radius(u, v) * (1.0f + 0.3f * fbm(u, v, 4, 3, 0.5f, 311));
        const float a = clamp01(1.0f - smoothstep(0.4f, 1.0f, r));
        return Colour{0.82f, 0.9f, 0.95f, a * 0.85f};
    });
    h.fill([](float u, float v) {
        const float r = radius(u, v);
        return std::sqrt(clamp01(1.0f - r * r)) * (0.8f + 0.2f * fbm(u, v, 8, 2, 0.5f, 312));
    });
    return writePng(join(dir, "water_particle.png"), img, PngChannels::Rgba) &&
           writePng(join(dir, "water_particle-dot3.png"), normalMap(h, 24.0f, false), PngChannels::Rgb);
}

bool noise(const std::string& dir)
{
    Field f(256, 256);
    f.fill([](float u, float v) { return fbm(u, v, 4, 6, 0.5f, 321); });
    f.normalise(0.0f, 1.0f);
    return writeJpeg(join(dir, "perlin_noise_seamless.jpg"), f, 92);
}

// Strands standing up the picture (v along the blade), tiling across u.
bool strands(const std::string& dir, const char* name, bool oat)
{
    const int s = 256;
    Image img(s, s, {0.3f, 0.35f, 0.1f, 0.0f});
    Random rnd(name);
    const int count = oat ? 14 : 40;
    for (int i = 0; i < count; ++i) {
        const float x = rnd.range(0.0f, float(s)), lean = rnd.signedUnit() * s * 0.12f, top = rnd.range(0.05f, 0.3f) * s;
        const Colour c = oat ? mix(hex(0xc8b46a), hex(0x9a8a48), rnd.unit()) : mix(hex(0x3f6a24), hex(0x8aa84a), rnd.unit());
        const Point a{x, float(s)}, d{x + lean, top};
        paint(img,
              Stroke(bezierStroke(a, Point{x, s * 0.6f}, Point{x + lean * 0.5f, s * 0.4f}, d,
                                  [&](float t) { return (oat ? 1.4f : 2.6f) * (1.0f - t * 0.85f); })),
              c, 1.0f, true);
        if (oat)
            for (int g = 0; g < 6; ++g) {
                const float t = float(g) / 6.0f;
                const Point p{d.x + std::sin(float(g) * 2.4f) * s * 0.03f, d.y + t * s * 0.18f};
                paint(img, Ellipse(p, s * 0.018f, s * 0.008f, 1.2f + 0.6f * std::sin(float(g))), hex(0xe2d08a), 1.0f, true);
            }
    }
    return writePng(join(dir, name), img, PngChannels::Rgba);
}

// A colour ramp for smoke, read by the particle's life: a warm pale puff as it leaves the
// stack, thickening as it swells, greying to ash and thinning out. No glow of fire: the
// particles are screened over the night, where anything orange reads as flame.
bool smokeGradient(const std::string& dir)
{
    Image img(256, 8);
    img.fill([](float u, float) {
        const Colour c = ramp({hex(0xd9d3c8), hex(0xbdb6ab), hex(0x98928b), hex(0x7c7773), hex(0x6c6866), hex(0x5e5b5a)}, u);
        return Colour{c.r, c.g, c.b, (0.4f + 0.4f * smoothstep(0.0f, 0.25f, u)) * (1.0f - smoothstep(0.6f, 1.0f, u))};
    });
    return writePng(join(dir, "smoke_gradient.png"), img, PngChannels::Rgba);
}

// Near white in the middle, falling off gently into the corners; multiplied over the
// picture every frame.
bool overlay(const std::string& dir)
{
    Image img(512, 512);
    img.fill([](float u, float v) {
        const float x = (u - 0.5f) * 2.0f, y = (v - 0.5f) * 2.0f;
        const float r2 = x * x * 0.8f + y * y;
        const float k = 1.0f - 0.35f * smoothstep(0.35f, 2.0f, r2);
        const float grain = 0.012f * fbm(u, v, 32, 2, 0.5f, 331);
        return Colour{k + grain, k * 0.995f + grain, k * 0.985f + grain, 1.0f};
    });
    return writePng(join(dir, "overlay_1.png"), img, PngChannels::Rgb);
}

// Flow map: red and green carry the flow direction (0.5 = still), mostly down the
// river (+v) with eddies from a curl of noise; tileable.
bool flow(const std::string& dir)
{
    const int s = 256;
    Field pot(s, s);
    pot.fill([](float u, float v) { return fbm(u, v, 3, 3, 0.5f, 341); });
    Image img(s, s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float dx = (pot.wrapped(x + 1, y) - pot.wrapped(x - 1, y)) * float(s) * 0.05f;
            const float dy = (pot.wrapped(x, y + 1) - pot.wrapped(x, y - 1)) * float(s) * 0.05f;
            float fx = dy, fy = -dx + 0.6f;
            const float len = std::hypot(fx, fy);
            if (len > 1.0f) {
                fx /= len;
                fy /= len;
            }
            img.at(x, y) = {fx * 0.5f + 0.5f, fy * 0.5f + 0.5f, 0.5f, 1.0f};
        }
    return writePng(join(dir, "flow.png"), img, PngChannels::Rgb);
}

} // namespace

bool paintEffects(const std::string& dir)
{
    return solids(dir) && pointlight(dir) && bubbles(dir) && dust(dir) && raindrop(dir) && spray(dir) && noise(dir) &&
           strands(dir, "grass_strands.png", false) && strands(dir, "oat_texture.png", true) && smokeGradient(dir) && overlay(dir) &&
           flow(dir);
}
