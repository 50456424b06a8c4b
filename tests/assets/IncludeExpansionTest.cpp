// Include expansion over an in-memory file set: the textual rules, and failure (not a hang
// or endless growth) on missing files, unclosed directives, cycles and runaway sizes.
#include "assets/IncludeExpansion.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

namespace {

// One row of the rule table. The meaning of expected depends on succeeds: the whole expanded text
// is compared on success, while on failure it only has to occur somewhere in the error.
struct Case {
    const char* name;
    std::string main;
    std::map<std::string, std::string> files; // keyed by the name inside the directive
    std::string expected;                     // the source, or a piece of the error
    bool succeeds;
};

// Runs each case against its own set of files. Together they fix expansion as plain text
// replacement: a directive is exactly "#include <", a name and ">", comments get no special
// treatment, and the same file may come in repeatedly as long as it does not include itself on the
// way down.
TEST(IncludeExpansion, Rules)
{
    const Case cases[] = {
        {"only a directive", "#include <a.glsl>", {{"a.glsl", "vec4 a;\n"}}, "vec4 a;\n", true},
        {"text around the directive stays", "x #include <a> y\nz", {{"a", "A"}}, "x A y\nz", true},
        {"nested includes expand", "[#include <a>]", {{"a", "a(#include <b>)"}, {"b", "b"}}, "[a(b)]", true},
        {"the same file twice", "#include <a>#include <a>", {{"a", "A"}}, "AA", true},
        {"inside comments too", "// #include <a>\n", {{"a", "A"}}, "// A\n", true},
        {"no extension is added", "#include <a>", {{"a", "bare"}, {"a.glsl", "suffixed"}}, "bare", true},
        {"other spacing is not a directive", "#include  <a> #include<a>", {{"a", "A"}}, "#include  <a> #include<a>", true},
        {"a diamond is not a cycle", "#include <a>#include <b>", {{"a", "#include <c>"}, {"b", "#include <c>"}, {"c", "C"}},
         "CC", true},
        {"missing file", "x #include <gone> y", {}, "\"inc/gone\" is missing or empty", false},
        {"empty file", "#include <a>", {{"a", ""}}, "\"inc/a\" is missing or empty", false},
        {"missing file deeper down", "#include <a>", {{"a", "#include <gone>"}}, "inc/a: included file", false},
        {"unclosed directive", "x #include <a", {{"a", "A"}}, "main.vs: \"#include <\" without a closing", false},
        {"unclosed directive in an included file", "#include <a> >", {{"a", "#include <b"}, {"b", "B"}},
         "inc/a: \"#include <\" without", false},
        {"self include", "#include <a>", {{"a", "x#include <a>"}}, "include cycle: main.vs -> inc/a -> inc/a", false},
        {"longer cycle", "#include <a>", {{"a", "#include <b>"}, {"b", "#include <a>"}},
         "include cycle: main.vs -> inc/a -> inc/b -> inc/a", false},
        {"main file including itself", "#include <../main.vs>", {}, "include cycle", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFiles files;
        // Keys carry the include directory in front of the name, which is why the expected errors
        // speak of "inc/a" and not "a".
        for (const auto& [name, text] : c.files)
            files.files["inc/" + name] = text;
        // This is the path that "#include <../main.vs>" leads to. With the main file present under
        // it, the last case runs into a cycle instead of reporting a missing file.
        files.files["inc/../main.vs"] = c.main;
        std::string expanded, error;
        const bool succeeded = expandIncludes("main.vs", c.main, "inc/", files, expanded, error);
        // An ASSERT, so the first case with the wrong outcome ends the test; its name is in the
        // trace.
        ASSERT_EQ(succeeded, c.succeeds) << error;
        if (c.succeeds)
            EXPECT_EQ(expanded, c.expected);
        else
            EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(IncludeExpansion, FanOutStopsAtTheSizeLimit)
{
    // Each level includes the next twice: 2^40 copies of the leaf if nothing stopped it.
    MemoryFiles files;
    // Files 0 to 39 each name the next one twice. None of them includes itself, so this is no
    // cycle, and a full expansion would give 2^40 copies of the 1000 characters in file 40.
    for (int level = 0; level < 40; ++level)
        files.files[std::to_string(level)] = "#include <" + std::to_string(level + 1) + ">#include <" +
                                             std::to_string(level + 1) + ">";
    files.files["40"] = std::string(1000, 'x');
    std::string expanded, error;
    EXPECT_FALSE(expandIncludes("main", "#include <0>", "", files, expanded, error));
    EXPECT_NE(error.find("exceeds"), std::string::npos) << error;
}

TEST(IncludeExpansion, EveryExpandedLineTracesBackToItsFileAndLine)
{
    // main.vs: 1 version, 2 include (common, 2 lines, itself including one line), 3 body.
    MemoryFiles files;
    files.files["inc/common.glsl"] = "float a;\n#include <deep.glsl>";
    files.files["inc/deep.glsl"] = "float deep;\n";
    std::string expanded, error;
    std::vector<LineOrigin> origins;
    ASSERT_TRUE(expandIncludes("main.vs", "#version 330\n#include <common.glsl>void main() {}\nx\n", "inc/", files,
                               expanded, error, &origins));
    // Checked first, because the line numbers below mean something only for exactly this text.
    ASSERT_EQ(expanded, "#version 330\nfloat a;\nfloat deep;\nvoid main() {}\nx\n");
    const char* const expected[] = {"main.vs:1", "inc/common.glsl:1", "inc/deep.glsl:1", "main.vs:2", "main.vs:3"};
    for (int line = 1; line <= 5; ++line)
        EXPECT_EQ(originOf(origins, line), expected[line - 1]) << line;
    // Expanded lines count from 1, so 0 has no origin and gives an empty string.
    EXPECT_EQ(originOf(origins, 0), "");
}

// Same expansion, with the files read from a real folder. The directory is passed with its
// trailing slash, as "inc/" is in the tests above.
TEST(IncludeExpansion, DiskFilesReadWholeTextFiles)
{
    ScratchFolder folder;
    writeText(folder.file("common.glsl"), "float shared;\n");
    DiskFiles files;
    std::string expanded, error;
    ASSERT_TRUE(expandIncludes("main", "#include <common.glsl>void main() {}", folder.path() + "/", files, expanded,
                               error))
        << error;
    // The included file keeps its final newline, so the text after the directive starts a new
    // line.
    EXPECT_EQ(expanded, "float shared;\nvoid main() {}");
    EXPECT_FALSE(expandIncludes("main", "#include <absent.glsl>", folder.path() + "/", files, expanded, error));
}

} // namespace
