// The leak check next to the GL driver, in the sanitizer build only. At exit it reads
// every thread's thread-local blocks; a block that a library loaded later keeps on the
// heap it may misplace and die on, so those programs load the driver's code generator at
// start-up (platform/CMakeLists.txt). After the driver has compiled and drawn, every
// thread-local block of this thread must sit in the static area below the thread pointer.
#include "render/Device.h"
#include "tests/support/GLContext.h"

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

Ref<Shader> shader(ShaderType type, const char* body)
{
    Ref<Shader> s(new Shader(type));
    s->source = std::string("#version 330 core\n") + body;
    return s;
}

struct LeakCheckNextToTheDriver : GLTest {};

} // namespace

TEST_F(LeakCheckNextToTheDriver, EveryThreadLocalBlockTheDriverTouchesIsStatic)
{
    // One triangle through a program, so that the driver generates its code and rasterises.
    Ref<Program> program(new Program);
    program->vertexShader = shader(ShaderType::Vertex, "in vec3 POSITION; void main() { gl_Position = vec4(POSITION, 1.0); }\n");
    program->fragmentShader = shader(ShaderType::Fragment, "out vec4 colour; void main() { colour = vec4(1.0, 0.5, 0.25, 1.0); }\n");
    ASSERT_TRUE(program->link());
    Ref<Device> device(new Device);
    device->reset();
    glUseProgram(program->glName);
    device->bindVertexBuffer(fullTargetTriangle());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glFinish();
    device->reset();

    // The static blocks take a few kilobytes; heap blocks lie far away in other mappings.
    constexpr uintptr_t staticReach = 1 << 20;
    const uintptr_t threadPointer = uintptr_t(__builtin_thread_pointer());
    for (const ThreadLocalBlock& block : threadLocalBlocks())
        EXPECT_LT(threadPointer - block.address, staticReach) << block.module;
}
