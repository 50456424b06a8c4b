// The scene walk on a real (headless) GL 3.3 core context: a camera, a program node and
// both kinds of model put their triangles where the camera says.
#include "scene/Camera.h"
#include "scene/Group.h"
#include "scene/Model.h"
#include "scene/Scene.h"
#include "tests/support/GLContext.h"

#include <initializer_list>

namespace {

// Width and height of the target in pixels, so NDC maps to pixels as (ndc + 1) * 8.
constexpr int size = 16;

Ref<Shader> shader(ShaderType type, const char* body)
{
    Ref<Shader> s(new Shader(type));
    // GLSL requires the version directive before any other statement, so it is put in front of
    // each body here.
    s->source = std::string("#version 330 core\n") + body;
    return s;
}

// One triangle around the origin (counter-clockwise from the front), 4-byte indices.
Ref<Mesh> triangleMesh()
{
    const float positions[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0, 0.5f, 0};
    const uint32_t indices[] = {0, 1, 2};
    Ref<Mesh> mesh(new Mesh);
    mesh->vertexBuffer = new VertexBuffer;
    // Three floats of 4 bytes each, with no gap between vertices.
    mesh->vertexBuffer->stride = 12;
    mesh->vertexBuffer->addAttribute(0, VertexSemantic::Position, 3);
    mesh->indexBuffer = new IndexBuffer;
    mesh->indexBuffer->elementSize = 4;
    // Both buffers go through the same steps by way of their base class, and the pointer
    // comparison in the loop decides which data and size to upload.
    for (BufferObject* buffer : {static_cast<BufferObject*>(mesh->vertexBuffer.get()),
                                 static_cast<BufferObject*>(mesh->indexBuffer.get())}) {
        buffer->create();
        buffer->bind();
        const bool vertices = buffer == mesh->vertexBuffer.get();
        // The sizes are those of the whole arrays, 36 and 12 bytes. That works because both are
        // still arrays here and not pointers.
        buffer->setData(BufferUsage::StaticDraw, vertices ? sizeof positions : sizeof indices,
                        vertices ? static_cast<const void*>(positions) : static_cast<const void*>(indices));
        buffer->unbind();
    }
    // The first index and lowest vertex keep their defaults; the three indices use vertices 0 to
    // 2, so the highest is 2.
    MeshBin bin;
    bin.indexCount = 3;
    bin.maxVertex = 2;
    bin.primitive = GL_TRIANGLES;
    mesh->bins.push_back(bin);
    return mesh;
}

// Takes over a freshly allocated node: the returned Ref is its first owner. The flag is set along
// with the position, as the position would otherwise be ignored.
Ref<Node> placed(Node* node, Vec3 position)
{
    node->transform.flags = TransformFlag::Translation;
    node->transform.position = position;
    return node;
}

// Builds the first-child and next-sibling chain in list order. The first child is stored in the
// parent, each later one in the sibling before it.
void link(const Ref<Node>& parent, std::initializer_list<Ref<Node>> children)
{
    Ref<Node> previous;
    for (const Ref<Node>& child : children) {
        child->setParent(parent);
        (previous ? previous->nextSibling : parent->firstChild) = child;
        previous = child;
    }
}

struct SceneGLTest : GLTest {};

} // namespace

TEST_F(SceneGLTest, ModelsDrawWhereTheCameraSeesThem)
{
    Ref<Program> program(new Program);
    program->vertexShader = shader(ShaderType::Vertex, "in vec3 POSITION; uniform mat4 ModelViewProjectionMatrix;\n"
                                                       "void main() { gl_Position = ModelViewProjectionMatrix * "
                                                       "vec4(POSITION, 1.0); }\n");
    program->fragmentShader = shader(ShaderType::Fragment, "out vec4 c; void main() { c = vec4(1.0); }\n");
    // A fatal check, since nothing after it can draw without a linked program.
    ASSERT_TRUE(program->link());

    Ref<Texture2D> colour(new Texture2D);
    colour->create(size, size, TextureFormat::RGBA8);
    Ref<Framebuffer> target(new Framebuffer);
    target->width = target->height = size;
    target->attach(0, colour);
    ASSERT_TRUE(target->build());

    // Camera 5 units back: x = +-1 at depth 5 lands at NDC +-2.414 / 5, pixel column
    // (1 +- 0.483) * 8, i.e. about 4 and 12. The indexed model sits above the axis, the
    // sub-model below it.
    Camera camera;
    camera.transform.flags = TransformFlag::Translation | TransformFlag::Rotation;
    camera.transform.position = {0, 0, 5};
    // The camera is not part of the scene tree, so scene->update would not reach it and its
    // matrices are built by hand.
    camera.updateMatrices(1);

    Ref<Mesh> mesh = triangleMesh();
    Ref<Scene> scene(new Scene);
    Ref<Node> root(new Group), programNode(new ProgramNode(program, false)), model(new Model(mesh));
    scene->root = root;
    link(root, {programNode});
    // The program node has to be above both models, because it supplies the program they draw
    // with.
    link(programNode, {model, placed(new SimpleModel(mesh, true), {1, 0.8f, 0})});
    link(model, {placed(new SubModel(mesh->bins[0]), {-1, -0.8f, 0})});
    // Turns the positions into world matrices. Without it both triangles would be drawn at the
    // origin and light the middle of the image.
    scene->update(0);

    Ref<Device> device(new Device);
    Ref<StateSet> set(new StateSet);
    set->device = device;
    device->reset();
    set->reset();
    // Clearing acts on whichever framebuffer is bound, so the target has to be bound before
    // glClear.
    device->bindFramebuffer(target);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // render takes only the view, so the projection and its inverse are placed on the device
    // beforehand.
    device->matrices[MatrixSlot::Projection] = camera.projection;
    device->matrices[MatrixSlot::ProjectionInverse] = inverse(camera.projection);
    scene->render(camera.view, set, 0);

    unsigned char pixels[size * size * 4];
    // Rows come back from the bottom up, so a larger y in the checks below is higher in the image.
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Looks at the red byte alone: the shader writes 1.0, stored as 255, and the clear colour
    // leaves 0.
    auto lit = [&](int x, int y) { return pixels[(y * size + x) * 4] == 255; };
    // The triangles reach 0.3 to 1.3 up or down: rows 9 to 13 and 3 to 7.
    EXPECT_TRUE(lit(12, 10)) << "simple model, right and up";
    EXPECT_TRUE(lit(4, 4)) << "sub-model, left and down";
    // The two opposite corners stay dark, which rules out a flipped axis; the centre would be lit
    // if the node positions were lost.
    EXPECT_FALSE(lit(4, 10));
    EXPECT_FALSE(lit(12, 4));
    EXPECT_FALSE(lit(8, 8));
    // The target is released when the test ends, so the window framebuffer is bound again first.
    device->bindWindowFramebuffer(64, 64);
}
