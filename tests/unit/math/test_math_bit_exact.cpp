// Clients receive rotations and positions the server computed, so every
// operation must give the same bits as the formulas it is built from: single
// precision, one rounding per operation, terms added left to right, and the
// transcendentals widened to double and rounded back once. The references
// below spell out each rounding step on its own line; a reordered sum, a
// product kept in double or a fused multiply-add shows up as a bit difference
// on some of the random inputs.
#include "server/core/Quaternion.h"
#include "server/core/Vector.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace
{
// Compares representation instead of value, so 0 and -0 differ and a NaN can match a NaN of the
// same bits. The memcpy reads the bits without breaking the aliasing rules.
uint32_t Bits(float f)
{
    uint32_t n;
    memcpy(&n, &f, sizeof(n));
    return n;
}

void ExpectBits(const CVector &a, const CVector &b)
{
    EXPECT_EQ(Bits(a.x), Bits(b.x)) << a.x << " vs " << b.x;
    EXPECT_EQ(Bits(a.y), Bits(b.y)) << a.y << " vs " << b.y;
    EXPECT_EQ(Bits(a.z), Bits(b.z)) << a.z << " vs " << b.z;
}

void ExpectBits(const CQuaternion &a, const CQuaternion &b)
{
    EXPECT_EQ(Bits(a.x), Bits(b.x)) << a.x << " vs " << b.x;
    EXPECT_EQ(Bits(a.y), Bits(b.y)) << a.y << " vs " << b.y;
    EXPECT_EQ(Bits(a.z), Bits(b.z)) << a.z << " vs " << b.z;
    EXPECT_EQ(Bits(a.w), Bits(b.w)) << a.w << " vs " << b.w;
}

// Widen, compute in double, round back once: the three Wide helpers share this pattern, and the
// references use them wherever a float result of a root, sine or cosine is needed.
float WideSqrt(float f)
{
    return static_cast<float>(std::sqrt(static_cast<double>(f)));
}
float WideSin(float f)
{
    return static_cast<float>(std::sin(static_cast<double>(f)));
}
float WideCos(float f)
{
    return static_cast<float>(std::cos(static_cast<double>(f)));
}

// A fixed sequence of floats in [-fRange, fRange], the same on every machine.
class CInputs
{
public:
    float Next(float fRange)
    {
        // The shift keeps 24 bits, which a float holds exactly, and the factor is 2^-24, so fUnit
        // lies in [0, 1) without rounding. An engine output of 2^31 becomes 2^23, then 0.5, and
        // the result is 0. The upper end fRange itself is not reached.
        const float fUnit = static_cast<float>(m_Engine() >> 8) * (1.0f / 16777216.0f);
        return (fUnit * 2.0f - 1.0f) * fRange;
    }
    CVector NextVector(float fRange) { return CVector(Next(fRange), Next(fRange), Next(fRange)); }
    CQuaternion NextQuaternion(float fRange)
    {
        return CQuaternion(Next(fRange), Next(fRange), Next(fRange), Next(fRange));
    }
    // Goes through the Euler constructor under test, so the result has length 1 up to rounding;
    // NextQuaternion gives arbitrary lengths.
    CQuaternion NextRotation() { return CQuaternion(NextVector(3.0f)); }

private:
    // The fixed seed makes a failing case number repeatable. Each test creates its own CInputs, so
    // adding draws to one does not shift the inputs of another.
    std::mt19937 m_Engine{20260419u};
};

constexpr int CASES = 2000;

// (a·b) + (c·d), each product and the sum rounded on their own.
float SumOfProducts(float a, float b, float c, float d)
{
    const float fFirst = a * b;
    const float fSecond = c * d;
    return fFirst + fSecond;
}

CQuaternion ReferenceSetEuler(const CVector &e)
{
    // Half angles, as a quaternion holds the sine and cosine of half the turn. For e = (a, 0, 0)
    // the y and z sines are 0 and their cosines 1, which leaves r.y = sin(a/2) and r.w = cos(a/2).
    const float hx = e.x * 0.5f;
    const float hy = e.y * 0.5f;
    const float hz = e.z * 0.5f;
    const float cx = WideCos(hx), sx = WideSin(hx);
    const float cy = WideCos(hy), sy = WideSin(hy);
    const float cz = WideCos(hz), sz = WideSin(hz);
    float p, q;
    CQuaternion r;
    // Each triple product is built two factors at a time. Pairing the factors differently is equal
    // in algebra but can change the last bit.
    p = cx * cz;
    p = p * sy;
    q = sx * sz;
    q = q * cy;
    r.x = p + q;
    p = cx * sy;
    p = p * sz;
    q = sx * cy;
    q = q * cz;
    r.y = p + q;
    p = cx * cy;
    p = p * sz;
    q = sx * sy;
    q = q * cz;
    // Here and in w the second product is subtracted, while x and y add it. These signs set the
    // order in which the three turns compose.
    r.z = p - q;
    p = cx * cy;
    p = p * cz;
    q = sx * sy;
    q = q * sz;
    r.w = p - q;
    return r;
}

CQuaternion ReferenceNormalise(CQuaternion q)
{
    float fSum = q.x * q.x;
    fSum = fSum + q.y * q.y;
    fSum = fSum + q.z * q.z;
    fSum = fSum + q.w * q.w;
    const float fLength = WideSqrt(fSum);
    // Returns the input untouched, sign bits included. This also catches tiny values: components
    // of 1e-30 have squares too small for a float, so the sum is 0.
    if (fLength == 0.0f)
        return q;
    // Four divisions, not one reciprocal and four multiplications, which would round twice per
    // component.
    return CQuaternion(q.x / fLength, q.y / fLength, q.z / fLength, q.w / fLength);
}

// this = (x1, y1, z1, w1), argument q = (x2, y2, z2, w2).
CQuaternion ReferenceMultiply(const CQuaternion &self, const CQuaternion &arg)
{
    const float x1 = self.x, y1 = self.y, z1 = self.z, w1 = self.w;
    const float x2 = arg.x, y2 = arg.y, z2 = arg.z, w2 = arg.w;
    CQuaternion r;
    float s;
    // The terms z1*y2 and -y1*z2 have the opposite signs to the textbook product self * arg. This
    // is therefore arg * self, which turns by self first and arg second.
    s = SumOfProducts(w1, x2, w2, x1);
    s = s + z1 * y2;
    r.x = s - y1 * z2;
    s = SumOfProducts(w1, y2, w2, y1);
    s = s + x1 * z2;
    r.y = s - x2 * z1;
    s = SumOfProducts(w1, z2, w2, z1);
    s = s + x2 * y1;
    r.z = s - x1 * y2;
    s = w1 * w2;
    s = s - x1 * x2;
    s = s - y1 * y2;
    r.w = s - z1 * z2;
    // Applied to the finished product, so inputs of any length give a unit result unless the
    // product's length is zero.
    return ReferenceNormalise(r);
}

float ReferenceDot(const CQuaternion &a, const CQuaternion &b)
{
    // The order x, y, z, w is part of the contract, because Slerp picks its branch from this
    // value.
    float s = a.x * b.x;
    s = s + a.y * b.y;
    s = s + a.z * b.z;
    return s + a.w * b.w;
}

CQuaternion ReferenceSlerp(const CQuaternion &a, const CQuaternion &b, float t)
{
    float d = ReferenceDot(a, b);
    CQuaternion qa = a;
    if (d < 0.0f)
    {
        // q and -q are the same rotation, so negating a gives the shorter path. Negating d as well
        // keeps it the dot of the pair actually blended.
        qa = CQuaternion(-a.x, -a.y, -a.z, -a.w);
        d = -d;
    }
    float s0, s1;
    // True for d above about 0.995, an angle under 0.1 radian, where dividing by the sine would
    // lose precision. A d that rounding pushed just over 1 lands here too, so acos does not
    // receive it.
    if (1.0f - d < 0.005f)
    {
        s0 = 1.0f - t;
        s1 = t;
    }
    else
    {
        const float fTheta = static_cast<float>(std::acos(static_cast<double>(d)));
        const float fSinTheta = WideSin(fTheta);
        // The reciprocal is rounded once and shared by both weights; dividing each sine directly
        // could give other bits. For an angle of pi/4 and t = 0.5 both weights are 0.3827 /
        // 0.7071, about 0.541.
        const float k = 1.0f / fSinTheta;
        const float fOneMinusT = 1.0f - t;
        s0 = WideSin(fOneMinusT * fTheta);
        s0 = s0 * k;
        s1 = WideSin(t * fTheta);
        s1 = s1 * k;
    }
    const CQuaternion r(SumOfProducts(s0, qa.x, s1, b.x), SumOfProducts(s0, qa.y, s1, b.y),
                        SumOfProducts(s0, qa.z, s1, b.z), SumOfProducts(s0, qa.w, s1, b.w));
    // Linear weights cut the chord and shorten the result: at d = 0.995 and t = 0.5 the length is
    // about 0.9987.
    return ReferenceNormalise(r);
}

CVector ReferenceToEuler(const CQuaternion &q)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    CVector e;
    float n, d;
    // For a turn by a about Y, y = sin(a/2) and w = cos(a/2), so n becomes sin(a) and d becomes
    // cos(a). Passing both to atan2 keeps the quadrant and covers the full ±pi.
    n = w * y - z * x;
    n = 2.0f * n;
    d = 1.0f - (2.0f * y) * y;
    d = d - (2.0f * z) * z;
    e.x = static_cast<float>(std::atan2(static_cast<double>(n), static_cast<double>(d)));
    n = w * x - z * y;
    n = 2.0f * n;
    d = 1.0f - (2.0f * x) * x;
    d = d - (2.0f * z) * z;
    e.y = static_cast<float>(std::atan2(static_cast<double>(n), static_cast<double>(d)));
    float s = SumOfProducts(w, z, x, y);
    s = 2.0f * s;
    // Rounding or a non-unit input can push s out of the arcsine's domain. Both comparisons are
    // false for NaN, so NaN passes through unchanged.
    if (s > 1.0f)
        s = 1.0f;
    if (s < -1.0f)
        s = -1.0f;
    e.z = static_cast<float>(std::asin(static_cast<double>(s)));
    return e;
}

