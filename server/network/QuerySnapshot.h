// What the server-browser responder may tell: a copy of the settings and the
// players' names, published by the main thread at the end of every tick.
// The responder runs on a RakNet thread and never reads the live server;
// this lock is the only thing the two threads share for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

// PlayerPool.cpp ties it to PLAYER_POOL_SIZE.
constexpr int QUERY_MAX_PLAYERS = 100;

struct SQuerySnapshot
{
    // Texts are terminated; the sizes are those of the settings they copy.
    char szVersion[12];
    bool bPassword;
    uint16_t nPlayerCount;
    uint16_t nMaxPlayers;
    char szServerName[128];
    char szGameMode[64];
    char szMapName[64];
    // By slot; a slot without a player has bPresent clear.
    struct SPlayer
    {
        bool bPresent;
        char szName[24];
    } aPlayers[QUERY_MAX_PLAYERS];
};

// Fills the record from its parts, each text cut to its field.
void ClearQuerySnapshot(SQuerySnapshot &Snapshot);
void SetQuerySnapshotSettings(SQuerySnapshot &Snapshot, const char *szVersion, bool bPassword, uint16_t nMaxPlayers,
                              const char *szServerName, const char *szGameMode, const char *szMapName);
void SetQuerySnapshotPlayer(SQuerySnapshot &Snapshot, int nSlot, const char *szName);

class CQuerySnapshot
{
public:
    CQuerySnapshot();

    // Main thread: replaces the published copy.
    void Publish(const SQuerySnapshot &Snapshot);
    // Responder: runs fn(const SQuerySnapshot &) under the lock. fn must only
    // copy out of the record: the main thread waits while it runs.
    template <typename F> void Read(F &&fn) const
    {
        std::lock_guard<std::mutex> Lock(m_Mutex);
        fn(static_cast<const SQuerySnapshot &>(m_Data));
    }

private:
    mutable std::mutex m_Mutex;
    SQuerySnapshot m_Data;
};

// The process's one snapshot, read by HandleServerQuery.
CQuerySnapshot &GetQuerySnapshot();

class CServer;

// Main thread: publishes the server's settings and its players' names into
// GetQuerySnapshot(). Called when the transport starts (so the first
// queries see the configured values) and at the end of every tick.
void PublishServerQuerySnapshot(const CServer &Server);
