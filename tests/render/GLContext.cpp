/*
 * Keeps one hidden window and GL context for the GL tests, made on first use; a test stops in
 * setup if that failed, and fails if it leaves a GL error behind.
 */
#include "GLContext.h"

#include "platform/HiddenGLWindow.h"
#include "render/GL.h"

#include <string>

namespace {

struct SharedContext {
    HiddenGLWindow window{"render tests", 64, 64};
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
    // An error left from earlier would otherwise be blamed on this test by TearDown.
    while (glGetError() != GL_NO_ERROR) {
    }
}

void GLTest::TearDown()
{
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
