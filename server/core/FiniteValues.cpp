/*
 * Filters non-finite floats one component at a time: the vector and quaternion forms of KeepFinite
 * hand each component to the scalar forms, so one bad component does not discard the good ones
 * beside it. IsFinite and AddFinite judge a value as a whole instead.
 */
#include "server/core/FiniteValues.h"

#include <cmath>

float KeepFinite(float fStored, float fReported)
{
    return std::isfinite(fReported) ? fReported : fStored;
}

double KeepFinite(double fStored, double fReported)
{
    return std::isfinite(fReported) ? fReported : fStored;
}

CVector KeepFinite(const CVector &vecStored, const CVector &vecReported)
{
    // Stored (1, 2, 3) with reported (5, NaN, 7) gives (5, 2, 7).
    return CVector(KeepFinite(vecStored.x, vecReported.x), KeepFinite(vecStored.y, vecReported.y),
                   KeepFinite(vecStored.z, vecReported.z));
}

CQuaternion KeepFinite(const CQuaternion &stored, const CQuaternion &reported)
{
    return CQuaternion(KeepFinite(stored.x, reported.x), KeepFinite(stored.y, reported.y),
                       KeepFinite(stored.z, reported.z), KeepFinite(stored.w, reported.w));
}

bool IsFinite(const CVector &vec)
{
    return std::isfinite(vec.x) && std::isfinite(vec.y) && std::isfinite(vec.z);
}

bool IsFinite(const CQuaternion &quat)
{
    return std::isfinite(quat.x) && std::isfinite(quat.y) && std::isfinite(quat.z) && std::isfinite(quat.w);
}

bool AddFinite(CVector &vecStored, const CVector &vecDelta)
{
    const CVector vecSum = vecStored.Sum(vecDelta);
    // Two finite values can overflow here, so the sum is tested, not the delta.
    if (!IsFinite(vecSum))
        return false;
    vecStored = vecSum;
    return true;
}
