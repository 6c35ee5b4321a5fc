// The rules of the synchronisation intake that judge a client's word: the
// stat guard around server sets, the weapon rule, the speed history and the
// key masks. They work on plain values so that the player's intake calls
// them and tests can drive them without a connection.
#pragma once

#include "server/core/Vector.h"
#include "server/world/WeaponSlots.h"

#include <cstdint>

// A server set of a stat is honoured this long, or until the client echoes
// its sequence, before the client's reports of that stat are judged again.
constexpr uint32_t STAT_SET_GRACE_MS = 3000;
// Weapon without any check (the client's own camera).
constexpr uint8_t WEAPON_UNCHECKED = 34;
// Key bit that only players with option flag PLAYER_OPTION_64 may hold.
constexpr uint16_t SYNC_KEY_RESTRICTED = 0x0200;
constexpr uint16_t SYNC_KEY_MASK = 0xFDFF;
constexpr int SPEED_SAMPLE_COUNT = 5;

// True when the client's report of a stat may be judged: the grace of the
// last server set has run out (more than 3000 ms, wrap-safe) or the client
// acknowledged a sequence at least as new as that set's. A stat the server
// never set (sequence 0) is always judged.
bool IsStatCheckableAt(uint32_t nNow, uint32_t nStatSetTime, uint32_t nStatSequence, uint32_t nAcknowledged);

// The acknowledged sequence only rises (unsigned).
uint32_t RaiseAcknowledged(uint32_t nAcknowledged, uint32_t nReported);

// The weapon in hand and the ten slot records.
struct SPlayerWeapons
{
    uint8_t nCurrentWeapon = 0;
    uint16_t nCurrentAmmo = 0;
    uint8_t nCurrentSlot = 0;
    uint8_t anSlotWeapons[WEAPON_SLOT_COUNT] = {};
    uint16_t anSlotAmmo[WEAPON_SLOT_COUNT] = {};
};

enum EWeaponRuleVerdict
{
    WEAPON_RULE_PASSED,
    // A weapon the slot does not hold, reported with ammunition.
    WEAPON_RULE_ACQUIRED,
    // The slot's weapon with more ammunition than the server gave.
    WEAPON_RULE_AMMO_INCREASED,
};

struct SWeaponRuleResult
{
    EWeaponRuleVerdict eVerdict = WEAPON_RULE_PASSED;
    uint8_t nWeapon = 0;
    uint16_t nSlotAmmo = 0;
    uint16_t nReportedAmmo = 0;
};

// Current slot 0 with the weapon and ammunition of slot 0.
void FallBackToSlot0(SPlayerWeapons &weapons);

// Runs after the current weapon and ammunition were taken from a report;
// bCheckable is the stat guard of the weapons. A verdict other than passed
// is a kick; the reported value is then not written into the slot.
SWeaponRuleResult ApplyWeaponRuleTo(SPlayerWeapons &weapons, bool bCheckable);

// The last five velocities and their average, which the streamer uses to
// look ahead.
class CSpeedHistory
{
public:
    void Push(const CVector &vecSpeed);
    void Reset();
    const CVector &GetAverage() const { return m_vecAverage; }

private:
    CVector m_avecSamples[SPEED_SAMPLE_COUNT];
    CVector m_vecAverage;
};

// On foot the restricted key stays only with option PLAYER_OPTION_64.
uint16_t MaskOnFootKeys(uint16_t nKeys, bool bOption64);
// A driver keeps it only with options PLAYER_OPTION_64 and PLAYER_OPTION_2
// while the server's option SERVER_OPTION_DRIVER_SYNC is off.
uint16_t MaskDriverKeys(uint16_t nKeys, bool bOption64, bool bOption2, bool bServerOption6);
