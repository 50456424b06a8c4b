/*
 * Connects the CPU simulation to a pair of vertex buffers and a point draw. init builds the
 * population and sizes both buffers for it; each preUpdate then advances the particles and uploads
 * them into the buffer not used last, which drawPoints draws from.
 */
#include "effects/ParticleSystem.h"

#include "render/GL.h"

#include <utility>

bool ParticleSystem::init(int32_t count)
{
    if (!populate(count))
        return false;
    currentBuffer = 0;
    for (Ref<VertexBuffer>& slot : vertexBuffers) {
        Ref<VertexBuffer> buffer(new VertexBuffer);
        buffer->stride = particleVertexStride;
        buffer->addAttribute(0, VertexSemantic::Position, 3);
        buffer->addAttribute(12, VertexSemantic::Normal, 3);
        buffer->create();
        buffer->bind();
        // Both buffers are sized for this count, 24000 bytes for 1000 particles, so the population
        // must not grow past it without another init.
        buffer->setData(BufferUsage::DynamicDraw, static_cast<ptrdiff_t>(count) * particleVertexStride, nullptr);
        buffer->unbind();
        slot = buffer;
    }
    return true;
}

void ParticleSystem::preUpdate(float beat)
{
    if (!enabled)
        return;
    advance(beat);
    // Toggles between the two slots: 0 becomes -1, whose lowest bit is 1, and 1 becomes 0.
    currentBuffer = (currentBuffer - 1) & 1;
    const Ref<VertexBuffer>& buffer = vertexBuffers[currentBuffer];
    // Before init there is nothing to upload into (and no particles to upload).
    if (!buffer || particles.empty())
        return;
    buffer->bind();
    writeVertices(static_cast<float*>(buffer->map()));
    buffer->unmap();
    buffer->unbind();
}

void ParticleSystem::draw(const Ref<Device>&, float) {}

void ParticleSystem::drawPoints(const Ref<Device>& device, float)
{
    const Ref<VertexBuffer>& buffer = vertexBuffers[currentBuffer];
    if (!buffer)
        return;
    device->bindVertexBuffer(buffer);
    gl.DrawArrays(GL_POINTS, 0, static_cast<GLsizei>(particles.size()));
}

Ref<ParticleSystem> makeParticleSystem(std::unique_ptr<Emitter> emitter, int32_t count)
{
    Ref<ParticleSystem> system(new ParticleSystem);
    system->setEmitter(std::move(emitter));
    // If init refuses, the system is still returned but has no vertex buffers, and drawPoints then
    // draws nothing.
    system->init(count);
    return system;
}
