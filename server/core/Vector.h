#pragma once

// A point or direction in the world: positions, speeds, turn speeds, offsets
// and Euler angles. Plain value, single precision; every operation is total.

class CVector
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    CVector() = default;
    CVector(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}

    CVector &Zero();
    CVector &SetAll(float fValue);
    CVector &Assign(const CVector &v);

    CVector &Add(const CVector &v);
    CVector Sum(const CVector &v) const;
    CVector &AddScalar(float fValue);
    CVector SumScalar(float fValue) const;

    CVector &Subtract(const CVector &v);
    CVector Difference(const CVector &v) const;
    CVector &SubtractScalar(float fValue);
    CVector DifferenceScalar(float fValue) const;

    CVector &Scale(float fFactor);
    CVector Scaled(float fFactor) const;
    // Division by zero (either sign) yields the zero vector rather than infinities.
    CVector &Divide(float fDivisor);
    CVector Divided(float fDivisor) const;

    CVector &CrossInPlace(const CVector &v);
    CVector Cross(const CVector &v) const;

    CVector Negated() const;
    float LengthSquared() const;
    float Length() const;
};

// The small arithmetic is defined here so that the streamer's range tests
// inline it; results are the same, as the build never contracts float
// operations.

inline CVector &CVector::Zero()
{
    x = 0.0f;
    y = 0.0f;
    z = 0.0f;
    return *this;
}

inline CVector &CVector::SetAll(float fValue)
{
    x = fValue;
    y = fValue;
    z = fValue;
    return *this;
}

inline CVector &CVector::Assign(const CVector &v)
{
    x = v.x;
    y = v.y;
    z = v.z;
    return *this;
}

inline CVector &CVector::Add(const CVector &v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

inline CVector CVector::Sum(const CVector &v) const
{
    return CVector(*this).Add(v);
}

inline CVector &CVector::AddScalar(float fValue)
{
    x += fValue;
    y += fValue;
    z += fValue;
    return *this;
}

inline CVector CVector::SumScalar(float fValue) const
{
    return CVector(*this).AddScalar(fValue);
}

inline CVector &CVector::Subtract(const CVector &v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

inline CVector CVector::Difference(const CVector &v) const
{
    return CVector(*this).Subtract(v);
}

inline CVector &CVector::SubtractScalar(float fValue)
{
    x -= fValue;
    y -= fValue;
    z -= fValue;
    return *this;
}

inline CVector CVector::DifferenceScalar(float fValue) const
{
    return CVector(*this).SubtractScalar(fValue);
}

inline CVector &CVector::Scale(float fFactor)
{
    x *= fFactor;
    y *= fFactor;
    z *= fFactor;
    return *this;
}

inline CVector CVector::Scaled(float fFactor) const
{
    return CVector(*this).Scale(fFactor);
}

inline float CVector::LengthSquared() const
{
    return x * x + y * y + z * z;
}
