#include "pipeline/bench/PassTimes.h"

#include "assets/ResourceRegistry.h"
#include "render/GL.h"

#include <chrono>

namespace {

// One timer at a time: the GL dispatch entries it replaces are process-wide.
PassTimes* active = nullptr;
std::map<GLuint, std::string> passNames;
std::map<GLuint, std::string> programNames;
bool splitByProgram = false;
// What a frame does before it binds its first target: the update walk and the CPU work
// and uploads at the start of the render.
constexpr GLuint beforeFirstTarget = GLuint(-2);
GLuint currentTarget = beforeFirstTarget;
GLuint currentProgram = 0;
std::chrono::steady_clock::time_point since;
decltype(GLDispatch::BindFramebuffer) realBind = nullptr;
decltype(GLDispatch::GenerateMipmap) realMipmap = nullptr;
decltype(GLDispatch::UseProgram) realUseProgram = nullptr;

// Finishes the GPU's work and books the time since the last booking.
void book(const std::string& pass)
{
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    active->seconds[pass] += std::chrono::duration<double>(now - since).count();
    since = now;
}

std::string programName(GLuint name)
{
    auto found = programNames.find(name);
    return found != programNames.end() ? found->second : "program " + std::to_string(name);
}

// The geometry and shadow passes draw with many programs and stay whole.
std::string currentPass()
{
    const std::string pass = passNames.count(currentTarget) ? passNames[currentTarget] : "scene_targets_ms";
    if (!splitByProgram || pass == "update_ms" || pass == "gbuffer_ms" || pass == "shadows_ms")
        return pass;
    return pass + "/" + programName(currentProgram);
}

void timedBind(GLenum target, GLuint name)
{
    book(currentPass());
    currentTarget = name;
    realBind(target, name);
}

void timedUseProgram(GLuint name)
{
    if (name != currentProgram)
        book(currentPass());
    currentProgram = name;
    realUseProgram(name);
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

PassTimes::PassTimes(bool byProgram)
{
    active = this;
    splitByProgram = byProgram;
    programNames.clear();
    for (const auto& [name, program] : ProgramRegistry::instance().all())
        if (program)
            programNames[program->glName] = name;
    passNames = {{framebufferName("GBuffer"), "gbuffer_ms"},
                 {framebufferName("LBuffer"), "lights_ms"},
                 {framebufferName("shadowBuffer1"), "shadows_ms"},
                 {framebufferName("DSBuffer"), "ssao_ms"},
                 {framebufferName("SBuffer"), "ssao_ms"},
                 {framebufferName("TempBuffer"), "post_ms"},
                 {framebufferName("LightStreaksBuffer"), "post_ms"},
                 {0, "composition_ms"},
                 {beforeFirstTarget, "update_ms"}};
    realBind = gl.BindFramebuffer;
    realMipmap = gl.GenerateMipmap;
    gl.BindFramebuffer = timedBind;
    gl.GenerateMipmap = timedMipmap;
    if (splitByProgram) {
        realUseProgram = gl.UseProgram;
        gl.UseProgram = timedUseProgram;
    }
}

PassTimes::~PassTimes()
{
    gl.BindFramebuffer = realBind;
    gl.GenerateMipmap = realMipmap;
    if (splitByProgram)
        gl.UseProgram = realUseProgram;
    active = nullptr;
}

void PassTimes::frame(const std::function<void()>& draw)
{
    currentTarget = beforeFirstTarget;
    since = std::chrono::steady_clock::now();
    draw();
    timedBind(GL_FRAMEBUFFER, 0); // books the composition
    realBind(GL_FRAMEBUFFER, 0);
    ++frames;
}

void PassTimes::report(benchmark::UserCounters& counters) const
{
    for (const auto& [pass, spent] : seconds)
        if (frames > 0)
            counters[pass] = spent * 1000 / frames;
}
