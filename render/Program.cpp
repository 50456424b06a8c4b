/*
 * Links shaders into a GL program and records its samplers, uniforms and attributes by name. link
 * compiles what is needed, links, has readInterface fill the three maps and then validates.
 * indexTables derives the matrix, semantic and location lookups from those maps, so it must run
 * after each change to them; readInterface, release and adopt all end up calling it. adopt swaps
 * in another linked program while keeping the texture units of samplers both have.
 */
#include "render/Program.h"

#include "render/Buffer.h"
#include "render/GL.h"
#include "render/GLTables.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

// Only the types listed here are given a texture unit and an entry in samplers.
bool isSamplerType(GLenum type)
{
    switch (type) {
    case GL_SAMPLER_1D:
    case GL_SAMPLER_2D:
    case GL_SAMPLER_3D:
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_1D_SHADOW:
    case GL_SAMPLER_2D_SHADOW:
    case GL_SAMPLER_2D_RECT:
    case GL_SAMPLER_2D_RECT_SHADOW:
        return true;
    default:
        return false;
    }
}

// The uniforms the engine records besides samplers: GL_FLOAT up to GL_FLOAT_MAT4 by
// numeric value, which takes in the float, int-vector and bool types but not GL_INT.
bool isRecordedUniformType(GLenum type)
{
    return type >= GL_FLOAT && type <= GL_FLOAT_MAT4;
}

GLint programValue(GLuint program, GLenum parameter)
{
    // Stays 0 when the query writes nothing, so the loops over uniforms and attributes then run
    // zero times.
    GLint value = 0;
    gl.GetProgramiv(program, parameter, &value);
    return value;
}

} // namespace

const char* matrixUniformName(int32_t slot)
{
    // The order must match the MatrixSlot constants. The slot is used as an index unchecked and
    // has to lie in 0 .. 8.
    static const char* const names[MatrixSlot::count] = {
        "ProjectionMatrix", "ProjectionMatrixInverse",
        "ModelViewMatrix", "ModelViewMatrixInverse",
        "ModelViewProjectionMatrix", "ModelViewProjectionMatrixInverse",
        "TextureMatrix", "NormalMatrix", "NormalMatrixInverse",
    };
    return names[slot];
}

UniformInfo typeShape(uint32_t reportedType, int32_t arraySize)
{
    struct Row {
        GLenum type;
        GLenum baseType;
        int32_t components;
    };
    static constexpr Row rows[] = {
        {GL_INT, GL_INT, 1},
        {GL_FLOAT, GL_FLOAT, 1},
        {GL_FLOAT_VEC2, GL_FLOAT, 2},
        {GL_FLOAT_VEC3, GL_FLOAT, 3},
        {GL_FLOAT_VEC4, GL_FLOAT, 4},
        {GL_FLOAT_MAT2, GL_FLOAT, 4},
        {GL_FLOAT_MAT3, GL_FLOAT, 9},
        {GL_FLOAT_MAT4, GL_FLOAT, 16},
        {GL_INT_VEC2, GL_INT, 2},
        {GL_INT_VEC3, GL_INT, 3},
        {GL_INT_VEC4, GL_INT, 4},
        {GL_BOOL, GL_BOOL, 1},
        {GL_BOOL_VEC2, GL_BOOL, 2},
        {GL_BOOL_VEC3, GL_BOOL, 3},
        {GL_BOOL_VEC4, GL_BOOL, 4},
    };
    // For a known type the array size is ignored: an array of ten GL_FLOAT_VEC3 gives 3
    // components, and GL_FLOAT_MAT3 gives 9. The location is left at -1 for the caller to fill in.
    for (const Row& row : rows)
        if (row.type == reportedType)
            return {-1, row.baseType, row.components};
    return {-1, reportedType, arraySize};
}

Program::~Program()
{
    if (glName)
        release();
}

