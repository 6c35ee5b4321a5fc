// The named-text pool and its message.
#include "server/world/NamedTextPool.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/Utils.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/players/Player.h"

#include <cstring>

// Keeps a fixed table of texts, indexed by id minus the first id, and mirrors it to the clients.
// Set and Remove first alter the entry, then call Send, which reads the entry back to build the
// message, and only then raise the pool event. SendAllTo uses the same Send for a single player.
// Whether an entry is held depends on its text pointer alone, so the constructor nulls every
// pointer before anything can test or free it.
CNamedTextPool::CNamedTextPool()
{
    for (SEntry &entry : m_Entries)
    {
        entry.m_szName[0] = '\0';
        entry.m_szText = nullptr;
        entry.m_bFlag = 0;
    }
}

CNamedTextPool::~CNamedTextPool()
{
    for (SEntry &entry : m_Entries)
        delete[] entry.m_szText;
}

void CNamedTextPool::Set(uint32_t nId, const char *szName, const char *szText, bool bFlag)
{
    if (!IsValidId(nId) || szName == nullptr || szText == nullptr)
        return;
    SEntry &entry = m_Entries[nId - NAMED_TEXT_FIRST_ID];
    size_t nLength = strlen(szText);
    // Copied before the old text is freed, so that the entry's own text
    // may be passed in.
    char *szCopy = new char[nLength + 1];
    memcpy(szCopy, szText, nLength + 1);
    // The entry is untouched up to here, so an allocation that throws leaves the old text held. On
    // a first set this deletes null, which does nothing.
    delete[] entry.m_szText;
    entry.m_szText = szCopy;
    CopyBounded(entry.m_szName, szName, sizeof(entry.m_szName));
    entry.m_bFlag = bFlag ? 1 : 0;
    // Sent before the event: if a plugin sets the same id again from its handler, that newer
    // message goes out after this one. The event carries the table index, not the id: 11 becomes
    // 0, 30 becomes 19.
    Send(nId, -1);
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnEntityPoolChange(ENTITY_POOL_NAMED_TEXT, static_cast<int32_t>(nId - NAMED_TEXT_FIRST_ID),
                                          false);
}

bool CNamedTextPool::Remove(uint32_t nId)
{
    if (!Exists(nId))
        return false;
    SEntry &entry = m_Entries[nId - NAMED_TEXT_FIRST_ID];
    delete[] entry.m_szText;
    // Must be null before Send, which then picks the empty form. The old name and flag stay in the
    // entry, but nothing reads them until Set overwrites them.
    entry.m_szText = nullptr;
    Send(nId, -1);
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnEntityPoolChange(ENTITY_POOL_NAMED_TEXT, static_cast<int32_t>(nId - NAMED_TEXT_FIRST_ID),
                                          true);
    return true;
}

bool CNamedTextPool::Exists(uint32_t nId) const
{
    // The range test comes first, so an id out of range never reaches the subscript.
    return IsValidId(nId) && m_Entries[nId - NAMED_TEXT_FIRST_ID].m_szText != nullptr;
}

void CNamedTextPool::SendAllTo(CPlayer *pPlayer) const
{
    if (pPlayer == nullptr)
        return;
    for (uint32_t nId = NAMED_TEXT_FIRST_ID; nId <= NAMED_TEXT_LAST_ID; ++nId)
    {
        if (Exists(nId))
            Send(nId, pPlayer->GetIndex());
    }
}

// An empty entry goes out in its empty form: no text, no name, flag 0.
void CNamedTextPool::Send(uint32_t nId, int32_t nSlot) const
{
    if (g_pNetTransport == nullptr)
        return;
    // No range check here: Set has tested the id, and Remove and SendAllTo have gone through
    // Exists.
    const SEntry &entry = m_Entries[nId - NAMED_TEXT_FIRST_ID];
    CWireWriter writer(PKT_NAMED_TEXT);
    writer.WriteUInt8(static_cast<uint8_t>(nId));
    if (entry.m_szText != nullptr)
    {
        size_t nLength = strlen(entry.m_szText);
        // A text of 300 bytes stays whole in the entry, but only its first 255 go out.
        writer.WriteText(entry.m_szText, nLength > NAMED_TEXT_WIRE_MAX ? NAMED_TEXT_WIRE_MAX : nLength, 8);
        writer.WriteText(entry.m_szName, 8);
        writer.WriteFlag(entry.m_bFlag != 0);
    }
    else
    {
        // Two zero lengths stand for the text and the name, so the fields keep the order of the
        // held form.
        writer.WriteUInt8(0);
        writer.WriteUInt8(0);
        writer.WriteFlag(false);
    }
    g_pNetTransport->SendToPlayer(nSlot, writer);
}
