// The key-bind table and its messages.
#include "server/world/KeyBinds.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/PluginHost.h"
#include "server/core/World.h"
#include "server/network/ClientReportTargets.h"
#include "server/players/Player.h"
#include "server/players/PlayerPool.h"

namespace
{
// Static storage starts out zeroed, so at program start every slot is empty and unchanged.
SKeyBind g_KeyBinds[KEY_BIND_COUNT];
// Set by any write since the last broadcast, so an idle tick costs one test.
uint8_t g_bKeyBindsChanged;

// Clients get the low byte of each key code only.
void WriteEntry(CWireWriter &writer, uint32_t nIndex, const SKeyBind &bind)
{
    // The index fits a byte because the table has 50 slots. A removed bind is written like any
    // other, with its three keys as 0.
    writer.WriteUInt8(static_cast<uint8_t>(nIndex));
    writer.WriteUInt8(bind.m_bFireOnRelease != 0 ? 1 : 0);
    writer.WriteUInt8(static_cast<uint8_t>(bind.m_nKey1));
    writer.WriteUInt8(static_cast<uint8_t>(bind.m_nKey2));
    writer.WriteUInt8(static_cast<uint8_t>(bind.m_nKey3));
}
} // namespace

bool SetKeyBind(uint32_t nIndex, uint8_t bFireOnRelease, int32_t nKey1, int32_t nKey2, int32_t nKey3)
{
    if (nIndex >= KEY_BIND_COUNT)
        return false;
    // The leading 1 marks the slot as changed, which is what the next broadcast looks for.
    // Removing a bind takes the same path, so clients learn of it as an entry with zero keys.
    g_KeyBinds[nIndex] = SKeyBind{1, bFireOnRelease, nKey1, nKey2, nKey3};
    g_bKeyBindsChanged = 1;
    return true;
}

bool GetKeyBind(uint32_t nIndex, SKeyBind &out)
{
    if (nIndex >= KEY_BIND_COUNT)
    {
        out.m_bFireOnRelease = 0;
        out.m_nKey1 = out.m_nKey2 = out.m_nKey3 = 0;
        return false;
    }
    // The whole slot is copied, its changed flag included; the failing branch above leaves that
    // flag of the output untouched.
    out = g_KeyBinds[nIndex];
    return true;
}

int32_t FindFreeKeyBind()
{
    for (uint32_t i = 0; i < KEY_BIND_COUNT; ++i)
    {
        // Only the keys decide, so a slot whose removal still waits for the broadcast can already
        // be handed out again.
        if (g_KeyBinds[i].IsEmpty())
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The table-changed flag stays as it was: a following tick finds no
// changed slot and sends nothing.
void ResetKeyBinds()
{
    // This clears the changed flags too, so writes not yet broadcast are dropped, and the
    // clear-all message takes their place.
    for (SKeyBind &bind : g_KeyBinds)
        bind = SKeyBind{};
    if (g_pNetTransport == nullptr)
        return;
    CWireWriter writer(PKT_KEY_BINDS);
    writer.WriteUInt8(KEY_BINDS_CLEAR_ALL);
    g_pNetTransport->SendToAll(writer);
}

void SendChangedKeyBinds()
{
    if (g_bKeyBindsChanged == 0)
        return;
    // This flag and the slot flags below are cleared whether or not there is a transport. Changes
    // made without one are not broadcast later, but they stay in the table for
    // SendKeyBindsToPlayer.
    g_bKeyBindsChanged = 0;
    uint8_t nCount = 0;
    // The count precedes the entries in the message, so one pass counts and a second writes, both
    // by the same flag. It cannot exceed 50 and so never looks like KEY_BINDS_CLEAR_ALL.
    for (const SKeyBind &bind : g_KeyBinds)
        nCount = static_cast<uint8_t>(nCount + (bind.m_bChanged != 0 ? 1 : 0));
    if (nCount == 0)
        return;
    CWireWriter writer(PKT_KEY_BINDS);
    writer.WriteUInt8(nCount);
    for (uint32_t i = 0; i < KEY_BIND_COUNT; ++i)
    {
        if (g_KeyBinds[i].m_bChanged == 0)
            continue;
        g_KeyBinds[i].m_bChanged = 0;
        WriteEntry(writer, i, g_KeyBinds[i]);
    }
    if (g_pNetTransport != nullptr)
        g_pNetTransport->SendToAll(writer);
}

void SendKeyBindsToPlayer(uint32_t nSlot)
{
    uint8_t nCount = 0;
    // Counts by content and leaves the changed flags alone, so a slot written this tick still goes
    // out to everyone, this player included, with the next broadcast.
    for (const SKeyBind &bind : g_KeyBinds)
        nCount = static_cast<uint8_t>(nCount + (bind.IsEmpty() ? 0 : 1));
    if (nCount == 0 || g_pNetTransport == nullptr)
        return;
    CWireWriter writer(PKT_KEY_BINDS);
    writer.WriteUInt8(nCount);
    for (uint32_t i = 0; i < KEY_BIND_COUNT; ++i)
    {
        if (!g_KeyBinds[i].IsEmpty())
            WriteEntry(writer, i, g_KeyBinds[i]);
    }
    g_pNetTransport->SendToPlayer(static_cast<int32_t>(nSlot), writer);
}

bool HandleKeyBindActivation(uint32_t nSlot, uint32_t nIndex, int32_t nState)
{
    CPlayer *pPlayer = World::FindPlayer(nSlot);
    // The index is tested before the table is read with it. An empty slot is refused as well,
    // which covers a report for a bind that has since been removed.
    if (pPlayer == nullptr || nIndex >= KEY_BIND_COUNT || g_KeyBinds[nIndex].IsEmpty())
        return false;
    // A press goes through for any bind that is set; every other state counts as a release and
    // needs the bind's release flag.
    if (nState != 1 && g_KeyBinds[nIndex].m_bFireOnRelease == 0)
        return false;
    if (g_pPluginHost == nullptr)
        return true;
    if (nState == 1)
        g_pPluginHost->OnKeyBindDown(pPlayer, static_cast<int32_t>(nIndex));
    else
        g_pPluginHost->OnKeyBindUp(pPlayer, static_cast<int32_t>(nIndex));
    return true;
}

// The client's report, decoded by the message handler.
void ApplyKeyBindReport(int32_t nSlot, uint8_t nBind, bool bDown)
{
    HandleKeyBindActivation(static_cast<uint32_t>(nSlot), nBind, bDown ? 1 : 0);
}
