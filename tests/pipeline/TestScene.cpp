/*
 * Prepares a small, known scene for the pipeline on a real GL context. registerPipelineResources
 * fills the registries with targets, programs and textures; it has to run before buildScene, which
 * looks its programs, textures and shadow framebuffer up there. The scene is a floor seen straight
 * down by a camera, with an optional box and the lights the test supplies. pixelOf turns a floor
 * position into the pixel where it appears. destroyPipelineResources empties the device and the
 * registries again.
 */
#include "TestScene.h"

#include "ShaderFiles.h"

#include "assets/ResourceRegistry.h"
#include "assets/Resources.h"
#include "render/GL.h"
#include "render/State.h"
#include "scene/Group.h"
#include "scene/Scalar.h"

#include <cmath>
#include <vector>

namespace {

// Each name is both the file stem that buildProgram reads and the key in the registry.
const char* const pipelinePrograms[] = {
    "deferred_dirlight", "deferred_pointlight", "deferred_spotlight", "deferred_cubelight", "deferred_ambientlight",
    "deferred_particle", "blit", "blit_ssao", "blit_glow", "blit_glow_ssao", "blit_dof", "blit_dof_ssao",
    "blit_dof_glow", "blit_dof_glow_ssao", "downsample", "ssao", "blur", "glow", "lightstreaks", "apply_shadow",
    "depth_geometry", "text", "texture_blit",
};

// Sampling this gives 1 in each channel, so a shader that multiplies by it leaves its colour
// unchanged and the result does not depend on an image file.
Ref<Texture> whiteTexture()
{
    const uint8_t white[4 * 4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    Ref<Texture2D> texture(new Texture2D);
    texture->create(4, 4, TextureFormat::RGBA8);
    texture->bind();
    texture->upload(white);
    texture->unbind();
    return texture;
}

} // namespace

bool registerPipelineResources(int32_t width, int32_t height, std::string& error)
{
    // The || skips the framebuffers when the render targets could not be created.
    if (!createRenderTargets(width, height) || !createFramebuffers(width, height)) {
        error = "render targets";
        return false;
    }
    ProgramRegistry& programs = ProgramRegistry::instance();
    for (const char* name : pipelinePrograms) {
        // On failure buildProgram has already filled error. Programs added before that stay in the
        // registry until destroyPipelineResources.
        Ref<Program> p = buildProgram(showShaderFolder(), name, error);
        if (!p)
            return false;
        programs.add(name, p);
    }
    // These come from the test's own folder. buildScene picks one of the two by selfLit.
    for (const char* name : {"test_geometry", "test_self_lit"}) {
        Ref<Program> geometry = buildProgram(testShaderFolder(), name, error);
        if (!geometry)
            return false;
        programs.add(name, geometry);
    }
    // The file names are only registry keys here: nothing is read from disk, and each key gets a
    // white texture of its own.
    for (const char* name : {"pointlight.png", "perlin_noise_seamless.jpg", "overlay_1.png"})
        TextureRegistry::instance().add(name, whiteTexture());
    return true;
}

// Returns a reference to the static itself, so that destroyPipelineResources can empty it; the
// next call then creates a new device.
Ref<Device>& sharedTestDevice()
{
    static Ref<Device> device;
    if (!device)
        device = new Device;
    return device;
}

void destroyPipelineResources()
{
    // The device goes first, because it can hold references to objects still bound, which would
    // otherwise outlive the registries.
    sharedTestDevice().reset();
    TextureRegistry::destroyInstance();
    FramebufferRegistry::destroyInstance();
    ProgramRegistry::destroyInstance();
    MeshRegistry::destroyInstance();
}

// ---------------------------------------------------------------- meshes

namespace {

// Six packed floats, 24 bytes; the attribute offsets 0 and 12 in meshOf depend on this layout.
struct Vertex {
    float position[3];
    float normal[3];
};

// Splits the corners a, b, c, d into the triangles a b c and a c d. The normal is stored as given,
// not computed, so the caller must keep it in line with the corner order.
void quad(std::vector<Vertex>& out, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n)
{
    // Counter-clockwise seen from the side the normal points to.
    for (const Vec3* p : {&a, &b, &c, &a, &c, &d})
        out.push_back({{p->x, p->y, p->z}, {n.x, n.y, n.z}});
}

Ref<TestMesh> meshOf(const std::vector<Vertex>& vertices)
{
    Ref<TestMesh> mesh(new TestMesh);
    mesh->buffer = new VertexBuffer;
    mesh->buffer->stride = sizeof(Vertex);
    mesh->buffer->addAttribute(0, VertexSemantic::Position, 3);
    // The normal starts after three floats of 4 bytes each.
    mesh->buffer->addAttribute(12, VertexSemantic::Normal, 3);
    mesh->buffer->create();
    mesh->buffer->bind();
    mesh->buffer->setData(BufferUsage::StaticDraw, ptrdiff_t(vertices.size() * sizeof(Vertex)), vertices.data());
    mesh->buffer->unbind();
    // Counts vertices, not triangles: 6 for the floor and 36 for a box.
    mesh->vertexCount = int32_t(vertices.size());
    return mesh;
}

} // namespace

// A square in the plane y = 0, reaching e to each side of the origin, so 2e wide.
Ref<TestMesh> TestMesh::floor(float e)
{
    std::vector<Vertex> v;
    quad(v, {-e, 0, e}, {e, 0, e}, {e, 0, -e}, {-e, 0, -e}, {0, 1, 0});
    return meshOf(v);
}

// lo must be the smaller corner on each axis; swapping one axis would reverse the winding against
// the stored normals. Faces share no vertices, because each needs its own normal.
Ref<TestMesh> TestMesh::box(const Vec3& lo, const Vec3& hi)
{
    std::vector<Vertex> v;
    quad(v, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 1, 0});
    quad(v, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0, -1, 0});
    quad(v, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {1, 0, 0});
    quad(v, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {-1, 0, 0});
    quad(v, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 0, 1});
    quad(v, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {0, 0, -1});
    return meshOf(v);
}

