/*
 * Checks three decisions from tables of plain values, without a GL context: which required
 * features a set of capabilities lacks at a level, which context version belongs to a level, and
 * whether shadow lights are left out. The capabilities are made up by a helper.
 */
#include "platform/GLCapabilities.h"
#include "platform/WindowSettings.h"

#include <gtest/gtest.h>

namespace {

// Marks every version up to the given index as supported; -1 marks none. By the cases below, index
// 0 stands for 2.1, 3 for 3.2 and 4 for 3.3.
GLCapabilities upTo(int highestVersion, int32_t drawBuffers = 8, int32_t attachments = 8)
{
    GLCapabilities caps;
    for (int i = 0; i <= highestVersion; ++i)
        caps.version[i] = true;
    caps.maxDrawBuffers = drawBuffers;
    caps.maxColorAttachments = attachments;
    return caps;
}

} // namespace

TEST(GLCapabilities, MissingFeatures)
{
    struct Case {
        const char* name;
        GLCapabilities caps;
        int32_t level;
        std::vector<std::string> missing;
    };
    // Messages are compared in order: version, draw buffers, attachments. Levels 9 and -1 report
    // no version even though none is supported.
    const Case cases[] = {
        {"3.3 context, level 4", upTo(4), 4, {}},
        {"3.2 context, level 4", upTo(3), 4, {"OpenGL 3.3"}},
        {"3.3 context, level 5", upTo(4), 5, {"OpenGL 4.0"}},
        {"level outside 0..5 skips the version", upTo(-1), 9, {}},
        {"negative level skips the version", upTo(-1), -1, {}},
        {"level 0 needs 2.1", upTo(-1), 0, {"OpenGL 2.1"}},
        {"exactly four targets suffice", upTo(4, 4, 4), 4, {}},
        {"three draw buffers",
         upTo(4, 3, 4),
         4,
         {"4 draw buffers (GL_MAX_DRAW_BUFFERS is 3)"}},
        {"everything short",
         upTo(2, 1, 1),
         4,
         {"OpenGL 3.3", "4 draw buffers (GL_MAX_DRAW_BUFFERS is 1)",
          "4 colour attachments (GL_MAX_COLOR_ATTACHMENTS is 1)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(missingFeatures(c.caps, c.level), c.missing) << c.name;
}

TEST(GLCapabilities, ContextVersionForLevel)
{
    struct Case {
        int32_t level;
        int major, minor;
    };
    // Levels without a version of their own, 0 included, fall back to 3.0.
    const Case cases[] = {{1, 3, 0}, {2, 3, 1}, {3, 3, 2}, {4, 3, 3}, {5, 4, 0}, {0, 3, 0}, {6, 3, 0}, {-2, 3, 0}};
    for (const Case& c : cases) {
        const GLVersion v = glVersionForLevel(c.level);
        EXPECT_EQ(v.major, c.major) << c.level;
        EXPECT_EQ(v.minor, c.minor) << c.level;
    }
}

TEST(GLCapabilities, ShadowLightsFollowTheVendorUnlessChosen)
{
    struct Case {
        ShadowChoice choice;
        const char* vendor;
        bool leftOut;
    };
    // The vendor string counts only under Auto; On and Off decide by themselves, whatever it says.
    const Case cases[] = {
        {ShadowChoice::Auto, "NVIDIA Corporation", false},
        {ShadowChoice::Auto, "Mesa", true},
        {ShadowChoice::Auto, "nvidia", true}, // the vendor test is case-sensitive
        {ShadowChoice::Auto, "", true},
        {ShadowChoice::On, "Mesa", false},
        {ShadowChoice::Off, "NVIDIA Corporation", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shadowLightsLeftOut(c.choice, c.vendor), c.leftOut) << int(c.choice) << " " << c.vendor;
}
