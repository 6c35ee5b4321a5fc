// The server's one network object. It owns the RakNet peer and the file-list
// transfer plugin, turns each received packet into a message number and a
// payload for the handler registered for that number, and offers the send
// operations every other subsystem reaches the players through.
//
// Receiving runs on the main thread, once per tick (Process). Which slot a
// packet belongs to is RakNet's index of its connection (0..99). The
// transport remembers, per slot, the connection (GUID) it announced with the
// new-connection notice; a packet is handed on only while its sender is that
// connection, so nothing a stale or closed connection sent ever reaches the
// next occupant of the slot.
#pragma once

#include "common/MessageNumbers.h"
#include "common/NetFileListTransfer.h"
#include "common/NetFileSendQueue.h"
#include "common/SendBacklog.h"
#include "common/ServerPeer.h"
#include "common/WireWriter.h"

#include <BitStream.h>
#include <FileListTransfer.h>
#include <IncrementalReadInterface.h>
#include <PacketPriority.h>
#include <RakNetTypes.h>
#include <cstdint>

// A client-message handler: the sender's slot (0..99), the number as it
// arrived (for the connection notices 145 and 146 RakNet's own notice
// number: 19 new connection, 21 disconnection, 22 connection lost), the
// payload after the number and its length. The payload is valid only during
// the call. The result is not read.
typedef int32_t (*ClientMessageHandler)(int32_t nSlot, int32_t nRawNumber, const uint8_t *pPayload, uint32_t nLength);

class CNetTransport : private IFileSendPort, private IFilePartAckListener
{
public:
    static constexpr int MAX_SLOTS = 100;
    static constexpr int FIRST_HANDLED_NUMBER = 145;
    static constexpr int LAST_HANDLED_NUMBER = 344;
    static constexpr int HANDLER_COUNT = LAST_HANDLED_NUMBER - FIRST_HANDLED_NUMBER + 1;
    // File transfers travel beside the game messages on their own channel,
    // read from disk and sent in parts of this size.
    static constexpr char FILE_CHANNEL = 1;
    static constexpr unsigned FILE_PART_SIZE = 1048576;
    // A client's next part is read only once what RakNet holds for it (at
    // the file parts' priority not yet handed to the socket, and sent but
    // not yet acknowledged) is at most this much: room for game messages and
    // the tail of a part whose last acknowledgements are still on their way,
    // so that an honest download never waits for them, and little enough of
    // a part that the next one is not read while the previous one is held.
    static constexpr unsigned FILE_SEND_SLACK = FILE_PART_SIZE / 16;

    CNetTransport();
    // Shuts the peer down (see Shutdown) and frees it and the plugin.
    ~CNetTransport();
    CNetTransport(const CNetTransport &) = delete;
    CNetTransport &operator=(const CNetTransport &) = delete;

    // Starts the peer on one UDP socket: the port, bound to szBindHost when
    // it is not empty (else to every local address); nMaxIncoming as the
    // player limit; the join password's bytes and their terminating zero as
    // the connection password (a single zero byte without one). False when
    // the bind host is not a dotted IPv4 address of at most 15 characters or
    // the peer does not start; nothing is set up then.
    bool StartServer(int32_t nMaxIncoming, int32_t nPort, const char *szPassword, const char *szBindHost);
    // Closes every connection with a 100 ms grace period (the disconnection
    // notices go on channel 0 with low priority) and stops the peer. Safe to
    // call twice; the destructor calls it.
    void Shutdown();
    bool IsStarted() const { return m_bServerMode; }

    // Stores the handler for 145..344 (registering again replaces); false
    // and nothing stored outside that range.
    bool RegisterHandler(int32_t nNumber, ClientMessageHandler pfnHandler);
    // Calls the handler of nNumber, if one is set, with the rest.
    void Dispatch(int32_t nNumber, int32_t nSlot, int32_t nRawNumber, const uint8_t *pPayload, uint32_t nLength);

    // The receive loop of one tick: first the backlogs are fed to RakNet
    // (see below), then every pending packet, in arrival order.
    void Process();

    // The datagram hook of the query responder (see ServerPeer.h). May be set
    // before or after the start.
    void SetQueryHook(NetQueryHook pfnHook);

    // Writes a message number by the wire convention (see WireWriter.h).
    static bool WriteMessageId(RakNet::BitStream &stream, int32_t nNumber);
    // The delivery class of a server message; false for a number the server
    // does not send.
    static bool GetDeliveryClass(int32_t nNumber, SDeliveryClass &deliveryClass);