// The rotation matrix of (x, y, z, w) applied to v, one rounding at a time.
CVector ReferenceRotate(float x, float y, float z, float w, const CVector &v)
{
    // The four components arrive separately so that the inverse can be checked by passing negated
    // x, y and z.
    const float xx = (2.0f * x) * x, yy = (2.0f * y) * y, zz = (2.0f * z) * z;
    const float xy = (2.0f * x) * y, xz = (2.0f * x) * z, yz = (2.0f * y) * z;
    const float wx = (2.0f * w) * x, wy = (2.0f * w) * y, wz = (2.0f * w) * z;
    // The entries assume unit length but do not enforce it. For (0, 0, 2, 2), zz and wz are both
    // 8, so m00 is -7 and m10 is 8, no longer a pure rotation.
    const float m00 = (1.0f - yy) - zz, m01 = xy - wz, m02 = xz + wy;
    const float m10 = xy + wz, m11 = (1.0f - xx) - zz, m12 = yz - wx;
    const float m20 = xz - wy, m21 = yz + wx, m22 = (1.0f - xx) - yy;
    float r0 = SumOfProducts(m00, v.x, m01, v.y);
    r0 = r0 + m02 * v.z;
    float r1 = SumOfProducts(m10, v.x, m11, v.y);
    r1 = r1 + m12 * v.z;
    float r2 = SumOfProducts(m20, v.x, m21, v.y);
    r2 = r2 + m22 * v.z;
    return CVector(r0, r1, r2);
}

