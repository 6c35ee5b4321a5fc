#pragma once

#include "server/core/Vector.h"

// A rotation: vector part first, scalar w last. Only Multiply and Slerp
// normalise their result; everything else keeps the values as given.
//
// Euler angles travel in a CVector, in radians: x is the angle about the Y
// axis, y the angle about the X axis, z the angle about the Z axis. Applied to
// a vector, the X rotation acts first, then Z, then Y (fixed axes).
class CQuaternion
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    CQuaternion() = default;
    CQuaternion(float fX, float fY, float fZ, float fW) : x(fX), y(fY), z(fZ), w(fW) {}
    explicit CQuaternion(const CVector &vecEuler) { SetEuler(vecEuler); }

    void Set(float fX, float fY, float fZ, float fW);
    void SetEuler(const CVector &vecEuler);
    void SetIdentity();

    static float Dot(const CQuaternion &a, const CQuaternion &b);

    void Conjugate();
    void Scale(float fFactor);
    void Normalise();
    // this := q (x) this: q acts after the rotation held so far.
    void Multiply(const CQuaternion &q);
    void Slerp(const CQuaternion &a, const CQuaternion &b, float t);

    CVector ToEuler() const;

    CVector &RotateInPlace(CVector &v) const;
    CVector Rotate(const CVector &v) const;
    CVector &InverseRotateInPlace(CVector &v) const;
    CVector InverseRotate(const CVector &v) const;
};