    // Sending. The bytes sent are the stream's bits rounded up to whole
    // bytes; one stream may be sent any number of times. Nothing is sent by
    // a transport that is not started or to a slot without a connection. The
    // forms taking a CWireWriter use the delivery class of the message's
    // number and send nothing for a number without one. All answer whether
    // the message was handed to RakNet or to the slot's backlog.
    //
    // Backlogs: once a slot has been sent DIRECT_SENDS_PER_TICK messages in
    // one tick, its further messages wait in its backlog, and while the
    // backlog holds any, every message to the slot joins it, so the client
    // gets them all in the order they were sent. Each tick hands a slot's
    // backlog to RakNet as far as RakNet holds fewer than RAKNET_QUEUE_TARGET
    // unsent messages for the connection (at most FEED_PER_TICK, at least
    // FEED_MINIMUM) and has taken all but MAX_UNTAKEN_BYTES of what it was
    // handed. A backlog that would outgrow MAX_BACKLOG_BYTES, and the backlog
    // of a connection being closed, goes to RakNet at once.
    static constexpr uint32_t DIRECT_SENDS_PER_TICK = 128;
    static constexpr uint32_t RAKNET_QUEUE_TARGET = 512;
    static constexpr uint32_t FEED_PER_TICK = 256;
    static constexpr uint32_t FEED_MINIMUM = 32;
    static constexpr uint64_t MAX_UNTAKEN_BYTES = 16384;
    static constexpr size_t MAX_BACKLOG_BYTES = 4u << 20;
    // To the slot's connection; a slot of -1 sends to every connection.
    bool SendToPlayer(int32_t nSlot, const RakNet::BitStream &stream, PacketPriority ePriority,
                      PacketReliability eReliability, char nChannel);
    bool SendToPlayer(int32_t nSlot, const CWireWriter &message);
    // To each listed slot that has a connection, as SendToPlayer would to
    // each in turn, with one hand-over to RakNet for all of them.
    bool SendToPlayers(const int32_t *pSlots, uint32_t nCount, const CWireWriter &message);
    // To every connection.
    bool SendToAll(const RakNet::BitStream &stream, PacketPriority ePriority, PacketReliability eReliability,
                   char nChannel);
    bool SendToAll(const CWireWriter &message);
    // To every connection but the slot's.
    bool SendToAllExcept(int32_t nSlot, const RakNet::BitStream &stream, PacketPriority ePriority,
                         PacketReliability eReliability, char nChannel);
    bool SendToAllExcept(int32_t nSlot, const CWireWriter &message);

    // Closes the slot's connection on channel 0 with low priority, with
    // RakNet's disconnection notice unless silent. Whatever the connection
    // still had queued is dropped, and no connection notice follows for it.
    void KickPlayer(int32_t nSlot, bool bSilent);

    // RakNet's ban list (with its '*' wildcards), without expiry. The
    // ban-list file is the server's.
    void BanAddress(const char *szIp);
    void UnbanAddress(const char *szIp);
    bool IsBanned(const char *szIp);

    // The slot's IPv4 address with its first octet in the lowest byte, and
    // its last ping in ms; what RakNet answers for a system it does not know
    // when the slot has no connection.
    uint32_t GetPlayerIP(int32_t nSlot);
    int32_t GetPlayerPing(int32_t nSlot);
    // True while the slot holds a connection the transport has announced.
    bool IsSlotConnected(int32_t nSlot) const;

    int32_t GetMaxIncomingConnections() const;
    // The player limit; kept within 0..100.
    void SetMaxIncomingConnections(int32_t nMax);
    // The connection password, as StartServer sets it.
    void SetPassword(const char *szPassword);

    // Hands the list to the file-list transfer for the slot's connection
    // under the client's set id, high priority on the file channel, read part
    // by part from disk on the transfer's reader thread, when the slot's
    // earlier sets have been pushed (until then its files wait, see
    // NetFileSendQueue.h). The caller deletes the list right after. Nothing
    // is kept without a connection or when the slot's waiting list is full.
    EFileSendResult SendFiles(uint16_t nSetId, int32_t nSlot, const CFileSendList &list);
    // Files and empty sets of the slot still waiting for their turn.
    unsigned GetWaitingFileEntries(int32_t nSlot) const { return m_FileSends.GetWaitingEntries(nSlot); }

