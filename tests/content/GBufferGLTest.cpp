// The G-buffer encoding round trip, on a real context: a white square drawn with
// "deferred_geometry" 10 units in front of the eye, then lit by "deferred_pointlight" and
// "deferred_dirlight" the way the light pass draws (one point per light, additive, the
// surface read back through projCoeffs). The light must land where the geometry is, fall
// off with distance as the range says, and leave empty pixels alone. The sky drawn behind
// the square must come out of the composition in its own colour around it, with what the
// light buffer holds over it (particles) added.
#include "scene/Scalar.h"
#include "tests/content/ShowPrograms.h"
#include "tests/support/GLContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int size = 64;
constexpr float nearZ = 1.0f, farZ = 100.0f;

struct Target {
    GLuint fbo = 0;
    std::vector<GLuint> textures;
    GLuint depth = 0;
    ~Target()
    {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(GLsizei(textures.size()), textures.data());
        glDeleteRenderbuffers(1, &depth);
    }
};

GLuint texture(GLenum internalFormat, GLenum format, GLenum type, int w, int h, const void* pixels)
{
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), w, h, 0, format, type, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return t;
}

void makeTarget(Target& t, std::initializer_list<GLenum> formats, bool withDepth)
{
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    std::vector<GLenum> buffers;
    for (GLenum f : formats) {
        const GLuint tex = texture(f, GL_RGBA, f == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_FLOAT, size, size, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + GLenum(buffers.size()), GL_TEXTURE_2D, tex, 0);
        buffers.push_back(GL_COLOR_ATTACHMENT0 + GLenum(buffers.size()));
        t.textures.push_back(tex);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size, size);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    glDrawBuffers(GLsizei(buffers.size()), buffers.data());
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, size, size);
}

// Column-major for glUniformMatrix4fv without transposing.
std::vector<float> projection()
{
    const float t = std::tan(22.5f * pi / 180.0f) * nearZ, r = t;
    const float a = -(farZ + nearZ) / (farZ - nearZ), b = -2.0f * farZ * nearZ / (farZ - nearZ);
    return {nearZ / r, 0, 0, 0, 0, nearZ / t, 0, 0, 0, 0, a, -1, 0, 0, b, 0};
}

// Elements 0, 5, 11, 14, 15 of the inverse projection (row-major).
std::vector<float> projectionCoefficients()
{
    const float t = std::tan(22.5f * pi / 180.0f) * nearZ, r = t;
    const float a = -(farZ + nearZ) / (farZ - nearZ), b = -2.0f * farZ * nearZ / (farZ - nearZ);
    return {r / nearZ, t / nearZ, -1.0f, 1.0f / b, a / b};
}

void setMatrix(const Program& p, const char* name, const float* m, int n)
{
    const GLint at = glGetUniformLocation(p.glName, name);
    if (n == 16)
        glUniformMatrix4fv(at, 1, GL_FALSE, m);
    else
        glUniformMatrix3fv(at, 1, GL_FALSE, m);
}

void bindSampler(const Program& p, const char* name, GLuint tex)
{
    ASSERT_TRUE(p.hasSampler(name)) << name;
    glActiveTexture(GL_TEXTURE0 + GLenum(p.sampler(name).unit));
    glBindTexture(GL_TEXTURE_2D, tex);
}

// Streams interleaved floats to the named attributes (name, components), then draws.
void draw(const Program& p, const std::vector<float>& data, const std::vector<std::pair<const char*, int>>& layout, GLenum mode, int count)
{
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    int stride = 0;
    for (const auto& a : layout)
        stride += a.second;
    int offset = 0;
    for (const auto& [name, components] : layout) {
        const GLint at = glGetAttribLocation(p.glName, name);
        if (at >= 0) {
            glEnableVertexAttribArray(GLuint(at));
            glVertexAttribPointer(GLuint(at), components, GL_FLOAT, GL_FALSE, stride * 4, reinterpret_cast<void*>(intptr_t(offset * 4)));
        }
        offset += components;
    }
    glDrawArrays(mode, 0, count);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
}

