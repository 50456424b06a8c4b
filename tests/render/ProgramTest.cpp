// Shaders and programs on the fake driver: compile and link paths, the interface tables
// and the type table.
#include "FakeGL.h"
#include "render/Program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<GLCall>;

TEST(TypeTable, BaseTypesAndComponents)
{
    struct Case {
        GLenum reported;
        GLint arraySize;
        GLenum baseType;
        int32_t components;
    };
    const Case cases[] = {
        {GL_INT, 1, GL_INT, 1},           {GL_FLOAT, 1, GL_FLOAT, 1},       {GL_FLOAT_VEC2, 1, GL_FLOAT, 2},
        {GL_FLOAT_VEC3, 1, GL_FLOAT, 3},  {GL_FLOAT_VEC4, 1, GL_FLOAT, 4},  {GL_FLOAT_MAT2, 1, GL_FLOAT, 4},
        {GL_FLOAT_MAT3, 1, GL_FLOAT, 9},  {GL_FLOAT_MAT4, 1, GL_FLOAT, 16}, {GL_INT_VEC2, 1, GL_INT, 2},
        {GL_INT_VEC3, 1, GL_INT, 3},      {GL_INT_VEC4, 1, GL_INT, 4},      {GL_BOOL, 1, GL_BOOL, 1},
        {GL_BOOL_VEC2, 1, GL_BOOL, 2},    {GL_BOOL_VEC3, 1, GL_BOOL, 3},    {GL_BOOL_VEC4, 1, GL_BOOL, 4},
        // Anything else keeps its type and counts its array size.
        {GL_FLOAT_MAT3x4, 1, GL_FLOAT_MAT3x4, 1}, {GL_UNSIGNED_INT_VEC2, 5, GL_UNSIGNED_INT_VEC2, 5},
        // An array of a known type still counts the type's components.
        {GL_FLOAT_VEC4, 8, GL_FLOAT, 4},
    };
    for (const Case& c : cases) {
        const UniformInfo shape = typeShape(c.reported, c.arraySize);
        // Printed in hex, the way GL headers list these values, so a failing case can be looked
        // up.
        EXPECT_EQ(shape.baseType, c.baseType) << std::hex << c.reported;
        EXPECT_EQ(shape.components, c.components) << std::hex << c.reported;
    }
}

TEST(MatrixNames, SlotOrder)
{
    // The order matters beyond the names, since a slot's index is also its bit in a program's
    // matrixMask. A new slot needs its name here too, or the loop would read past the array.
    const char* expected[] = {"ProjectionMatrix", "ProjectionMatrixInverse", "ModelViewMatrix",
                              "ModelViewMatrixInverse", "ModelViewProjectionMatrix",
                              "ModelViewProjectionMatrixInverse", "TextureMatrix", "NormalMatrix",
                              "NormalMatrixInverse"};
    for (int slot = 0; slot < MatrixSlot::count; ++slot)
        EXPECT_STREQ(matrixUniformName(slot), expected[slot]);
}

// The source is a placeholder. Whether it compiles is decided by the fake's compileStatus, not by
// the text.
Ref<Shader> shader(ShaderType type)
{
    Ref<Shader> s(new Shader(type));
    s->source = "void main() {}";
    return s;
}

// As a member, the fake is made anew for each test and outlives the programs and shaders local to
// the test body, whose destructors still call GL.
struct ProgramTest : ::testing::Test {
    FakeGL fake;
};

TEST_F(ProgramTest, WithoutAVertexShaderNothingHappens)
{
    Ref<Program> program(new Program);
    program->fragmentShader = shader(ShaderType::Fragment);
    EXPECT_FALSE(program->link());
    // The missing vertex shader has to be noticed before the fragment shader is compiled or a
    // program object is created, as either would record a call.
    EXPECT_EQ(fake.calls(), Calls{});
}