TEST(MathBitExact, EulerConversionsBothWays)
{
    CInputs inputs;
    for (int i = 0; i < CASES; ++i)
    {
        // 3.5 goes beyond pi, so some angles do not return as given. The test therefore compares
        // ToEuler with its formula and not with e.
        const CVector e = inputs.NextVector(3.5f);
        SCOPED_TRACE(testing::Message() << "case " << i);
        const CQuaternion q(e);
        ExpectBits(q, ReferenceSetEuler(e));
        CQuaternion qSet;
        qSet.SetEuler(e);
        ExpectBits(qSet, ReferenceSetEuler(e));
        ExpectBits(q.ToEuler(), ReferenceToEuler(q));
        // Non-unit input too: ToEuler never normalises.
        const CQuaternion qRaw = inputs.NextQuaternion(1.5f);
        ExpectBits(qRaw.ToEuler(), ReferenceToEuler(qRaw));
    }
}

TEST(MathBitExact, ProductDotAndNormalise)
{
    CInputs inputs;
    for (int i = 0; i < CASES; ++i)
    {
        // Lengths far from 1 make the normalising step change the product, so an error in it
        // cannot hide behind a divisor near 1.
        const CQuaternion a = inputs.NextQuaternion(2.0f);
        const CQuaternion b = inputs.NextQuaternion(2.0f);
        SCOPED_TRACE(testing::Message() << "case " << i);
        CQuaternion product = a;
        product.Multiply(b);
        ExpectBits(product, ReferenceMultiply(a, b));
        EXPECT_EQ(Bits(CQuaternion::Dot(a, b)), Bits(ReferenceDot(a, b)));
        CQuaternion normalised = a;
        normalised.Normalise();
        ExpectBits(normalised, ReferenceNormalise(a));
    }
}