class GBufferRoundTrip : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        std::string diagnostics;
        geometry = buildProgram("deferred_geometry", 2, diagnostics);
        point = buildProgram("deferred_pointlight", 3, diagnostics);
        distant = buildProgram("deferred_dirlight", 3, diagnostics);
        ASSERT_TRUE(geometry && point && distant) << diagnostics;
        drawSquare();
    }
    void TearDown() override
    {
        glDeleteTextures(2, materials);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLTest::TearDown();
    }

    // A white, non-shiny square 4 x 4 at z = -10, facing the eye.
    void drawSquare()
    {
        makeTarget(gbuffer, {GL_RGBA8, GL_RGBA16F}, true);
        // The renderer's clear: nothing drawn, stored as 1 - depth.
        const float clearColour[4] = {0, 0, 0, 0}, clearNormal[4] = {0, 0, -1, 0};
        glClearBufferfv(GL_COLOR, 0, clearColour);
        glClearBufferfv(GL_COLOR, 1, clearNormal);
        glClearBufferfi(GL_DEPTH_STENCIL, 0, 1.0f, 0);
        glEnable(GL_DEPTH_TEST);
        const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}, dull[16] = {};
        materials[0] = texture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 2, 2, white);
        materials[1] = texture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 2, 2, dull);
        glUseProgram(geometry->glName);
        const float identity4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, identity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        setMatrix(*geometry, "ModelViewMatrix", identity4, 16);
        setMatrix(*geometry, "ProjectionMatrix", projection().data(), 16);
        setMatrix(*geometry, "NormalMatrix", identity3, 9);
        bindSampler(*geometry, "diffuse", materials[0]);
        bindSampler(*geometry, "specular", materials[1]);
        std::vector<float> quad;
        for (auto [x, y] : {std::pair{-2.0f, -2.0f}, {2.0f, -2.0f}, {-2.0f, 2.0f}, {2.0f, 2.0f}})
            quad.insert(quad.end(), {x, y, -10.0f, 0, 0, 1, 1, 0, 0, 1, x * 0.25f + 0.5f, y * 0.25f + 0.5f});
        draw(*geometry, quad, {{"POSITION", 3}, {"NORMAL", 3}, {"TANGENT", 4}, {"TEXCOORD", 2}}, GL_TRIANGLE_STRIP, 4);
        glDisable(GL_DEPTH_TEST);
    }

    // Draws one light point with `program` into a fresh light target; returns its pixels.
    std::vector<uint8_t> light(const Program& program, const std::vector<float>& vertex)
    {
        Target lights;
        makeTarget(lights, {GL_RGBA8}, false);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glUseProgram(program.glName);
        bindSampler(program, "diffuse_specular", gbuffer.textures[0]);
        bindSampler(program, "normal_depth", gbuffer.textures[1]);
        glUniform2f(glGetUniformLocation(program.glName, "viewport"), 1.0f / size, 1.0f / size);
        glUniform1fv(glGetUniformLocation(program.glName, "projCoeffs"), 5, projectionCoefficients().data());
        glUniform3f(glGetUniformLocation(program.glName, "XAxis"), 1, 0, 0);
        glUniform3f(glGetUniformLocation(program.glName, "YAxis"), 0, 1, 0);
        setMatrix(program, "ProjectionMatrix", projection().data(), 16);
        draw(program, vertex, {{"POSITION", 3}, {"NORMAL", 3}, {"COLOR", 3}, {"TEXCOORD", 3}}, GL_POINTS, 1);
        glDisable(GL_BLEND);
        return readColour();
    }

    // Draws the sky with "deferred_geometry_cubemap" behind what the G-buffer holds, in
    // one even colour, as the scenes' sky nodes do (depth test LessEqual).
    void drawSky(const uint8_t colour[4])
    {
        std::string diagnostics;
        const Ref<Program> sky = buildProgram("deferred_geometry_cubemap", 2, diagnostics);
        ASSERT_TRUE(sky) << diagnostics;
        GLuint cube = 0;
        glGenTextures(1, &cube);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
        for (GLenum face = 0; face < 6; ++face)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, colour);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, gbuffer.fbo);
        glViewport(0, 0, size, size);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glUseProgram(sky->glName);
        glActiveTexture(GL_TEXTURE0 + GLenum(sky->sampler("cubemap").unit));
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
        setMatrix(*sky, "ModelViewProjectionMatrix", projection().data(), 16);
        std::vector<float> wall; // 5 units away, wider than the view there
        for (auto [x, y] : {std::pair{-5.0f, -5.0f}, {5.0f, -5.0f}, {-5.0f, 5.0f}, {5.0f, 5.0f}})
            wall.insert(wall.end(), {x, y, -5.0f});
        draw(*sky, wall, {{"POSITION", 3}}, GL_TRIANGLE_STRIP, 4);
        glDisable(GL_DEPTH_TEST);
        glDeleteTextures(1, &cube);
    }

    // The plain composition ("blit") of the G-buffer over an even light buffer; its pixels.
    std::vector<uint8_t> compose(const uint8_t light[4])
    {
        std::string diagnostics;
        const Ref<Program> blit = buildProgram("blit", 2, diagnostics);
        EXPECT_TRUE(blit) << diagnostics;
        if (!blit)
            return {};
        Target window;
        makeTarget(window, {GL_RGBA8}, false);
        const GLuint lightBuffer = texture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 1, 1, light);
        glUseProgram(blit->glName);
        bindSampler(*blit, "diffuse_specular", gbuffer.textures[0]);
        bindSampler(*blit, "normal_depth", gbuffer.textures[1]);
        bindSampler(*blit, "light_accumulation", lightBuffer);
        const float unitSquareToClip[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        setMatrix(*blit, "ProjectionMatrix", unitSquareToClip, 16);
        draw(*blit, {0, 0, 1, 0, 0, 1, 1, 1}, {{"POSITION", 2}}, GL_TRIANGLE_STRIP, 4);
        glDeleteTextures(1, &lightBuffer);
        return readColour();
    }

    // The bound framebuffer's colour, RGBA8.
    static std::vector<uint8_t> readColour()
    {
        std::vector<uint8_t> pixels(size * size * 4);
        glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static int red(const std::vector<uint8_t>& p, int x, int y) { return p[size_t(y * size + x) * 4]; }

    Ref<Program> geometry, point, distant;
    Target gbuffer;
    GLuint materials[2] = {0, 0};
};

