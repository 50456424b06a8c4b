// ParticleSystem: a drawable node that simulates a fixed population of particles on the
// CPU (ParticleSimulation, Particles.h) and draws them as one list of GL points. Each
// step, run from preUpdate with the scene's beat, writes the particles' vertex form into
// the other of two vertex buffers, so the buffer written is never the one the previous
// frame drew from. The sprite shader is not the system's: scenes put it under a program
// state with program-controlled point size, and subclasses override draw to call
// drawPoints after binding what their program needs (a bare system draws nothing).
//
// Vertex stream, stride 24: "POSITION" = position, "NORMAL" = (size, life, inverseMass).
#pragma once

#include "effects/Particles.h"
#include "render/Buffer.h"
#include "render/Device.h"
#include "scene/Drawable.h"

#include <cstdint>
#include <memory>

class ParticleSystem : public Drawable, public ParticleSimulation {
public:
    // Builds the population from the emitter and creates both vertex buffers (their
    // contents undefined until the first step). False, and nothing changed, when count is
    // negative or no emitter is set.
    bool init(int32_t count);

    // One simulation step and upload, unless the node is disabled (then lastBeat keeps
    // its value too).
    void preUpdate(float beat) override;
    // Nothing: scene subclasses draw with drawPoints.
    void draw(const Ref<Device>& device, float time) override;
    // Binds the latest buffer and draws one point per particle.
    void drawPoints(const Ref<Device>& device, float time);

    int32_t currentBuffer = 0;
    Ref<VertexBuffer> vertexBuffers[2];
};

// A system of `count` particles from `emitter`, initialised.
Ref<ParticleSystem> makeParticleSystem(std::unique_ptr<Emitter> emitter, int32_t count);
