// The attribute setters that plugins use beyond those spawning needs: name,
// alpha, score, the two plain values, the option byte, velocity and the
// second world. Each reaches the receivers its message names (himself, his
// observers or every connection); with send false only the value is stored.
#include "server/players/Player.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/Utils.h"
#include "common/WireWriter.h"
#include "server/core/FiniteValues.h"
#include "server/core/Globals.h"
#include "server/core/Log.h"
#include "server/core/PluginHost.h"
#include "server/core/WireVectors.h"
#include "server/core/World.h"
#include "server/players/PlayerPool.h"
#include "server/players/SyncRecords.h"
#include "server/world/EntityObservers.h"
#include "server/world/Markers.h"
#include "server/world/Streamer.h"

namespace
{
// A fade longer than this is cut to it.
constexpr int32_t PLAYER_ALPHA_MAX_DURATION_MS = 50000;

void SendToAll(const CWireWriter &writer)
{
    // Without a transport the message is dropped, while the caller's stored value stays.
    if (g_pNetTransport != nullptr)
        g_pNetTransport->SendToAll(writer);
}
} // namespace

// Tries the change on a copy and returns false with nothing altered when the name has a wrong
// length or is taken. The pool's check covers every slot, his own included, so a player named Bob
// is refused bob as well.
bool CPlayer::SetName(const char *szName)
{
    char szNew[PLAYER_NAME_MAX_LENGTH + 1];
    // SanitiseName repairs its text in place, so it works on this copy and the caller's text stays
    // as it was.
    CopyBounded(szNew, szName, sizeof(szNew));
    if (!CPlayerPool::SanitiseName(szNew) || !m_pPool->IsNameFree(szNew))
        return false;
    // The old name must be saved before the member is overwritten, because the event below reports
    // both.
    char szOld[PLAYER_NAME_FIELD_SIZE];
    CopyBounded(szOld, m_szName, sizeof(szOld));
    CopyBounded(m_szName, szNew, sizeof(m_szName));

    CWireWriter writer(PKT_PLAYER_NAME);
    writer.WriteUInt32(m_nId);
    writer.WriteText(m_szName, 8);
    SendToAll(writer);
    // Plugins hear of the change only after it is stored and sent; they cannot refuse it here.
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnPlayerNameChange(this, szOld, szNew);
    return true;
}

void CPlayer::SetAlpha(int32_t nAlpha, int32_t nDuration)
{
    if (IsMarkedForDeletion())
        return;
    // Clamped before the narrowing cast, which would otherwise wrap: 300 is stored as 255 and -5
    // as 0, where a bare cast would give 44 and 251.
    m_nAlpha = static_cast<uint8_t>(nAlpha < 0 ? 0 : (nAlpha > 255 ? 255 : nAlpha));
    int32_t nClamped =
        nDuration < 0 ? 0 : (nDuration > PLAYER_ALPHA_MAX_DURATION_MS ? PLAYER_ALPHA_MAX_DURATION_MS : nDuration);
    // The upper limit of 50000 is below 65535, so this cast loses nothing; a request for 60000 is
    // sent as 50000.
    const uint16_t nSentDuration = static_cast<uint16_t>(nClamped);
    // SendAlphaTo reads the alpha from the member, so it has to be stored before this walk. The
    // duration is not stored and travels as an argument.
    ForEachObserverThenHimself(m_nSlot,
                               [this, nSentDuration](uint32_t nReceiver) { SendAlphaTo(nReceiver, nSentDuration); });
}

void CPlayer::SendAlphaTo(uint32_t nReceiver, uint16_t nDuration) const
{
    if (g_pNetTransport == nullptr)
        return;
    CWireWriter writer(PKT_PLAYER_ALPHA);
    writer.WriteUInt8(m_nSlot);
    writer.WriteUInt8(m_nAlpha);
    writer.WriteUInt16(nDuration);
    g_pNetTransport->SendToPlayer(static_cast<int32_t>(nReceiver), writer);
}

void CPlayer::SetScore(int32_t nScore, bool bSend)
{
    if (IsMarkedForDeletion())
        return;
    m_nScore = nScore;
    if (!bSend)
        return;
    CWireWriter writer(PKT_PLAYER_SCORE);
    writer.WriteUInt32(m_nId);
    writer.WriteInt32(nScore);
    SendToAll(writer);
}

void CPlayer::SetValue184(int32_t nValue, bool bSend)
{
    if (IsMarkedForDeletion())
        return;
    m_nValue184 = nValue;
    if (!bSend)
        return;
    CWireWriter writer(PKT_SET_VALUE184);
    writer.WriteInt32(nValue);
    SendToSelf(writer);
}

void CPlayer::SetValue189(uint8_t nValue)
{
    if (IsMarkedForDeletion())
        return;
    m_nValue189 = nValue;
    CWireWriter writer(PKT_SET_VALUE189);
    writer.WriteUInt8(nValue);
    SendToSelf(writer);
}

void CPlayer::SetOptionByte(uint8_t nValue)
{
    if (IsMarkedForDeletion())
        return;
    m_nOptionByte = nValue;
    SendOptions(false);
}

void CPlayer::SetVelocity(float fX, float fY, float fZ, bool bSend)
{
    if (IsMarkedForDeletion())
        return;
    m_vecVelocity = CVector(fX, fY, fZ);
    if (!bSend)
        return;
    CWireWriter writer(PKT_SET_VELOCITY);
    WriteVectorBlock(writer, m_vecVelocity);
    SendToSelf(writer);
}

// False means only that AddFinite refused the sum. A player marked for deletion gives true
// although nothing is changed or sent.
bool CPlayer::AddSpeed(float fX, float fY, float fZ, bool bSend)
{
    if (IsMarkedForDeletion())
        return true;
    CVector vecDelta(fX, fY, fZ);
    if (!AddFinite(m_vecVelocity, vecDelta))
        return false;
    if (!bSend)
        return true;
    CWireWriter writer(PKT_PLAYER_ADD_SPEED);
    // The client gets the change and not the resulting velocity, unlike in SetVelocity.
    WriteVectorBlock(writer, vecDelta);
    SendToSelf(writer);
    return true;
}

// Unlike the world, any value is taken (0 included), and spectators and the
// far-player list do not depend on it.
void CPlayer::SetSecondWorld(int32_t nWorld)
{
    if (IsMarkedForDeletion())
        return;
    // Narrowed before the comparison, so values that differ only above 16 bits count as the same
    // world: 65537 becomes 1 and does nothing if he is already in 1.
    uint16_t nNew = static_cast<uint16_t>(nWorld);
    if (nNew == m_nSecondWorld)
        return;
    // Removal runs while the old world is still stored and the resend after the new one is, so
    // each step finds him in the matching world.
    RemoveMarkersForPlayer(this);
    m_nSecondWorld = nNew;
    SendMarkersToPlayer(this);
    UpdateStreamingNow();
}
