#include "pipeline/bench/PassTimes.h"

#include "assets/ResourceRegistry.h"
#include "render/GL.h"

#include <chrono>

namespace {

// One timer at a time: the GL dispatch entries it replaces are process-wide.
PassTimes* active = nullptr;
std::map<GLuint, std::string> passNames;
GLuint currentTarget = 0;
std::chrono::steady_clock::time_point since;
decltype(GLDispatch::BindFramebuffer) realBind = nullptr;
decltype(GLDispatch::GenerateMipmap) realMipmap = nullptr;

// Finishes the GPU's work and books the time since the last booking.
void book(const std::string& pass)
{
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    active->seconds[pass] += std::chrono::duration<double>(now - since).count();
    since = now;
}

std::string currentPass()
{
    return passNames.count(currentTarget) ? passNames[currentTarget] : "other";
}

void timedBind(GLenum target, GLuint name)
{
    book(currentPass());
    currentTarget = name;
    realBind(target, name);
}

// The light buffer's mipmaps are rebuilt while it is still bound: booked on their own.
void timedMipmap(GLenum target)
{
    book(currentPass());
    realMipmap(target);
    book("mipmaps_ms");
}

GLuint framebufferName(const char* registered)
{
    const Ref<Framebuffer>& found = FramebufferRegistry::instance().find(registered);
    return found ? found->name : GLuint(-1);
}

} // namespace

PassTimes::PassTimes()
{
    active = this;
    passNames = {{framebufferName("GBuffer"), "gbuffer_ms"},
                 {framebufferName("LBuffer"), "lights_ms"},
                 {framebufferName("shadowBuffer1"), "shadows_ms"},
                 {framebufferName("DSBuffer"), "ssao_ms"},
                 {framebufferName("SBuffer"), "ssao_ms"},
                 {framebufferName("TempBuffer"), "post_ms"},
                 {framebufferName("LightStreaksBuffer"), "post_ms"},
                 {0, "composition_ms"}};
    realBind = gl.BindFramebuffer;
    realMipmap = gl.GenerateMipmap;
    gl.BindFramebuffer = timedBind;
    gl.GenerateMipmap = timedMipmap;
}

PassTimes::~PassTimes()
{
    gl.BindFramebuffer = realBind;
    gl.GenerateMipmap = realMipmap;
    active = nullptr;
}

void PassTimes::frame(const std::function<void()>& draw)
{
    currentTarget = 0;
    since = std::chrono::steady_clock::now();
    draw();
    timedBind(GL_FRAMEBUFFER, 0); // books the composition
    realBind(GL_FRAMEBUFFER, 0);
    ++frames;
}

void PassTimes::report(benchmark::UserCounters& counters) const
{
    for (const auto& [pass, spent] : seconds)
        if (pass != "other" && frames > 0)
            counters[pass] = spent * 1000 / frames;
}
