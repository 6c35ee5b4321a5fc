#include "server/core/Vector.h"

#include <cmath>

CVector &CVector::Divide(float fDivisor)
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

CVector &CVector::CrossInPlace(const CVector &v)
{
    *this = Cross(v);
    return *this;
}

CVector CVector::Cross(const CVector &v) const
{
    return CVector(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

CVector CVector::Negated() const
{
    // Unary minus flips the sign bit, so a zero becomes a negative zero.
    return CVector(-x, -y, -z);
}

float CVector::Length() const
{
    return static_cast<float>(std::sqrt(static_cast<double>(LengthSquared())));
}
