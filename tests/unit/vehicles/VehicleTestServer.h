// A server object with its defaults, a model registry, a vehicle pool and a
// streamer joined to the vehicles (no players, no transport), published as
// g_pServer for the life of the fixture.
#pragma once

#include "server/core/Globals.h"
#include "server/vehicles/Vehicle.h"
#include "server/vehicles/VehicleModelRegistry.h"
#include "server/vehicles/VehiclePool.h"
#include "server/vehicles/VehicleStreamSource.h"
#include "server/world/Streamer.h"
#include "tests/unit/core/TestServer.h"

class CVehicleTestServer : public CTestServer
{
public:
    CVehicleTestServer() : m_pPrevious(g_pServer)
    {
        m_pVehicleModelRegistry = new CVehicleModelRegistry();
        m_pStreamer = new CStreamer();
        AttachVehiclesToStreamer(m_pStreamer);
        m_pVehiclePool = new CVehiclePool();
        g_pServer = this;
    }
    ~CVehicleTestServer()
    {
        delete m_pVehiclePool;
        m_pVehiclePool = nullptr;
        delete m_pStreamer;
        m_pStreamer = nullptr;
        delete m_pVehicleModelRegistry;
        m_pVehicleModelRegistry = nullptr;
        g_pServer = m_pPrevious;
    }
    CVehicleModelRegistry &Registry() { return *m_pVehicleModelRegistry; }
    CVehiclePool &Pool() { return *m_pVehiclePool; }
    CStreamer &Streamer() { return *m_pStreamer; }
    // A vehicle of a built-in model at (x, 0, 10) in world 1.
    CVehicle *Create(float fX = 0.0f, int32_t nWorld = 1)
    {
        return m_pVehiclePool->Get(m_pVehiclePool->Create(130, nWorld, fX, 0.0f, 10.0f, 0.0f, 1, 2));
    }

private:
    CServer *m_pPrevious;
};
