#include "tools/loadgen/LoadProtocol.h"

#include <cmath>

namespace LoadProtocol
{
void PutOnFootReport(const SOnFootReport &report, CWireBlock &block)
{
    block.PutFloat(report.m_fX);
    block.PutFloat(report.m_fY);
    block.PutFloat(report.m_fZ);
    block.PutFloat(report.m_fHeading);
    block.PutFloat(report.m_fVelocityX);
    block.PutFloat(report.m_fVelocityY);
    block.PutFloat(report.m_fVelocityZ);
    block.PutUInt16(report.m_nKeys);
    block.PutUInt16(report.m_nSurface);
    block.PutUInt16(report.m_nAmmo);
    block.PutUInt8(report.m_nHealth);
    block.PutUInt8(report.m_nArmour);
    block.PutUInt8(report.m_nSyncByte);
    block.PutUInt8(report.m_nSyncByte2);
    block.PutUInt8(report.m_nWeapon);
    block.PutUInt8(report.m_nSyncFlags);
}

void GetOnFootReport(CWireBlock &block, SOnFootReport &report)
{
    report.m_fX = block.GetFloat();
    report.m_fY = block.GetFloat();
    report.m_fZ = block.GetFloat();
    report.m_fHeading = block.GetFloat();
    report.m_fVelocityX = block.GetFloat();
    report.m_fVelocityY = block.GetFloat();
    report.m_fVelocityZ = block.GetFloat();
    report.m_nKeys = block.GetUInt16();
    report.m_nSurface = block.GetUInt16();
    report.m_nAmmo = block.GetUInt16();
    report.m_nHealth = block.GetUInt8();
    report.m_nArmour = block.GetUInt8();
    report.m_nSyncByte = block.GetUInt8();
    report.m_nSyncByte2 = block.GetUInt8();
    report.m_nWeapon = block.GetUInt8();
    report.m_nSyncFlags = block.GetUInt8();
}

float HeadingFromSequence(uint32_t nSequence)
{
    return static_cast<float>(nSequence & SEQUENCE_MASK) / 1024.0f;
}

uint32_t SequenceFromHeading(float fHeading)
{
    if (!std::isfinite(fHeading) || fHeading < 0.0f)
        return 0;
    return static_cast<uint32_t>(std::lround(fHeading * 1024.0f)) & SEQUENCE_MASK;
}
} // namespace LoadProtocol