bool Program::link(int32_t varyingCount, const char* const* varyingNames, FeedbackMode feedbackMode)
{
    // Checked before any GL object is created, so this failure leaves nothing to delete.
    if (!vertexShader)
        return false;
    glName = gl.CreateProgram();
    for (Shader* shader : {vertexShader.get(), fragmentShader.get(), geometryShader.get()}) {
        if (!shader)
            continue;
        // A shader shared by several programs is compiled by the first link only.
        if (!shader->glName && !shader->compile())
            return false;
        gl.AttachShader(glName, shader->glName);
    }
    // GL takes up the varyings at the next link, so they have to be set before LinkProgram.
    if (varyingCount > 0 && varyingNames)
        gl.TransformFeedbackVaryings(glName, varyingCount, varyingNames,
                                     feedbackMode == Separate ? GL_SEPARATE_ATTRIBS : GL_INTERLEAVED_ATTRIBS);
    gl.LinkProgram(glName);
    // Must come before validation. Samplers start out on unit 0, and two samplers of different
    // types on one unit make validation fail; reading the interface gives each recorded sampler
    // its own unit.
    readInterface();
    gl.ValidateProgram(glName);
    const bool valid = programValue(glName, GL_VALIDATE_STATUS) == GL_TRUE;
    const bool linked = programValue(glName, GL_LINK_STATUS) == GL_TRUE;
    if (valid && linked)
        return true;
    // The log has to be read before release deletes the program. release leaves infoLog alone, so
    // the text survives.
    infoLog = readInfoLog(glName, gl.GetProgramiv, gl.GetProgramInfoLog);
    release();
    return false;
}

void Program::readInterface()
{
    // Uniform1i writes to the program in use, so this one must be current while the units are
    // assigned.
    gl.UseProgram(glName);
    // At least one character, so that text[0] exists even when the program has no uniforms.
    std::vector<GLchar> text(size_t(std::max(programValue(glName, GL_ACTIVE_UNIFORM_MAX_LENGTH), 1)));
    const GLint uniformCount = programValue(glName, GL_ACTIVE_UNIFORMS);
    for (GLint index = 0; index < uniformCount; ++index) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        // If the query writes nothing, the name is empty instead of the one left from the previous
        // pass.
        text[0] = 0;
        gl.GetActiveUniform(glName, GLuint(index), GLsizei(text.size()), &length, &size, &type, text.data());
        const std::string uniformName(text.data());
        if (isSamplerType(type)) {
            const GLint location = gl.GetUniformLocation(glName, text.data());
            // The number of samplers recorded so far is the next unit: 0 for the first, 1 for the
            // second.
            const int32_t unit = int32_t(samplers.size());
            gl.Uniform1i(location, unit);
            samplers.emplace(uniformName, SamplerUniform{unit, type});
        } else if (isRecordedUniformType(type)) {
            UniformInfo info = typeShape(type, size);
            info.location = gl.GetUniformLocation(glName, text.data());
            uniforms.emplace(uniformName, info);
        }
    }

    // The uniform names' buffer is used again and grows only when an attribute name needs more
    // room.
    const GLint attributeLength = programValue(glName, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH);
    if (attributeLength > GLint(text.size()))
        text.resize(size_t(attributeLength));
    const GLint attributeCount = programValue(glName, GL_ACTIVE_ATTRIBUTES);
    for (GLint index = 0; index < attributeCount; ++index) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        text[0] = 0;
        gl.GetActiveAttrib(glName, GLuint(index), GLsizei(text.size()), &length, &size, &type, text.data());
        UniformInfo info = typeShape(type, size);
        info.location = gl.GetAttribLocation(glName, text.data());
        attributes.emplace(std::string(text.data()), info);
    }
    gl.UseProgram(0);
    indexTables();
}

void Program::release()
{
    if (glName)
        gl.DeleteProgram(glName);
    glName = 0;
    samplers.clear();
    uniforms.clear();
    attributes.clear();
    // With the maps empty, this sets every lookup back to absent and the matrix mask to 0.
    indexTables();
}

