// The leak check next to the GL driver, in the sanitizer build only. At exit it reads
// every thread's thread-local blocks; a block that a library loaded later keeps on the
// heap it may misplace and die on, so those programs load the driver's code generator at
// start-up (platform/CMakeLists.txt). After the driver has compiled and drawn, every
// thread-local block of this thread must sit in the static area below the thread pointer.
#include "platform/HiddenGLWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct ThreadLocalBlock {
    std::string module;
    uintptr_t address;
};

std::vector<ThreadLocalBlock> threadLocalBlocks()
{
    std::vector<ThreadLocalBlock> blocks;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_tls_data)
                static_cast<std::vector<ThreadLocalBlock>*>(out)->push_back({info->dlpi_name, uintptr_t(info->dlpi_tls_data)});
            return 0;
        },
        &blocks);
    return blocks;
}

GLuint stage(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// One triangle through a program, so that the driver generates its code and rasterises.
void drawOnce()
{
    const GLuint program = glCreateProgram();
    const GLuint vertex = stage(GL_VERTEX_SHADER, "#version 330 core\nvoid main() { gl_Position = vec4(float(gl_VertexID & 1) * 2.0 - 1.0, float(gl_VertexID >> 1) * 2.0 - 1.0, 0.0, 1.0); }\n");
    const GLuint fragment = stage(GL_FRAGMENT_SHADER, "#version 330 core\nout vec4 colour; void main() { colour = vec4(1.0, 0.5, 0.25, 1.0); }\n");
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glFinish();
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
}

} // namespace

TEST(LeakCheckNextToTheDriver, EveryThreadLocalBlockTheDriverTouchesIsStatic)
{
    HiddenGLWindow window("leak check", 16, 16);
    ASSERT_TRUE(window.error.empty()) << window.error;
    drawOnce();
    // The static blocks take a few kilobytes; heap blocks lie far away in other mappings.
    constexpr uintptr_t staticReach = 1 << 20;
    const uintptr_t threadPointer = uintptr_t(__builtin_thread_pointer());
    for (const ThreadLocalBlock& block : threadLocalBlocks())
        EXPECT_LT(threadPointer - block.address, staticReach) << block.module;
}
