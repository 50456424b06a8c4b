// A hidden SDL window with a GL 3.3 core, forward-compatible context, made current once
// for the whole test program and shared by every GL test, with the render layer's
// dispatch table loaded. Tests that need it derive from GLTest.
#pragma once

#include "render/Buffer.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

class GLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    // No GL error may be left over at the end of a test.
    void TearDown() override;
};

// One triangle covering the whole target (clip space -1 to 3), three "POSITION" floats a
// vertex, for glDrawArrays(GL_TRIANGLES, 0, 3).
Ref<VertexBuffer> fullTargetTriangle();
