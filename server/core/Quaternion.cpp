/*
 * Builds rotations from Euler angles, chains and blends them, reads the angles back and turns
 * vectors. The four rotate methods share one matrix routine, and the inverse pair feeds it the
 * negated vector part. That routine and ToEuler use formulas that hold only at unit length and do
 * not check it, so after Set or Scale a caller may need Normalise first.
 */
#include "server/core/Quaternion.h"

#include <cmath>

// Transcendentals are evaluated in double and rounded back once, so results
// do not depend on the float overloads of the C library.
static float WideSqrt(float f)
{
    return static_cast<float>(std::sqrt(static_cast<double>(f)));
}
static float WideSin(float f)
{
    return static_cast<float>(std::sin(static_cast<double>(f)));
}
static float WideCos(float f)
{
    return static_cast<float>(std::cos(static_cast<double>(f)));
}
static float WideAsin(float f)
{
    return static_cast<float>(std::asin(static_cast<double>(f)));
}
static float WideAcos(float f)
{
    return static_cast<float>(std::acos(static_cast<double>(f)));
}
static float WideAtan2(float fY, float fX)
{
    return static_cast<float>(std::atan2(static_cast<double>(fY), static_cast<double>(fX)));
}

// The rotation matrix of (x, y, z, w) applied to v, without normalising first.
static CVector RotateByComponents(float x, float y, float z, float w, const CVector &v)
{
    // Rows of the matrix. A quarter turn about Z, (0, 0, 0.7071, 0.7071), gives fXX = 0, fXY = -1,
    // fYX = 1, fYY = 0, so (1, 0, 0) becomes (0, 1, 0).
    const float fXX = 1.0f - 2.0f * y * y - 2.0f * z * z;
    const float fXY = 2.0f * x * y - 2.0f * w * z;
    const float fXZ = 2.0f * x * z + 2.0f * w * y;
    const float fYX = 2.0f * x * y + 2.0f * w * z;
    const float fYY = 1.0f - 2.0f * x * x - 2.0f * z * z;
    const float fYZ = 2.0f * y * z - 2.0f * w * x;
    const float fZX = 2.0f * x * z - 2.0f * w * y;
    const float fZY = 2.0f * y * z + 2.0f * w * x;
    const float fZZ = 1.0f - 2.0f * x * x - 2.0f * y * y;
    return CVector(fXX * v.x + fXY * v.y + fXZ * v.z, fYX * v.x + fYY * v.y + fYZ * v.z,
                   fZX * v.x + fZY * v.y + fZZ * v.z);
}

void CQuaternion::Set(float fX, float fY, float fZ, float fW)
{
    x = fX;
    y = fY;
    z = fZ;
    w = fW;
}

void CQuaternion::SetEuler(const CVector &vecEuler)
{
    const float fHalfX = vecEuler.x * 0.5f;
    const float fHalfY = vecEuler.y * 0.5f;
    const float fHalfZ = vecEuler.z * 0.5f;
    const float cx = WideCos(fHalfX), sx = WideSin(fHalfX);
    const float cy = WideCos(fHalfY), sy = WideSin(fHalfY);
    const float cz = WideCos(fHalfZ), sz = WideSin(fHalfZ);
    // The product Y * Z * X of three single-axis quaternions, written out. cx and sx belong to the
    // Y axis, cy and sy to the X axis, so a pure vecEuler.y ends up in x alone.
    x = cx * cz * sy + sx * sz * cy;
    y = cx * sy * sz + sx * cy * cz;
    z = cx * cy * sz - sx * sy * cz;
    w = cx * cy * cz - sx * sy * sz;
}

void CQuaternion::SetIdentity()
{
    Set(0.0f, 0.0f, 0.0f, 1.0f);
}

