// Shaders, programs and the device's use of them on a real (headless) GL 3.3 core context:
// linking, the interface tables, matrix uploads, vertex streams, drawing through state
// sets, and transform feedback counted by a query.
#include "render/Device.h"
#include "render/StateSet.h"
#include "tests/support/GLContext.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Puts the version line in front, so the sources in these tests must not carry their own. Nothing
// is compiled here; that happens when a program using the shader is linked.
Ref<Shader> shader(ShaderType type, const std::string& body)
{
    Ref<Shader> s(new Shader(type));
    s->source = "#version 330 core\n" + body;
    return s;
}

// An empty fragment or geometry string leaves that stage unset, and link() then goes without it.
// The vertex stage is set in every case because link() refuses a program that has none.
Ref<Program> program(const std::string& vertex, const std::string& fragment = "", const std::string& geometry = "")
{
    Ref<Program> p(new Program);
    p->vertexShader = shader(ShaderType::Vertex, vertex);
    if (!fragment.empty())
        p->fragmentShader = shader(ShaderType::Fragment, fragment);
    if (!geometry.empty())
        p->geometryShader = shader(ShaderType::Geometry, geometry);
    return p;
}

const char* const passThrough = "in vec3 POSITION; void main() { gl_Position = vec4(POSITION, 1.0); }\n";
const char* const white = "out vec4 colour; void main() { colour = vec4(1.0); }\n";

struct ProgramGLTest : GLTest {};

TEST_F(ProgramGLTest, LinksWithAndWithoutFragmentAndGeometryStages)
{
    // Takes one point and emits one point, and passes on no other outputs. The white fragment
    // shader reads no inputs, so the two can be linked together or apart.
    const std::string points =
        "layout(points) in; layout(points, max_vertices = 1) out;\n"
        "void main() { gl_Position = gl_in[0].gl_Position; EmitVertex(); }\n";
    struct Case {
        const char* label;
        std::string fragment, geometry;
    };
    const Case cases[] = {
        {"vertex only", "", ""},
        {"vertex and fragment", white, ""},
        {"vertex and geometry", "", points},
        {"all three", white, points},
    };
    for (const Case& c : cases) {
        Ref<Program> p = program(passThrough, c.fragment, c.geometry);
        EXPECT_TRUE(p->link()) << c.label;
        EXPECT_NE(p->glName, 0u) << c.label;
        // The position feeds gl_Position in all four programs, so the linker cannot drop the
        // attribute as unused.
        EXPECT_TRUE(p->hasAttribute(VertexSemantic::Position)) << c.label;
    }
}

TEST_F(ProgramGLTest, CompileAndLinkFailuresReturnFalse)
{
    Ref<Program> broken = program("void main() { gl_Position = nonsense; }\n");
    EXPECT_FALSE(broken->link());
    EXPECT_EQ(broken->vertexShader->glName, 0u);

    // Compiles, but calls a function no stage defines: only linking finds out.
    Ref<Program> mismatched = program(passThrough, "vec4 elsewhere(); out vec4 c; void main() { c = elsewhere(); }\n");
    EXPECT_FALSE(mismatched->link());
    EXPECT_EQ(mismatched->glName, 0u);
    EXPECT_TRUE(mismatched->attributes.empty());
    // The interface is read even from a program that failed to link; making it current
    // for that is refused by GL, and nothing else depends on it.
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION));
}

