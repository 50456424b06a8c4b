/*
 * Turns a captured position texture into point particles by transform feedback, then moves them by
 * reading one vertex buffer while writing the other. beginCapture has to come first, because it
 * stores the device that spawnFromCapture and step need. The spawn draws the texel grid into
 * buffer 0, and each step flips current and draws the old buffer's live points into the new one. A
 * step moves only as many points as liveCounts holds, so liveCount has to run between steps to
 * fetch the query's result; the node's draw does this.
 */
#include "effects/ParticleCloud.h"

#include "assets/ResourceRegistry.h"
#include "render/GL.h"
#include "render/SamplerSet.h"
#include "render/Uniform.h"

namespace {

// The grid every cloud shares, and the capacity it was built for. The registry-style
// reference here is the process-wide one; each cloud holds another.
Ref<VertexBuffer> sharedGrid;
int32_t sharedGridCapacity = 0;

// Returns with the buffer still bound and its contents undefined, so the caller can map and fill
// it at once and has to unbind it afterwards.
Ref<VertexBuffer> pointBuffer(int32_t stride, int32_t components, BufferUsage usage, int32_t count)
{
    Ref<VertexBuffer> buffer(new VertexBuffer);
    buffer->stride = stride;
    buffer->addAttribute(0, VertexSemantic::Position, components);
    buffer->create();
    buffer->bind();
    buffer->setData(usage, static_cast<ptrdiff_t>(count) * stride, nullptr);
    return buffer;
}

} // namespace

void fillCloudGrid(float* out, int32_t width, int32_t height)
{
    // Both coordinates are divided by the width, so row 1, column 2 of a grid 4 wide gives (0.5,
    // 0.25). Without the casts, integer division would turn every column into 0.
    for (int32_t i = 0; i < height; ++i) {
        for (int32_t j = 0; j < width; ++j) {
            *out++ = static_cast<float>(j) / static_cast<float>(width);
            *out++ = static_cast<float>(i) / static_cast<float>(width);
        }
    }
}

// The two references counted here are sharedGrid and this cloud's own gridBuffer, which is still
// held while the destructor body runs.
ParticleCloud::~ParticleCloud()
{
    // The last cloud lets the shared grid go; the next init builds it again.
    if (gridBuffer && gridBuffer == sharedGrid && gridBuffer->refCount() == 2) {
        sharedGrid.reset();
        sharedGridCapacity = 0;
    }
}

bool ParticleCloud::init(const Ref<Framebuffer>& target, const Ref<Texture>& position, const Ref<Texture>& color)
{
    // The size check comes before any member is set, so a refusal leaves the cloud as it was.
    int32_t targetCapacity = target->width * target->height;
    if (sharedGrid && sharedGridCapacity != targetCapacity)
        return false;

    captureTarget = target;
    positionTexture = position;
    colorTexture = color;
    current = 0;
    capacity = targetCapacity;

    for (int slot = 0; slot < 2; ++slot) {
        Ref<VertexBuffer> buffer = pointBuffer(particleStride, 4, BufferUsage::StreamDraw, capacity);
        float* particle = static_cast<float*>(buffer->map());
        for (int32_t i = 0; i < capacity; ++i, particle += 4) {
            particle[0] = particle[1] = particle[2] = 0.0f;
            particle[3] = -1.0f;
        }
        buffer->unmap();
        buffer->unbind();
        vertexBuffers[slot] = buffer;

        Ref<Query> query(new Query(QueryType::FeedbackPrimitivesWritten));
        query->create();
        queries[slot] = query;
        liveCounts[slot] = 0;
    }

    if (!sharedGrid) {
        Ref<VertexBuffer> grid = pointBuffer(gridStride, 2, BufferUsage::StaticDraw, capacity);
        fillCloudGrid(static_cast<float*>(grid->map()), target->width, target->height);
        grid->unmap();
        grid->unbind();
        sharedGrid = grid;
        sharedGridCapacity = capacity;
    }
    gridBuffer = sharedGrid;
    return true;
}

void ParticleCloud::beginCapture(const Ref<Device>& captureDevice)
{
    device = captureDevice;
    device->bindFramebuffer(captureTarget);
    // Texels the object does not cover keep this value, so the copy pass reads them as empty
    // particles.
    const float empty[4] = {0.0f, 0.0f, 0.0f, -1.0f};
    device->clearColour(0, empty);
    device->clearDepthStencil(1.0f, 0);
}

void ParticleCloud::bindSampler(const Ref<Program>& program, const char* sampler, const Ref<Texture>& texture)
{
    Ref<SamplerSet> samplers(new SamplerSet);
    if (texture && program->hasSampler(sampler))
        samplers->add(texture, program->sampler(sampler).unit);
    device->bindSamplerSet(samplers);
}

void ParticleCloud::spawnFromCapture(int32_t width, int32_t height)
{
    const Ref<Program>& program = ProgramRegistry::instance().find("copy_tex_to_vbo");
    current = 0;
    liveCounts[0] = liveCounts[1] = 0;
    // Nothing to spawn with before a capture, or without the copy program.
    if (!device || !program)
        return;

    // The capture target is left before its picture is sampled, since GL leaves reading a texture
    // attached to the bound framebuffer undefined.
    device->bindWindowFramebuffer(width, height);
    device->useProgram(program);
    device->beginTransformFeedback(queries[0], vertexBuffers[0], static_cast<ptrdiff_t>(capacity) * particleStride);
    bindSampler(program, "position_texture", positionTexture);
    device->bindVertexBuffer(gridBuffer);
    gl.DrawArrays(GL_POINTS, 0, capacity);
    device->endTransformFeedback(queries[0]);
}

void ParticleCloud::step(const Ref<Program>& program, float deltaTime, const Vec3& direction)
{
    int32_t source = current;
    current = 1 - source;
    liveCounts[current] = 0;
    if (liveCounts[source] <= 0 || !device || !program)
        return;

    device->useProgram(program);
    setUniform(*program, "deltaTime", {deltaTime});
    setUniform(*program, "direction", {direction.x, direction.y, direction.z});
    bindSampler(program, "noise", TextureRegistry::instance().find("water-dot3.jpg"));

    // Source and destination must differ: GL does not define drawing from a buffer that feedback
    // is writing.
    device->beginTransformFeedback(queries[current], vertexBuffers[current],
                                   static_cast<ptrdiff_t>(capacity) * particleStride);
    device->bindVertexBuffer(vertexBuffers[source]);
    // Feedback packs the points it writes from the start of the buffer, so the first
    // liveCounts[source] points are all the survivors.
    gl.DrawArrays(GL_POINTS, 0, liveCounts[source]);
    device->endTransformFeedback(queries[current]);
}

int32_t ParticleCloud::liveCount()
{
    // A truly empty buffer also stores 0, so it asks its query again on each call.
    if (liveCounts[current] == 0)
        liveCounts[current] = static_cast<int32_t>(queries[current]->result());
    return liveCounts[current];
}

void ParticleCloudNode::draw(const Ref<Device>& device, float)
{
    int32_t count = cloud->liveCount();
    if (count <= 0) {
        enabled = 0;
        return;
    }
    device->bindVertexBuffer(cloud->vertexBuffers[cloud->current]);
    gl.DrawArrays(GL_POINTS, 0, count);
}
