/*
 * Builds, multiplies and inverts row-major matrices that act on column vectors. The translation,
 * scaling and rotation builders start from the identity a default-constructed matrix holds and
 * overwrite just the elements that differ. Both inverses rest on transposed cofactors divided by
 * the determinant, and both compare its size with singularDeterminant before dividing, but they
 * fall back differently. Operands are never modified; results come back by value.
 */
#include "scene/Matrix.h"

#include <cmath>

Matrix4 Matrix4::zero()
{
    // Starts as the identity, so the ones on the diagonal have to be cleared.
    Matrix4 r;
    for (float& e : r.m)
        e = 0;
    return r;
}

Matrix4 Matrix4::translation(const Vec3& v)
{
    Matrix4 r;
    r.at(0, 3) = v.x;
    r.at(1, 3) = v.y;
    r.at(2, 3) = v.z;
    return r;
}

Matrix4 Matrix4::scaling(const Vec3& v)
{
    Matrix4 r;
    r.at(0, 0) = v.x;
    r.at(1, 1) = v.y;
    r.at(2, 2) = v.z;
    return r;
}

Matrix4 Matrix4::rotationX(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix4 r;
    r.at(1, 1) = c;
    r.at(1, 2) = -s;
    r.at(2, 1) = s;
    r.at(2, 2) = c;
    return r;
}

Matrix4 Matrix4::rotationY(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix4 r;
    r.at(0, 0) = c;
    // The minus sits below the diagonal here, unlike in the X and Z rotations: a positive quarter
    // turn takes +z to +x.
    r.at(0, 2) = s;
    r.at(2, 0) = -s;
    r.at(2, 2) = c;
    return r;
}

Matrix4 Matrix4::rotationZ(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix4 r;
    r.at(0, 0) = c;
    r.at(0, 1) = -s;
    r.at(1, 0) = s;
    r.at(1, 1) = c;
    return r;
}

Matrix4 Matrix4::rotationHPB(const Vec3& hpb)
{
    // The rightmost factor acts first: pitch about X, then bank about Z, then heading about Y.
    // Rotations do not commute in general, so reordering the factors changes the orientation.
    return rotationY(-hpb.x) * rotationZ(-hpb.z) * rotationX(-hpb.y);
}

Matrix3 Matrix3::upperLeft(const Matrix4& a)
{
    Matrix3 r;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            r.at(row, column) = a.at(row, column);
    return r;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.at(row, k) * b.at(k, column);
            r.at(row, column) = sum;
        }
    return r;
}

Vec4 operator*(const Matrix4& a, const Vec4& v)
{
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    // With w = 1 a point picks up the translation column, with w = 0 a direction does not. No
    // divide by w follows.
    for (int row = 0; row < 4; ++row)
        out[row] = a.at(row, 0) * in[0] + a.at(row, 1) * in[1] + a.at(row, 2) * in[2] + a.at(row, 3) * in[3];
    return {out[0], out[1], out[2], out[3]};
}

Matrix3 operator*(const Matrix3& a, const Matrix3& b)
{
    Matrix3 r;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            float sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += a.at(row, k) * b.at(k, column);
            r.at(row, column) = sum;
        }
    return r;
}

namespace {

// Cofactor of element (row, column) of a 4x4 matrix: signed 3x3 minor.
float cofactor(const Matrix4& a, int row, int column)
{
    float minor[9];
    int n = 0;
    for (int r = 0; r < 4; ++r) {
        if (r == row)
            continue;
        for (int c = 0; c < 4; ++c)
            if (c != column)
                minor[n++] = a.at(r, c);
    }
    const float det = minor[0] * (minor[4] * minor[8] - minor[5] * minor[7])
                    - minor[1] * (minor[3] * minor[8] - minor[5] * minor[6])
                    + minor[2] * (minor[3] * minor[7] - minor[4] * minor[6]);
    // Signs alternate like a chessboard: (0, 1) has an odd index sum and is negated, (1, 1) is
    // not.
    return ((row + column) & 1) ? -det : det;
}

Matrix3 adjugate(const Matrix3& a)
{
    Matrix3 r;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Transposed cofactor: (i, j) of the adjugate is the cofactor of (j, i).
            const int r0 = (column + 1) % 3, r1 = (column + 2) % 3;
            const int c0 = (row + 1) % 3, c1 = (row + 2) % 3;
            // The wrapping indices already carry the cofactor's sign, so none is applied. For (0,
            // 1) the rows are 2, 0 and the columns 1, 2, giving a21 * a02 - a22 * a01.
            r.at(row, column) = a.at(r0, c0) * a.at(r1, c1) - a.at(r0, c1) * a.at(r1, c0);
        }
    return r;
}

} // namespace

float determinant(const Matrix4& a)
{
    float det = 0;
    for (int column = 0; column < 4; ++column)
        det += a.at(0, column) * cofactor(a, 0, column);
    return det;
}

float determinant(const Matrix3& a)
{
    return a.at(0, 0) * (a.at(1, 1) * a.at(2, 2) - a.at(1, 2) * a.at(2, 1))
         - a.at(0, 1) * (a.at(1, 0) * a.at(2, 2) - a.at(1, 2) * a.at(2, 0))
         + a.at(0, 2) * (a.at(1, 0) * a.at(2, 1) - a.at(1, 1) * a.at(2, 0));
}

Matrix4 inverse(const Matrix4& a)
{
    const float det = determinant(a);
    // The limit is absolute, so small scales count as singular: a uniform scale of 0.004 has
    // determinant 6.4e-8 and yields zeros, 0.005 has 1.25e-7 and is inverted.
    if (std::fabs(det) <= singularDeterminant)
        return Matrix4::zero();
    Matrix4 r;
    const float scale = 1.0f / det;
    // Passing (column, row) to cofactor does the transposing.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            r.at(row, column) = cofactor(a, column, row) * scale;
    return r;
}

Matrix3 inverse(const Matrix3& a)
{
    Matrix3 r = adjugate(a);
    const float det = determinant(a);
    // For a scale of (1, 1, 0) the adjugate is diag(0, 0, 1), which still gives a usable normal
    // direction along z.
    if (std::fabs(det) <= singularDeterminant)
        return r;
    for (float& e : r.m)
        e /= det;
    return r;
}

Matrix4 transpose(const Matrix4& a)
{
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            r.at(row, column) = a.at(column, row);
    return r;
}

Matrix3 transpose(const Matrix3& a)
{
    Matrix3 r;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            r.at(row, column) = a.at(column, row);
    return r;
}
