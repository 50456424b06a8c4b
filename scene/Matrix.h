// Vectors and matrices shared by the whole engine.
// Matrices are row-major (element [row][column] at index row * N + column) and act on
// column vectors, so a translation lives in the fourth column. Upload to GL is transposed
// by the render device; nothing here knows about GL.
#pragma once

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[row * 4 + column]; }
    float at(int row, int column) const { return m[row * 4 + column]; }

    static Matrix4 identity() { return {}; }
    static Matrix4 zero();
    static Matrix4 translation(const Vec3& v);
    static Matrix4 scaling(const Vec3& v);
    static Matrix4 rotationX(float angle);
    static Matrix4 rotationY(float angle);
    static Matrix4 rotationZ(float angle);
    // Heading, pitch, bank in radians: Ry(-heading) * Rz(-bank) * Rx(-pitch).
    static Matrix4 rotationHPB(const Vec3& headingPitchBank);
};

struct Matrix3 {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    float& at(int row, int column) { return m[row * 3 + column]; }
    float at(int row, int column) const { return m[row * 3 + column]; }

    // The upper-left 3x3 block of a 4x4 matrix.
    static Matrix3 upperLeft(const Matrix4& a);
};

Matrix4 operator*(const Matrix4& a, const Matrix4& b);
Vec4 operator*(const Matrix4& a, const Vec4& v);
Matrix3 operator*(const Matrix3& a, const Matrix3& b);

float determinant(const Matrix4& a);
float determinant(const Matrix3& a);

// Inverse, or the all-zero matrix when |det| <= 1e-7.
Matrix4 inverse(const Matrix4& a);
// Inverse, or the undivided adjugate when |det| <= 1e-7 (keeps normals usable for
// degenerate scales instead of producing infinities).
Matrix3 inverse(const Matrix3& a);

Matrix4 transpose(const Matrix4& a);
Matrix3 transpose(const Matrix3& a);

constexpr float singularDeterminant = 1e-7f;