    // For the download store: the file-list transfer plugin (attached to the
    // peer at the start with ServerFileListCB as its callback, one reader
    // thread). Null before the start.
    CServerFileListTransfer *GetFileListTransfer() { return m_pFileListTransfer; }
    RakNet::RakPeerInterface *GetPeer() { return m_pPeer; }

    // A text is a bind address the socket can take: four dotted decimal
    // octets 0..255 without leading zeros, at most 15 characters.
    static bool IsDottedIpv4(const char *szText);

private:
    static void CopyBindHost(RakNet::SocketDescriptor &socket, const char *szBindHost);
    void RouteMessage(RakNet::Packet *pPacket);
    int32_t FindSlot(const RakNet::Packet *pPacket) const;
    // The transfer's reader thread queues, in ServerFileListCB, a notice of
    // each part it handed to RakNet and of each set it has pushed; at the
    // start of every receive loop this empties that queue, tells the file
    // queue, and dispatches CPKT_FILE_PUSH_DONE for each pushed set whose
    // connection still holds its slot. A notice without one by then is
    // dropped.
    void DispatchFinishedPushes();
    // The slot's connection ends or changes: its file sends and its backlog
    // are forgotten.
    void ForgetSlot(int32_t nSlot);
    // IFileSendPort and IFilePartAckListener: the file queue's hands.
    bool IsSendQueueDrained(int32_t nSlot) override;
    void StartSet(int32_t nSlot, uint16_t nSetId, CFileSendList &list) override;
    void SendNextPart(int32_t nSlot, uint16_t nSetId) override;
    void OnFilePartAck(const RakNet::Packet &packet, uint16_t nSetId) override;
    // Dispatches CPKT_HELD_DATA_EXCEEDED for each connection the peer closed
    // for its held receive data since the last receive loop.
    void DispatchHeldDataClosures();
    // Numbers the transport raises itself; taken from the wire they are dropped.
    static bool IsInternalNumber(int nNumber);
    // The slot of the connection at that address while it is the one the
    // slot was announced with; -1 otherwise.
    int32_t FindAnnouncedSlot(const RakNet::SystemAddress &address) const;
    bool SendToTarget(const RakNet::BitStream &stream, const SDeliveryClass &deliveryClass,
                      const RakNet::AddressOrGUID &target, bool bBroadcast);
    // A broadcast (to every connection but nExceptSlot, -1 for none): one
    // RakNet broadcast while no slot has a backlog, else the slots with a
    // backlog get it there and the others in one hand-over.
    bool Broadcast(const RakNet::BitStream &stream, const SDeliveryClass &deliveryClass, int32_t nExceptSlot);
    // Whether a message to the slot must wait in its backlog; a direct send
    // is counted.
    bool MustWait(int32_t nSlot);
    bool PushToBacklog(int32_t nSlot, const RakNet::BitStream &stream, const SDeliveryClass &deliveryClass);
    bool SendNow(const uint8_t *pData, RakNet::BitSize_t nBits, const SDeliveryClass &deliveryClass,
                 const RakNet::RakNetGUID *pTargets, unsigned nTargets);
    void FeedBacklogs();
    // Hands up to nCount messages of the slot's backlog to RakNet; answers
    // the bytes handed.
    uint64_t FeedBacklog(int32_t nSlot, size_t nCount);
    void DropBacklog(int32_t nSlot);

    bool m_bServerMode = false;
    CServerPeer *m_pPeer = nullptr;
    CServerFileListTransfer *m_pFileListTransfer = nullptr;
    CFileSendQueue m_FileSends;
    ClientMessageHandler m_apfnHandlers[HANDLER_COUNT] = {};
    RakNet::IncrementalReadInterface m_IncrementalReader;
    NetQueryHook m_pfnQueryHook = nullptr;
    // The connection announced in each slot; UNASSIGNED_RAKNET_GUID when none.
    RakNet::RakNetGUID m_aSlotGuids[MAX_SLOTS];
    CSendBacklog m_aBacklogs[MAX_SLOTS];
    uint32_t m_anDirectSends[MAX_SLOTS] = {};
    // RakNet's total of message bytes taken in for the slot's connection
    // once it has taken everything fed so far.
    uint64_t m_anFedUntil[MAX_SLOTS] = {};
    uint32_t m_nBackloggedSlots = 0;
};
