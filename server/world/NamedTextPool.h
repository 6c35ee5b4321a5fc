// Named texts: twenty entries, ids 11 to 30, in which plugins leave a text
// under a short name with one flag for every client to hold. The server
// neither reads nor checks them; it keeps them so that a joining player
// gets them, and sends every change to all. Owned by the server object.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

class CPlayer;

constexpr uint32_t NAMED_TEXT_FIRST_ID = 11;
constexpr uint32_t NAMED_TEXT_LAST_ID = 30;
constexpr uint32_t NAMED_TEXT_COUNT = NAMED_TEXT_LAST_ID - NAMED_TEXT_FIRST_ID + 1;
// 23 characters and the terminator.
constexpr size_t NAMED_TEXT_NAME_SIZE = 24;
// The text is stored whole; the wire's 8-bit length carries this much.
constexpr size_t NAMED_TEXT_WIRE_MAX = 255;

class CNamedTextPool
{
public:
    CNamedTextPool();
    ~CNamedTextPool();
    CNamedTextPool(const CNamedTextPool &) = delete;
    CNamedTextPool &operator=(const CNamedTextPool &) = delete;

    // Ids outside 11..30 are ignored. Both texts must be given (null is
    // ignored too); a longer name is cut to 23 characters. A set on a held
    // id replaces its contents and raises the created event again.
    void Set(uint32_t nId, const char *szName, const char *szText, bool bFlag);
    // False for an id outside 11..30 or an empty entry.
    bool Remove(uint32_t nId);
    bool Exists(uint32_t nId) const;
    // Every held entry, in ascending id order, to one player.
    void SendAllTo(CPlayer *pPlayer) const;

private:
    struct SEntry
    {
        char m_szName[NAMED_TEXT_NAME_SIZE];
        // Owned heap copy; the entry exists while it is not null.
        char *m_szText;
        uint8_t m_bFlag;
    };

    static bool IsValidId(uint32_t nId) { return nId >= NAMED_TEXT_FIRST_ID && nId <= NAMED_TEXT_LAST_ID; }
    // nSlot -1 sends to every connection.
    void Send(uint32_t nId, int32_t nSlot) const;

    SEntry m_Entries[NAMED_TEXT_COUNT];
};
