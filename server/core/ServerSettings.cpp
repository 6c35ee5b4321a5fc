// Setters of the world and server settings after start-up, and which of them
// tell the clients.
#include "server/core/ServerSettings.h"

#include "common/NetTransport.h"
#include "common/Utils.h"
#include "common/WireBlock.h"
#include "server/core/Globals.h"
#include "server/core/Log.h"
#include "server/core/Server.h"

#include <cstring>

namespace
{
// The option word's bit of each option 0..20; 0 for the byte options.
constexpr uint32_t g_anOptionBits[SERVER_OPTION_LAST + 1] = {
    0x1,    0x2,   0x4,    0x8,    0x10, 0x20, 0x40, 0x80, 0x100,  0x200,   0x400,
    0x4000, 0x800, 0x1000, 0x2000, 0,    0,    0,    0,    0x8000, 0x10000,
};
} // namespace

// The range test comes before the table read, so a number outside 0..20 gives 0 instead of reading
// past the array. The bits do not follow the option number all the way: option 11 gives 0x4000
// while option 12 gives 0x800, so a shift by the number could not replace the table.
uint32_t GetServerOptionBit(int32_t nOption)
{
    return nOption >= 0 && nOption <= SERVER_OPTION_LAST ? g_anOptionBits[nOption] : 0;
}

// The order of the puts is the layout of the image: 4 bytes of option word, four floats of 4 bytes
// and one last byte make the 21 of SETTINGS_BLOCK_SIZE.
void PackSettingsBlock(const SSettingsBlock &settings, CWireBlock &block)
{
    block.PutUInt32(settings.m_nOptionFlags);
    for (float fValue : settings.m_fSettingsFloat)
        block.PutFloat(fValue);
    block.PutUInt8(settings.m_byteSettingsByte5);
}

// Three single bytes and the 16-bit rate make the 5 bytes of TIME_BLOCK_SIZE.
void PackTimeBlock(const STimeBlock &time, CWireBlock &block)
{
    block.PutUInt8(time.m_byteTimeSettings);
    block.PutUInt8(time.m_byteHour);
    block.PutUInt8(time.m_byteMinute);
    block.PutUInt16(time.m_wTimeRateLow);
}

void PackSevenWordBlock(const uint32_t *pWords, CWireBlock &block)
{
    for (size_t i = 0; i < SEVEN_WORD_BLOCK_WORDS; ++i)
        block.PutUInt32(pWords[i]);
}

bool CServer::GetOption(uint32_t nBit) const
{
    return (m_SettingsBlock.m_nOptionFlags & nBit) != 0;
}

// Setting an option to the state it already has sends nothing. nBit must hold a single bit,
// because GetOption answers true as soon as one bit of a mask is set.
void CServer::SetOption(uint32_t nBit, bool bOn)
{
    if (GetOption(nBit) == bOn)
        return;
    if (bOn)
        m_SettingsBlock.m_nOptionFlags |= nBit;
    else
        m_SettingsBlock.m_nOptionFlags &= ~nBit;
    SendServerSettings(nullptr);
}

bool CServer::SetServerOption(int32_t nOption, bool bOn)
{
    // The byte options have to be caught before the table lookup: their entry there is 0, which
    // below means an unknown number and returns false. They change without a message to the
    // clients.
    switch (nOption)
    {
    case SERVER_OPTION_JOIN_MESSAGES:
        SetJoinMessages(bOn);
        return true;
    case SERVER_OPTION_DEATH_MESSAGES:
        SetDeathMessages(bOn);
        return true;
    case SERVER_OPTION_17:
        SetOption17(bOn);
        return true;
    case SERVER_OPTION_USE_SPAWN_CLASSES:
        SetUseSpawnClasses(bOn);
        return true;
    }
    uint32_t nBit = GetServerOptionBit(nOption);
    if (nBit == 0)
        return false;
    SetOption(nBit, bOn);
    return true;
}

