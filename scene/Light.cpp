#include "scene/Light.h"

#include "scene/Camera.h"

void ProjectiveLight::updateProjector(const Matrix4& cameraView)
{
    // The lens is a camera lens: square, near 1, far 256.
    const Matrix4 lens = perspective(coneAngle, 1, 1, 256);
    // Clip space [-1, 1] to texture space [0, 1].
    Matrix4 bias = Matrix4::scaling({0.5f, 0.5f, 0.5f});
    bias.at(0, 3) = bias.at(1, 3) = bias.at(2, 3) = 0.5f;
    projector = bias * lens * inverse(transform.world) * inverse(cameraView);
}
