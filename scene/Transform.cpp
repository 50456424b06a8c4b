/*
 * Builds a node's local matrix by picking the shortest product for its flags. Factors act on a
 * point from right to left: pivot shift, scale, rotation, translation.
 */
#include "scene/Transform.h"

Matrix4 composeLocal(const Transform& t)
{
    const Vec3 negativePivot{-t.pivot.x, -t.pivot.y, -t.pivot.z};
    switch (t.flags) {
    case 0x00:
        return Matrix4::identity();
    case 0x01:
        return Matrix4::translation(t.position);
    case 0x02:
        return Matrix4::rotationHPB(t.rotation);
    case 0x03:
        return Matrix4::translation(t.position) * Matrix4::rotationHPB(t.rotation);
    case 0x04:
        return Matrix4::scaling(t.scale);
    case 0x05:
        return Matrix4::translation(t.position) * Matrix4::scaling(t.scale);
    case 0x07:
        return Matrix4::translation(t.position) * Matrix4::rotationHPB(t.rotation) * Matrix4::scaling(t.scale);
    case 0x0B:
        return Matrix4::translation(t.position) * Matrix4::rotationHPB(t.rotation) * Matrix4::translation(negativePivot);
    // Flags 0x06, for example, land here and apply position and pivot too, so unflagged fields
    // must hold neutral values to have no effect.
    default:
        return Matrix4::translation(t.position) * Matrix4::rotationHPB(t.rotation) * Matrix4::scaling(t.scale)
             * Matrix4::translation(negativePivot);
    }
}