void Program::adopt(Program& fresh)
{
    // First pass: samplers known by name keep their old unit, new ones are marked -1. All kept
    // units must be known before a free one is handed out. With old units a = 0, b = 1, c = 2 and
    // fresh samplers a, c, d, the kept units are 0 and 2, and d gets 1.
    std::set<int32_t> keptUnits;
    for (auto& [samplerName, sampler] : fresh.samplers) {
        const auto old = samplers.find(samplerName);
        sampler.unit = old != samplers.end() ? old->second.unit : -1;
        if (sampler.unit >= 0)
            keptUnits.insert(sampler.unit);
    }
    gl.UseProgram(fresh.glName);
    int32_t freeUnit = 0;
    for (auto& [samplerName, sampler] : fresh.samplers) {
        if (sampler.unit < 0) {
            while (keptUnits.count(freeUnit))
                ++freeUnit;
            // Stepping past the unit just given keeps the next new sampler from getting it too.
            sampler.unit = freeUnit++;
        }
        // Sent for kept samplers as well, because the fresh program was linked with its own
        // numbering.
        gl.Uniform1i(gl.GetUniformLocation(fresh.glName, samplerName.c_str()), sampler.unit);
    }
    gl.UseProgram(0);

    // Runs after the passes above, which still read the old samplers, and before glName is
    // overwritten, which would lose the old GL program.
    release();
    // Leaves 0 in fresh, so that the release of fresh at the end does not delete the program just
    // taken over.
    glName = std::exchange(fresh.glName, 0);
    vertexShader = std::move(fresh.vertexShader);
    fragmentShader = std::move(fresh.fragmentShader);
    geometryShader = std::move(fresh.geometryShader);
    samplers = std::move(fresh.samplers);
    uniforms = std::move(fresh.uniforms);
    attributes = std::move(fresh.attributes);
    infoLog.clear();
    indexTables();
    fresh.release();
}

void Program::indexTables()
{
    // A program with only ProjectionMatrix (slot 0) and NormalMatrix (slot 7) ends with mask 1 +
    // 128 = 129.
    matrixMask = 0;
    for (int32_t slot = 0; slot < MatrixSlot::count; ++slot) {
        const UniformInfo* info = findUniform(matrixUniformName(slot));
        matrixLocations[slot] = info ? info->location : -1;
        if (info)
            matrixMask |= 1u << slot;
    }
    // The entries are copies, so later edits to attributes do not show here until the tables are
    // indexed again.
    for (int32_t semantic = 0; semantic < vertexSemanticCount; ++semantic) {
        const auto found = attributes.find(semanticName(VertexSemantic(semantic)));
        semanticAttributes[semantic] = found != attributes.end() ? found->second : UniformInfo{};
    }
    activeLocations.clear();
    // Built-in inputs such as gl_Vertex have location -1. They stay in attributes but are left out
    // of this list.
    for (const auto& [attributeName, info] : attributes)
        if (info.location >= 0)
            activeLocations.push_back(info.location);
    // The map is walked in no particular order, so the ascending order has to be made here.
    std::sort(activeLocations.begin(), activeLocations.end());
}

const UniformInfo* Program::findUniform(const std::string& uniformName) const
{
    // The pointer refers into the map and holds until the entry is removed, as release and adopt
    // do.
    const auto found = uniforms.find(uniformName);
    return found != uniforms.end() ? &found->second : nullptr;
}

bool Program::hasSampler(const std::string& samplerName) const
{
    return samplers.count(samplerName) != 0;
}

SamplerUniform Program::sampler(const std::string& samplerName) const
{
    const auto found = samplers.find(samplerName);
    return found != samplers.end() ? found->second : SamplerUniform{};
}

bool Program::hasAttribute(VertexSemantic semantic) const
{
    // Unknown is ruled out first so that it is never used as an index.
    return semantic != VertexSemantic::Unknown && semanticAttributes[int(semantic)].location >= 0;
}

UniformInfo Program::attribute(VertexSemantic semantic) const
{
    return semantic != VertexSemantic::Unknown ? semanticAttributes[int(semantic)] : UniformInfo{};
}