TEST_F(ProgramGLTest, SamplerUnitsFollowTheDriversOrderAndAreSetAtLink)
{
    // All five uniforms contribute to the output colour. One that did not could be optimised away
    // by the driver and would then be missing from its list.
    Ref<Program> p = program(
        passThrough,
        "uniform sampler2D diffuse; uniform sampler2D bumpmap; uniform samplerCube specular;\n"
        "uniform vec3 tint; uniform int count;\n"
        "out vec4 c;\n"
        "void main() { c = texture(diffuse, vec2(0.5)) + texture(bumpmap, vec2(0.5))\n"
        "  + texture(specular, vec3(1.0)) + vec4(tint, float(count)); }\n");
    ASSERT_TRUE(p->link());
    ASSERT_EQ(p->samplers.size(), 3u);

    // Walk the active uniforms as the driver lists them: samplers take 0, 1, 2 in that order.
    GLint active = 0;
    glGetProgramiv(p->glName, GL_ACTIVE_UNIFORMS, &active);
    int32_t expectedUnit = 0;
    for (GLint i = 0; i < active; ++i) {
        char name[64];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p->glName, GLuint(i), sizeof name, nullptr, &size, &type, name);
        // The vec3 and the int are passed over without advancing the expected unit, so they may
        // stand anywhere between the samplers in the driver's list.
        if (!p->hasSampler(name))
            continue;
        EXPECT_EQ(p->sampler(name).unit, expectedUnit) << name;
        EXPECT_EQ(p->sampler(name).type, type) << name;
        // Asks the program object itself, so that a unit noted in the sampler table but not sent
        // to GL is caught. The start value of -1 cannot pass for a unit.
        GLint unit = -1;
        glGetUniformiv(p->glName, glGetUniformLocation(p->glName, name), &unit);
        EXPECT_EQ(unit, expectedUnit) << name;
        ++expectedUnit;
    }
    // Without this, a loop that skipped every uniform would pass.
    EXPECT_EQ(expectedUnit, 3);

    ASSERT_NE(p->findUniform("tint"), nullptr);
    EXPECT_EQ(p->findUniform("tint")->baseType, GLenum(GL_FLOAT));
    EXPECT_EQ(p->findUniform("tint")->components, 3);
    // The int is active in the program, yet the uniform table leaves plain GL_INT uniforms out.
    EXPECT_EQ(p->findUniform("count"), nullptr);
}

TEST_F(ProgramGLTest, AdoptingAFreshLinkKeepsTheObjectAndItsSamplerUnits)
{
    // The relinked source drops "bumpmap" and adds "gloss": the kept samplers stay on their
    // units whatever order the driver lists them in, and "gloss" takes the unit left free.
    Ref<Program> p = program(passThrough,
                             "uniform sampler2D diffuse; uniform sampler2D bumpmap; uniform sampler2D specular;\n"
                             "out vec4 c; void main() { c = texture(diffuse, vec2(0.5)) + texture(bumpmap, vec2(0.5))\n"
                             "  + texture(specular, vec2(0.5)); }\n");
    ASSERT_TRUE(p->link());
    // The units are copied now because adopt() replaces the tables they are read from.
    const std::map<std::string, int32_t> before = {{"diffuse", p->sampler("diffuse").unit},
                                                   {"specular", p->sampler("specular").unit}};
    // If the driver listed the three as diffuse, bumpmap, specular, they would hold 0, 1 and 2,
    // and the unit freed for "gloss" would be 1.
    const int32_t freed = p->sampler("bumpmap").unit;
    const GLuint oldName = p->glName;

    Ref<Program> fresh = program(passThrough,
                                 "uniform sampler2D specular; uniform sampler2D gloss; uniform sampler2D diffuse;\n"
                                 "uniform vec3 tint; out vec4 c;\n"
                                 "void main() { c = texture(specular, vec2(0.5)) + texture(gloss, vec2(0.5))\n"
                                 "  + texture(diffuse, vec2(0.5)) + vec4(tint, 1.0); }\n");
    ASSERT_TRUE(fresh->link());
    // Noted before adopting, since adopt() moves the name to p and leaves fresh with 0.
    const GLuint newName = fresh->glName;
    p->adopt(*fresh);

    EXPECT_EQ(p->glName, newName);
    // GL keeps a deleted program alive while it is current, so this holds only if the old one is
    // no longer in use.
    EXPECT_FALSE(glIsProgram(oldName));
    EXPECT_EQ(fresh->glName, 0u);
    EXPECT_TRUE(fresh->samplers.empty());
    EXPECT_NE(p->findUniform("tint"), nullptr);
    EXPECT_FALSE(p->hasSampler("bumpmap"));
    for (const auto& [samplerName, unit] : before)
        EXPECT_EQ(p->sampler(samplerName).unit, unit) << samplerName;
    EXPECT_EQ(p->sampler("gloss").unit, freed);
    // The fresh program got its units at its own link, in its own order. Adopting therefore has to
    // write the kept units into the GL object as well as into the table, and both are compared
    // here.
    for (const auto& [samplerName, sampler] : p->samplers) {
        GLint unit = -1;
        glGetUniformiv(p->glName, glGetUniformLocation(p->glName, samplerName.c_str()), &unit);
        EXPECT_EQ(unit, sampler.unit) << samplerName;
    }
    // Sampler units are set on the current program, so adopt() may need to make it current for a
    // while, but it must not leave it so.
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}

