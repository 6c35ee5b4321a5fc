// The join request: read in a fixed order, checked in that order, and either
// refused with a reason (176) and the connection closed, or turned into a
// player through the pool, whose creation sends the join reply.
#pragma once

#include <cstddef>
#include <cstdint>

class CWireReader;
class CPlayerPool;

// Every client of this protocol sends this number first.
constexpr uint32_t JOIN_MAGIC = 0x4B414C4F;

// Text buffers of a join request, each its cap plus the terminator.
constexpr size_t JOIN_NAME_BUFFER_SIZE = 24;
constexpr size_t JOIN_PASSWORD_BUFFER_SIZE = 64;
constexpr size_t JOIN_UNIQUE_ID_BUFFER_SIZE = 42;

// Why a join request was refused; each has its reason byte and log line.
enum EJoinRefusal
{
    JOIN_ACCEPTED,
    JOIN_WRONG_MAGIC,
    JOIN_OLDER_VERSION,
    JOIN_NEWER_VERSION,
    JOIN_NAME_TOO_LONG,
    JOIN_NAME_INVALID,
    JOIN_NAME_IN_USE,
    JOIN_SLOT_OUT_OF_RANGE,
    JOIN_CREATION_FAILED,
    JOIN_LOGIN_FAILED,
    JOIN_NO_UNIQUE_ID_1,
    JOIN_NO_UNIQUE_ID_2,
};

struct SJoinRequest
{
    uint32_t m_nMagic = 0;
    uint32_t m_nVersion = 0;
    char m_szName[JOIN_NAME_BUFFER_SIZE] = {};
    char m_szPassword[JOIN_PASSWORD_BUFFER_SIZE] = {};
    bool m_bHasUniqueId1 = false;
    char m_szUniqueId1[JOIN_UNIQUE_ID_BUFFER_SIZE] = {};
    bool m_bHasUniqueId2 = false;
    char m_szUniqueId2[JOIN_UNIQUE_ID_BUFFER_SIZE] = {};
};

// Reads the request and runs the checks that need no plugin, in their order;
// the name comes out repaired. The first failed check is the answer.
EJoinRefusal ReadAndCheckJoinRequest(CWireReader &reader, int nSlot, const CPlayerPool *pPool, SJoinRequest &request);

// The reason byte sent in 176.
uint8_t GetJoinRefusalReason(EJoinRefusal eRefusal);

// Sends 176, logs the refusal's line and closes the connection with notice.
void RefuseJoin(int nSlot, EJoinRefusal eRefusal, uint32_t nVersion, const char *szName);

int32_t HandleJoinRequest(int32_t nSlot, int32_t nRawNumber, const uint8_t *pPayload, uint32_t nLength);
