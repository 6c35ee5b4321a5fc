// The players of the server: one slot per transport connection slot, so a
// player's slot index is his connection's index. The pool checks and repairs
// requested names, gives every player an id that no earlier player of the
// same slot had, keeps the active list that the tick and other subsystems
// walk, removes players with a disconnect reason, and carries out once per
// tick the kicks decided while a client message was being handled.
#pragma once

#include "server/refcounter/PoolLink.h"

#include <cstddef>
#include <cstdint>

class CPlayer;

// One player per transport connection slot.
constexpr uint32_t PLAYER_POOL_SIZE = 100;
// A name is 2 to 23 characters; buffers hold it with its terminator.
constexpr size_t PLAYER_NAME_MIN_LENGTH = 2;
constexpr size_t PLAYER_NAME_MAX_LENGTH = 23;

class CPlayerPool
{
public:
    CPlayerPool();
    ~CPlayerPool();
    CPlayerPool(const CPlayerPool &) = delete;
    CPlayerPool &operator=(const CPlayerPool &) = delete;

    // Creates the player of a slot after an accepted join. The name is
    // repaired in place. False for a slot out of range or occupied, a name
    // refused or in use, or a player a plugin removed during his connect
    // event (his slot is free again then).
    bool New(uint32_t nSlot, char *szName, const char *szUniqueId1, const char *szUniqueId2);
    // Marks the player of the slot for deletion with a disconnect reason
    // (a player already marked keeps his first one). True when he was
    // destroyed at once; false for an empty slot or a locked player, whom
    // the last unlock destroys.
    bool Delete(uint32_t nSlot, uint8_t nReason);
    void DeleteAll();

    CPlayer *Get(uint32_t nSlot) const;
    SPoolLink *GetActiveList() { return &m_ActiveList; }
    uint32_t GetCount() const { return m_nCount; }

    // Name check and repair: false, text unchanged, for fewer than 2 or more
    // than 23 characters; otherwise every byte outside letters, digits and
    // ! ( ) * + - . = [ ] ^ becomes '_'.
    static bool SanitiseName(char *szName);
    // False when a present player has this name, ignoring the case of ASCII
    // letters.
    bool IsNameFree(const char *szName) const;

    // Used by the player's constructor and destructor.
    void LinkActive(CPlayer *pPlayer, SPoolLink &link);
    void UnlinkActive(SPoolLink &link);
    void ReleaseSlot(uint32_t nSlot);
    // 152 about every present player but the new one to the new one, slots
    // in order.
    void SendExistingPlayersTo(CPlayer *pNewPlayer);

    // Once per tick, each active player in turn: his pending kick when one
    // was decided, otherwise his own tick work.
    void Process();

private:
    CPlayer *m_apSlots[PLAYER_POOL_SIZE];
    uint32_t m_anGenerations[PLAYER_POOL_SIZE];
    SPoolLink m_ActiveList;
    uint32_t m_nCount = 0;
};