TEST_F(ProgramTest, AVertexShaderAloneLinksAndASharedShaderCompilesOnce)
{
    Ref<Shader> vertex = shader(ShaderType::Vertex);
    Ref<Program> first(new Program);
    first->vertexShader = vertex;
    Ref<Program> second(new Program);
    second->vertexShader = vertex;
    second->geometryShader = shader(ShaderType::Geometry);
    EXPECT_TRUE(first->link());
    EXPECT_TRUE(second->link());
    // Three stages are attached in all, but only two shaders are created: the second link finds
    // that the vertex shader already has a name and uses it as it is.
    EXPECT_EQ(fake.named("glCreateShader"),
              (Calls{{"glCreateShader", {GL_VERTEX_SHADER}}, {"glCreateShader", {GL_GEOMETRY_SHADER}}}));
    // The first entry belongs to the first program and the other two to the second. Argument 0 is
    // the program and argument 1 the shader.
    const Calls attached = fake.named("glAttachShader");
    ASSERT_EQ(attached.size(), 3u);
    EXPECT_EQ(attached[0].args[1], vertex->glName);
    EXPECT_EQ(attached[1].args[1], vertex->glName);
    EXPECT_EQ(attached[2].args[1], second->geometryShader->glName);
    EXPECT_TRUE(fake.named("glTransformFeedbackVaryings").empty());
}

TEST_F(ProgramTest, LinkSequenceWithSeparateFeedbackVaryings)
{
    Ref<Program> program(new Program);
    program->vertexShader = shader(ShaderType::Vertex);
    // A shader with a non-zero name counts as compiled, so the sequence below holds no shader
    // creation or compile calls.
    program->vertexShader->glName = 50; // compiled earlier
    const char* varyings[] = {"gl_Position"};
    EXPECT_TRUE(program->link(1, varyings, Program::Separate));
    const double name = program->glName;
    // The varyings must come before glLinkProgram, because GL applies them only at the next link.
    // The program is current while its interface is read and is unset again before validation. The
    // fake reports no uniforms or attributes here, so no calls for single variables appear.
    EXPECT_EQ(fake.names(), (std::vector<std::string>{
                                "glCreateProgram", "glAttachShader", "glTransformFeedbackVaryings", "glLinkProgram",
                                "glUseProgram", "glGetProgramiv", "glGetProgramiv", "glGetProgramiv", "glGetProgramiv",
                                "glUseProgram", "glValidateProgram", "glGetProgramiv", "glGetProgramiv"}));
    EXPECT_EQ(fake.named("glTransformFeedbackVaryings"),
              (Calls{{"glTransformFeedbackVaryings", {name, 1, pointerArg(varyings), GL_SEPARATE_ATTRIBS}}}));
    EXPECT_EQ(fake.named("glUseProgram"), (Calls{{"glUseProgram", {name}}, {"glUseProgram", {0}}}));
}

TEST_F(ProgramTest, FailuresReturnFalse)
{
    struct Case {
        const char* label;
        GLint compile, link, validate;
        // Whether link() deletes the program object and sets its name back to 0. After a compile
        // failure it does neither: the program keeps its name and goes with its owner.
        bool programReleased;
    };
    const Case cases[] = {
        {"compile", GL_FALSE, GL_TRUE, GL_TRUE, false},
        {"link", GL_TRUE, GL_FALSE, GL_TRUE, true},
        {"validation", GL_TRUE, GL_TRUE, GL_FALSE, true},
    };
    // A plain uniform, a sampler and an attribute give each of the three tables something to hold.
    // Validation comes after the interface is read, so empty tables in that case show that they
    // were cleared again.
    fake.uniforms = {{"time", GL_FLOAT, 1, 0}, {"diffuse", GL_SAMPLER_2D, 1, 1}};
    fake.attributes = {{"POSITION", GL_FLOAT_VEC3, 1, 0}};
    for (const Case& c : cases) {
        fake.compileStatus = c.compile;
        fake.linkStatus = c.link;
        fake.validateStatus = c.validate;
        Ref<Program> program(new Program);
        program->vertexShader = shader(ShaderType::Vertex);
        // Drops the calls made by the previous round's program and shader as they were destroyed,
        // which would upset the delete counts below.
        fake.clear();
        EXPECT_FALSE(program->link()) << c.label;
        EXPECT_EQ(program->glName == 0, c.programReleased) << c.label;
        EXPECT_TRUE(program->uniforms.empty() && program->samplers.empty() && program->attributes.empty()) << c.label;
        EXPECT_EQ(program->matrixMask, 0u) << c.label;
        EXPECT_EQ(fake.named("glDeleteProgram").size(), c.programReleased ? 1u : 0u) << c.label;
        if (c.compile == GL_FALSE) {
            // The failed shader is deleted and its name set to 0, so it does not pass for a
            // compiled one at a later link.
            EXPECT_EQ(program->vertexShader->glName, 0u);
            EXPECT_EQ(fake.named("glDeleteShader").size(), 1u);
        }
    }
}