void TestMesh::draw(const Ref<Device>& device, float)
{
    // Bound through the device, so that its record of the bound buffer stays right.
    device->bindVertexBuffer(buffer);
    gl.DrawArrays(GL_TRIANGLES, 0, vertexCount);
}

// ---------------------------------------------------------------- scene

Ref<Scene> TestScene::buildScene()
{
    Ref<Scene> built(new Scene);
    Ref<Group> root(new Group);
    root->passMask = 1;
    Ref<Camera> eye(new Camera);
    eye->transform.flags = TransformFlag::Translation | TransformFlag::Rotation;
    eye->transform.position = {0, height, 0};
    // A quarter turn, pi / 2, points the camera straight down, which pixelOf relies on.
    eye->transform.rotation = {0, 1.5707963f, 0};
    // The camera hangs beside the root as its sibling, not below it as a child.
    root->setNextSibling(eye);
    built->root = root;

    Ref<ProgramNode> surfaces(new ProgramNode(ProgramRegistry::instance().find(selfLit ? "test_self_lit" : "test_geometry"),
                                              ProgramRegistry::instance().find("depth_geometry")));
    surfaces->passMask = 1;
    appendChild(root, surfaces);
    Ref<TestMesh> ground = TestMesh::floor(floorExtent);
    appendChild(surfaces, ground);
    if (withBox) {
        // Two units wide and one high, hovering two units above the floor.
        Ref<TestMesh> box = TestMesh::box({-1, 2, -1}, {1, 3, 1});
        box->passMask = 1;
        appendChild(surfaces, box);
    }

    // Only the first directional light gets the shadow, since one shadow buffer is bound here;
    // further lights are added without one.
    bool shadowTaken = false;
    for (const Ref<Light>& light : sceneLights) {
        appendChild(root, light);
        if (castShadow && !shadowTaken && light->type() == LightType::Directional) {
            const Ref<Program> apply = ProgramRegistry::instance().find("apply_shadow");
            SamplerBinding binding;
            // The program is set and a new set started before the two binds, whose result is
            // handed on as binding.set.
            binding.setProgram(apply);
            binding.newSet();
            binding.bind("normal_depth", TextureRegistry::instance().find("normal_depth"));
            binding.bind("shadow", TextureRegistry::instance().find("shadow_buffer_1"));
            addShadowLight(light, FramebufferRegistry::instance().find("shadowBuffer1"), apply, binding.set, 90);
            shadowTaken = true;
        }
    }
    return built;
}

// Holds for points on the floor, y = 0; a higher point would appear farther from the centre. With
// height 10 and a picture of 320 x 180, the half height is about 4.142 and the half width 7.364,
// so x = 2, z = 0 gives ndcX 0.2716 and pixel (203, 90).
void TestScene::pixelOf(float x, float z, int32_t width, int32_t pictureHeight, int32_t& px, int32_t& py) const
{
    // Straight down: world x to the right, -z up, half a height of tan(22.5 deg) * height.
    const float halfHeight = std::tan(22.5f * pi / 180) * height;
    const float aspect = float(width) / float(pictureHeight);
    const float ndcX = x / (halfHeight * aspect);
    const float ndcY = -z / halfHeight;
    px = int32_t((ndcX * 0.5f + 0.5f) * float(width));
    // Row 0 is the bottom one, as glReadPixels counts. Nothing is clamped: a point on the top edge
    // gives pictureHeight, one past the last row.
    py = int32_t((ndcY * 0.5f + 0.5f) * float(pictureHeight));
}
