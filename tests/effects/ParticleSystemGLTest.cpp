// The particle system's GPU side on a real headless context: buffer creation, the
// alternating upload after each step, the disabled node, and the point draw.
#include "GLHelpers.h"
#include "effects/ParticleSystem.h"
#include "render/GLTrace.h"
#include "tests/support/GLContext.h"
#include "tests/support/GLReadback.h"

#include <memory>
#include <vector>

namespace {

// Particle i sits at (i, 2i, 3i) with size i; each update moves every particle +1 in x
// and counts the calls.
struct LineEmitter : Emitter {
    Particle& emit(Particle& p) override
    {
        // Runs before the assignments below so that it cannot overwrite the position and size the
        // tests rely on.
        initParticle(p);
        float i = static_cast<float>(emitted++);
        p.position = {i, 2 * i, 3 * i};
        p.size = i;
        return p;
    }
    void update(ParticleArray& particles, float) override
    {
        // The count goes through a pointer to the fixture because the emitter itself is moved into
        // the system. The pointer must be set before the first update, since it starts out null.
        ++*updates;
        // The step ignores the elapsed beats, so expected positions depend only on the number of
        // updates.
        for (Particle& p : particles)
            p.position.x += 1;
    }
    int emitted = 0;
    int* updates = nullptr;
};

std::vector<float> contents(const Ref<VertexBuffer>& buffer) { return bufferFloats(*buffer); }

struct ParticleSystemGLTest : GLTest {
    Ref<ParticleSystem> systemWith(int32_t count)
    {
        Ref<ParticleSystem> system(new ParticleSystem);
        auto emitter = std::make_unique<LineEmitter>();
        emitter->updates = &updates;
        // The emitter has to be in place before init, which fails without one.
        system->setEmitter(std::move(emitter));
        EXPECT_TRUE(system->init(count));
        return system;
    }
    int updates = 0;
};

} // namespace

TEST_F(ParticleSystemGLTest, InitRefusesBadCountsAndMissingEmitter)
{
    Ref<ParticleSystem> bare(new ParticleSystem);
    EXPECT_FALSE(bare->init(4));
    EXPECT_FALSE(bare->vertexBuffers[0]);

    Ref<ParticleSystem> system = systemWith(3);
    Ref<VertexBuffer> before = system->vertexBuffers[0];
    EXPECT_FALSE(system->init(-1));
    // A refused init must leave the earlier buffers and particles as they were, not half replaced.
    EXPECT_EQ(system->vertexBuffers[0], before);
    EXPECT_EQ(system->particles.size(), 3u);

    for (const Ref<VertexBuffer>& buffer : system->vertexBuffers) {
        ASSERT_TRUE(buffer);
        EXPECT_EQ(buffer->stride, 24);
        ASSERT_EQ(buffer->attributeCount, 2);
        EXPECT_EQ(buffer->attributes[0].semantic, VertexSemantic::Position);
        EXPECT_EQ(buffer->attributes[1].semantic, VertexSemantic::Normal);
        EXPECT_EQ(buffer->attributes[1].offset, 12);
        EXPECT_EQ(buffer->usage, BufferUsage::DynamicDraw);
        // Six floats per particle, position, size, life and inverse mass, make up the 24-byte
        // stride.
        EXPECT_EQ(contents(buffer).size(), 3u * 6); // exactly N x 24 bytes
    }
    // Zero particles is a valid count, unlike a negative one, and both buffers are still created.
    EXPECT_TRUE(systemWith(0)->vertexBuffers[1]);
}

TEST_F(ParticleSystemGLTest, EachStepUploadsIntoTheOtherBuffer)
{
    Ref<ParticleSystem> system = systemWith(2);
    system->particles[1].life = 0.5f;
    system->particles[1].inverseMass = 0.25f;

    // The index flips before the upload, so the first step writes buffer 1 and the second writes
    // buffer 0.
    system->preUpdate(1.0f);
    EXPECT_EQ(system->currentBuffer, 1);
    // Particle 1 starts at (1, 2, 3) with size 1; one update makes x 2, and its life and inverse
    // mass follow unchanged from the values set above.
    EXPECT_EQ(contents(system->vertexBuffers[1]),
              (std::vector<float>{1, 0, 0, 0, system->particles[0].life, system->particles[0].inverseMass,
                                  2, 2, 3, 1, 0.5f, 0.25f}));

    system->preUpdate(1.5f);
    EXPECT_EQ(system->currentBuffer, 0);
    // Two updates have moved particle 0 from x = 0 to 2, while the other buffer still holds 1 from
    // the step before.
    EXPECT_EQ(contents(system->vertexBuffers[0])[0], 2.0f);
    EXPECT_EQ(contents(system->vertexBuffers[1])[0], 1.0f); // last step's buffer untouched
    EXPECT_EQ(updates, 2);
}

TEST_F(ParticleSystemGLTest, DisabledSystemNeitherStepsNorMovesItsLastBeat)
{
    Ref<ParticleSystem> system = systemWith(2);
    system->preUpdate(3.0f);
    system->enabled = 0;
    // While disabled the call must change nothing: beat, buffer index and update count all keep
    // their values from beat 3.
    system->preUpdate(7.0f);
    EXPECT_EQ(system->lastBeat, 3.0f);
    EXPECT_EQ(system->currentBuffer, 1);
    EXPECT_EQ(updates, 1);

    system->enabled = 1;
    // The same beat 7 now takes effect, with a single update covering the whole gap since beat 3.
    system->preUpdate(7.0f);
    EXPECT_EQ(system->lastBeat, 7.0f);
    EXPECT_EQ(updates, 2);
}

TEST_F(ParticleSystemGLTest, DrawPointsDrawsEveryParticleAndBareDrawNothing)
{
    Ref<ParticleSystem> system = systemWith(5);
    system->preUpdate(1.0f);
    Ref<Device> device(new Device);
    device->useProgram(pointProgram());
    {
        GLTrace trace;
        system->draw(device, 1.0f);
        // Checked before drawPoints because the trace collects calls from both; plain draw must
        // not have issued any.
        EXPECT_TRUE(trace.calls.empty());
        system->drawPoints(device, 1.0f);
        EXPECT_EQ(trace.named("glDrawArrays"), (std::vector<GLCall>{{"glDrawArrays", {GL_POINTS, 0, 5}}}));
        // After one step the current buffer is 1, so the points come from the data just uploaded.
        EXPECT_EQ(device->vertexBuffer(), system->vertexBuffers[1]);
    }
    device->reset();
}
