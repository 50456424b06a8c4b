/*
 * Checks a rendered shadow against an answer worked out on the CPU. probeShadow draws a beat,
 * reads back the shadow map, the G-buffer and the light buffer, then draws the same beat with the
 * shadow count at zero and reads the light buffer again. What belongs to the first frame has to be
 * read before the second draw replaces it. The counts it returns are turned into test expectations
 * by expectTheShadowFalls. It all needs a current GL context and the shared window size.
 */
#include "tests/parts/ShadowProbe.h"

#include "tests/support/GLReadback.h"
#include "tests/support/ShowData.h"

#include "assets/ResourceRegistry.h"
#include "render/GL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The shadow program's filter: 3 x 3 samples this far apart in map texture space.
constexpr float filterStep = 1.0f / 1024;
// Nearer than the point by more than the program's bias (0.0015) and the map's polygon
// offset: a unit or more of the light's depth range, which spans twice the camera's far
// distance.
constexpr float clearlyNearer = 0.002f;
// A pixel the lights leave (nearly) black shows no shadow: the sum of its channels must
// reach this.
constexpr int32_t minimumLight = 6;

// Asks GL for the size of level 0 instead of assuming one, and returns it through width and
// height, which the caller needs to index the rows.
std::vector<float> readDepthTexture(const Texture& depth, int32_t& width, int32_t& height)
{
    depth.bind();
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<float> texels(size_t(width) * size_t(height));
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, texels.data());
    depth.unbind();
    return texels;
}

std::vector<uint8_t> readLightBuffer(const DeferredScene& scene)
{
    return attachmentPixels(*scene.lightBuffer, 0, showDataWidth, showDataHeight);
}

// The window pixels the map puts wholly in shadow, as a mask.
std::vector<bool> shadowedPixels(const DeferredScene& scene, const std::vector<float>& map, int32_t mapWidth,
                                 int32_t mapHeight)
{
    // Still the frame drawn with the shadow, since the caller has not drawn again yet.
    const std::vector<float> normalDepth = readNormalDepth();
    const ShadowRecord& shadow = scene.shadows[0];
    const std::array<float, 5>& c = scene.projCoeffs;
    std::vector<bool> shadowed(size_t(showDataWidth * showDataHeight), false);
    // Nearest texel, clamped to the map: with a width of 1024, u = 0.5 reads column 512 and u = 1
    // reads column 1023 instead of running past the row.
    auto mapDepth = [&](float u, float v) {
        const int32_t x = std::min(std::max(int32_t(u * float(mapWidth)), 0), mapWidth - 1);
        const int32_t y = std::min(std::max(int32_t(v * float(mapHeight)), 0), mapHeight - 1);
        return map[size_t(y) * size_t(mapWidth) + size_t(x)];
    };
    for (int32_t y = 0; y < showDataHeight; ++y)
        for (int32_t x = 0; x < showDataWidth; ++x) {
            const float* nd = &normalDepth[size_t(y * showDataWidth + x) * 4];
            const float depth = 1 - nd[3]; // stored as 1 - NDC depth
            const float normalSquared = nd[0] * nd[0] + nd[1] * nd[1] + nd[2] * nd[2];
            if (depth > 0.9999f || normalSquared < 0.25f) // nothing drawn, or self-lit
                continue;
            // Pixel centres, not corners: in a window 64 wide, x = 0 gives 0.5 / 64 * 2 - 1 =
            // -0.984375.
            const float ndcX = (float(x) + 0.5f) / showDataWidth * 2 - 1;
            const float ndcY = (float(y) + 0.5f) / showDataHeight * 2 - 1;
            // The scene's projection coefficients undo the projection: c[3] and c[4] turn depth
            // into the divisor, and c[0] to c[2] then give the eye-space point that the shadow
            // matrix takes.
            const float w = depth * c[3] + c[4];
            const Vec4 t = shadow.shadowMatrix * Vec4{ndcX * c[0] / w, ndcY * c[1] / w, c[2] / w, 1};
            const float u = t.x / t.w, v = t.y / t.w, z = t.z / t.w;
            // The margin of one filter step keeps all nine samples inside the map, so the clamp in
            // mapDepth never stands in for a real sample. Points outside the light's depth range
            // stay false in the mask.
            if (u < filterStep || v < filterStep || u > 1 - filterStep || v > 1 - filterStep || z < 0 || z > 1)
                continue;
            // One sample that is not clearly nearer ends both loops, so pixels on a shadow's soft
            // edge are left out and only full shadow counts.
            bool behind = true;
            for (int dy = -1; dy <= 1 && behind; ++dy)
                for (int dx = -1; dx <= 1 && behind; ++dx)
                    behind = mapDepth(u + float(dx) * filterStep, v + float(dy) * filterStep) < z - clearlyNearer;
            shadowed[size_t(y * showDataWidth + x)] = behind;
        }
    return shadowed;
}

} // namespace

ShadowProbe probeShadow(DeferredScene& scene, float beat)
{
    ShadowProbe probe;
    // Without a registered shadow the counts stay zero, which expectTheShadowFalls reports as a
    // map with no caster.
    if (scene.shadowCount < 1)
        return probe;
    showFrame(scene, beat);
    const Ref<Texture> depth = TextureRegistry::instance().find("shadow_buffer_1");
    int32_t mapWidth = 0, mapHeight = 0;
    const std::vector<float> map = readDepthTexture(*depth, mapWidth, mapHeight);
    for (float texel : map)
        probe.casterTexels += texel < 1;
    const std::vector<bool> shadowed = shadowedPixels(scene, map, mapWidth, mapHeight);
    const std::vector<uint8_t> withShadow = readLightBuffer(scene);

    // The count alone switches the shadow off for the second frame; the record in scene.shadows
    // stays, so putting the count back restores the scene.
    const int32_t registered = scene.shadowCount;
    scene.shadowCount = 0;
    showFrame(scene, beat);
    scene.shadowCount = registered;
    const std::vector<uint8_t> without = readLightBuffer(scene);

    for (size_t i = 0; i < shadowed.size(); ++i) {
        const int32_t on = withShadow[i * 4] + withShadow[i * 4 + 1] + withShadow[i * 4 + 2];
        const int32_t off = without[i * 4] + without[i * 4 + 1] + without[i * 4 + 2];
        // Judged by the frame without the shadow: channels of 2, 2 and 1 add up to 5 and are
        // skipped, while a sum of 6 counts.
        if (!shadowed[i] || off < minimumLight)
            continue;
        ++probe.shadowedPixels;
        probe.darkerPixels += on < off;
    }
    return probe;
}

void expectTheShadowFalls(DeferredScene& scene, float beat)
{
    const ShadowProbe probe = probeShadow(scene, beat);
    // Both counts must be above zero first, because the comparison below would also hold as 0 ==
    // 0.
    ASSERT_GT(probe.casterTexels, 0) << "the shadow map holds no caster";
    ASSERT_GT(probe.shadowedPixels, 0) << "no point of the frame lies behind a caster";
    EXPECT_EQ(probe.darkerPixels, probe.shadowedPixels);
}
