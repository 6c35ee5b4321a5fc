// The streamer with full pools spread over the map: one player's streaming
// pass and one vehicle's proximity check, each against a brute-force scan of
// the same data through the same source interfaces, plus the grid query
// alone.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "server/world/Streamer.h"
#include "tests/unit/world/FakeStreamWorld.h"

namespace
{

// The builders, the brute-force scans and the wrap-around of the ids all use these sizes, so a
// change here reaches both sides of each comparison.
constexpr uint32_t kPlayers = 100;
constexpr uint32_t kVehicles = 1000;
constexpr uint32_t kObjects = 3000;
constexpr uint32_t kPickups = 2000;
constexpr uint32_t kCheckpoints = 2000;

// The whole world box, fixed seed: every run sees the same map.
std::unique_ptr<CFakeStreamWorld> MakeFullWorld()
{
    auto pWorld = std::make_unique<CFakeStreamWorld>();
    pWorld->m_bLogMessages = false;
    pWorld->m_Vehicles.m_bRecord = false;
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> xs(-2350.0f, 1550.0f);
    std::uniform_real_distribution<float> ys(-1950.0f, 1950.0f);
    std::uniform_real_distribution<float> zs(0.0f, 60.0f);
    // All positions come from this one generator. Adding, resizing or reordering a loop below
    // therefore moves everything placed after it, and timings from before and after are no longer
    // of the same map.
    auto point = [&] { return CVector(xs(random), ys(random), zs(random)); };
    for (uint32_t nSlot = 0; nSlot < kPlayers; ++nSlot)
        pWorld->AddPlayer(nSlot, point(), 1);
    // Vehicle ids run from 1 to kVehicles inclusive, while the other kinds start at 0. The scans
    // and the wrap-around of vehicle ids below rely on this.
    for (uint32_t nId = 1; nId <= kVehicles; ++nId)
        pWorld->AddEntity(STREAM_KIND_VEHICLE, nId, point(), 1);
    for (uint32_t nId = 0; nId < kObjects; ++nId)
        pWorld->AddEntity(STREAM_KIND_OBJECT, nId, point(), 0);
    for (uint32_t nId = 0; nId < kPickups; ++nId)
        pWorld->AddEntity(STREAM_KIND_PICKUP, nId, point(), 0);
    for (uint32_t nId = 0; nId < kCheckpoints; ++nId)
        pWorld->AddEntity(STREAM_KIND_CHECKPOINT, nId, point(), 0);
    // Two full sweeps: everything in range is streamed in, nothing changes after.
    for (int nSweep = 0; nSweep < 2; ++nSweep)
        for (uint32_t nSlot = 0; nSlot < kPlayers; ++nSlot)
            pWorld->m_Streamer.UpdatePlayerStreaming(nSlot);
    return pWorld;
}

// Built on the first call and then shared by the benchmarks that ask for it, so the costly set-up
// runs once and stays out of their timed loops. Whoever changes this world must put it back, or
// later benchmarks measure another state.
CFakeStreamWorld &FullWorld()
{
    static std::unique_ptr<CFakeStreamWorld> s_pWorld = MakeFullWorld();
    return *s_pWorld;
}

// Measures a pass that finds nothing to change, as the sweeps have already settled the world.
// Taking the slots in turn averages over 100 positions, crowded and empty ones alike.
void BM_PlayerPass(benchmark::State &state)
{
    CFakeStreamWorld &world = FullWorld();
    uint32_t nSlot = 0;
    for (auto _ : state)
    {
        world.m_Streamer.UpdatePlayerStreaming(nSlot);
        nSlot = (nSlot + 1) % kPlayers;
    }
}
BENCHMARK(BM_PlayerPass)->Unit(benchmark::kMicrosecond);

// A built-up area: every player, object and checkpoint within a disc of
// radius 100, so each pass tests all 3000 objects and 2000 checkpoints.
std::unique_ptr<CFakeStreamWorld> MakeBuiltUpWorld()
{
    auto pWorld = std::make_unique<CFakeStreamWorld>();
    pWorld->m_bLogMessages = false;
    pWorld->m_Vehicles.m_bRecord = false;
    std::mt19937 random(54321);
    // The points fill a square, whose corners lie 70 * sqrt(2), about 99, from the centre: just
    // inside the disc of radius 100. Two points are thus at most about 198 apart.
    std::uniform_real_distribution<float> offsets(-70.0f, 70.0f);
    auto point = [&] { return CVector(-657.0f + offsets(random), 762.0f + offsets(random), 11.0f); };
    for (uint32_t nSlot = 0; nSlot < kPlayers; ++nSlot)
        pWorld->AddPlayer(nSlot, point(), 1);
    for (uint32_t nId = 0; nId < kObjects; ++nId)
        pWorld->AddEntity(STREAM_KIND_OBJECT, nId, point(), 0);
    for (uint32_t nId = 0; nId < kCheckpoints; ++nId)
        pWorld->AddEntity(STREAM_KIND_CHECKPOINT, nId, point(), 0);
    // Runs after everything has been added, so the first streaming in of the area falls outside
    // the timed loop.
    for (uint32_t nSlot = 0; nSlot < kPlayers; ++nSlot)
        pWorld->m_Streamer.UpdatePlayerStreaming(nSlot);
    return pWorld;
}

void BM_PlayerPassBuiltUp(benchmark::State &state)
{
    // A world of its own, kept between calls, since the benchmark library may call this function
    // several times while it looks for an iteration count.
    static std::unique_ptr<CFakeStreamWorld> s_pWorld = MakeBuiltUpWorld();
    uint32_t nSlot = 0;
    for (auto _ : state)
    {
        s_pWorld->m_Streamer.UpdatePlayerStreaming(nSlot);
        nSlot = (nSlot + 1) % kPlayers;
    }
}
BENCHMARK(BM_PlayerPassBuiltUp)->Unit(benchmark::kMicrosecond);

// Every entity of every pool through the same range and world tests.
uint32_t ScanKind(CFakeStreamWorld &world, EStreamKind eKind, uint32_t nFirst, uint32_t nEnd, uint32_t nPlayer,
                  float fRange)
{
    CStreamer &streamer = world.m_Streamer;
    IStreamEntitySource &source = world.Source(eKind);
    uint32_t nInRange = 0;
    // nEnd is exclusive: the vehicles pass 1 and kVehicles + 1, the kinds that start at 0 pass
    // their count.
    for (uint32_t nId = nFirst; nId < nEnd; ++nId)
    {
        // Existence is tested first, so the world and position of an empty id are never asked for.
        if (!source.Exists(nId) || !world.m_Players.CanSeeWorld(nPlayer, source.GetWorld(nId)))
            continue;
        nInRange += streamer.IsInStreamRange(nPlayer, source.GetPosition(nId), fRange) ? 1 : 0;
    }
    return nInRange;
}

// The yardstick for BM_PlayerPass: it visits every id of every pool for one player, but only
// counts what is in range and streams nothing. The difference between the two therefore includes
// the bookkeeping of a real pass.
void BM_PlayerPassBruteForce(benchmark::State &state)
{
    CFakeStreamWorld &world = FullWorld();
    CStreamer &streamer = world.m_Streamer;
    uint32_t nSlot = 0;
    for (auto _ : state)
    {
        uint32_t nInRange = 0;
        const CVector vecPosition = world.m_Players.GetPosition(nSlot);
        // Here the roles are swapped: the test asks whether this player's position is in range of
        // each other player. His own slot is skipped, as he would always count himself.
        for (uint32_t nOther = 0; nOther < kPlayers; ++nOther)
        {
            if (nOther != nSlot && world.m_Players.Exists(nOther) &&
                world.m_Players.GetWorld(nOther) == world.m_Players.GetWorld(nSlot))
                nInRange += streamer.IsInStreamRange(nOther, vecPosition, CStreamer::kPlayerStreamIn) ? 1 : 0;
        }
        nInRange += ScanKind(world, STREAM_KIND_VEHICLE, 1, kVehicles + 1, nSlot, CStreamer::kVehicleStreamIn);
        nInRange += ScanKind(world, STREAM_KIND_OBJECT, 0, kObjects, nSlot, CStreamer::kObjectStreamIn);
        nInRange += ScanKind(world, STREAM_KIND_PICKUP, 0, kPickups, nSlot, CStreamer::kPickupStreamIn);
        nInRange += ScanKind(world, STREAM_KIND_CHECKPOINT, 0, kCheckpoints, nSlot, CStreamer::kCheckpointStreamIn);
        // Uses the total, without which the compiler could drop the scans.
        benchmark::DoNotOptimize(nInRange);
        nSlot = (nSlot + 1) % kPlayers;
    }
}
BENCHMARK(BM_PlayerPassBruteForce)->Unit(benchmark::kMicrosecond);

// A pass that changes everything: the player jumps between two far places,
// so each pass streams his whole surroundings out and a new one in.
void BM_PlayerPassTeleporting(benchmark::State &state)
{
    CFakeStreamWorld &world = FullWorld();
    const CVector vecHome = world.m_Players.GetPosition(0);
    // The two places are about 3180 units apart, and both lie inside the box that MakeFullWorld
    // fills.
    const CVector places[2] = {CVector(-1500, -1000, 10), CVector(800, 1200, 10)};
    uint32_t nPlace = 0;
    for (auto _ : state)
    {
        world.MovePlayer(0, places[nPlace]);
        world.m_Streamer.UpdatePlayerStreaming(0);
        // Flips between 0 and 1, so every pass starts from the place the last one left.
        nPlace ^= 1;
    }
    // Puts player 0 back and streams his old surroundings in again, because the other benchmarks
    // share this world.
    world.MovePlayer(0, vecHome);
    world.m_Streamer.UpdatePlayerStreaming(0);
}
BENCHMARK(BM_PlayerPassTeleporting)->Unit(benchmark::kMicrosecond);

void BM_VehicleProximity(benchmark::State &state)
{
    CFakeStreamWorld &world = FullWorld();
    uint32_t nId = 1;
    for (auto _ : state)
    {
        world.m_Streamer.UpdateVehicleNearestPlayer(nId);
        // Steps through 1 to 1000 without ever giving 0: 999 leads to 1000, and 1000 % 1000 + 1
        // leads back to 1.
        nId = nId % kVehicles + 1;
    }
}
BENCHMARK(BM_VehicleProximity)->Unit(benchmark::kMicrosecond);

void BM_VehicleProximityBruteForce(benchmark::State &state)
{
    CFakeStreamWorld &world = FullWorld();
    CStreamer &streamer = world.m_Streamer;
    uint32_t nId = 1;
    for (auto _ : state)
    {
        const CVector vecPosition = world.m_Vehicles.GetPosition(nId);
        // The search starts from the squared radius, so a player counts only when strictly nearer
        // than kNearestPlayerRadius. Comparing squares spares a root for each player.
        float fBest = CStreamer::kNearestPlayerRadius * CStreamer::kNearestPlayerRadius;
        uint32_t nNearest = kStreamNoPlayer;
        for (uint32_t nSlot = 0; nSlot < kPlayers; ++nSlot)
        {
            // Only players who have this vehicle streamed in are candidates, so the result depends
            // on the sweeps made when the world was built.
            if (!world.m_Players.Exists(nSlot) || !streamer.IsVehicleStreamed(nSlot, nId))
                continue;
            const float fDistance = GetDistanceSquared(vecPosition, world.m_Players.GetPosition(nSlot));
            // The strict comparison lets the lower slot win when two players are equally far away.
            if (fDistance < fBest)
            {
                fBest = fDistance;
                nNearest = nSlot;
            }
        }
        // Called even when nobody qualified; nNearest is then kStreamNoPlayer and fBest still the
        // squared radius.
        world.m_Vehicles.OfferNearestPlayer(nId, nNearest, fBest);
        nId = nId % kVehicles + 1;
    }
}
BENCHMARK(BM_VehicleProximityBruteForce)->Unit(benchmark::kMicrosecond);

// The visitor for the grid query. It ignores the entry and adds one to the uint32_t that pUser
// must point to, so the timing is that of the walk and the calls, with next to no work per entry.
bool CountOne(void *, void *pUser)
{
    ++*static_cast<uint32_t *>(pUser);
    return true;
}

void BM_GridForEachNear(benchmark::State &state)
{
    CFakeStreamWorld &world = FullWorld();
    const float fRadius = static_cast<float>(state.range(0));
    std::mt19937 random(777);
    std::uniform_real_distribution<float> xs(-2350.0f, 1550.0f);
    std::uniform_real_distribution<float> ys(-1950.0f, 1950.0f);
    // Drawn before the loop, so random numbers are not part of the timing. The fixed seed gives
    // each radius the same 256 points.
    CVector points[256];
    for (CVector &point : points)
        point = CVector(xs(random), ys(random), 0);
    uint32_t nPoint = 0;
    for (auto _ : state)
    {
        uint32_t nCount = 0;
        // Query 257 uses points[0] again. When the counter itself wraps at 2^32, a multiple of
        // 256, the sequence goes on unbroken.
        const CVector &point = points[nPoint++ % 256];
        world.m_Streamer.GetObjectGrid()->ForEachNear(point.x, point.y, fRadius, CountOne, &nCount);
        benchmark::DoNotOptimize(nCount);
    }
}
// Each argument is a query radius in map units and is reported as a benchmark of its own.
BENCHMARK(BM_GridForEachNear)->Arg(0)->Arg(100)->Arg(240)->Arg(320);

} // namespace