// An unknown number reads as false, just like an option that is switched off; only SetServerOption
// tells the two apart.
bool CServer::GetServerOption(int32_t nOption) const
{
    switch (nOption)
    {
    case SERVER_OPTION_JOIN_MESSAGES:
        return m_bJoinMessages != 0;
    case SERVER_OPTION_DEATH_MESSAGES:
        return m_bDeathMessages != 0;
    case SERVER_OPTION_17:
        return m_bOption17 != 0;
    case SERVER_OPTION_USE_SPAWN_CLASSES:
        return m_bUseSpawnClasses != 0;
    }
    uint32_t nBit = GetServerOptionBit(nOption);
    return nBit != 0 && GetOption(nBit);
}

void CServer::SetJoinMessages(bool bOn)
{
    m_bJoinMessages = bOn ? 1 : 0;
}
void CServer::SetDeathMessages(bool bOn)
{
    m_bDeathMessages = bOn ? 1 : 0;
}
void CServer::SetOption17(bool bOn)
{
    m_bOption17 = bOn ? 1 : 0;
}
void CServer::SetUseSpawnClasses(bool bOn)
{
    m_bUseSpawnClasses = bOn ? 1 : 0;
}

// Valid indexes are 0..3 and others are ignored. Each accepted call sends the whole settings block
// to every connection, even when the value is unchanged.
void CServer::SetSettingsFloat(int nIndex, float fValue)
{
    if (nIndex < 0 || nIndex >= 4)
        return;
    m_SettingsBlock.m_fSettingsFloat[nIndex] = fValue;
    SendServerSettings(nullptr);
}

// The named setters count from 1 and the array from 0, so SetSettingsFloat1 writes index 0.
void CServer::SetSettingsFloat1(float fValue)
{
    SetSettingsFloat(0, fValue);
}
void CServer::SetSettingsFloat2(float fValue)
{
    SetSettingsFloat(1, fValue);
}
void CServer::SetSettingsFloat3(float fValue)
{
    SetSettingsFloat(2, fValue);
}
void CServer::SetSettingsFloat4(float fValue)
{
    SetSettingsFloat(3, fValue);
}

void CServer::SetSettingsByte5(uint8_t nValue)
{
    m_SettingsBlock.m_byteSettingsByte5 = nValue;
    SendServerSettings(nullptr);
}

// The clock base is left alone, so the game minute in progress runs on and UpdateClock carries on
// from the new hour.
void CServer::SetHour(uint8_t nHour)
{
    m_TimeBlock.m_byteHour = nHour;
    SendTimeSettings(nullptr);
}

void CServer::SetMinute(uint8_t nMinute)
{
    m_TimeBlock.m_byteMinute = nMinute;
    SendTimeSettings(nullptr);
}

void CServer::SetTimeSettingsByte(uint8_t nValue)
{
    m_TimeBlock.m_byteTimeSettings = nValue;
    SendTimeSettings(nullptr);
}

void CServer::SetTimeRate(uint32_t nMsPerGameMinute)
{
    // Clients only learn the low 16 bits: a larger rate would run the
    // server's clock slower than every client's.
    if (nMsPerGameMinute > MAX_TIME_RATE)
        nMsPerGameMinute = MAX_TIME_RATE;
    // The server's divisor and the clients' 16-bit copy are both taken from the limited value, so
    // they agree. A rate of 0 stops the game clock, as UpdateClock then skips its division.
    m_nTimeRate = nMsPerGameMinute;
    // The current minute starts afresh. With the old base, 50000 ms already spent at a rate of
    // 60000 would count as 50 whole minutes after a change to 1000.
    m_nClockBase = m_nCurrentTime;
    m_TimeBlock.m_wTimeRateLow = static_cast<uint16_t>(nMsPerGameMinute);
    SendTimeSettings(nullptr);
}

void CServer::SetSevenWordBlock(const uint32_t *pWords)
{
    // The length copied is that of the member, so the caller's array must hold at least as many
    // words.
    memcpy(m_nSevenWordBlock, pWords, sizeof(m_nSevenWordBlock));
    SendSevenWordBlock(nullptr);
}

