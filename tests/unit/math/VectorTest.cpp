/*
 * Checks the vector class with inputs whose results can be worked out by hand and mostly compared
 * exactly. Each arithmetic operation is run in its form that returns a new vector and in its form
 * that changes the object, and both must match one expected value. The remaining cases cover
 * signed zeros, NaN, division by zero and the rounding of lengths, where plain equality is backed
 * by sign-bit or NaN checks.
 */
#include "server/core/Vector.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{

void ExpectSame(const CVector &a, const CVector &b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

// Equality alone cannot tell -0 from 0, hence the sign bit as well.
bool AllNegativeZero(const CVector &v)
{
    return v.x == 0.0f && std::signbit(v.x) && v.y == 0.0f && std::signbit(v.y) && v.z == 0.0f && std::signbit(v.z);
}

TEST(Vector, DefaultIsZeroAndBasicSetters)
{
    CVector v;
    ExpectSame(v, CVector(0, 0, 0));
    v.SetAll(2.5f);
    ExpectSame(v, CVector(2.5f, 2.5f, 2.5f));
    v.Assign(CVector(1, 2, 3));
    ExpectSame(v, CVector(1, 2, 3));
    ExpectSame(v.Zero(), CVector(0, 0, 0));
}

TEST(Vector, InPlaceAndNewFormsAgreeAndLeaveOperandsAlone)
{
    const CVector a(1.5f, -2.0f, 4.0f);
    const CVector b(0.25f, 3.0f, -8.0f);
    // One row per operation. For Cross, x is (-2)(-8) - 4*3 = 4, y is 4*0.25 - 1.5*(-8) = 13 and z
    // is 1.5*3 - (-2)*0.25 = 5.
    struct SCase
    {
        const char *szName;
        CVector vecNew;
        CVector vecInPlace;
        CVector vecExpected;
    };
    // The in-place forms run on copies, so a and b stay usable for later rows. The numbers are
    // exact in binary, which is why the results can be compared with ==.
    const SCase cases[] = {
        {"Sum", a.Sum(b), CVector(a).Add(b), CVector(1.75f, 1.0f, -4.0f)},
        {"SumScalar", a.SumScalar(1.0f), CVector(a).AddScalar(1.0f), CVector(2.5f, -1.0f, 5.0f)},
        {"Difference", a.Difference(b), CVector(a).Subtract(b), CVector(1.25f, -5.0f, 12.0f)},
        {"DifferenceScalar", a.DifferenceScalar(0.5f), CVector(a).SubtractScalar(0.5f), CVector(1.0f, -2.5f, 3.5f)},
        {"Scaled", a.Scaled(-2.0f), CVector(a).Scale(-2.0f), CVector(-3.0f, 4.0f, -8.0f)},
        {"Divided", a.Divided(4.0f), CVector(a).Divide(4.0f), CVector(0.375f, -0.5f, 1.0f)},
        {"Cross", a.Cross(b), CVector(a).CrossInPlace(b), CVector(4.0f, 13.0f, 5.0f)},
    };
    for (const SCase &c : cases)
    {
        SCOPED_TRACE(c.szName);
        ExpectSame(c.vecNew, c.vecExpected);
        ExpectSame(c.vecInPlace, c.vecExpected);
    }
    // Checked after all rows have run, so an operation that wrote to its operand shows up.
    ExpectSame(a, CVector(1.5f, -2.0f, 4.0f));
    ExpectSame(b, CVector(0.25f, 3.0f, -8.0f));
}

TEST(Vector, DivisionByEitherZeroGivesZeroVector)
{
    // -0.0f equals 0.0f in a comparison but has its own sign bit, so both are tried.
    const float divisors[] = {0.0f, -0.0f};
    const CVector vectors[] = {CVector(0, 0, 0), CVector(1, -2, 3),
                               CVector(std::numeric_limits<float>::infinity(), -1e30f, 7)};
    for (float fDivisor : divisors)
    {
        for (const CVector &v : vectors)
        {
            const CVector r = v.Divided(fDivisor);
            ExpectSame(r, CVector(0, 0, 0));
            // ExpectSame would accept -0, which is what scaling -2 by zero would leave.
            EXPECT_FALSE(std::signbit(r.x) || std::signbit(r.y) || std::signbit(r.z));
            CVector w = v;
            ExpectSame(w.Divide(fDivisor), CVector(0, 0, 0));
        }
    }
}

TEST(Vector, DivisionByNaNGivesNaN)
{
    // NaN is not equal to zero, so it must not end in the zero-divisor case. The 0 component
    // matters too: 0 / NaN is NaN.
    const CVector r = CVector(1, 0, -1).Divided(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(r.x));
    EXPECT_TRUE(std::isnan(r.y));
    EXPECT_TRUE(std::isnan(r.z));
}

TEST(Vector, NegatedFlipsEverySignBit)
{
    // Computing 0 - x would give +0 for a zero component; only a real negation gives -0.
    EXPECT_TRUE(AllNegativeZero(CVector(0, 0, 0).Negated()));
    const CVector r = CVector(-0.0f, 1.0f, -2.0f).Negated();
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_FALSE(std::signbit(r.x));
    EXPECT_EQ(r.y, -1.0f);
    EXPECT_EQ(r.z, 2.0f);
}

TEST(Vector, CrossInPlaceUsesComponentsFromBeforeTheOperation)
{
    // Crossing with itself is zero only when no component is overwritten early.
    CVector v(1.0f, 2.0f, 3.0f);
    ExpectSame(v.CrossInPlace(v), CVector(0, 0, 0));
    // Fixes the handedness: X cross Y is +Z, and swapped operands would give -Z.
    ExpectSame(CVector(1, 0, 0).Cross(CVector(0, 1, 0)), CVector(0, 0, 1));
    ExpectSame(CVector(0, 1, 0).Cross(CVector(0, 0, 1)), CVector(1, 0, 0));
}

TEST(Vector, LengthIsSinglePrecisionSumRootedInDouble)
{
    EXPECT_EQ(CVector(3, 4, 12).LengthSquared(), 169.0f);
    EXPECT_EQ(CVector(3, 4, 12).Length(), 13.0f);
    const CVector u(0.1f, 0.2f, 0.3f);
    // 0.1, 0.2 and 0.3 are inexact in binary, so this sum repeats the float roundings, left to
    // right, before the root is taken in double.
    const float fSq = 0.1f * 0.1f + 0.2f * 0.2f + 0.3f * 0.3f;
    EXPECT_EQ(u.Length(), static_cast<float>(std::sqrt(static_cast<double>(fSq))));
}

} // namespace
