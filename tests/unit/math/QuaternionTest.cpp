/*
 * Checks the quaternion class by value: setters, conversion to and from Euler angles, normalising,
 * products, interpolation and vector rotation. Results that must come out exactly go through
 * ExpectSame, while chained or rounded ones go through the two ExpectNear overloads. Later cases
 * lean on earlier ones, since the Euler constructor supplies most rotations and Rotate is what
 * shows the order in which they compose. Where a case depends on a property of its input, an
 * ASSERT checks that first, so the test cannot pass without reaching the branch it is about.
 */
#include "server/core/Quaternion.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{

constexpr float kPi = 3.14159265358979f;
// Roughly seventeen float steps at 1.0, enough for a few chained roundings on unit components.
constexpr float kTolerance = 2e-6f;

// The sine is taken in double and rounded once. The axis test compares against it with ==, so a
// single-precision sine that differed in the last bit would fail there.
float WideSin(float f)
{
    return static_cast<float>(std::sin(static_cast<double>(f)));
}
float WideCos(float f)
{
    return static_cast<float>(std::cos(static_cast<double>(f)));
}

// The default is looser than for quaternions because rotated vectors have larger components and
// pass through more operations.
void ExpectNear(const CVector &a, const CVector &b, float fTolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, fTolerance);
    EXPECT_NEAR(a.y, b.y, fTolerance);
    EXPECT_NEAR(a.z, b.z, fTolerance);
}

void ExpectNear(const CQuaternion &a, const CQuaternion &b, float fTolerance = kTolerance)
{
    EXPECT_NEAR(a.x, b.x, fTolerance);
    EXPECT_NEAR(a.y, b.y, fTolerance);
    EXPECT_NEAR(a.z, b.z, fTolerance);
    EXPECT_NEAR(a.w, b.w, fTolerance);
}

// Float equality takes 0 and -0 as the same and fails on NaN, so signs of zero go unnoticed here.
void ExpectSame(const CQuaternion &a, const CQuaternion &b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(a.w, b.w);
}

float Length(const CQuaternion &q)
{
    return std::sqrt(CQuaternion::Dot(q, q));
}

TEST(Quaternion, DefaultAndSetStoreValuesUnchanged)
{
    ExpectSame(CQuaternion(), CQuaternion(0, 0, 0, 1));
    CQuaternion q;
    // Length 5 on purpose: a Set that normalised would store (0.6, 0.8, 0, 0) instead.
    q.Set(3, 4, 0, 0);
    ExpectSame(q, CQuaternion(3, 4, 0, 0));
    q.SetIdentity();
    ExpectSame(q, CQuaternion(0, 0, 0, 1));
    q.Set(1, -2, 3, 4);
    q.Conjugate();
    ExpectSame(q, CQuaternion(-1, 2, -3, 4));
    q.Scale(0.5f);
    ExpectSame(q, CQuaternion(-0.5f, 1, -1.5f, 2));
}

TEST(Quaternion, ZeroEulerIsExactIdentityAndBack)
{
    ExpectSame(CQuaternion(CVector(0, 0, 0)), CQuaternion(0, 0, 0, 1));
    const CVector e = CQuaternion().ToEuler();
    EXPECT_EQ(e.x, 0.0f);
    EXPECT_EQ(e.y, 0.0f);
    EXPECT_EQ(e.z, 0.0f);
}

TEST(Quaternion, EachEulerComponentRotatesAboutItsOwnAxis)
{
    const float angles[] = {0.3f, -1.2f, 2.9f};
    for (float a : angles)
    {
        const float s = WideSin(a * 0.5f);
        const float c = WideCos(a * 0.5f);
        // The Euler x component turns about the Y axis and the y component about the X axis; only
        // z matches its own letter. Swapping the first two breaks these lines.
        ExpectSame(CQuaternion(CVector(a, 0, 0)), CQuaternion(0, s, 0, c));
        ExpectSame(CQuaternion(CVector(0, a, 0)), CQuaternion(s, 0, 0, c));
        ExpectSame(CQuaternion(CVector(0, 0, a)), CQuaternion(0, 0, s, c));
    }
    // A quarter turn about each axis, applied to vectors.
    const float q = kPi / 2;
    // Euler y is a turn about X, which carries +Y to +Z. The three lines together also fix the
    // direction of positive turns.
    ExpectNear(CQuaternion(CVector(0, q, 0)).Rotate(CVector(0, 1, 0)), CVector(0, 0, 1));
    ExpectNear(CQuaternion(CVector(0, 0, q)).Rotate(CVector(1, 0, 0)), CVector(0, 1, 0));
    ExpectNear(CQuaternion(CVector(q, 0, 0)).Rotate(CVector(0, 0, 1)), CVector(1, 0, 0));
}

