// Camera: a node that turns its own position, heading/pitch/bank and lens settings into
// the projection and view matrices a renderer draws with. It takes no part in drawing;
// it does not follow its parent (only its own transform places the view).
#pragma once

#include "scene/Node.h"

class Camera : public Node {
public:
    Camera() : Node(NodeKind::Camera) {}

    // Recomputes projection (symmetric frustum for `aspect` = width / height) and view
    // (inverse of translation * rotation of this node's own transform).
    void updateMatrices(float aspect);

    Matrix4 projection;
    Matrix4 view;
    float fov = 45;   // vertical, degrees
    float near = 1;
    float far = 256;
};

// The symmetric perspective frustum shared by cameras and projective lights.
Matrix4 perspective(float fovDegrees, float aspect, float near, float far);
