// The server's record of a player's ten weapon slots and the messages that
// change them on his client. The anticheat compares the client's reports
// with this record, so every sent give or removal draws a weapon sequence
// number first: reports the client made before applying it are not judged
// against the new record.
#include "server/players/Player.h"

#include "common/MessageNumbers.h"
#include "common/WireWriter.h"
#include "server/network/ClientReportTargets.h"
#include "server/world/WeaponSlots.h"

#include <cstring>

namespace
{
// Clients hold no more rounds than this in one slot.
constexpr int32_t WEAPON_MAX_AMMO = 50000;
// Slots 0 and 1 hold one melee item, not rounds.
constexpr int WEAPON_LAST_MELEE_SLOT = 1;

// A negative count would reach the client as a huge one in 16 bits; it
// gives an empty slot instead.
uint16_t CapAmmo(int64_t nAmmo)
{
    if (nAmmo < 0)
        return 0;
    return static_cast<uint16_t>(nAmmo > WEAPON_MAX_AMMO ? WEAPON_MAX_AMMO : nAmmo);
}
} // namespace

void CPlayer::GiveWeapon(int32_t nWeapon, int32_t nAmmo, bool bFlag)
{
    if (IsMarkedForDeletion())
        return;
    int nSlot = GetWeaponSlot(nWeapon);
    if (nSlot >= WEAPON_SLOT_COUNT)
        return;
    m_anSlotAmmo[nSlot] = CapAmmo(nAmmo);
    m_anSlotWeapons[nSlot] = static_cast<uint8_t>(nWeapon);
    CWireWriter writer(PKT_GIVE_WEAPON);
    writer.WriteUInt32(NextStatSequence(STAT_WEAPONS));
    writer.WriteUInt8(static_cast<uint8_t>(nWeapon));
    writer.WriteUInt16(m_anSlotAmmo[nSlot]);
    writer.WriteUInt8(bFlag ? 1 : 0);
    SendToSelf(writer);
}

void CPlayer::GiveWeaponAddAmmo(int32_t nWeapon, int32_t nAmmo, bool bFlag)
{
    if (IsMarkedForDeletion())
        return;
    int nSlot = GetWeaponSlot(nWeapon);
    if (nSlot >= WEAPON_SLOT_COUNT)
        return;
    if (nSlot <= WEAPON_LAST_MELEE_SLOT)
        GiveWeapon(nWeapon, 1, bFlag);
    else if (m_anSlotWeapons[nSlot] == nWeapon)
        GiveWeapon(nWeapon, CapAmmo(static_cast<int64_t>(nAmmo) + m_anSlotAmmo[nSlot]), bFlag);
    else
        GiveWeapon(nWeapon, nAmmo, bFlag);
}

void CPlayer::RemoveWeapon(int32_t nWeapon, bool bSend)
{
    int nSlot = GetWeaponSlot(nWeapon);
    if (nSlot >= WEAPON_SLOT_COUNT)
        return;
    if (m_anSlotWeapons[nSlot] == nWeapon)
    {
        m_anSlotWeapons[nSlot] = 0;
        m_anSlotAmmo[nSlot] = 0;
        if (nSlot == m_nCurrentWeaponSlot)
            FallBackToSlot0();
    }
    if (!bSend)
        return;
    // Sent even when the slot held another weapon: the client may still
    // hold this one.
    CWireWriter writer(PKT_REMOVE_WEAPON);
    writer.WriteUInt32(NextStatSequence(STAT_WEAPONS));
    writer.WriteUInt8(static_cast<uint8_t>(nWeapon));
    SendToSelf(writer);
}

void CPlayer::RemoveAllWeapons(bool bSend)
{
    if (IsMarkedForDeletion())
        return;
    m_nCurrentWeapon = 0;
    m_nCurrentAmmo = 0;
    m_nCurrentWeaponSlot = 0;
    memset(m_anSlotWeapons, 0, sizeof(m_anSlotWeapons));
    memset(m_anSlotAmmo, 0, sizeof(m_anSlotAmmo));
    if (!bSend)
        return;
    CWireWriter writer(PKT_REMOVE_ALL_WEAPONS);
    writer.WriteUInt32(NextStatSequence(STAT_WEAPONS));
    SendToSelf(writer);
}

void CPlayer::SetWeaponSlot(int32_t nSlot)
{
    if (IsMarkedForDeletion() || nSlot < 0 || nSlot >= PLAYER_WEAPON_SLOTS)
        return;
    m_nCurrentWeaponSlot = static_cast<uint8_t>(nSlot);
    m_nCurrentWeapon = m_anSlotWeapons[nSlot];
    m_nCurrentAmmo = m_anSlotAmmo[nSlot];
    CWireWriter writer(PKT_SET_WEAPON_SLOT);
    writer.WriteUInt8(static_cast<uint8_t>(nSlot));
    SendToSelf(writer);
}

// The client's own report that a weapon is gone: the record follows it
// without a reply, so no sequence number is drawn.
void ApplyWeaponRemovalReport(CPlayer &player, uint8_t nWeapon)
{
    player.RemoveWeapon(nWeapon, false);
}
