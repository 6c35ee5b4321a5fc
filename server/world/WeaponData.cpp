/*
 * Holds plugin overrides of weapon numbers as 32-bit words in one ordered map and mirrors each
 * change to the clients. A new value is checked, encoded by the kind of its field, stored and then
 * sent; a read decodes the stored word or falls back to the default table. Changes go out through
 * SendEntry with a null player, while SendAllTo replays the map to one player in batches. Both
 * paths build their bytes in WriteMessage.
 */
#include "server/world/WeaponData.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/players/Player.h"
#include "server/world/HandlingWords.h"

#include <algorithm>
#include <vector>

CWeaponData g_WeaponData;

namespace
{
// Without a transport the message is dropped, but the caller's change to the map still stands.
void SendMessage(const CPlayer *pPlayer, const CWireWriter &writer)
{
    if (g_pNetTransport == nullptr)
        return;
    g_pNetTransport->SendToPlayer(pPlayer != nullptr ? static_cast<int32_t>(pPlayer->GetIndex()) : -1, writer);
}
} // namespace

bool CWeaponData::IsValidKey(int32_t nWeapon, int32_t nField)
{
    // The unsigned cast covers both ends with one comparison: -1 becomes 4294967295 and fails.
    // GetDefault relies on this check before it indexes the table.
    return static_cast<uint32_t>(nWeapon) <= static_cast<uint32_t>(WEAPON_DATA_MAX_WEAPON) && nField >= 1 &&
           nField <= WEAPON_DATA_FIELD_COUNT;
}

bool CWeaponData::IsIntegerField(int32_t nField)
{
    // EncodeValue and DecodeValue both ask this list, so moving a field to the other group also
    // changes how its word is read.
    switch (nField)
    {
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
    case 14:
    case 22:
    case 23:
    case 24:
    case 25:
        return true;
    default:
        return false;
    }
}

uint32_t CWeaponData::EncodeValue(int32_t nField, double dValue)
{
    return IsIntegerField(nField) ? EncodeUnsignedWord(dValue) : EncodeFloatWord(dValue);
}

double CWeaponData::DecodeValue(int32_t nField, uint32_t nWord)
{
    return IsIntegerField(nField) ? static_cast<double>(nWord) : DecodeFloatWord(nWord);
}

double CWeaponData::GetDefault(int32_t nWeapon, int32_t nField)
{
    if (!IsValidKey(nWeapon, nField))
        return 0.0;
    return g_WeaponDataDefaults[nWeapon][nField - 1];
}

bool CWeaponData::SetValue(int32_t nWeapon, int32_t nField, double dValue)
{
    if (!IsValidKey(nWeapon, nField))
        return false;
    const uint32_t nWord = EncodeValue(nField, dValue);
    // Tested after encoding, since 1e39 is finite as a double but beyond the largest float.
    if (!IsIntegerField(nField) && !IsFiniteFloatWord(nWord))
        return false;
    // GetValue decodes this same word, so the server reads back what the clients were sent, not
    // the caller's double.
    m_Values[KeyType(nWeapon, nField)] = nWord;
    SendEntry(nullptr, static_cast<uint8_t>(nWeapon), static_cast<uint8_t>(nField), nWord);
    return true;
}

double CWeaponData::GetValue(int32_t nWeapon, int32_t nField) const
{
    auto it = m_Values.find(KeyType(nWeapon, nField));
    if (it != m_Values.end())
        return DecodeValue(nField, it->second);
    return GetDefault(nWeapon, nField);
}

bool CWeaponData::HasOverride(int32_t nWeapon, int32_t nField) const
{
    return m_Values.count(KeyType(nWeapon, nField)) != 0;
}

bool CWeaponData::ResetValue(int32_t nWeapon, int32_t nField)
{
    auto it = m_Values.find(KeyType(nWeapon, nField));
    if (it == m_Values.end())
        return true;
    // Only SetValue adds keys, so a found field is 1..25 and the sum fits a byte: field 3 goes out
    // as 131.
    SendEntry(nullptr, static_cast<uint8_t>(nWeapon), static_cast<uint8_t>(nField + WEAPON_DATA_RESET_FIELD_FLAG),
              WEAPON_DATA_RESET_WORD);
    m_Values.erase(it);
    return true;
}

bool CWeaponData::ResetWeapon(int32_t nWeapon)
{
    // Keys sort by weapon first, so these two bounds enclose exactly this weapon's entries,
    // whatever their fields.
    auto itFirst = m_Values.lower_bound(KeyType(nWeapon, INT32_MIN));
    auto itEnd = m_Values.upper_bound(KeyType(nWeapon, INT32_MAX));
    if (itFirst == itEnd)
        return true;
    m_Values.erase(itFirst, itEnd);
    SendEntry(nullptr, static_cast<uint8_t>(nWeapon), 0, WEAPON_DATA_RESET_WORD);
    return true;
}

bool CWeaponData::ResetAll()
{
    m_Values.clear();
    SendEntry(nullptr, WEAPON_DATA_ALL_WEAPONS, 0, WEAPON_DATA_RESET_WORD);
    return true;
}

void CWeaponData::WriteMessage(CWireWriter &writer, const SWeaponDataEntry *pEntries, uint32_t nCount)
{
    writer.WriteMessageId(PKT_WEAPON_DATA);
    writer.WriteUInt8(static_cast<uint8_t>(nCount));
    for (uint32_t i = 0; i < nCount; ++i)
    {
        writer.WriteUInt8(pEntries[i].m_nWeapon);
        writer.WriteUInt8(pEntries[i].m_nField);
        writer.WriteUInt32(pEntries[i].m_nWord);
    }
}

void CWeaponData::SendEntry(const CPlayer *pPlayer, uint8_t nWeapon, uint8_t nField, uint32_t nWord)
{
    const SWeaponDataEntry entry{nWeapon, nField, nWord};
    CWireWriter writer;
    WriteMessage(writer, &entry, 1);
    SendMessage(pPlayer, writer);
}

void CWeaponData::SendAllTo(const CPlayer *pPlayer) const
{
    // A null player has to stop here, because SendMessage would turn it into -1 and address
    // everyone.
    if (m_Values.empty() || pPlayer == nullptr)
        return;
    std::vector<SWeaponDataEntry> vecEntries;
    vecEntries.reserve(m_Values.size());
    for (const auto &[key, nWord] : m_Values)
        vecEntries.push_back(
            SWeaponDataEntry{static_cast<uint8_t>(key.first), static_cast<uint8_t>(key.second), nWord});
    // With 45 overrides the starts 0, 20 and 40 send 20, 20 and 5 entries.
    for (size_t nStart = 0; nStart < vecEntries.size(); nStart += WEAPON_DATA_ENTRIES_PER_MESSAGE)
    {
        const uint32_t nCount =
            static_cast<uint32_t>(std::min<size_t>(WEAPON_DATA_ENTRIES_PER_MESSAGE, vecEntries.size() - nStart));
        CWireWriter writer;
        WriteMessage(writer, &vecEntries[nStart], nCount);
        SendMessage(pPlayer, writer);
    }
}