float CQuaternion::Dot(const CQuaternion &a, const CQuaternion &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Equals the inverse rotation only at unit length.
void CQuaternion::Conjugate()
{
    x = -x;
    y = -y;
    z = -z;
}

void CQuaternion::Scale(float fFactor)
{
    x *= fFactor;
    y *= fFactor;
    z *= fFactor;
    w *= fFactor;
}

void CQuaternion::Normalise()
{
    const float fLength = WideSqrt(x * x + y * y + z * z + w * w);
    // A zero quaternion has no direction; it stays zero instead of becoming NaN.
    if (fLength == 0.0f)
        return;
    x /= fLength;
    y /= fLength;
    z /= fLength;
    w /= fLength;
}

void CQuaternion::Multiply(const CQuaternion &q)
{
    // Both operands are copied first: each new component needs the old ones, and q may be this
    // object.
    const float x1 = x, y1 = y, z1 = z, w1 = w;
    const float x2 = q.x, y2 = q.y, z2 = q.z, w2 = q.w;
    x = w1 * x2 + w2 * x1 + z1 * y2 - y1 * z2;
    y = w1 * y2 + w2 * y1 + x1 * z2 - x2 * z1;
    z = w1 * z2 + w2 * z1 + x2 * y1 - x1 * y2;
    w = w1 * w2 - x1 * x2 - y1 * y2 - z1 * z2;
    Normalise();
}

void CQuaternion::Slerp(const CQuaternion &a, const CQuaternion &b, float t)
{
    float fDot = Dot(a, b);
    CQuaternion qa = a;
    // Take the short way round: -a is the same rotation as a.
    if (fDot < 0.0f)
    {
        qa.Set(-a.x, -a.y, -a.z, -a.w);
        fDot = -fDot;
    }
    float s0;
    float s1;
    // Reached for a dot above 0.995, about 0.1 rad between the two. It also catches dots above 1
    // from rounding, which would make the arc cosine NaN.
    if (1.0f - fDot < 0.005f)
    {
        // Nearly equal: sin(theta) would be close to 0, blend linearly.
        s0 = 1.0f - t;
        s1 = t;
    }
    else
    {
        const float fTheta = WideAcos(fDot);
        const float k = 1.0f / WideSin(fTheta);
        // At dot 0, theta is pi/2 and k is 1, so t = 0.5 weighs both ends by 0.7071.
        s0 = WideSin((1.0f - t) * fTheta) * k;
        s1 = WideSin(t * fTheta) * k;
    }
    // The sums are computed before Set writes, so a or b may be this object. The linear blend
    // falls short of unit length, which Normalise restores.
    Set(s0 * qa.x + s1 * b.x, s0 * qa.y + s1 * b.y, s0 * qa.z + s1 * b.z, s0 * qa.w + s1 * b.w);
    Normalise();
}

CVector CQuaternion::ToEuler() const
{
    CVector e;
    // Both arc tangents lose their meaning as z nears +-pi/2: their arguments all shrink towards 0
    // and only a combination of x and y is still determined.
    e.x = WideAtan2(2.0f * (w * y - z * x), 1.0f - 2.0f * y * y - 2.0f * z * z);
    e.y = WideAtan2(2.0f * (w * x - z * y), 1.0f - 2.0f * x * x - 2.0f * z * z);
    // Rounding can push the sine just past +-1 for angles near +-pi/2; clamp so
    // those give +-pi/2 instead of NaN. A NaN argument stays NaN.
    float fSine = 2.0f * (w * z + x * y);
    if (fSine > 1.0f)
        fSine = 1.0f;
    else if (fSine < -1.0f)
        fSine = -1.0f;
    e.z = WideAsin(fSine);
    return e;
}

CVector &CQuaternion::RotateInPlace(CVector &v) const
{
    // The result is complete before v is overwritten, although the routine reads v by reference.
    v = RotateByComponents(x, y, z, w, v);
    return v;
}

CVector CQuaternion::Rotate(const CVector &v) const
{
    return RotateByComponents(x, y, z, w, v);
}

CVector &CQuaternion::InverseRotateInPlace(CVector &v) const
{
    v = RotateByComponents(-x, -y, -z, w, v);
    return v;
}

CVector CQuaternion::InverseRotate(const CVector &v) const
{
    return RotateByComponents(-x, -y, -z, w, v);
}
