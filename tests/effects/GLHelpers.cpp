/*
 * Builds the small GL objects that the tests draw with: linked programs, a capture framebuffer and
 * a clip-space quad. Shader bodies go through one local function that adds the version line;
 * linkedProgram then attaches the stages and links, and pointProgram reuses it with a generated
 * vertex stage. A failed link or framebuffer build is recorded as a non-fatal test failure, and
 * the object is still returned.
 */
#include "GLHelpers.h"

#include <gtest/gtest.h>

namespace {

Ref<Shader> shader(ShaderType type, const std::string& body)
{
    Ref<Shader> s(new Shader(type));
    // GLSL wants #version ahead of any other statement, so a body must not bring its own.
    s->source = "#version 330 core\n" + body;
    return s;
}

} // namespace

Ref<Program> linkedProgram(const std::string& vertex, const std::string& fragment, const std::string& geometry,
                           bool feedback)
{
    Ref<Program> p(new Program);
    p->vertexShader = shader(ShaderType::Vertex, vertex);
    if (!fragment.empty())
        p->fragmentShader = shader(ShaderType::Fragment, fragment);
    if (!geometry.empty())
        p->geometryShader = shader(ShaderType::Geometry, geometry);
    const char* varyings[] = {"gl_Position"};
    // Captured varyings go in with the link call because GL fixes transform feedback outputs at
    // link time.
    bool linked = feedback ? p->link(1, varyings, Program::Separate) : p->link();
    EXPECT_TRUE(linked) << vertex;
    return p;
}

Ref<Program> pointProgram(const char* positionType)
{
    std::string vertex = std::string("in ") + positionType +
                         " POSITION;\nvoid main() { gl_Position = vec4(POSITION.xyz, 1.0); gl_PointSize = 1.0; }\n";
    return linkedProgram(vertex, "out vec4 colour; void main() { colour = vec4(1.0); }\n");
}

Ref<Framebuffer> cloudCaptureTarget(int w, int h)
{
    Ref<Texture2D> positions(new Texture2D);
    positions->create(w, h, TextureFormat::RGBA32F);
    Ref<RenderBuffer> depth(new RenderBuffer);
    depth->create(w, h, TextureFormat::Depth24);
    Ref<Framebuffer> target(new Framebuffer);
    target->width = w;
    target->height = h;
    target->attach(0, positions);
    target->attach(4, depth);
    EXPECT_TRUE(target->build());
    return target;
}

Ref<VertexBuffer> clipQuad(float left, float right)
{
    Ref<VertexBuffer> quad(new VertexBuffer);
    quad->stride = 12;
    quad->addAttribute(0, VertexSemantic::Position, 3);
    // Corners run bottom left, bottom right, top left, top right, the order a triangle strip needs
    // to fill the rectangle.
    const float corners[] = {left, -1, 0.5f, right, -1, 0.5f, left, 1, 0.5f, right, 1, 0.5f};
    quad->create();
    quad->bind();
    quad->setData(BufferUsage::StaticDraw, sizeof corners, corners);
    return quad;
}
