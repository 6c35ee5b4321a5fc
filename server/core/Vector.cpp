#include "server/core/Vector.h"

#include <cmath>

CVector& CVector::Zero()
{
    x = 0.0f;
    y = 0.0f;
    z = 0.0f;
    return *this;
}

CVector& CVector::SetAll(float fValue)
{
    x = fValue;
    y = fValue;
    z = fValue;
    return *this;
}

CVector& CVector::Assign(const CVector& v)
{
    x = v.x;
    y = v.y;
    z = v.z;
    return *this;
}

CVector& CVector::Add(const CVector& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

CVector CVector::Sum(const CVector& v) const
{
    return CVector(*this).Add(v);
}

CVector& CVector::AddScalar(float fValue)
{
    x += fValue;
    y += fValue;
    z += fValue;
    return *this;
}

CVector CVector::SumScalar(float fValue) const
{
    return CVector(*this).AddScalar(fValue);
}

CVector& CVector::Subtract(const CVector& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

CVector CVector::Difference(const CVector& v) const
{
    return CVector(*this).Subtract(v);
}

CVector& CVector::SubtractScalar(float fValue)
{
    x -= fValue;
    y -= fValue;
    z -= fValue;
    return *this;
}

CVector CVector::DifferenceScalar(float fValue) const
{
    return CVector(*this).SubtractScalar(fValue);
}

CVector& CVector::Scale(float fFactor)
{
    x *= fFactor;
    y *= fFactor;
    z *= fFactor;
    return *this;
}

CVector CVector::Scaled(float fFactor) const
{
    return CVector(*this).Scale(fFactor);
}

CVector& CVector::Divide(float fDivisor)
{
    // -0.0f == 0.0f, so both zeros land here; a NaN divisor divides.
    if (fDivisor == 0.0f)
        return Zero();
    x /= fDivisor;
    y /= fDivisor;
    z /= fDivisor;
    return *this;
}

CVector CVector::Divided(float fDivisor) const
{
    return CVector(*this).Divide(fDivisor);
}

CVector& CVector::CrossInPlace(const CVector& v)
{
    *this = Cross(v);
    return *this;
}

CVector CVector::Cross(const CVector& v) const
{
    return CVector(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

CVector CVector::Negated() const
{
    // Unary minus flips the sign bit, so a zero becomes a negative zero.
    return CVector(-x, -y, -z);
}

float CVector::LengthSquared() const
{
    return x * x + y * y + z * z;
}

float CVector::Length() const
{
    return static_cast<float>(std::sqrt(static_cast<double>(LengthSquared())));
}
