// A small lit scene for the GL tests and the benchmark (not part of the show): a grey
// floor seen from straight above, an optional box floating over it, and whatever lights
// a test adds. Registers the render targets, the pipeline's programs and stand-in
// textures the renderer looks up by name.
#pragma once

#include "pipeline/DeferredScene.h"
#include "scene/Drawable.h"

#include <string>

// Fills the registries for a W x H window: render targets, framebuffers, the programs of
// the show's shader folder the pipeline uses, this test's geometry programs and small
// white stand-ins for the image textures. False (with `error`) when something fails.
bool registerPipelineResources(int32_t width, int32_t height, std::string& error);
// Releases the shared device and empties the registries (before the context goes).
void destroyPipelineResources();
// One device for the whole test program, as in the show: its mirror must match the GL
// context's state, which outlives any single test.
Ref<Device>& sharedTestDevice();

// Triangles with positions and normals, drawn from their own buffer.
class TestMesh : public Drawable {
public:
    // An axis-aligned floor square of half-size `extent` at height 0, facing up.
    static Ref<TestMesh> floor(float extent);
    // A closed box between two corners.
    static Ref<TestMesh> box(const Vec3& low, const Vec3& high);

    void draw(const Ref<Device>& device, float time) override;

    Ref<VertexBuffer> buffer;
    int32_t vertexCount = 0;
};

class TestScene : public DeferredScene {
public:
    explicit TestScene(const DeferredLook& look = {}) : DeferredScene(look) {}

    // The camera hangs `height` above the origin looking straight down: the top of the
    // picture is -z, its right +x.
    float height = 20;
    float floorExtent = 10;
    bool withBox = false;
    // Surfaces written as self-lit (like the sky) instead of matte.
    bool selfLit = false;
    // Lights to put into the scene when it is built; a shadow for the first directional
    // light when castShadow is set.
    std::vector<Ref<Light>> sceneLights;
    bool castShadow = false;

    Ref<Scene> buildScene() override;

    // Where world point (x, 0, z) lands in a W x H picture, in pixels from the bottom left.
    void pixelOf(float x, float z, int32_t width, int32_t height, int32_t& px, int32_t& py) const;
};