bool CServer::SetServerName(const char *szName)
{
    // The copy overwrites the old name together with its suffix, so the suffix has to be added
    // again before the name is sent. The result is taken before that step: a name of 120
    // characters cut to 117 by a suffix of 10 does not change it.
    bool bFitted = CopyBounded(m_szServerName, szName, SERVER_NAME_SIZE);
    AppendNameSuffix();
    SendServerName();
    return bFitted;
}

bool CServer::SetPassword(const char *szPassword)
{
    bool bFitted = CopyBounded(m_szPassword, szPassword, SERVER_PASSWORD_SIZE);
    // The transport is given the stored copy, not the argument, so both sides hold the same
    // password even if the copy was cut short.
    if (g_pNetTransport != nullptr)
        g_pNetTransport->SetPassword(m_szPassword);
    return bFitted;
}

bool CServer::SetGameModeText(const char *szText)
{
    return CopyBounded(m_szGameModeText, szText, SERVER_GAME_MODE_SIZE);
}

// The value is brought into 1..m_nMaxPlayersCap before it is stored or passed on: with a cap of
// 50, a request for 0 becomes 1 and one for 200 becomes 50.
void CServer::SetMaxPlayers(int32_t nMaxPlayers)
{
    if (nMaxPlayers < 1)
        nMaxPlayers = 1;
    if (nMaxPlayers > m_nMaxPlayersCap)
        nMaxPlayers = m_nMaxPlayersCap;
    m_nMaxPlayers = nMaxPlayers;
    if (g_pNetTransport != nullptr)
        g_pNetTransport->SetMaxIncomingConnections(nMaxPlayers);
}

// The transport's limit of incoming connections always equals the player
// limit, so the slot is tested against that, as the state getter does.
void CServer::SetSlotConnectionState(int nSlot, uint8_t nState)
{
    if (nSlot < 0 || nSlot >= m_nMaxPlayers || nSlot >= MAX_PLAYER_SLOTS || nState > CONNECTION_JOINED)
        return;
    m_byteConnectionState[nSlot] = nState;
}

void CServer::SetSlotConnection(int nSlot, uint8_t nState, uint32_t nDeadline)
{
    // Only the array bound counts here, not the player limit, so a slot above a lowered limit can
    // still be updated. The deadline is a point in time, not a duration; ScanJoinDeadlines
    // compares it with the current time while the slot awaits its join.
    if (nSlot < 0 || nSlot >= MAX_PLAYER_SLOTS)
        return;
    m_byteConnectionState[nSlot] = nState;
    m_nJoinDeadline[nSlot] = nDeadline;
}

void CServer::SetVehicleRespawnHeight(float fHeight)
{
    m_fVehicleRespawnHeight = fHeight;
}

void CServer::SetClassSelectPlayerPosition(float fX, float fY, float fZ)
{
    // The position is stored first and then clamped in place. Nothing is sent from here.
    m_vecClassSelectPlayerPosition = CVector(fX, fY, fZ);
    ClampPosition(m_vecClassSelectPlayerPosition);
}

void CServer::SetClassSelectCameraPosition(float fX, float fY, float fZ)
{
    m_vecClassSelectCameraPosition = CVector(fX, fY, fZ);
    ClampPosition(m_vecClassSelectCameraPosition);
}

void CServer::SetClassSelectCameraLookAt(float fX, float fY, float fZ)
{
    m_vecClassSelectCameraLookAt = CVector(fX, fY, fZ);
    ClampPosition(m_vecClassSelectCameraLookAt);
}

// The order of the four values matters, as SendJoinAccepted writes them in array order. This call
// itself sends no message.
void CServer::SetWorldBounds(float fBound1, float fBound2, float fBound3, float fBound4)
{
    m_fWorldBounds[0] = fBound1;
    m_fWorldBounds[1] = fBound2;
    m_fWorldBounds[2] = fBound3;
    m_fWorldBounds[3] = fBound4;
}
