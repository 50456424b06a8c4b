// Models: the nodes that draw RMSH meshes. A mesh is drawn either whole by one
// SimpleModel, which binds its own buffers, or by a Model state node that binds the
// mesh's buffers for its subtree and SubModel children, one per bin, so that each surface
// can sit under its own program and sampler nodes. All of them rely on the scene walk for
// the matrices and on a program above them being current.
#pragma once

#include "assets/Mesh.h"
#include "render/State.h"
#include "scene/Drawable.h"

// One ranged indexed draw of a bin from the buffers bound on the device, with its index
// type and size. Everything that draws part of a mesh (models, worms) draws through it.
void drawIndexedBin(const MeshBin& bin, const Device& device);

// Binds the mesh's vertex and index buffers on the way in; leaves them bound on the way
// out. Pushes nothing onto the state set.
class Model : public State {
public:
    explicit Model(const Ref<Mesh>& mesh) : mesh(mesh) {}

    void apply(StateSet& set) override;
    void restore(StateSet&) override {}

    Ref<Mesh> mesh;
};

// One bin of the mesh bound above it (by a Model): a ranged indexed draw.
class SubModel : public Drawable {
public:
    explicit SubModel(const MeshBin& bin) : bin(bin) {}

    void draw(const Ref<Device>& device, float time) override;

    MeshBin bin;
};

// A whole mesh with its own buffers: every bin in order, indexed or (with `indexed`
// false) as runs of vertices firstIndex .. firstIndex + indexCount - 1.
class SimpleModel : public Drawable {
public:
    SimpleModel(const Ref<Mesh>& mesh, bool indexed) : mesh(mesh), indexed(indexed) {}

    void draw(const Ref<Device>& device, float time) override;

    Ref<Mesh> mesh;
    bool indexed;
};