TEST(MathBitExact, SlerpBothBranchesAndBothSigns)
{
    CInputs inputs;
    int nLinear = 0;
    int nFlipped = 0;
    for (int i = 0; i < CASES; ++i)
    {
        const CQuaternion a = inputs.NextRotation();
        // A quarter of the pairs lie close to a and a quarter close to -a, so
        // the linear branch is taken from both signs; the rest are random.
        const float fSign = i % 4 == 0 ? -1.0f : 1.0f;
        // Only x and w are nudged, by at most 0.002 each, which moves the dot by less than 0.003.
        // Such pairs stay inside the 0.005 limit and take the linear branch. Remainder 0 lies near
        // -a, remainder 1 near a, and 2 and 3 are independent rotations.
        const CQuaternion b = i % 4 < 2 ? CQuaternion(fSign * (a.x + inputs.Next(0.002f)), fSign * a.y, fSign * a.z,
                                                      fSign * (a.w + inputs.Next(0.002f)))
                                        : inputs.NextRotation();
        // Shifts [-0.5, 0.5) to [0, 1).
        const float t = inputs.Next(0.5f) + 0.5f;
        const float d = ReferenceDot(a, b);
        // Both counters use the reference's own conditions, so they count the branches it really
        // takes.
        nFlipped += d < 0.0f ? 1 : 0;
        nLinear += 1.0f - std::fabs(d) < 0.005f ? 1 : 0;
        SCOPED_TRACE(testing::Message() << "case " << i);
        CQuaternion r;
        r.Slerp(a, b, t);
        ExpectBits(r, ReferenceSlerp(a, b, t));
    }
    // Guards the inputs, not Slerp. About 1000 of the 2000 pairs are near-parallel, against a
    // bound of 500. The pairs near -a supply just 500 flips, so the random ones must add at least
    // one.
    EXPECT_GT(nLinear, CASES / 4);
    EXPECT_GT(nFlipped, CASES / 4);
}

TEST(MathBitExact, RotateAndInverseRotate)
{
    CInputs inputs;
    for (int i = 0; i < CASES; ++i)
    {
        // Rotations as stored, and raw values: the matrix is used unnormalised.
        const CQuaternion q = i % 2 == 0 ? inputs.NextRotation() : inputs.NextQuaternion(1.2f);
        const CVector v = inputs.NextVector(3000.0f);
        SCOPED_TRACE(testing::Message() << "case " << i);
        ExpectBits(q.Rotate(v), ReferenceRotate(q.x, q.y, q.z, q.w, v));
        // For raw values this is not a true inverse. What is required is the conjugate's matrix,
        // whatever the length.
        ExpectBits(q.InverseRotate(v), ReferenceRotate(-q.x, -q.y, -q.z, q.w, v));
        CVector vInPlace = v;
        q.RotateInPlace(vInPlace);
        ExpectBits(vInPlace, ReferenceRotate(q.x, q.y, q.z, q.w, v));
        // Starts from v again because RotateInPlace has overwritten the vector.
        vInPlace = v;
        q.InverseRotateInPlace(vInPlace);
        ExpectBits(vInPlace, ReferenceRotate(-q.x, -q.y, -q.z, q.w, v));
    }
}

TEST(MathBitExact, VectorLengthsAndCross)
{
    CInputs inputs;
    for (int i = 0; i < CASES; ++i)
    {
        // Squares reach 25 million, beyond 2^24 where floats stop holding every integer, so the
        // sums do round and a changed order can show.
        const CVector a = inputs.NextVector(5000.0f);
        const CVector b = inputs.NextVector(5000.0f);
        SCOPED_TRACE(testing::Message() << "case " << i);
        float fSquared = a.x * a.x;
        fSquared = fSquared + a.y * a.y;
        fSquared = fSquared + a.z * a.z;
        EXPECT_EQ(Bits(a.LengthSquared()), Bits(fSquared));
        EXPECT_EQ(Bits(a.Length()), Bits(WideSqrt(fSquared)));
        const CVector cross(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
        ExpectBits(a.Cross(b), cross);
        CVector inPlace = a;
        ExpectBits(inPlace.CrossInPlace(b), cross);
    }
}
} // namespace
