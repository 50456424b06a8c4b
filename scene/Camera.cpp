/*
 * Builds a camera's OpenGL matrices: the lens settings become a frustum looking down -z, and the
 * node's placement is inverted.
 */
#include "scene/Camera.h"
#include "scene/Scalar.h"

#include <cmath>

Matrix4 perspective(float fovDegrees, float aspect, float near, float far)
{
    const float top = std::tan(fovDegrees / 2 * pi / 180) * near;
    const float right = top * aspect;
    Matrix4 p = Matrix4::zero();
    p.at(0, 0) = near / right;
    p.at(1, 1) = near / top;
    p.at(2, 2) = -(far + near) / (far - near);
    p.at(2, 3) = -2 * far * near / (far - near);
    // Copies -z into w for the perspective divide, after which z = -near lands on -1.
    p.at(3, 2) = -1;
    return p;
}

void Camera::updateMatrices(float aspect)
{
    projection = perspective(fov, aspect, near, far);
    view = inverse(Matrix4::translation(transform.position) * Matrix4::rotationHPB(transform.rotation));
}
