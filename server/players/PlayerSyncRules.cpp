/*
 * Judges and corrects the plain values that a client's report carries, without touching the player
 * object. The stat guard gives a yes or no that the weapon rule takes as bCheckable. That rule
 * edits the SPlayerWeapons record in place and returns what it found. CSpeedHistory alone keeps
 * state between calls.
 */
#include "server/players/PlayerSyncRules.h"

#include "server/platform/Time.h"

bool IsStatCheckableAt(uint32_t nNow, uint32_t nStatSetTime, uint32_t nStatSequence, uint32_t nAcknowledged)
{
    if (HasMoreThanElapsed(nNow, nStatSetTime, STAT_SET_GRACE_MS))
        return true;
    // A set with sequence 7 still inside the grace is not judged at acknowledged 6, but is at 7.
    return nAcknowledged >= nStatSequence;
}

uint32_t RaiseAcknowledged(uint32_t nAcknowledged, uint32_t nReported)
{
    return nReported > nAcknowledged ? nReported : nAcknowledged;
}

void FallBackToSlot0(SPlayerWeapons &weapons)
{
    weapons.nCurrentSlot = 0;
    weapons.nCurrentWeapon = weapons.anSlotWeapons[0];
    weapons.nCurrentAmmo = weapons.anSlotAmmo[0];
}

SWeaponRuleResult ApplyWeaponRuleTo(SPlayerWeapons &weapons, bool bCheckable)
{
    SWeaponRuleResult result;
    // A slot emptied by firing holds nothing any more; slot 0 (fists) stays.
    for (int nSlot = 1; nSlot < WEAPON_SLOT_COUNT; ++nSlot)
    {
        // The final write below can store ammunition 0; the next call then clears that weapon
        // here, before the comparison.
        if (weapons.anSlotAmmo[nSlot] == 0)
            weapons.anSlotWeapons[nSlot] = 0;
    }

    int nSlot = GetWeaponSlot(weapons.nCurrentWeapon);
    // A weapon that belongs to no slot is dropped with a passed verdict.
    if (nSlot >= WEAPON_SLOT_COUNT)
    {
        FallBackToSlot0(weapons);
        return result;
    }
    weapons.nCurrentSlot = static_cast<uint8_t>(nSlot);

    if (weapons.nCurrentWeapon != WEAPON_UNCHECKED)
    {
        if (!bCheckable)
        {
            // Inside the grace the server's slot record replaces whatever was reported.
            weapons.nCurrentAmmo = weapons.anSlotAmmo[nSlot];
            weapons.nCurrentWeapon = weapons.anSlotWeapons[nSlot];
        }
        else if (weapons.nCurrentWeapon != weapons.anSlotWeapons[nSlot])
        {
            // A mismatch without ammunition draws no verdict, only the fallback.
            if (weapons.nCurrentAmmo > 0)
            {
                result.eVerdict = WEAPON_RULE_ACQUIRED;
                result.nWeapon = weapons.nCurrentWeapon;
            }
            FallBackToSlot0(weapons);
            return result;
        }
        else if (weapons.nCurrentAmmo > weapons.anSlotAmmo[nSlot] && nSlot != 0)
        {
            result.eVerdict = WEAPON_RULE_AMMO_INCREASED;
            result.nWeapon = weapons.nCurrentWeapon;
            result.nSlotAmmo = weapons.anSlotAmmo[nSlot];
            result.nReportedAmmo = weapons.nCurrentAmmo;
            // With 50 in the slot and 60 reported, the result keeps both numbers and 50 is written
            // back.
            weapons.nCurrentAmmo = weapons.anSlotAmmo[nSlot];
        }
    }

    weapons.anSlotWeapons[nSlot] = weapons.nCurrentWeapon;
    weapons.anSlotAmmo[nSlot] = weapons.nCurrentAmmo;
    return result;
}

void CSpeedHistory::Push(const CVector &vecSpeed)
{
    for (int n = 0; n + 1 < SPEED_SAMPLE_COUNT; ++n)
        m_avecSamples[n] = m_avecSamples[n + 1];
    m_avecSamples[SPEED_SAMPLE_COUNT - 1] = vecSpeed;

    CVector vecSum;
    for (const CVector &vecSample : m_avecSamples)
        vecSum.Add(vecSample);
    // The divisor must match SPEED_SAMPLE_COUNT. After Reset, a first speed of 10 averages 2.
    m_vecAverage = vecSum.Divided(5.0f);
}

void CSpeedHistory::Reset()
{
    for (CVector &vecSample : m_avecSamples)
        vecSample.Zero();
    m_vecAverage.Zero();
}

uint16_t MaskOnFootKeys(uint16_t nKeys, bool bOption64)
{
    return bOption64 ? nKeys : static_cast<uint16_t>(nKeys & SYNC_KEY_MASK);
}

uint16_t MaskDriverKeys(uint16_t nKeys, bool bOption64, bool bOption2, bool bServerOption6)
{
    bool bKeep = bOption64 && bOption2 && !bServerOption6;
    return bKeep ? nKeys : static_cast<uint16_t>(nKeys & SYNC_KEY_MASK);
}
