// Store downloads go out one set at a time per connection, one part at a
// time: a connection's next set is handed to the file-list transfer only
// when its previous set has been pushed, and the transfer reads a set's next
// part from disk only when the client has acknowledged the part before and
// that part has left RakNet's send queue for the socket. What a client can
// make the server hold for file sends is therefore one part (1 MiB) and a
// bounded list of files waiting, however many requests it sends and whether
// or not it acknowledges what it never received. A part counts as held until
// it has left RakNet altogether (sent and acknowledged by the client's
// RakNet), and the server holds at most MAX_PARTS_HELD parts in all: the
// number of players cannot multiply the part into exhaustion.
//
// Main thread only. The transport tells the queue what happened (a request,
// an acknowledgement from the client, the transfer's notices of a part
// handed over and of a set pushed) and lets it act through IFileSendPort.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class CFileSendList;

// What the queue asks of the transport.
class IFileSendPort
{
public:
    virtual ~IFileSendPort() = default;
    // True when what RakNet still holds for the slot's connection (at the
    // file parts' priority not yet handed to the socket, and sent but not yet
    // acknowledged) is no more than the slack the transport allows game
    // messages.
    virtual bool IsSendQueueDrained(int32_t nSlot) = 0;
    // Hands the set to the transfer: its header goes out and, unless it is
    // empty, its first part is read and sent.
    virtual void StartSet(int32_t nSlot, uint16_t nSetId, CFileSendList &list) = 0;
    // Lets the transfer read and send the set's next part.
    virtual void SendNextPart(int32_t nSlot, uint16_t nSetId) = 0;
};

enum class EFileSendResult
{
    Accepted,     // sent now or waiting its turn
    NoConnection, // nothing kept
    Ignored,      // the waiting list is full: nothing kept, first since it had room
    IgnoredAgain, // the same, again before the list had room
};

class CFileSendQueue
{
public:
    static constexpr int MAX_SLOTS = 100;
    // The join reply offers at most 255 files, so an honest client never
    // has more than that many waiting, however it splits its requests. A
    // waiting request counts its files, an empty one counts one.
    static constexpr unsigned MAX_WAITING_ENTRIES = 255;
    // Parts held at once, server-wide: 32 MiB (each part is also read into
    // a buffer of its size first, and the allocator keeps some of what was
    // freed). 32 players downloading at once at full speed is more than the
    // uplink of most hosts carries; beyond it players take turns part by
    // part.
    static constexpr unsigned MAX_PARTS_HELD = 32;

    // Keeps the request (its files copied, by reference) behind the slot's
    // earlier ones; Ignored when it would take the slot past the bound.
    EFileSendResult Add(int32_t nSlot, uint16_t nSetId, const CFileSendList &list);
    // The client acknowledged a part of the set: several acknowledgements
    // before the next part is read count as one.
    void OnPartAck(int32_t nSlot, uint16_t nSetId);
    // The transfer's reader has read a part of the set and handed it to RakNet.
    void OnPartHandedOver(int32_t nSlot, uint16_t nSetId);
    // Every file of the set has been pushed.
    void OnSetComplete(int32_t nSlot, uint16_t nSetId);
    // The slot's connection ended or changed: everything of it is forgotten.
    void Reset(int32_t nSlot);
    void ResetAll();

    // Starts the slot's next set or lets its next part be read, when its
    // turn has come.
    void Advance(int32_t nSlot, IFileSendPort &port);
    void AdvanceAll(IFileSendPort &port);

    // For tests and tools: files and empty sets waiting, whether a set is
    // being sent, and the parts held in all.
    unsigned GetWaitingEntries(int32_t nSlot) const;
    bool IsSending(int32_t nSlot) const;
    unsigned GetPartsHeld() const { return m_nPartsHeld; }

private:
    struct SFile
    {
        std::string strPath;
        std::string strName;
        uint32_t nSize;
    };
    struct SWaitingSet
    {
        uint16_t nSetId;
        std::vector<SFile> vecFiles;
    };
    struct SSlot
    {
        bool bSending = false;
        uint16_t nSetId = 0;
        // A read was asked of the transfer and its part not yet handed over.
        bool bReadPending = false;
        // The part last read may still be in RakNet.
        bool bPartHeld = false;
        // Handed over since the last look: it may not have reached the
        // connection's queues yet, so its hold is not let go on this look.
        bool bPartFresh = false;
        bool bAckWaiting = false;
        bool bOverflowNoted = false;
        std::deque<SWaitingSet> waiting;
        unsigned nWaitingEntries = 0;
    };

    static unsigned EntriesOf(const SWaitingSet &set);
    SSlot *Find(int32_t nSlot);
    const SSlot *Find(int32_t nSlot) const;
    bool IsCurrentSet(const SSlot *pSlot, uint16_t nSetId) const;
    void StartNextSet(int32_t nSlot, SSlot &slot, IFileSendPort &port);
    // Counts the slot's coming read among the parts held.
    void HoldPart(SSlot &slot);
    // The slot's part has left RakNet, or the slot is gone.
    void ReleasePart(SSlot &slot);

    SSlot m_aSlots[MAX_SLOTS];
    unsigned m_nPartsHeld = 0;
    // Where the next AdvanceAll begins, so that players take turns fairly
    // when the parts held are at their limit.
    int32_t m_nNextFirstSlot = 0;
};