TEST_F(GBufferRoundTrip, SurfaceStoresItsEyeNormalAndDepth)
{
    float texel[4];
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gbuffer.fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT1);
    glReadPixels(size / 2, size / 2, 1, 1, GL_RGBA, GL_FLOAT, texel);
    EXPECT_NEAR(texel[2], 1.0f, 1e-3f);
    // Stored as 1 - NDC depth, where half floats are fine-grained.
    const float ndc = (-(farZ + nearZ) / (farZ - nearZ) * -10.0f - 2.0f * farZ * nearZ / (farZ - nearZ)) / 10.0f;
    EXPECT_NEAR(texel[3], 1 - ndc, 1e-3f * (1 - ndc));
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_FLOAT, texel);
    EXPECT_FLOAT_EQ(texel[3], 0.0f); // nothing drawn in the corner
}

TEST_F(GBufferRoundTrip, PointLightFallsOffWithinItsRangeAndSkipsEmptyPixels)
{
    // Light 2 units in front of the square's middle, range 6, colour (1, 0.5, 0.25).
    const std::vector<uint8_t> p = light(*point, {0, 0, -8, 6, 6, 6, 1, 0.5f, 0.25f, 0, 0, 0});
    const int middle = red(p, size / 2, size / 2);
    EXPECT_NEAR(middle, 255.0 * std::pow(1.0 - 2.0 * 2.0 / (6.0 * 6.0), 2.0), 8.0); // facing the light squarely
    const int edge = red(p, size / 2 + 14, size / 2); // near the square's edge, farther and slanted
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, middle);
    EXPECT_EQ(red(p, 2, 2), 0); // empty
    EXPECT_NEAR(p[size_t((size / 2) * size + size / 2) * 4 + 1], middle / 2, 4); // green is half the red
}

TEST_F(GBufferRoundTrip, DistantLightShadesBySlopeTowardsIt)
{
    const std::vector<uint8_t> p = light(*distant, {0, 0, 1, 0, 0, 1, 0.5f, 0.5f, 0.5f, 0, 0, 0});
    EXPECT_NEAR(red(p, size / 2, size / 2), 128, 3);
    EXPECT_NEAR(red(p, size / 2 + 10, size / 2 - 5), 128, 3); // flat square: even light
    EXPECT_EQ(red(p, 2, size - 3), 0);
}

TEST_F(GBufferRoundTrip, SkyShowsItsOwnColourAroundTheSurfaceInFrontOfIt)
{
    const uint8_t skyColour[4] = {64, 128, 192, 255}, light[4] = {30, 20, 10, 0};
    drawSky(skyColour);
    const std::vector<uint8_t> p = compose(light);
    ASSERT_FALSE(p.empty());
    // The square covers pixels 17 to 46 each way; everything outside it is sky.
    int notSky = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (x >= 14 && x < 50 && y >= 14 && y < 50)
                continue;
            const uint8_t* texel = &p[size_t(y * size + x) * 4];
            for (int c = 0; c < 3; ++c)
                notSky += std::abs(int(texel[c]) - int(skyColour[c]) - int(light[c])) > 1;
        }
    EXPECT_EQ(notSky, 0);
    EXPECT_EQ(red(p, size / 2, size / 2), light[0]); // the square in front shows its light
}

} // namespace
