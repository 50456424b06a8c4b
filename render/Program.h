// Program: links up to three shaders (optionally with transform-feedback outputs) and
// reads back what the linked program exposes: its samplers, which get texture units
// 0, 1, 2 ... in the driver's order once and for all, its float/bool uniforms and its
// vertex attributes, keyed by the names the driver reports. The rest of the engine
// talks to shaders through these tables. Setting ordinary uniforms is the caller's job;
// the nine standard matrices are uploaded by the device.
#pragma once

#include "render/Enums.h"
#include "render/Shader.h"
#include "scene/Object.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The standard matrices: device slot n goes to the uniform named matrixUniformName(n),
// and bit n of Program::matrixMask says the program declares it.
namespace MatrixSlot {
constexpr int32_t Projection = 0;
constexpr int32_t ProjectionInverse = 1;
constexpr int32_t ModelView = 2;
constexpr int32_t ModelViewInverse = 3;
constexpr int32_t ModelViewProjection = 4;
constexpr int32_t ModelViewProjectionInverse = 5;
constexpr int32_t Texture = 6;
constexpr int32_t Normal = 7; // 3x3
constexpr int32_t NormalInverse = 8; // 3x3
constexpr int32_t count = 9;
} // namespace MatrixSlot

// "ProjectionMatrix", "ProjectionMatrixInverse", ... "NormalMatrixInverse".
const char* matrixUniformName(int32_t slot);

struct SamplerUniform {
    int32_t unit = -1;
    uint32_t type = 0; // GL sampler type
};

struct UniformInfo {
    int32_t location = -1;
    uint32_t baseType = 0; // GL_FLOAT, GL_INT or GL_BOOL for the known types
    int32_t components = 0;
};

// Base type and component count of a uniform or attribute type the driver reports
// (GL_FLOAT_VEC3 -> GL_FLOAT, 3). Unknown types keep the reported type and take the
// array size as their count.
UniformInfo typeShape(uint32_t reportedType, int32_t arraySize);

class Program : public Object {
public:
    enum FeedbackMode : int32_t { Interleaved = 0, Separate = 1 };

    ~Program() override;

    // Compiles the shaders that are not compiled yet, links, reads the interface and
    // validates. False without a vertex shader, on a failed compile, or when linking or
    // validation fails (the program is then released). Varyings are captured when a
    // count above 0 and names are given.
    bool link(int32_t varyingCount = 0, const char* const* varyingNames = nullptr,
              FeedbackMode feedbackMode = Interleaved);
    // Deletes the GL program and clears the tables.
    void release();
    // Takes over a freshly linked program (its GL program, shaders and tables), so that
    // everything holding this object draws with the new code from now on; the old GL
    // program is deleted and `fresh` is left empty. Samplers that both declare keep this
    // program's texture units, so sampler sets made for it stay right; new samplers get
    // the lowest units left free. Ends with no program current in GL: a caller that has
    // a device bound to this program makes it forget the program first.
    void adopt(Program& fresh);

    // None (nullptr) when the program has no such float or bool uniform.
    const UniformInfo* findUniform(const std::string& uniformName) const;
    bool hasSampler(const std::string& samplerName) const;
    // The unit assigned at link time; unit -1 when there is no such sampler.
    SamplerUniform sampler(const std::string& samplerName) const;
    bool hasAttribute(VertexSemantic semantic) const;
    // Location, base type and components; location -1 when the semantic is not declared.
    UniformInfo attribute(VertexSemantic semantic) const;

    // Derives matrixMask and the device's quick lookups (matrix locations, semantic
    // attributes, attribute locations) from the three tables. Linking calls it; code that
    // fills the tables by other means calls it afterwards.
    void indexTables();
    // Location of the standard matrix uniform of a slot, -1 when absent.
    int32_t matrixLocation(int32_t slot) const { return matrixLocations[slot]; }
    // Every active attribute location (0 or greater), ascending.
    const std::vector<int32_t>& attributeLocations() const { return activeLocations; }

    Ref<Shader> vertexShader;
    Ref<Shader> fragmentShader; // optional
    Ref<Shader> geometryShader; // optional
    std::unordered_map<std::string, SamplerUniform> samplers;
    std::unordered_map<std::string, UniformInfo> uniforms;
    std::unordered_map<std::string, UniformInfo> attributes;
    std::string name;
    uint32_t glName = 0;
    uint32_t matrixMask = 0;
    std::string infoLog; // the driver's words on the last failed link or validation

private:
    void readInterface();

    int32_t matrixLocations[MatrixSlot::count] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    UniformInfo semanticAttributes[vertexSemanticCount];
    std::vector<int32_t> activeLocations;
};
