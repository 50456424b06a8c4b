// Every GLSL program of the data folder, built the way the program registry builds it:
// sources read with includes expanded, compiled and linked by the render layer on a
// headless 3.3 core context (the first list capturing "gl_Position" in separate mode),
// then held to the interface the show's code expects of it (see ProgramContract.h).
#include "tests/content/ProgramContract.h"
#include "tests/content/ShowPrograms.h"
#include "tests/support/GLContext.h"

#include <gtest/gtest.h>

namespace show {

// Names the program in test listings instead of dumping its bytes.
void PrintTo(const ProgramContract& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace show

namespace {

const char* const standardMatrices[] = {"ProjectionMatrix", "ProjectionMatrixInverse", "ModelViewMatrix", "ModelViewMatrixInverse",
                                         "ModelViewProjectionMatrix", "ModelViewProjectionMatrixInverse", "TextureMatrix", "NormalMatrix",
                                         "NormalMatrixInverse"};

std::string withoutArraySuffix(const std::string& name)
{
    return name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0 ? name.substr(0, name.size() - 3) : name;
}

// Every listed name not marked "?" is active, and every active one is listed (or one of
// the always allowed names).
template <class Table>
void checkDeclared(const char* what, const std::set<std::string>& listed, const Table& active, std::set<std::string> allowed)
{
    for (const std::string& entry : listed) {
        const bool optional = entry.back() == '?';
        const std::string name = optional ? entry.substr(0, entry.size() - 1) : entry;
        allowed.insert(name);
        if (!optional) {
            EXPECT_TRUE(active.count(name) || active.count(name + "[0]")) << what << " " << name << " is missing";
        }
    }
    for (const auto& entry : active)
        EXPECT_TRUE(allowed.count(withoutArraySuffix(entry.first))) << what << " " << entry.first << " is handed over by nobody";
}

class Programs : public GLTest, public ::testing::WithParamInterface<show::ProgramContract> {};

TEST_P(Programs, BuildsAndDeclaresWhatTheShowHandsIt)
{
    const show::ProgramContract& c = GetParam();
    std::string diagnostics;
    const Ref<Program> program = buildProgram(c.name, c.list, diagnostics);
    ASSERT_TRUE(program) << diagnostics;

    checkDeclared("sampler", c.samplers, program->samplers, {});
    checkDeclared("uniform", c.uniforms, program->uniforms, {std::begin(standardMatrices), std::end(standardMatrices)});
    for (const std::string& a : c.attributes) {
        if (a.back() != '?') {
            EXPECT_TRUE(program->attributes.count(a)) << "attribute " << a;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Show, Programs, ::testing::ValuesIn(show::programContracts()),
                         [](const auto& info) { return info.param.name; });

} // namespace
