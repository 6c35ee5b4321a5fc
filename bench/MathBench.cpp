// CVector and CQuaternion operations.

#include <benchmark/benchmark.h>

#include "server/core/Quaternion.h"
#include "server/core/Vector.h"

namespace
{

void BM_VectorSumScaleLength(benchmark::State &state)
{
    CVector a(1.5f, -2.0f, 3.25f);
    const CVector b(0.5f, 0.25f, -1.0f);
    for (auto _ : state)
    {
        a = a.Sum(b).Scaled(0.999f);
        benchmark::DoNotOptimize(a.Length());
    }
}
BENCHMARK(BM_VectorSumScaleLength);

void BM_VectorCrossDivide(benchmark::State &state)
{
    CVector a(1.5f, -2.0f, 3.25f);
    const CVector b(0.5f, 0.25f, -1.0f);
    for (auto _ : state)
    {
        // The divisor uses a as it was before the assignment, and the added 1 keeps it above zero.
        // The length settles near 0.38, so the values neither die out nor overflow.
        a = a.Cross(b).Divided(a.LengthSquared() + 1.0f);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_VectorCrossDivide);

void BM_QuaternionFromEuler(benchmark::State &state)
{
    CVector e(0.3f, -1.1f, 0.7f);
    for (auto _ : state)
    {
        // Passing e through here makes its value unknown to the compiler, which must then redo the
        // conversion in each iteration.
        benchmark::DoNotOptimize(e);
        CQuaternion q(e);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_QuaternionFromEuler);

void BM_QuaternionToEuler(benchmark::State &state)
{
    CQuaternion q(CVector(0.3f, -1.1f, 0.7f));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(q);
        benchmark::DoNotOptimize(q.ToEuler());
    }
}
BENCHMARK(BM_QuaternionToEuler);

void BM_QuaternionMultiply(benchmark::State &state)
{
    CQuaternion q(CVector(0.3f, -1.1f, 0.7f));
    const CQuaternion r(CVector(0.01f, 0.02f, -0.03f));
    for (auto _ : state)
    {
        q.Multiply(r);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_QuaternionMultiply);

void BM_QuaternionSlerp(benchmark::State &state)
{
    const CQuaternion a(CVector(0.3f, -1.1f, 0.7f));
    const CQuaternion b(CVector(1.2f, 0.4f, -0.2f));
    float t = 0.0f;
    CQuaternion r;
    for (auto _ : state)
    {
        // Sweeps t in about a thousand steps before it restarts at 0, so the timing covers the
        // whole blend.
        t = t < 1.0f ? t + 0.001f : 0.0f;
        r.Slerp(a, b, t);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_QuaternionSlerp);

void BM_QuaternionRotateRoundTrip(benchmark::State &state)
{
    const CQuaternion q(CVector(0.3f, -1.1f, 0.7f));
    CVector v(10.0f, -4.0f, 2.0f);
    for (auto _ : state)
    {
        // The round trip brings v back to its start apart from rounding, so it can be chained.
        v = q.InverseRotate(q.Rotate(v));
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_QuaternionRotateRoundTrip);

} // namespace
