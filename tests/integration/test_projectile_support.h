// The client's projectile messages as a test client sends them, and the
// ids of the projectiles the server created.
#pragma once

#include "test_sync_support.h"

#include <vector>

namespace projectile_test
{
using namespace sync_test;

inline void PutVector(CWireWriter &writer, float fX, float fY, float fZ)
{
    CWireBlock block;
    block.PutFloat(fX);
    block.PutFloat(fY);
    block.PutFloat(fZ);
    writer.WriteBlock(block);
}

// 174 from (fStartX, 0, 10), flying along x, not rotated.
inline bool SendFire(CTestClient &client, uint8_t nWeapon, float fStartX)
{
    CWireWriter writer(174);
    writer.WriteUInt8(nWeapon);
    PutVector(writer, fStartX, 0.0f, 10.0f);
    PutVector(writer, 5.0f, 0.0f, 0.0f);
    CWireBlock rotation;
    for (float f : {0.0f, 0.0f, 0.0f, 1.0f})
        rotation.PutFloat(f);
    writer.WriteBlock(rotation);
    return client.Send(writer);
}

inline bool SendDetonate(CTestClient &client, uint16_t nProjectile, float fX, uint16_t nVehicle = 0)
{
    CWireWriter writer(175);
    writer.WriteUInt16(nProjectile);
    PutVector(writer, fX, 0.0f, 10.0f);
    writer.WriteUInt16(nVehicle);
    return client.Send(writer);
}

inline bool SendShotEvent(CTestClient &client, uint8_t nWeapon, float fAX, float fBX)
{
    CWireWriter writer(173);
    writer.WriteUInt8(nWeapon);
    PutVector(writer, fAX, 0.0f, 10.0f);
    PutVector(writer, fBX, 0.0f, 10.0f);
    return client.Send(writer);
}

// The projectile ids of the 200s among the messages.
inline std::vector<uint16_t> CreatedIds(const std::vector<SReceivedMessage> &vecMessages)
{
    std::vector<uint16_t> vecIds;
    for (const SReceivedMessage &message : vecMessages)
    {
        if (message.nNumber != 200)
            continue;
        auto pReader = message.MakeReader();
        pReader->SkipBytes(5);
        vecIds.push_back(pReader->ReadUInt16());
    }
    return vecIds;
}
} // namespace projectile_test
