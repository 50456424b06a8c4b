/*
 * Pins down the conventions of Matrix4 and Matrix3: row-major storage, column vectors multiplied
 * on the right, and the turning direction of each rotation. The other cases cover inverse,
 * transpose and upperLeft, mostly by comparing whole matrices through expectNear. The two inverses
 * treat a singular input differently: the 4x4 one returns zero, the 3x3 one returns the adjugate
 * without dividing. Code that calls either has to expect that result, since no error is reported.
 */
#include "scene/Matrix.h"
#include "scene/Scalar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A tolerance of 0 demands equal elements, though -0 still matches 0.
void expectNear(const Matrix4& a, const Matrix4& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

void expectNear(const Matrix3& a, const Matrix3& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

// A braced list cannot be an operand of *, so this lets the tests write vectors inline.
Vec4 apply(const Matrix4& m, Vec4 v)
{
    return m * v;
}

} // namespace

TEST(Matrix, RowMajorTranslationLivesInTheFourthColumn)
{
    // In row-major order the element at (row, column) is m[row * 4 + column], so the fourth column
    // is m[3], m[7] and m[11].
    const Matrix4 t = Matrix4::translation({1, 2, 3});
    EXPECT_EQ(t.m[3], 1);
    EXPECT_EQ(t.m[7], 2);
    EXPECT_EQ(t.m[11], 3);
    const Vec4 p = apply(t, {1, 1, 1, 1});
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.y, 3);
    EXPECT_FLOAT_EQ(p.z, 4);
}

TEST(Matrix, RotationsAreRightHanded)
{
    struct Case {
        const char* name;
        Matrix4 rotation;
        Vec4 from, to;
    };
    // All vectors have w = 0 and lie on an axis, so a wrong turning direction flips the sign of
    // the result.
    const Case cases[] = {
        {"Rz(90) x->y", Matrix4::rotationZ(pi / 2), {1, 0, 0, 0}, {0, 1, 0, 0}},
        {"Rx(90) y->z", Matrix4::rotationX(pi / 2), {0, 1, 0, 0}, {0, 0, 1, 0}},
        {"Ry(90) z->x", Matrix4::rotationY(pi / 2), {0, 0, 1, 0}, {1, 0, 0, 0}},
        // Heading turns +X towards +Z (the negated Y rotation).
        {"heading 90", Matrix4::rotationHPB({pi / 2, 0, 0}), {1, 0, 0, 0}, {0, 0, 1, 0}},
        // Pitch turns +Z towards +Y, bank turns +Y towards +X.
        {"pitch 90", Matrix4::rotationHPB({0, pi / 2, 0}), {0, 0, 1, 0}, {0, 1, 0, 0}},
        {"bank 90", Matrix4::rotationHPB({0, 0, pi / 2}), {0, 1, 0, 0}, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vec4 r = apply(c.rotation, c.from);
        EXPECT_NEAR(r.x, c.to.x, 1e-6f) << c.name;
        EXPECT_NEAR(r.y, c.to.y, 1e-6f) << c.name;
        EXPECT_NEAR(r.z, c.to.z, 1e-6f) << c.name;
    }
}

TEST(Matrix, HeadingPitchBankOrder)
{
    // Ry(-h) * Rz(-b) * Rx(-p): pitch acts first on the vector, heading last.
    const Vec3 hpb{0.3f, -0.7f, 1.1f};
    // The vector's fields are heading, pitch and bank, while the product runs heading, bank,
    // pitch. Three different non-zero angles make a swapped order visible.
    const Matrix4 expected = Matrix4::rotationY(-hpb.x) * Matrix4::rotationZ(-hpb.z) * Matrix4::rotationX(-hpb.y);
    expectNear(Matrix4::rotationHPB(hpb), expected);
}

TEST(Matrix, InverseOfRegularMatrix)
{
    // The determinant is 2 * 3 * 0.5 = 3, well away from the singular case, and the uneven scale
    // keeps the inverse from being a plain transpose.
    const Matrix4 a = Matrix4::translation({1, -2, 5}) * Matrix4::rotationHPB({0.4f, 1.2f, -0.3f})
                    * Matrix4::scaling({2, 3, 0.5f});
    expectNear(a * inverse(a), Matrix4::identity());
    expectNear(inverse(a) * a, Matrix4::identity());
}

TEST(Matrix, SingularFourByFourInverseIsZero)
{
    // A zero scale on one axis makes the determinant 0.
    const Matrix4 flat = Matrix4::scaling({1, 0, 1});
    expectNear(inverse(flat), Matrix4::zero(), 0);
    // Just inside the threshold: det = 1e-8.
    expectNear(inverse(Matrix4::scaling({1e-4f, 1e-4f, 1})), Matrix4::zero(), 0);
}

TEST(Matrix, ThreeByThreeInverse)
{
    Matrix3 a;
    // Rows (2, 1, 0), (0, 3, 1), (1, 0, 4) have determinant 2 * 12 + 1 = 25. The matrix is not
    // symmetric, so an adjugate left untransposed would fail.
    const float values[9] = {2, 1, 0, 0, 3, 1, 1, 0, 4};
    for (int i = 0; i < 9; ++i)
        a.m[i] = values[i];
    // A default Matrix3 is the identity, which is also why the next test writes only diagonal
    // elements.
    expectNear(a * inverse(a), Matrix3{});
}

TEST(Matrix, SingularThreeByThreeGivesTheUndividedAdjugate)
{
    // diag(2, 3, 0): det 0, adjugate diag(0, 0, 6), worked out by hand.
    Matrix3 a;
    a.at(0, 0) = 2;
    a.at(1, 1) = 3;
    a.at(2, 2) = 0;
    Matrix3 adjugate;
    adjugate.at(0, 0) = 0;
    adjugate.at(1, 1) = 0;
    adjugate.at(2, 2) = 6;
    expectNear(inverse(a), adjugate, 0);
}

TEST(Matrix, UpperLeftAndTranspose)
{
    // With the translation on the right, the fourth column holds the rotated (4, 5, 6). It is not
    // zero, so a copy that strays into that column gives different values.
    const Matrix4 r = Matrix4::rotationHPB({0.5f, 0.2f, 0.1f}) * Matrix4::translation({4, 5, 6});
    const Matrix3 upper = Matrix3::upperLeft(r);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(upper.at(row, column), r.at(row, column));
    // Transposing only moves elements, so two passes must give back exactly the same floats.
    expectNear(transpose(transpose(r)), r, 0);
    EXPECT_EQ(transpose(r).at(3, 0), r.at(0, 3));
}
