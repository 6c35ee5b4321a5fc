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

    CVector& Zero();
    CVector& SetAll(float fValue);
    CVector& Assign(const CVector& v);

    CVector& Add(const CVector& v);
    CVector Sum(const CVector& v) const;
    CVector& AddScalar(float fValue);
    CVector SumScalar(float fValue) const;

    CVector& Subtract(const CVector& v);
    CVector Difference(const CVector& v) const;
    CVector& SubtractScalar(float fValue);
    CVector DifferenceScalar(float fValue) const;

    CVector& Scale(float fFactor);
    CVector Scaled(float fFactor) const;
    // Division by zero (either sign) yields the zero vector rather than infinities.
    CVector& Divide(float fDivisor);
    CVector Divided(float fDivisor) const;

    CVector& CrossInPlace(const CVector& v);
    CVector Cross(const CVector& v) const;

    CVector Negated() const;
    float LengthSquared() const;
    float Length() const;
};
