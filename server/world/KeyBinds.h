// The key-bind table: 50 combinations of up to three key codes that every
// client watches, reporting when one goes down (and, when asked, up). The
// table lives for the whole program; plugin changes are collected and sent
// to all players once per tick, a joining player gets the whole table.
// Main thread only.
#pragma once

#include <cstdint>

constexpr uint32_t KEY_BIND_COUNT = 50;
// The message carries each key code as one byte.
constexpr int32_t MAX_KEY_CODE = 255;
// The count that tells clients to clear every bind; no entries follow.
constexpr uint8_t KEY_BINDS_CLEAR_ALL = 255;

struct SKeyBind
{
    uint8_t m_bChanged;
    // Any non-zero value counts as set.
    uint8_t m_bFireOnRelease;
    int32_t m_nKey1;
    int32_t m_nKey2;
    int32_t m_nKey3;

    // A bind is removed by writing 0 to its three keys.
    bool IsEmpty() const { return m_nKey1 == 0 && m_nKey2 == 0 && m_nKey3 == 0; }
};

// False for an index above 49. Nothing is sent until the tick's broadcast.
bool SetKeyBind(uint32_t nIndex, uint8_t bFireOnRelease, int32_t nKey1, int32_t nKey2, int32_t nKey3);
// False for an index above 49, with the output's flag and keys zeroed.
bool GetKeyBind(uint32_t nIndex, SKeyBind &out);
// The lowest empty index, or -1 when all 50 are used.
int32_t FindFreeKeyBind();
// Clears every slot; tells all players when the transport exists.
void ResetKeyBinds();
// The tick's broadcast of the slots written since the last one.
void SendChangedKeyBinds();
// Every bind that is set, to one player; nothing when none is.
void SendKeyBindsToPlayer(uint32_t nSlot);
// A client's report of a bind going down (state 1) or up (anything else):
// whether a plugin event was raised.
bool HandleKeyBindActivation(uint32_t nSlot, uint32_t nIndex, int32_t nState);
