// Forward particles on a headless context: the uniforms a pass hands its program, the
// blend it draws with, which systems it draws, and the state it leaves behind.
#include "../effects/GLHelpers.h"
#include "parts/ForwardParticles.h"

#include "render/GLTrace.h"
#include "scene/Camera.h"
#include "tests/support/GLContext.h"
#include "tests/support/GLReadback.h"
#include "tests/support/LitScene.h"

#include <memory>
#include <vector>

namespace {

// Draws small particle systems through a forward pass and checks the traced GL call, the blend
// state and the uniform values read back from the program. The emitter here leaves its particles
// alone, so the number drawn is the number a system was created with. The device is filled with a
// projection before the pass is built, the pass is given the view and the lit scene's values, and
// the end of the pass's scope is what puts the state back.
struct StillEmitter : Emitter {
    Particle& emit(Particle& p) override
    {
        initParticle(p);
        return p;
    }
    void update(ParticleArray&, float) override {}
};

Ref<ParticleSystem> systemOf(int32_t count)
{
    Ref<ParticleSystem> system(new ParticleSystem);
    // The emitter goes in before init, which creates the particles.
    system->setEmitter(std::make_unique<StillEmitter>());
    EXPECT_TRUE(system->init(count));
    return system;
}

// Every uniform the pass sets, kept active by the vertex stage.
const char* const readsEverything =
    "in vec3 POSITION; uniform vec2 viewport; uniform float projCoeffs[5]; uniform vec3 XAxis, YAxis;\n"
    "uniform mat4 ModelViewMatrix, ModelViewProjectionMatrix;\n"
    "void main() {\n"
    "  float c = projCoeffs[0] + projCoeffs[1] + projCoeffs[2] + projCoeffs[3] + projCoeffs[4];\n"
    "  gl_Position = ModelViewProjectionMatrix * ModelViewMatrix * vec4(POSITION + XAxis + YAxis * c, viewport.x);\n"
    "  gl_PointSize = 1.0;\n"
    "}\n";

std::vector<float> glMatrix(const Matrix4& m)
{
    // Matrix4 keeps its rows together. After the transpose, the translation (1, 2, 3) sits at
    // elements 12 to 14, where GL keeps it.
    const Matrix4 t = transpose(m); // GL reads columns
    return std::vector<float>(t.m, t.m + 16);
}

struct ForwardParticlesGLTest : GLTest {
    void SetUp() override
    {
        GLTest::SetUp();
        // The device is made once the context exists, and TearDown resets it before the context's
        // own teardown, so its GL work happens while there is a context.
        device = new Device;
    }
    void TearDown() override
    {
        device->reset();
        GLTest::TearDown();
    }
    Ref<Device> device;
};

TEST_F(ForwardParticlesGLTest, APassSetsTheSharedUniformsAndDrawsEnabledSystems)
{
    Ref<LitScene> lit(new LitScene);
    // Powers of two are exact in a float, so the uniforms can be compared with ==. The five
    // coefficients differ from one another so that a swapped or repeated element shows.
    lit->viewportTexel[0] = 1.0f / 64;
    lit->viewportTexel[1] = 1.0f / 32;
    lit->projCoeffs = {1, 2, 3, 4, 5};
    const Matrix4 projection = perspective(45, 2, 1, 100);
    device->setMatrix(MatrixSlot::Projection, projection);
    const Matrix4 view = Matrix4::translation({1, 2, 3});
    const Ref<Program> program =
        linkedProgram(readsEverything, "out vec4 colour; void main() { colour = vec4(1.0); }\n");
    Ref<ParticleSystem> shown = systemOf(3);
    Ref<ParticleSystem> hidden = systemOf(2);
    hidden->enabled = 0;

    {
        ForwardParticles pass(device, *lit, view, 0, program, true);
        GLTrace trace;
        pass.draw(ParticleBlend::Screen, nullptr, {shown.get(), hidden.get()});
        // Exactly one call of three points: the hidden system would have added a second call with
        // a count of 2.
        EXPECT_EQ(trace.named("glDrawArrays"), (std::vector<GLCall>{{"glDrawArrays", {GL_POINTS, 0, 3}}}));

        const BlendState& blend = device->blendCache();
        EXPECT_TRUE(blend.enable);
        EXPECT_EQ(blend.srcColor, BlendFactor::One);
        EXPECT_EQ(blend.dstColor, BlendFactor::OneMinusSrcColor);
        EXPECT_EQ(blend.targetMask, 1u);
        EXPECT_TRUE(glIsEnabled(GL_PROGRAM_POINT_SIZE));

        EXPECT_EQ(uniformFloats(*program, "viewport", 2), (std::vector<float>{1.0f / 64, 1.0f / 32}));
        for (int i = 0; i < 5; ++i) {
            const std::string element = "projCoeffs[" + std::to_string(i) + "]";
            EXPECT_EQ(uniformFloats(*program, element.c_str(), 1)[0], float(i + 1));
        }
        // The view only translates, so the camera's axes are the world's own. A rotated view would
        // give other values here.
        EXPECT_EQ(uniformFloats(*program, "XAxis", 3), (std::vector<float>{1, 0, 0}));
        EXPECT_EQ(uniformFloats(*program, "YAxis", 3), (std::vector<float>{0, 1, 0}));
        EXPECT_EQ(uniformFloats(*program, "ModelViewMatrix", 16), glMatrix(view)) << "particles are in world space";
        EXPECT_EQ(uniformFloats(*program, "ModelViewProjectionMatrix", 16), glMatrix(projection * view));
    }
    // Checked after the inner scope closes, because the pass restores blending and point size when
    // it is destroyed, not at the end of draw.
    EXPECT_FALSE(device->blendCache().enable);
    EXPECT_FALSE(glIsEnabled(GL_PROGRAM_POINT_SIZE));
}

} // namespace
