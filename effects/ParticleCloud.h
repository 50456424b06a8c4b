// ParticleCloud: turns a rendered picture of an object into GPU particles and moves them
// entirely on the GPU. The object is drawn into a capture target with a program that
// writes each covered pixel's position; a transform-feedback pass ("copy_tex_to_vbo")
// turns the capture's texels into points in a vertex buffer; each later step runs an
// update program that reads one buffer and writes the survivors to the other. The
// number alive is read back lazily from a query; particles never travel to the CPU.
// ParticleCloudNode puts a cloud into the scene graph and draws its live particles.
//
// The shader contract: a particle is one vec4 captured as "gl_Position"; an empty texel
// and an empty particle are (0, 0, 0, -1); the copy pass reads "position_texture" at the
// grid coordinates (column / width, row / width); the update pass receives "deltaTime",
// "direction" and the "noise" sampler.
//
// Usage, per burst:
//     cloud->beginCapture(device);   // then draw the object with a capture program
//     cloud->spawnFromCapture(windowWidth, windowHeight);
//     every frame: cloud->step(updateProgram, deltaBeat, direction);
//     the node draws cloud->liveCount() points under the draw program.
#pragma once

#include "render/Buffer.h"
#include "render/Device.h"
#include "render/Framebuffer.h"
#include "render/Program.h"
#include "render/Texture.h"
#include "scene/Drawable.h"
#include "scene/Matrix.h"
#include "scene/Object.h"

#include <cstdint>

// The texel-coordinate grid every cloud draws its capture through: for row i and column
// j the pair (j / width, i / width), rows in order.
void fillCloudGrid(float* out, int32_t width, int32_t height);

class ParticleCloud : public Object {
public:
    static constexpr int32_t particleStride = 16; // one vec4
    static constexpr int32_t gridStride = 8;      // one vec2

    ~ParticleCloud() override;

    // Keeps the three references and builds both particle buffers (every particle empty),
    // their queries and, for the first cloud, the shared grid. The capacity is the capture
    // target's width x height. False when the shared grid was built for another capacity:
    // every cloud must capture at one size.
    bool init(const Ref<Framebuffer>& target, const Ref<Texture>& position, const Ref<Texture>& color);
    // Makes the capture target current and clears it: colour to (0, 0, 0, -1), depth 1,
    // stencil 0. The caller then draws the object with its capture program.
    void beginCapture(const Ref<Device>& captureDevice);
    // Back to the window (viewport and scissor width x height), then the capture becomes
    // the particles of buffer 0, counted by query 0.
    void spawnFromCapture(int32_t width, int32_t height);
    // One update pass from the current buffer into the other, which becomes current. A
    // current buffer with no live particles (or a count not read yet) only flips.
    void step(const Ref<Program>& program, float deltaTime, const Vec3& direction);
    // Particles in the current buffer: the stored count, or the query's result (which
    // waits for the GPU) when none is stored yet.
    int32_t liveCount();

    Ref<Device> device;
    Ref<Query> queries[2];
    Ref<Framebuffer> captureTarget;
    Ref<Texture> positionTexture;
    Ref<Texture> colorTexture; // kept for the scene's use
    Ref<VertexBuffer> vertexBuffers[2];
    Ref<VertexBuffer> gridBuffer;
    int32_t current = 0;
    int32_t liveCounts[2] = {0, 0}; // 0: not read yet
    int32_t capacity = 0;

private:
    void bindSampler(const Ref<Program>& program, const char* sampler, const Ref<Texture>& texture);
};

// Draws its cloud's live particles as points with the program of the enclosing state.
// A cloud with nothing alive switches the node off until its owner enables it again.
class ParticleCloudNode : public Drawable {
public:
    explicit ParticleCloudNode(const Ref<ParticleCloud>& cloud) : cloud(cloud) {}
    void draw(const Ref<Device>& device, float time) override;

    Ref<ParticleCloud> cloud;
};
