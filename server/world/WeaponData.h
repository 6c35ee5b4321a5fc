// Weapon data: plugins override any of the 25 numeric fields of the
// built-in weapons 0 to 33 for every client. The overrides are kept in one
// ordered map for the whole program; every change goes to all players at
// once and a joining player gets the whole map. Main thread only.
//
// PKT_WEAPON_DATA (224) carries 1 to 20 entries of (weapon byte, field
// byte, value word). Field f sets the value; field 128 + f resets field f;
// field 0 resets the weapon; weapon 255 with field 0 resets everything. The
// reset entries carry 0xFFFFFFFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

class CPlayer;
class CWireWriter;

constexpr int32_t WEAPON_DATA_MAX_WEAPON = 33;
constexpr int32_t WEAPON_DATA_FIELD_COUNT = 25;
constexpr int32_t WEAPON_DATA_DEFAULT_ROWS = 37;
constexpr uint32_t WEAPON_DATA_ENTRIES_PER_MESSAGE = 20;
constexpr uint32_t WEAPON_DATA_RESET_WORD = 0xFFFFFFFFu;
constexpr uint8_t WEAPON_DATA_RESET_FIELD_FLAG = 128;
constexpr uint8_t WEAPON_DATA_ALL_WEAPONS = 255;

// Rows are weapons 0..36, columns fields 1..25 (column = field - 1).
extern const double g_WeaponDataDefaults[WEAPON_DATA_DEFAULT_ROWS][WEAPON_DATA_FIELD_COUNT];

struct SWeaponDataEntry
{
    uint8_t m_nWeapon;
    uint8_t m_nField;
    uint32_t m_nWord;
};

class CWeaponData
{
public:
    // (weapon, field), ordered by weapon, then by field.
    using KeyType = std::pair<int32_t, int32_t>;

    // False, nothing stored or sent, for a weapon above 33 (as unsigned), a
    // field outside 1..25, or a float field's value beyond the float range.
    bool SetValue(int32_t nWeapon, int32_t nField, double dValue);
    // The decoded override, else the default.
    double GetValue(int32_t nWeapon, int32_t nField) const;
    bool HasOverride(int32_t nWeapon, int32_t nField) const;
    // The resets accept any weapon and field and answer true; each tells the
    // players only when something was erased, except ResetAll, which always
    // does.
    bool ResetValue(int32_t nWeapon, int32_t nField);
    bool ResetWeapon(int32_t nWeapon);
    bool ResetAll();
    // Every override to the joining player, 20 entries a message.
    void SendAllTo(const CPlayer *pPlayer) const;
    size_t GetCount() const { return m_Values.size(); }

    // The table value for weapons 0..33 and fields 1..25; 0.0 otherwise.
    static double GetDefault(int32_t nWeapon, int32_t nField);
    static bool IsValidKey(int32_t nWeapon, int32_t nField);
    static bool IsIntegerField(int32_t nField);
    static uint32_t EncodeValue(int32_t nField, double dValue);
    static double DecodeValue(int32_t nField, uint32_t nWord);
    // One message with one entry, to the player or, for null, to all.
    static void SendEntry(const CPlayer *pPlayer, uint8_t nWeapon, uint8_t nField, uint32_t nWord);
    // A whole PKT_WEAPON_DATA from its entries (count 1..20).
    static void WriteMessage(CWireWriter &writer, const SWeaponDataEntry *pEntries, uint32_t nCount);

private:
    std::map<KeyType, uint32_t> m_Values;
};

extern CWeaponData g_WeaponData;