TEST_F(ProgramTest, SamplersGetUnitsInTheDriversOrderAndTheTablesFollowTheTypes)
{
    // The locations differ from the list positions on purpose, so that a unit taken from the
    // location or from the index would show. Other types stand between the samplers to prove that
    // they use up no unit.
    fake.uniforms = {
        {"diffuse", GL_SAMPLER_2D, 1, 4},
        {"ModelViewMatrix", GL_FLOAT_MAT4, 1, 0},
        {"bumpmap", GL_SAMPLER_2D, 1, 7},
        {"count", GL_INT, 1, 8},
        {"NormalMatrix", GL_FLOAT_MAT3, 1, 2},
        {"tint", GL_FLOAT_VEC3, 1, 3},
        {"specular", GL_SAMPLER_CUBE, 1, 5},
        {"flags", GL_BOOL_VEC2, 1, 6},
        {"volume", GL_SAMPLER_2D_ARRAY, 1, 9}, // not a sampler type the engine binds
    };
    fake.attributes = {{"COLOR", GL_FLOAT_VEC4, 1, 3}, {"POSITION", GL_FLOAT_VEC3, 1, 0}};
    Ref<Program> program(new Program);
    program->vertexShader = shader(ShaderType::Vertex);
    ASSERT_TRUE(program->link());

    // The arguments are location and unit: diffuse at 4 gets 0, bumpmap at 7 gets 1 and specular
    // at 5 gets 2.
    EXPECT_EQ(fake.named("glUniform1i"),
              (Calls{{"glUniform1i", {4, 0}}, {"glUniform1i", {7, 1}}, {"glUniform1i", {5, 2}}}));
    EXPECT_EQ(program->sampler("diffuse").unit, 0);
    EXPECT_EQ(program->sampler("bumpmap").unit, 1);
    EXPECT_EQ(program->sampler("specular").unit, 2);
    EXPECT_EQ(program->sampler("specular").type, GLenum(GL_SAMPLER_CUBE));
    EXPECT_FALSE(program->hasSampler("volume"));
    // Looking up a name that is not in the table gives unit -1, so callers can tell it from the
    // valid unit 0.
    EXPECT_EQ(program->sampler("volume").unit, -1);

    // Plain ints are left out of the uniform table, while the bool vector below is kept.
    EXPECT_EQ(program->findUniform("count"), nullptr);
    ASSERT_NE(program->findUniform("tint"), nullptr);
    EXPECT_EQ(program->findUniform("tint")->baseType, GLenum(GL_FLOAT));
    EXPECT_EQ(program->findUniform("tint")->components, 3);
    EXPECT_EQ(program->findUniform("tint")->location, 3);
    ASSERT_NE(program->findUniform("flags"), nullptr);
    EXPECT_EQ(program->findUniform("flags")->baseType, GLenum(GL_BOOL));
    // Slot 2, ModelViewMatrix, gives 0x04 and slot 7, NormalMatrix, gives 0x80.
    EXPECT_EQ(program->matrixMask, 0x84u);
    EXPECT_EQ(program->matrixLocation(MatrixSlot::Normal), 2);
    // A matrix the program lacks has location -1, which GL's uniform calls silently ignore.
    EXPECT_EQ(program->matrixLocation(MatrixSlot::Projection), -1);

    EXPECT_TRUE(program->hasAttribute(VertexSemantic::Color));
    EXPECT_FALSE(program->hasAttribute(VertexSemantic::Normal));
    EXPECT_FALSE(program->hasAttribute(VertexSemantic::Unknown));
    EXPECT_EQ(program->attribute(VertexSemantic::Color).components, 4);
    EXPECT_EQ(program->attribute(VertexSemantic::Color).location, 3);
    // The driver lists COLOR, at 3, before POSITION, at 0, so the result does not simply follow
    // its order.
    EXPECT_EQ(program->attributeLocations(), (std::vector<int32_t>{0, 3}));

    fake.clear();
    // The program holds the last reference to its vertex shader, so dropping it frees both, the
    // program object first.
    program.reset();
    EXPECT_EQ(fake.names(), (std::vector<std::string>{"glDeleteProgram", "glDeleteShader"}));
}

} // namespace
