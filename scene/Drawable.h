// Drawable: the base of every node the scene walk draws (meshes, particle systems,
// worms, text). The walk sets the model-view family of matrices for the current program
// just before calling draw; binding a program and buffers is up to the nodes above or
// the drawable itself.
#pragma once

#include "render/Device.h"
#include "scene/Node.h"

class Drawable : public Node {
public:
    Drawable() : Node(NodeKind::Drawable) {}

    // Issues the draw calls; `time` is the scene's beat.
    virtual void draw(const Ref<Device>& device, float time) = 0;
};