TEST(Quaternion, EulerComposesXThenZThenY)
{
    const CVector e(0.7f, -0.4f, 1.1f);
    const CQuaternion qAll(e);
    const CQuaternion qY(CVector(e.x, 0, 0));
    const CQuaternion qX(CVector(0, e.y, 0));
    const CQuaternion qZ(CVector(0, 0, e.z));
    const CVector v(1.0f, 2.0f, -3.0f);
    // The innermost call acts first: the turn about X, then Z, then Y. The names qX and qY follow
    // the axis turned about, so qY is built from e.x.
    ExpectNear(qAll.Rotate(v), qY.Rotate(qZ.Rotate(qX.Rotate(v))));
}

TEST(Quaternion, ToEulerInvertsSetEulerInPrincipalRanges)
{
    // The x and y angles stay inside ±pi and z inside ±pi/2, because other angles come back as a
    // different but equivalent triple. At z = 1.5 the slope of the arcsine is about 14, which
    // magnifies rounding and explains the wide 2e-4 tolerance.
    const float xs[] = {-3.1f, -1.0f, 0.0f, 0.5f, 3.1f};
    const float ys[] = {-3.1f, -0.2f, 0.0f, 2.0f, 3.1f};
    const float zs[] = {-1.5f, -0.7f, 0.0f, 0.9f, 1.5f};
    for (float fX : xs)
        for (float fY : ys)
            for (float fZ : zs)
            {
                const CVector e(fX, fY, fZ);
                SCOPED_TRACE(testing::Message() << fX << ", " << fY << ", " << fZ);
                ExpectNear(CQuaternion(e).ToEuler(), e, 2e-4f);
            }
}

TEST(Quaternion, ToEulerClampsSineJustPastOne)
{
    // A rounded quarter turn about Z: 2*(w*z) is 1.0000001 in single precision.
    const float f = 0.70710683f;
    // Without a value above 1 the clamp would not be exercised; an arcsine of such a value is NaN.
    ASSERT_GT(2.0f * (f * f), 1.0f);
    const CVector e = CQuaternion(0, 0, f, f).ToEuler();
    EXPECT_EQ(e.z, static_cast<float>(std::asin(1.0)));
    EXPECT_EQ(CQuaternion(0, 0, -f, f).ToEuler().z, static_cast<float>(std::asin(-1.0)));
    // Far past one as well (non-unit input), and NaN stays NaN.
    EXPECT_EQ(CQuaternion(0, 0, 2, 2).ToEuler().z, static_cast<float>(std::asin(1.0)));
    // NaN compares false with both bounds, so a clamp made of two comparisons lets it through. One
    // that turned it into a bound would hide a broken rotation.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(CQuaternion(0, 0, fNaN, 1).ToEuler().z));
}

TEST(Quaternion, NormaliseLeavesZeroAndDividesOthers)
{
    // Dividing by a zero length would give 0/0, which is NaN in each component.
    CQuaternion q(0, 0, 0, 0);
    q.Normalise();
    ExpectSame(q, CQuaternion(0, 0, 0, 0));
    q.Set(0, 3, 0, 4);
    q.Normalise();
    ExpectSame(q, CQuaternion(0, 0.6f, 0, 0.8f));
}