// Every attribute and both matrices reach an output, which keeps them all active after linking.
const char* const lit =
    "in vec3 POSITION; in vec3 NORMAL; in vec4 COLOR;\n"
    "uniform mat4 ModelViewMatrix; uniform mat3 NormalMatrix;\n"
    "out vec4 shade;\n"
    "void main() { gl_Position = ModelViewMatrix * vec4(POSITION, 1.0);\n"
    "  shade = vec4(NormalMatrix * NORMAL, 1.0) * COLOR; }\n";
const char* const shaded = "in vec4 shade; out vec4 c; void main() { c = shade; }\n";

TEST_F(ProgramGLTest, MatrixMaskAndTransposedUploads)
{
    Ref<Program> p = program(lit, shaded);
    ASSERT_TRUE(p->link());
    // Bit n stands for matrix slot n: ModelViewMatrix is slot 2 (0x04) and NormalMatrix slot 7
    // (0x80).
    EXPECT_EQ(p->matrixMask, 0x84u);

    Ref<Device> device(new Device);
    device->useProgram(p);
    Matrix4 modelView = Matrix4::translation({1, 2, 3});
    modelView.at(0, 1) = 5; // not symmetric, so a missing transpose shows
    device->setMatrix(MatrixSlot::ModelView, modelView);
    Matrix3 normal;
    normal.at(2, 0) = 7;
    device->setNormalMatrix(MatrixSlot::Normal, normal);

    // GL returns matrices column by column, so row r, column c is element c * 4 + r. The 5 written
    // at row 0, column 1 must come back as element 4; without the transpose it would be element 1.
    float columnMajor[16] = {};
    glGetUniformfv(p->glName, p->findUniform("ModelViewMatrix")->location, columnMajor);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(columnMajor[column * 4 + row], modelView.at(row, column)) << row << "," << column;
    float normalColumns[9] = {};
    glGetUniformfv(p->glName, p->findUniform("NormalMatrix")->location, normalColumns);
    // Row 2, column 0 is element 2 and must hold the 7. Element 6 is its mirror image, row 0,
    // column 2, where an upload without the transpose would have put it.
    EXPECT_EQ(normalColumns[0 * 3 + 2], 7.0f);
    EXPECT_EQ(normalColumns[2 * 3 + 0], 0.0f);
    device->reset();
}

