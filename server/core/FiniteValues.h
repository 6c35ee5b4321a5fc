// The one rule for floats that arrive from a client: a NaN or an infinity in
// any component keeps the value last stored for it. Such a value passed on
// would put every client that shows it at risk of a crash, and a report is
// otherwise still taken as it is. Where nothing was stored yet the stored
// value is the zero vector or the identity rotation.
#pragma once

#include "server/core/Quaternion.h"
#include "server/core/Vector.h"

float KeepFinite(float fStored, float fReported);
double KeepFinite(double fStored, double fReported);
CVector KeepFinite(const CVector &vecStored, const CVector &vecReported);
CQuaternion KeepFinite(const CQuaternion &stored, const CQuaternion &reported);

// A plugin's finite arguments can still add or multiply up to an infinity:
// a change whose result is not finite is refused whole, so that nothing
// non-finite is stored or sent.
bool IsFinite(const CVector &vec);
bool IsFinite(const CQuaternion &quat);
// Adds the delta when every component of the sum is finite; else false,
// the stored value untouched.
bool AddFinite(CVector &vecStored, const CVector &vecDelta);