TEST(Quaternion, MultiplyAppliesArgumentAfterAndNormalises)
{
    const CQuaternion unit(CVector(0.3f, 1.2f, -0.5f));
    CQuaternion q = unit;
    q.Multiply(CQuaternion());
    ExpectNear(q, unit);

    const CQuaternion first(CVector(0, 0.8f, 0));
    const CQuaternion then(CVector(0, 0, 1.3f));
    CQuaternion both = first;
    // The argument is the later rotation: first.Multiply(then) turns by first and then by then.
    both.Multiply(then);
    const CVector v(1, -2, 0.5f);
    ExpectNear(both.Rotate(v), then.Rotate(first.Rotate(v)));

    // The raw product has length sqrt(8) * sqrt(2) = 4, so a length of 1 shows that Multiply
    // normalises.
    CQuaternion big(0, 0, 2, 2);
    big.Multiply(CQuaternion(1, 0, 0, 1));
    EXPECT_NEAR(Length(big), 1.0f, kTolerance);

    CQuaternion zero(0, 0, 0, 0);
    zero.Multiply(CQuaternion(0.5f, 0.5f, 0.5f, 0.5f));
    ExpectSame(zero, CQuaternion(0, 0, 0, 0));
}

TEST(Quaternion, SlerpEndpointsAndShortWay)
{
    const CQuaternion a(CVector(0.2f, 0.4f, -0.3f));
    const CQuaternion b(CVector(1.5f, -0.6f, 0.9f));
    // A non-negative dot means the plain path from a to b is already the short one, so no sign
    // flip is involved yet.
    ASSERT_GE(CQuaternion::Dot(a, b), 0.0f);
    CQuaternion r;
    r.Slerp(a, b, 0.0f);
    ExpectNear(r, a);
    r.Slerp(a, b, 1.0f);
    ExpectNear(r, b);

    // -a is the same rotation as a: the interpolation starts from -a instead.
    const CQuaternion aFar(-a.x, -a.y, -a.z, -a.w);
    ASSERT_LT(CQuaternion::Dot(aFar, b), 0.0f);
    r.Slerp(aFar, b, 0.0f);
    // The comparison is by component, so it tells a from -a although both stand for the same
    // rotation.
    ExpectNear(r, a);
    r.Slerp(aFar, b, 1.0f);
    ExpectNear(r, b);

    // Halfway between identity and a quarter turn about Z is an eighth turn.
    r.Slerp(CQuaternion(), CQuaternion(CVector(0, 0, kPi / 2)), 0.5f);
    // Expected are z = sin(pi/8), about 0.3827, and w = cos(pi/8), about 0.9239.
    ExpectNear(r, CQuaternion(CVector(0, 0, kPi / 4)));
}

TEST(Quaternion, SlerpOfEqualRotationsIsTheSameForAnyT)
{
    // The angle between equal inputs is about zero, so weights divided by its sine would blow up.
    const CQuaternion a(CVector(0.2f, 0.4f, -0.3f));
    const float ts[] = {0.0f, 0.25f, 0.5f, 1.0f};
    for (float t : ts)
    {
        CQuaternion r;
        r.Slerp(a, a, t);
        ExpectNear(r, a, 1e-6f);
    }
}

TEST(Quaternion, RotateByIdentityAndInverseRoundTrip)
{
    const CVector v(3.5f, -1.25f, 8.0f);
    const CVector r = CQuaternion().Rotate(v);
    EXPECT_EQ(r.x, v.x);
    EXPECT_EQ(r.y, v.y);
    EXPECT_EQ(r.z, v.z);

    const CVector eulers[] = {CVector(0.5f, 0.1f, -1.0f), CVector(-2.9f, 3.0f, 1.4f), CVector(1, 1, 1)};
    for (const CVector &e : eulers)
    {
        const CQuaternion q(e);
        // The tolerance is scaled by 8, the largest component of v, as float error grows with
        // magnitude.
        ExpectNear(q.InverseRotate(q.Rotate(v)), v, 1e-5f * 8);
        CVector w = v;
        // The result is read from w, so both calls must work on w itself; turning a copy back
        // would leave w rotated.
        q.InverseRotateInPlace(q.RotateInPlace(w));
        ExpectNear(w, v, 1e-5f * 8);
    }
}

TEST(Quaternion, InverseRotateIsRotateByConjugate)
{
    CQuaternion q(CVector(0.9f, -0.3f, 0.4f));
    const CVector v(1, 2, 3);
    // Taken before Conjugate, which changes q in place.
    const CVector vInverse = q.InverseRotate(v);
    q.Conjugate();
    const CVector vConjugate = q.Rotate(v);
    EXPECT_EQ(vInverse.x, vConjugate.x);
    EXPECT_EQ(vInverse.y, vConjugate.y);
    EXPECT_EQ(vInverse.z, vConjugate.z);
}

} // namespace