TEST_F(ProgramGLTest, ShaderDeclarationDecidesHowAStreamIsRead)
{
    Ref<Program> p = program(lit, shaded);
    ASSERT_TRUE(p->link());
    Ref<VertexBuffer> buffer(new VertexBuffer);
    // Three attributes of three floats each: 3 * 3 * 4 = 36 bytes, with offsets 0, 12 and 24.
    buffer->stride = 36;
    buffer->addAttribute(0, VertexSemantic::Position, 3);
    buffer->addAttribute(12, VertexSemantic::Normal, 3);
    buffer->addAttribute(24, VertexSemantic::Color, 3); // three floats written, vec4 declared
    buffer->create();
    buffer->bind();
    // Storage for three vertices without contents is enough, as nothing is drawn and only the
    // array state is queried.
    buffer->setData(BufferUsage::StaticDraw, 36 * 3, nullptr);
    buffer->unbind();

    Ref<Device> device(new Device);
    device->useProgram(p);
    device->bindVertexBuffer(buffer);
    // The linker picks the location, so it is looked up and not assumed.
    const GLuint colour = GLuint(p->attribute(VertexSemantic::Color).location);
    GLint size = 0, type = 0, stride = 0, enabled = 0;
    glGetVertexAttribiv(colour, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
    glGetVertexAttribiv(colour, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
    glGetVertexAttribiv(colour, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    glGetVertexAttribiv(colour, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    // The size comes from the shader's vec4 and not from the three components given to the buffer,
    // while the stride below is the buffer's own.
    EXPECT_EQ(size, 4);
    EXPECT_EQ(type, GL_FLOAT);
    EXPECT_EQ(stride, 36);
    EXPECT_EQ(enabled, GL_TRUE);

    device->reset(); // disables the program's arrays again
    glGetVertexAttribiv(colour, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_FALSE);
}

TEST_F(ProgramGLTest, DrawsThroughStateSetsIntoAFramebuffer)
{
    // A full-target triangle sampling a one-channel texture: R8 reads as grey with opaque
    // alpha, then the Add preset (One, One) adds a second pass on top.
    Ref<Program> p = program(
        "in vec3 POSITION; out vec2 uv;\n"
        "void main() { uv = POSITION.xy * 0.5 + 0.5; gl_Position = vec4(POSITION, 1.0); }\n",
        "in vec2 uv; uniform sampler2D grey; out vec4 c; void main() { c = texture(grey, uv) * 0.25; }\n");
    ASSERT_TRUE(p->link());

    Ref<Texture2D> grey(new Texture2D);
    grey->create(1, 1, TextureFormat::R8);
    const unsigned char level = 200;
    grey->bind();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    grey->upload(&level);
    grey->unbind();

    Ref<Texture2D> target(new Texture2D);
    target->create(4, 4, TextureFormat::RGBA8);
    Ref<Framebuffer> fb(new Framebuffer);
    fb->width = 4;
    fb->height = 4;
    fb->attach(0, target);
    ASSERT_TRUE(fb->build());

    Ref<VertexBuffer> vertices = fullTargetTriangle();

    SamplerBinding binding;
    binding.setProgram(p);
    binding.newSet();
    ASSERT_TRUE(binding.bind("grey", grey));

    Ref<Device> device(new Device);
    Ref<StateSet> set(new StateSet);
    set->device = device;
    device->reset();
    set->reset();
    device->bindFramebuffer(fb);
    // Starting from zero in all four channels makes the final pixel the plain sum of the two
    // passes.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    set->pushProgram(p);
    set->pushSamplerSet(binding.set);
    set->pushBlend(BlendState::preset(BlendPreset::Add));
    device->bindVertexBuffer(vertices);
    // The first pass adds its colour to the cleared target and the second adds the same again, so
    // a draw without blending would show as half the expected value.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    set->popBlend();
    set->popSamplerSet();
    set->popProgram();

    unsigned char pixel[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // Each pass writes 200 * 0.25 = 50, so two give 100 in red, green and blue. Alpha reads as 255
    // and gives 63.75 a pass, about 127 in all; the tolerance of 2 covers the rounding in each
    // pass.
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(pixel[channel], 2 * 200 / 4, 2) << channel;
    EXPECT_NEAR(pixel[3], 2 * 255 / 4, 2);
    device->reset();
    device->bindWindowFramebuffer(64, 64);
    glGetError(); // the headless window may have no back buffer to select
}

TEST_F(ProgramGLTest, TransformFeedbackCapturesPositionsAndTheQueryCountsThem)
{
    // No vertex input is needed: gl_VertexID makes each point's x its own index, so the captured
    // order can be checked.
    Ref<Program> p = program("void main() { gl_Position = vec4(float(gl_VertexID), 2.0, 3.0, 4.0); }\n");
    const char* varyings[] = {"gl_Position"};
    // GL takes the list of captured outputs into account only when linking, so the names have to
    // be passed to link() and cannot be set on a program already linked.
    ASSERT_TRUE(p->link(1, varyings, Program::Separate));

    const int count = 5;
    Ref<VertexBuffer> capture(new VertexBuffer);
    // One captured gl_Position is four floats, 16 bytes, so five points fill 80 bytes.
    capture->stride = 16;
    capture->addAttribute(0, VertexSemantic::Position, 4);
    capture->create();
    capture->bind();
    capture->setData(BufferUsage::StreamCopy, 16 * count, nullptr);
    capture->unbind();
    Ref<Query> query(new Query(QueryType::FeedbackPrimitivesWritten));
    query->create();
    // A query that has been created but not yet run must give 0, and without leaving a GL error
    // for TearDown to find.
    EXPECT_EQ(query->result(), 0u);

    Ref<Device> device(new Device);
    device->useProgram(p);
    device->beginTransformFeedback(query, capture, 16 * count);
    glDrawArrays(GL_POINTS, 0, count);
    device->endTransformFeedback(query);
    // With GL_POINTS each vertex is one primitive, so the count of primitives equals the count of
    // vertices, 5.
    EXPECT_EQ(query->result(), GLuint(count));
    // Rasterizer discard left on would make later draws produce no fragments.
    EXPECT_FALSE(glIsEnabled(GL_RASTERIZER_DISCARD));

    std::vector<float> captured(4 * count);
    capture->bind();
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, 16 * count, captured.data());
    capture->unbind();
    for (int i = 0; i < count; ++i) {
        // Four floats per point: for i = 2, element 8 is x and must be 2, and element 11 is w and
        // must be 4.
        EXPECT_EQ(captured[4 * i], float(i));
        EXPECT_EQ(captured[4 * i + 3], 4.0f);
    }
    device->reset();
}

} // namespace
