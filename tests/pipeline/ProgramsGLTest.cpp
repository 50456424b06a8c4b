// Every program the pipeline owns compiles and links on a GL 3.3 core context and
// declares the inputs the renderer feeds it.
#include "ShaderFiles.h"

#include "tests/support/GLContext.h"

#include <string>
#include <vector>

namespace {

// Adds nothing to GLTest; it only gives the tests a suite name of their own.
struct ProgramsGLTest : GLTest {};

// The lists are minimums: a program may declare more inputs than are named here without failing.
struct Expectation {
    const char* program;
    std::vector<const char*> samplers;
    std::vector<const char*> uniforms;
};

TEST_F(ProgramsGLTest, PipelineProgramsLinkAndDeclareTheirInputs)
{
    // Linking drops uniforms that do not affect the result, so finding a name shows that the
    // program uses it as well as declares it. GL reports an array under its first element, hence
    // "projCoeffs[0]". In the blit family the suffixes add up: _ssao needs ssao_buffer, _glow
    // needs lightstreaks, and _dof needs normal_depth with CameraRange and DOFParams.
    const std::vector<Expectation> expectations = {
        {"deferred_dirlight", {"diffuse_specular", "normal_depth"}, {"viewport", "projCoeffs[0]"}},
        {"deferred_pointlight", {"diffuse_specular", "normal_depth"}, {"viewport", "projCoeffs[0]", "XAxis", "YAxis"}},
        {"deferred_spotlight", {"diffuse_specular", "normal_depth"}, {"viewport", "projCoeffs[0]", "XAxis", "YAxis"}},
        {"deferred_cubelight", {"diffuse_specular", "normal_depth", "cubemap"}, {"TextureMatrix", "projCoeffs[0]"}},
        {"deferred_ambientlight", {"diffuse_specular", "normal_depth"}, {}},
        {"deferred_particle", {"particle", "noise", "normal_depth"}, {"viewport", "CameraRange", "XAxis", "YAxis"}},
        {"blit", {"light_accumulation"}, {}},
        {"blit_ssao", {"light_accumulation", "ssao_buffer"}, {}},
        {"blit_glow", {"light_accumulation", "lightstreaks"}, {}},
        {"blit_glow_ssao", {"light_accumulation", "lightstreaks", "ssao_buffer"}, {}},
        {"blit_dof", {"light_accumulation", "normal_depth"}, {"CameraRange", "DOFParams"}},
        {"blit_dof_ssao", {"light_accumulation", "normal_depth", "ssao_buffer"}, {"CameraRange", "DOFParams"}},
        {"blit_dof_glow", {"light_accumulation", "normal_depth", "lightstreaks"}, {"CameraRange", "DOFParams"}},
        {"blit_dof_glow_ssao", {"light_accumulation", "normal_depth", "lightstreaks", "ssao_buffer"}, {"CameraRange", "DOFParams"}},
        {"downsample", {"normal_depth"}, {"HalfTexel"}},
        {"ssao", {"normal_depth", "light_accumulation"}, {"gi_radius", "ao_radius", "ProjectionMatrix"}},
        {"blur", {"tex"}, {"TexelSize"}},
        {"glow", {"tex"}, {"TexelSize", "color"}},
        {"lightstreaks", {"light_accumulation"}, {"TexelSize", "Direction", "Weights", "B"}},
        {"apply_shadow", {"normal_depth", "shadow"}, {"viewport", "projCoeffs[0]", "shadowTexelSize", "TextureMatrix"}},
        {"depth_geometry", {}, {"ModelViewProjectionMatrix"}},
        {"depth_geometry_alpha", {"diffuse"}, {"ModelViewProjectionMatrix"}},
        {"text", {"font"}, {"ProjectionMatrix", "color"}},
        {"texture_blit", {"tex"}, {"color"}},
    };
    for (const Expectation& e : expectations) {
        std::string error;
        Ref<Program> program = buildProgram(showShaderFolder(), e.program, error);
        // A program that does not build ends the test here, with the build's reason, so later
        // entries are not tried. Missing inputs are only noted, and the loop goes on to report the
        // others.
        ASSERT_TRUE(program) << error;
        // Samplers and plain uniforms are looked up through different calls, which is why they are
        // listed apart. An empty list, as for depth_geometry's samplers, checks nothing beyond the
        // link.
        for (const char* sampler : e.samplers)
            EXPECT_TRUE(program->hasSampler(sampler)) << e.program << " lacks sampler " << sampler;
        for (const char* uniform : e.uniforms)
            EXPECT_TRUE(program->findUniform(uniform)) << e.program << " lacks uniform " << uniform;
    }
}

} // namespace
