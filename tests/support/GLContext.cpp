/*
 * Creates one hidden window and GL context the first time they are asked for and keeps them for
 * the rest of the program. A start-up failure is kept as text, so every GL test fails with its
 * reason. Each test begins with the GL error queue emptied and must leave it empty.
 */
#include "tests/support/GLContext.h"

#include "platform/HiddenGLWindow.h"
#include "render/GL.h"

#include <string>

namespace {

struct SharedContext {
    HiddenGLWindow window{"GL tests", 64, 64};
    // Declared after window because members are initialised in declaration order and this copies
    // the window's error.
    std::string error = window.error;

    SharedContext()
    {
        if (error.empty() && !loadGLDispatch())
            error = "the context lacks an entry point the render layer uses";
    }
};

SharedContext& shared()
{
    static SharedContext context;
    return context;
}

} // namespace

void GLTest::SetUpTestSuite()
{
    shared();
}

void GLTest::SetUp()
{
    ASSERT_TRUE(shared().error.empty()) << shared().error;
    // glGetError hands back one recorded error per call, so leftovers of an earlier test take a
    // loop to clear.
    while (glGetError() != GL_NO_ERROR) {
    }
}

void GLTest::TearDown()
{
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

Ref<VertexBuffer> fullTargetTriangle()
{
    // The long edge runs along x + y = 2 and so touches the target's corner (1, 1); the other
    // three corners lie on or inside the triangle.
    const float triangle[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    Ref<VertexBuffer> vertices(new VertexBuffer);
    vertices->stride = 12;
    vertices->addAttribute(0, VertexSemantic::Position, 3);
    vertices->create();
    vertices->bind();
    vertices->setData(BufferUsage::StaticDraw, sizeof triangle, triangle);
    vertices->unbind();
    return vertices;
}
