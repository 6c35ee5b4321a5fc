// The hidden-model set of the streamer and its messages. Main thread only.
#include "server/world/HiddenModels.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/world/Streamer.h"

SHiddenModelKey SHiddenModelKey::FromValues(int32_t nValue1, int32_t nValue2, int32_t nValue3, int32_t nValue4)
{
    // The casts wrap instead of failing: -1 becomes 65535 and 65537 becomes 1, so different plugin
    // values can name the same key.
    return SHiddenModelKey{static_cast<uint16_t>(nValue1), static_cast<uint16_t>(nValue2),
                           static_cast<uint16_t>(nValue3), static_cast<uint16_t>(nValue4)};
}

uint64_t SHiddenModelKey::Pack() const
{
    // Each part is widened before its shift, since a 16-bit value would only be promoted to int,
    // too narrow for shifts by 32 or 48. The values 1, 2, 3, 4 pack to 0x0004000300020001.
    return static_cast<uint64_t>(m_wValue1) | static_cast<uint64_t>(m_wValue2) << 16 |
           static_cast<uint64_t>(m_wValue3) << 32 | static_cast<uint64_t>(m_wValue4) << 48;
}

namespace
{
// A single change uses the same layout as a batch, with a count of 1, so clients read both the
// same way.
void SendOneKey(uint8_t nMode, uint64_t nKey)
{
    if (g_pNetTransport == nullptr)
        return;
    CWireWriter writer(PKT_HIDDEN_MODELS);
    writer.WriteUInt8(nMode);
    writer.WriteUInt8(1);
    writer.WriteUInt64(nKey);
    g_pNetTransport->SendToAll(writer);
}

// The set in ascending order, at most ten keys a message; a slot of -1
// reaches every connection.
void SendKeysInBatches(const std::set<uint64_t> &keys, uint8_t nMode, int32_t nSlot)
{
    if (g_pNetTransport == nullptr || keys.empty())
        return;
    size_t nRemaining = keys.size();
    auto it = keys.begin();
    while (nRemaining > 0)
    {
        // With 23 keys the messages hold 10, 10 and 3. The iterator is not reset between messages,
        // so each one goes on where the last stopped.
        uint8_t nCount =
            static_cast<uint8_t>(nRemaining < HIDDEN_MODELS_PER_MESSAGE ? nRemaining : HIDDEN_MODELS_PER_MESSAGE);
        CWireWriter writer(PKT_HIDDEN_MODELS);
        writer.WriteUInt8(nMode);
        writer.WriteUInt8(nCount);
        for (uint8_t i = 0; i < nCount; ++i, ++it)
            writer.WriteUInt64(*it);
        nRemaining -= nCount;
        g_pNetTransport->SendToPlayer(nSlot, writer);
    }
}
} // namespace

void CStreamer::HideWorldModel(int32_t nValue1, int32_t nValue2, int32_t nValue3, int32_t nValue4)
{
    uint64_t nKey = SHiddenModelKey::FromValues(nValue1, nValue2, nValue3, nValue4).Pack();
    // insert reports whether the key was new, so hiding the same model twice sends one message.
    if (m_HiddenModels.insert(nKey).second)
        SendOneKey(HIDDEN_MODELS_MODE_HIDE, nKey);
}

void CStreamer::ShowWorldModel(int32_t nValue1, int32_t nValue2, int32_t nValue3, int32_t nValue4)
{
    uint64_t nKey = SHiddenModelKey::FromValues(nValue1, nValue2, nValue3, nValue4).Pack();
    // A key that was not hidden erases nothing, and clients are not told.
    if (m_HiddenModels.erase(nKey) != 0)
        SendOneKey(HIDDEN_MODELS_MODE_SHOW, nKey);
}

void CStreamer::ShowAllWorldModels()
{
    // The messages are built from the set itself, so it has to be sent before it is cleared.
    SendKeysInBatches(m_HiddenModels, HIDDEN_MODELS_MODE_SHOW, -1);
    m_HiddenModels.clear();
}

void CStreamer::SendHiddenWorldModels(uint32_t nPlayer)
{
    SendKeysInBatches(m_HiddenModels, HIDDEN_MODELS_MODE_HIDE, static_cast<int32_t>(nPlayer));
}
