/*
 * Carries game messages and file sets between numbered player slots and a RakNet peer. Process is
 * the tick: it feeds waiting messages, applies file notices, advances file sends, reports
 * held-data closures and then routes received packets to the registered handlers. A slot's GUID,
 * set by the new-connection notice and cleared by ForgetSlot, decides whether the slot counts as
 * connected and whose packets it accepts. Messages to one player go straight to RakNet until the
 * slot has used up its direct sends for the tick or has messages waiting; then they join its
 * backlog, which keeps them in order.
 */
#include "common/NetTransport.h"

#include "common/WireReader.h"

#include <MessageIdentifiers.h>
#include <RakNetStatistics.h>
#include <cstring>
#include <vector>

namespace
{
// The peer always has room for every slot; the player limit is the separate
// maximum of incoming connections.
constexpr unsigned PEER_CONNECTIONS = CNetTransport::MAX_SLOTS;
// Disconnection notices get this long to leave before the socket closes.
constexpr unsigned SHUTDOWN_GRACE_MS = 100;
// RakNet copies the bind address into a fixed field; a dotted IPv4 text
// never needs more.
constexpr size_t MAX_BIND_HOST_LENGTH = 15;

// Indexed by the number: each is there once and fits a byte.
constexpr bool AreServerNumbersOrderedBytes()
{
    // Starting at -1 lets number 0 pass and makes a negative first number fail; the strict growth
    // rules out duplicates.
    int32_t nPrevious = -1;
    for (const SServerMessageClass &message : SERVER_MESSAGE_CLASSES)
    {
        if (message.eNumber <= nPrevious || message.eNumber > 255)
            return false;
        nPrevious = message.eNumber;
    }
    return true;
}
// SDeliveryTable indexes arrays of 256 with these numbers unchecked, so a bad number has to stop
// the build.
static_assert(AreServerNumbersOrderedBytes(), "each server number once, in order, below 256");

// Turns the message list into a direct look-up by number. A number that is not listed keeps
// abKnown false, and GetDeliveryClass refuses it.
struct SDeliveryTable
{
    bool abKnown[256] = {};
    SDeliveryClass aClasses[256] = {};

    SDeliveryTable()
    {
        for (const SServerMessageClass &message : SERVER_MESSAGE_CLASSES)
        {
            abKnown[message.eNumber] = true;
            aClasses[message.eNumber] = message.deliveryClass;
        }
    }
};

const SDeliveryTable g_DeliveryTable;
static_assert(CNetTransport::FIRST_HANDLED_NUMBER == CPKT_CONNECTION_LOST &&
                  CPKT_HELD_DATA_EXCEEDED <= CNetTransport::LAST_HANDLED_NUMBER,
              "the handler table holds the first and the last client number");
// Handlers always get a valid pointer, even with nothing behind it.
const uint8_t g_aNoPayload[1] = {0};

// RakNet's own notices are single bytes it produces itself. The same byte
// behind a timestamp is a message a client sent, and must not pass for one.
bool IsNoticeFromRakNet(const RakNet::Packet *pPacket, uint8_t nNotice)
{
    return pPacket->length >= 1 && pPacket->data[0] == nNotice;
}

void SetConnectionPassword(RakNet::RakPeerInterface *pPeer, const char *szPassword)
{
    // The bytes a client must present: the text and its terminating zero,
    // or that zero alone when there is no password.
    if (szPassword == nullptr)
        szPassword = "";
    pPeer->SetIncomingPassword(szPassword, static_cast<int>(strlen(szPassword) + 1));
}
} // namespace

CNetTransport::CNetTransport() = default;

CNetTransport::~CNetTransport()
{
    Shutdown();
}

bool CNetTransport::IsDottedIpv4(const char *szText)
{
    // The length limit is also what lets CopyBindHost copy the text without a check of its own.
    if (szText == nullptr || strlen(szText) > MAX_BIND_HOST_LENGTH)
        return false;
    const char *p = szText;
    for (int nOctet = 0; nOctet < 4; ++nOctet)
    {
        if (nOctet > 0 && *p++ != '.')
            return false;
        // No leading zeros: some address parsers read them as octal, and the
        // socket must bind the address the operator sees in the log line.
        if (p[0] == '0' && p[1] >= '0' && p[1] <= '9')
            return false;
        int nValue = 0;
        int nDigits = 0;
        // Three digits at most keep nValue below 1000. A fourth digit stays unread and then fails
        // as a missing dot or, after the last octet, as a missing end of text. The digits 256 give
        // 2, 25, 256 and fail the range test.
        while (*p >= '0' && *p <= '9' && nDigits < 3)
        {
            nValue = nValue * 10 + (*p++ - '0');
            ++nDigits;
        }
        if (nDigits == 0 || nValue > 255)
            return false;
    }
    return *p == '\0';
}

bool CNetTransport::StartServer(int32_t nMaxIncoming, int32_t nPort, const char *szPassword, const char *szBindHost)
{
    if (m_pPeer != nullptr || nPort < 1 || nPort > 65535)
        return false;
    // Without a host the descriptor keeps its default address, which RakNet takes as all
    // interfaces.
    const bool bBindAll = szBindHost == nullptr || szBindHost[0] == '\0';
    if (!bBindAll && !IsDottedIpv4(szBindHost))
        return false;

    RakNet::SocketDescriptor socket;
    socket.port = static_cast<unsigned short>(nPort);
    socket.socketFamily = AF_INET;
    if (!bBindAll)
        CopyBindHost(socket, szBindHost);

    CServerPeer *pPeer = new CServerPeer();
    // The hook is set before Startup so that it is in place when the socket opens. The peer
    // reaches m_pPeer only after a successful start, so a failed one leaves the transport stopped
    // and StartServer can be called again.
    pPeer->SetQueryHook(m_pfnQueryHook);
    if (pPeer->Startup(PEER_CONNECTIONS, &socket, 1) != RakNet::RAKNET_STARTED)
    {
        delete pPeer;
        return false;
    }
    m_pPeer = pPeer;
    // This does nothing while m_pPeer is null, so it has to follow the assignment.
    SetMaxIncomingConnections(nMaxIncoming);
    m_pPeer->SetOccasionalPing(true);
    SetConnectionPassword(m_pPeer, szPassword);

    // The transfer keeps a reference to this transport as its acknowledgement listener, so it must
    // not outlive it; Shutdown deletes it.
    m_pFileListTransfer = new CServerFileListTransfer(*this);
    m_pPeer->AttachPlugin(m_pFileListTransfer);
    m_pFileListTransfer->AddCallback(&ServerFileListCB);
    // Notices of a previous transport of this process are not ours.
    std::vector<SFilePushNotice> stale;
    ServerFileListCB.TakePushNotices(stale);
    m_FileSends.ResetAll();
    // The reader thread starts only after the old notices are gone, so none of its own reports can
    // be thrown away with them.
    m_pFileListTransfer->StartIncrementalReadThreads(1);

    m_bServerMode = true;
    return true;
}

void CNetTransport::CopyBindHost(RakNet::SocketDescriptor &socket, const char *szBindHost)
{
    static_assert(sizeof(socket.hostAddress) > MAX_BIND_HOST_LENGTH, "a dotted address must fit");
    // The zero fill provides the terminator, because the copy below takes only the characters.
    memset(socket.hostAddress, 0, sizeof(socket.hostAddress));
    memcpy(socket.hostAddress, szBindHost, strlen(szBindHost));
}

void CNetTransport::Shutdown()
{
    // A second call, such as the destructor's after an explicit Shutdown, finds no peer and ends
    // here.
    if (m_pPeer == nullptr)
        return;
    // What waited goes as it would have from RakNet's own queue.
    for (int32_t nSlot = 0; nSlot < MAX_SLOTS; ++nSlot)
        FeedBacklog(nSlot, m_aBacklogs[nSlot].GetMessageCount());
    m_pPeer->Shutdown(SHUTDOWN_GRACE_MS, 0, LOW_PRIORITY);
    if (m_pFileListTransfer != nullptr)
    {
        // The peer has stopped before its plugin is detached, and the plugin is deleted while the
        // peer it was attached to still exists.
        m_pPeer->DetachPlugin(m_pFileListTransfer);
        delete m_pFileListTransfer;
        m_pFileListTransfer = nullptr;
    }
    delete m_pPeer;
    m_pPeer = nullptr;
    m_bServerMode = false;
    // The GUIDs are cleared only now because FeedBacklog above takes its target from them.
    for (RakNet::RakNetGUID &guid : m_aSlotGuids)
        guid = RakNet::UNASSIGNED_RAKNET_GUID;
    m_FileSends.ResetAll();
    for (int32_t nSlot = 0; nSlot < MAX_SLOTS; ++nSlot)
        DropBacklog(nSlot);
}

bool CNetTransport::RegisterHandler(int32_t nNumber, ClientMessageHandler pfnHandler)
{
    if (nNumber < FIRST_HANDLED_NUMBER || nNumber > LAST_HANDLED_NUMBER)
        return false;
    // A later registration replaces an earlier one, and a null handler makes Dispatch drop the
    // number.
    m_apfnHandlers[nNumber - FIRST_HANDLED_NUMBER] = pfnHandler;
    return true;
}

// nNumber selects the handler and nRawNumber tells it what arrived. CPKT_CONNECTION_LOST, for
// example, comes with RakNet's id for either a proper disconnection or a lost connection.
void CNetTransport::Dispatch(int32_t nNumber, int32_t nSlot, int32_t nRawNumber, const uint8_t *pPayload,
                             uint32_t nLength)
{
    // The number may come straight from a client's packet, so it is checked before it becomes an
    // index.
    if (nNumber < FIRST_HANDLED_NUMBER || nNumber > LAST_HANDLED_NUMBER)
        return;
    const ClientMessageHandler pfnHandler = m_apfnHandlers[nNumber - FIRST_HANDLED_NUMBER];
    if (pfnHandler != nullptr)
        pfnHandler(nSlot, nRawNumber, pPayload, nLength);
}

void CNetTransport::SetQueryHook(NetQueryHook pfnHook)
{
    // Kept here as well, so that a hook set before StartServer reaches the peer created there.
    m_pfnQueryHook = pfnHook;
    if (m_pPeer != nullptr)
        m_pPeer->SetQueryHook(pfnHook);
}

void CNetTransport::Process()
{
    if (m_pPeer == nullptr || !m_bServerMode)
        return;
    // Comes first because it also renews each slot's direct sends, which the handlers called below
    // draw on.
    FeedBacklogs();
    // The notices go in before AdvanceAll, which could not otherwise know that a read has finished
    // or a set has ended.
    DispatchFinishedPushes();
    m_FileSends.AdvanceAll(*this);
    DispatchHeldDataClosures();
    for (RakNet::Packet *pPacket = m_pPeer->Receive(); pPacket != nullptr; pPacket = m_pPeer->Receive())
    {
        RouteMessage(pPacket);
        // The payload given to a handler points into this packet, so a handler that needs it later
        // has to copy it.
        m_pPeer->DeallocatePacket(pPacket);
    }
}

void CNetTransport::DispatchFinishedPushes()
{
    std::vector<SFilePushNotice> notices;
    ServerFileListCB.TakePushNotices(notices);
    for (const SFilePushNotice &notice : notices)
    {
        // The notice has waited in a queue, and its connection may have ended or its slot changed
        // hands meanwhile; such a notice is dropped.
        const int32_t nSlot = FindAnnouncedSlot(notice.Address);
        if (nSlot < 0)
            continue;
        if (!notice.bSetComplete)
        {
            m_FileSends.OnPartHandedOver(nSlot, notice.nSetId);
            continue;
        }
        // The queue is told before the handler runs, so a handler that calls SendFiles finds this
        // set already finished.
        m_FileSends.OnSetComplete(nSlot, notice.nSetId);
        Dispatch(CPKT_FILE_PUSH_DONE, nSlot, CPKT_FILE_PUSH_DONE, g_aNoPayload, 0);
    }
}

// Discards the slot's waiting messages instead of sending them. A caller that wants them delivered
// feeds the backlog first, as KickPlayer does.
void CNetTransport::ForgetSlot(int32_t nSlot)
{
    m_aSlotGuids[nSlot] = RakNet::UNASSIGNED_RAKNET_GUID;
    m_FileSends.Reset(nSlot);
    DropBacklog(nSlot);
}

void CNetTransport::DispatchHeldDataClosures()
{
    std::vector<RakNet::SystemAddress> addresses;
    m_pPeer->TakeHeldDataClosures(addresses);
    for (const RakNet::SystemAddress &address : addresses)
    {
        if (address.systemIndex >= static_cast<unsigned>(MAX_SLOTS))
            continue;
        char szAddress[64];
        address.ToString(true, szAddress, ':');
        // The payload is the address text with its port but without a terminating zero, so the
        // handler must go by the length.
        Dispatch(CPKT_HELD_DATA_EXCEEDED, static_cast<int32_t>(address.systemIndex), CPKT_HELD_DATA_EXCEEDED,
                 reinterpret_cast<const uint8_t *>(szAddress), static_cast<uint32_t>(strlen(szAddress)));
    }
}

// Numbers by which the transport reports its own events. RouteMessage drops them when they come in
// a packet, or a client could set off the handler for a connection or a finished push by sending
// the number.
bool CNetTransport::IsInternalNumber(int nNumber)
{
    return nNumber == CPKT_CONNECTION_LOST || nNumber == CPKT_NEW_CONNECTION || nNumber == CPKT_FILE_PUSH_DONE ||
           nNumber == CPKT_HELD_DATA_EXCEEDED;
}

int32_t CNetTransport::FindAnnouncedSlot(const RakNet::SystemAddress &address) const
{
    const int nIndex = m_pPeer->GetIndexFromSystemAddress(address);
    if (nIndex < 0 || nIndex >= MAX_SLOTS || m_aSlotGuids[nIndex] == RakNet::UNASSIGNED_RAKNET_GUID)
        return -1;
    // The index alone proves nothing, since RakNet may have given it to a newer connection; the
    // GUID must be the one announced for the slot.
    return m_pPeer->GetGuidFromSystemAddress(address) == m_aSlotGuids[nIndex] ? nIndex : -1;
}

EFileSendResult CNetTransport::SendFiles(uint16_t nSetId, int32_t nSlot, const CFileSendList &list)
{
    if (!IsSlotConnected(nSlot) || m_pFileListTransfer == nullptr)
        return EFileSendResult::NoConnection;
    const EFileSendResult eResult = m_FileSends.Add(nSlot, nSetId, list);
    // An idle slot can start the set within this call instead of waiting for the next tick.
    if (eResult == EFileSendResult::Accepted)
        m_FileSends.Advance(nSlot, *this);
    return eResult;
}

bool CNetTransport::IsSendQueueDrained(int32_t nSlot)
{
    RakNet::RakNetStatistics statistics;
    // With no statistics there is nothing to wait for, and answering false would keep the part
    // counted against the limit shared by all slots.
    if (!m_pPeer->GetStatistics(static_cast<unsigned>(nSlot), &statistics))
        return true;
    // Sent but not yet acknowledged counts too: a part's bytes are freed
    // only when the client's RakNet has acknowledged all of them.
    const double fHeld =
        statistics.bytesInSendBuffer[HIGH_PRIORITY] + static_cast<double>(statistics.bytesInResendBuffer);
    return fHeld <= static_cast<double>(FILE_SEND_SLACK);
}

void CNetTransport::StartSet(int32_t nSlot, uint16_t nSetId, CFileSendList &list)
{
    const RakNet::SystemAddress address = m_pPeer->GetSystemAddressFromGuid(m_aSlotGuids[nSlot]);
    // Nothing is sent when the connection is gone; the slot's state in the send queue then stays
    // as it is until the slot is reset.
    if (address == RakNet::UNASSIGNED_SYSTEM_ADDRESS)
        return;
    // IsSendQueueDrained measures the HIGH_PRIORITY queue because the parts go out at this
    // priority. Changing it here alone would make parts look drained while they still wait.
    m_pFileListTransfer->Send(&list.GetList(), m_pPeer, address, nSetId, HIGH_PRIORITY, FILE_CHANNEL,
                              &m_IncrementalReader, FILE_PART_SIZE);
}

void CNetTransport::SendNextPart(int32_t nSlot, uint16_t nSetId)
{
    const RakNet::SystemAddress address = m_pPeer->GetSystemAddressFromGuid(m_aSlotGuids[nSlot]);
    if (address != RakNet::UNASSIGNED_SYSTEM_ADDRESS)
        m_pFileListTransfer->SendNextPart(address, nSetId);
}

void CNetTransport::OnFilePartAck(const RakNet::Packet &packet, uint16_t nSetId)
{
    const int32_t nSlot = FindSlot(&packet);
    // FindSlot goes by the stamped index, so a late acknowledgement from the slot's previous
    // connection is recognised only by its GUID.
    if (nSlot < 0 || m_aSlotGuids[nSlot] != packet.guid)
        return;
    m_FileSends.OnPartAck(nSlot, nSetId);
    m_FileSends.Advance(nSlot, *this);
}

int32_t CNetTransport::FindSlot(const RakNet::Packet *pPacket) const
{
    // RakNet stamps each packet with the index its connection had when the
    // packet was made; a look-up by address could miss a connection whose
    // index a newer one has taken meanwhile, and lose its notice.
    const unsigned nStamped = pPacket->systemAddress.systemIndex;
    if (nStamped < static_cast<unsigned>(MAX_SLOTS))
        return static_cast<int32_t>(nStamped);
    // Without a usable stamp the address is the only way left to find the slot.
    const int nIndex = m_pPeer->GetIndexFromSystemAddress(pPacket->systemAddress);
    return nIndex >= 0 && nIndex < MAX_SLOTS ? nIndex : -1;
}

void CNetTransport::RouteMessage(RakNet::Packet *pPacket)
{
    int nNumber = 0;
    size_t nOffset = 0;
    if (!ParseMessageId(pPacket->data, pPacket->length, nNumber, nOffset))
        return;
    const int32_t nSlot = FindSlot(pPacket);
    if (nSlot < 0)
        return;
    const uint8_t *pPayload = pPacket->data + nOffset;
    const uint32_t nLength = static_cast<uint32_t>(pPacket->length - nOffset);
    RakNet::RakNetGUID &slotGuid = m_aSlotGuids[nSlot];

    if (IsNoticeFromRakNet(pPacket, ID_NEW_INCOMING_CONNECTION))
    {
        // Clears what a previous occupant left behind if its loss was not seen first. The GUID is
        // stored after this, because ForgetSlot resets it, and before Dispatch, so that the
        // handler can already send to the new player.
        ForgetSlot(nSlot);
        slotGuid = pPacket->guid;
        Dispatch(CPKT_NEW_CONNECTION, nSlot, ID_NEW_INCOMING_CONNECTION, pPayload, nLength);
        return;
    }
    // Only the connection the slot was announced with may leave it: the
    // notice of one already kicked must not remove the slot's next occupant.
    if (IsNoticeFromRakNet(pPacket, ID_DISCONNECTION_NOTIFICATION) || IsNoticeFromRakNet(pPacket, ID_CONNECTION_LOST))
    {
        if (slotGuid != pPacket->guid)
            return;
        // The slot is free before the handler runs: sends to it are refused there, and a broadcast
        // passes it over.
        ForgetSlot(nSlot);
        Dispatch(CPKT_CONNECTION_LOST, nSlot, nNumber, pPayload, nLength);
        return;
    }
    if (IsInternalNumber(nNumber))
        return;
    // Until the new-connection notice has been routed the slot's GUID is unassigned, so early
    // messages stop here too.
    if (slotGuid != pPacket->guid)
        return;
    Dispatch(nNumber, nSlot, nNumber, pPayload, nLength);
}

bool CNetTransport::WriteMessageId(RakNet::BitStream &stream, int32_t nNumber)
{
    uint8_t aBytes[2];
    const size_t nLength = CWireWriter::EncodeMessageId(nNumber, aBytes);
    // A length of zero means the number has no encoding; the stream is left untouched.
    if (nLength == 0)
        return false;
    stream.WriteBits(aBytes, static_cast<RakNet::BitSize_t>(nLength * 8), true);
    return true;
}

bool CNetTransport::GetDeliveryClass(int32_t nNumber, SDeliveryClass &deliveryClass)
{
    // The range test guards the table index. On false deliveryClass keeps its old content, so
    // callers must not use it.
    if (nNumber < 0 || nNumber > 255 || !g_DeliveryTable.abKnown[nNumber])
        return false;
    deliveryClass = g_DeliveryTable.aClasses[nNumber];
    return true;
}

bool CNetTransport::SendToTarget(const RakNet::BitStream &stream, const SDeliveryClass &deliveryClass,
                                 const RakNet::AddressOrGUID &target, bool bBroadcast)
{
    if (m_pPeer == nullptr || stream.GetNumberOfBitsUsed() == 0)
        return false;
    // With bBroadcast set, RakNet takes the target as the one connection to leave out. Its result
    // is a receipt number, and 0 means that the message was refused.
    return m_pPeer->Send(&stream, deliveryClass.ePriority, deliveryClass.eReliability, deliveryClass.nChannel, target,
                         bBroadcast) != 0;
}

bool CNetTransport::SendToPlayer(int32_t nSlot, const RakNet::BitStream &stream, PacketPriority ePriority,
                                 PacketReliability eReliability, char nChannel)
{
    // Slot -1 stands for everyone; other numbers outside the slot range are refused below.
    if (nSlot == -1)
        return SendToAll(stream, ePriority, eReliability, nChannel);
    if (!IsSlotConnected(nSlot))
        return false;
    const SDeliveryClass deliveryClass{ePriority, eReliability, nChannel};
    if (MustWait(nSlot))
        return PushToBacklog(nSlot, stream, deliveryClass);
    return SendToTarget(stream, deliveryClass, RakNet::AddressOrGUID(m_aSlotGuids[nSlot]), false);
}

bool CNetTransport::SendToAll(const RakNet::BitStream &stream, PacketPriority ePriority, PacketReliability eReliability,
                              char nChannel)
{
    return Broadcast(stream, SDeliveryClass{ePriority, eReliability, nChannel}, -1);
}

bool CNetTransport::SendToAllExcept(int32_t nSlot, const RakNet::BitStream &stream, PacketPriority ePriority,
                                    PacketReliability eReliability, char nChannel)
{
    // A slot that is not connected gets nothing anyway, and this also keeps a number out of range
    // from becoming an index in Broadcast.
    if (!IsSlotConnected(nSlot))
        return SendToAll(stream, ePriority, eReliability, nChannel);
    return Broadcast(stream, SDeliveryClass{ePriority, eReliability, nChannel}, nSlot);
}

bool CNetTransport::Broadcast(const RakNet::BitStream &stream, const SDeliveryClass &deliveryClass, int32_t nExceptSlot)
{
    if (m_pPeer == nullptr || stream.GetNumberOfBitsUsed() == 0)
        return false;
    // With nobody waiting, one RakNet broadcast reaches everyone, and an unassigned target leaves
    // nobody out. As soon as one slot has a backlog, each slot is handled by itself, since a plain
    // broadcast would overtake the messages waiting there.
    if (m_nBackloggedSlots == 0)
    {
        const RakNet::AddressOrGUID except = nExceptSlot >= 0
                                                 ? RakNet::AddressOrGUID(m_aSlotGuids[nExceptSlot])
                                                 : RakNet::AddressOrGUID(RakNet::UNASSIGNED_SYSTEM_ADDRESS);
        return SendToTarget(stream, deliveryClass, except, true);
    }
    RakNet::RakNetGUID aTargets[MAX_SLOTS];
    unsigned nTargets = 0;
    bool bQueued = false;
    for (int32_t nSlot = 0; nSlot < MAX_SLOTS; ++nSlot)
    {
        if (nSlot == nExceptSlot || !IsSlotConnected(nSlot))
            continue;
        // Tests the backlog and not MustWait, so a broadcast does not use up a slot's direct
        // sends.
        if (!m_aBacklogs[nSlot].IsEmpty())
            bQueued = PushToBacklog(nSlot, stream, deliveryClass) || bQueued;
        else
            aTargets[nTargets++] = m_aSlotGuids[nSlot];
    }
    // SendNow stands on the left so that it runs even when something was queued; the other way
    // round the direct targets would be skipped.
    return SendNow(stream.GetData(), stream.GetNumberOfBitsUsed(), deliveryClass, aTargets, nTargets) || bQueued;
}

// More than a test: each false answer uses up one of the slot's direct sends for this tick. Call
// it once per message and send that message at once on false. A slot with a backlog has to wait
// whatever its count, or the new message would pass the older ones.
bool CNetTransport::MustWait(int32_t nSlot)
{
    if (!m_aBacklogs[nSlot].IsEmpty() || m_anDirectSends[nSlot] >= DIRECT_SENDS_PER_TICK)
        return true;
    ++m_anDirectSends[nSlot];
    return false;
}

bool CNetTransport::PushToBacklog(int32_t nSlot, const RakNet::BitStream &stream, const SDeliveryClass &deliveryClass)
{
    CSendBacklog &backlog = m_aBacklogs[nSlot];
    // A started byte counts whole, so 9 bits make 2 bytes.
    const size_t nBytes = BITS_TO_BYTES(stream.GetNumberOfBitsUsed());
    if (stream.GetNumberOfBitsUsed() == 0)
        return false;
    // A message larger than the bound comes this way even when nothing waits, and FeedBacklog then
    // has nothing to do.
    if (backlog.GetByteCount() + nBytes > MAX_BACKLOG_BYTES)
    {
        // No bound of ours holds a client that does not keep up; RakNet takes
        // it all, as it would have without the backlog.
        FeedBacklog(nSlot, backlog.GetMessageCount());
        return SendToTarget(stream, deliveryClass, RakNet::AddressOrGUID(m_aSlotGuids[nSlot]), false);
    }
    // Taken before Push, because m_nBackloggedSlots counts slots and not messages: it rises only
    // when a backlog stops being empty, and FeedBacklog and DropBacklog lower it when one becomes
    // empty.
    const bool bWasEmpty = backlog.IsEmpty();
    if (!backlog.Push(stream.GetData(), stream.GetNumberOfBitsUsed(), deliveryClass.ePriority,
                      deliveryClass.eReliability, deliveryClass.nChannel))
    {
        // Out of memory for the backlog: the message goes now, after those
        // waiting, so the order holds.
        FeedBacklog(nSlot, backlog.GetMessageCount());
        return SendToTarget(stream, deliveryClass, RakNet::AddressOrGUID(m_aSlotGuids[nSlot]), false);
    }
    if (bWasEmpty)
        ++m_nBackloggedSlots;
    return true;
}

bool CNetTransport::SendNow(const uint8_t *pData, RakNet::BitSize_t nBits, const SDeliveryClass &deliveryClass,
                            const RakNet::RakNetGUID *pTargets, unsigned nTargets)
{
    // With no direct targets the callers' result depends on whether anything was queued.
    if (nTargets == 0)
        return false;
    return m_pPeer->SendToEach(reinterpret_cast<const char *>(pData), nBits, deliveryClass.ePriority,
                               deliveryClass.eReliability, deliveryClass.nChannel, pTargets, nTargets);
}

void CNetTransport::FeedBacklogs()
{
    // The counters restart even when nobody waits; otherwise MustWait would go on answering true
    // for a slot that once reached its limit.
    for (uint32_t &nSends : m_anDirectSends)
        nSends = 0;
    if (m_nBackloggedSlots == 0)
        return;
    for (int32_t nSlot = 0; nSlot < MAX_SLOTS; ++nSlot)
    {
        if (m_aBacklogs[nSlot].IsEmpty())
            continue;
        RakNet::RakNetStatistics statistics;
        if (!m_pPeer->GetStatistics(static_cast<unsigned>(nSlot), &statistics))
            continue;
        // RakNet counts a message only once its network thread has taken it
        // from the hand-over queue; what it has not taken yet is bounded
        // apart, as bytes.
        const uint64_t nPushed = statistics.runningTotal[RakNet::USER_MESSAGE_BYTES_PUSHED];
        // m_anFedUntil is the total RakNet should show once it has taken everything fed. Fed until
        // 5000 with 3000 pushed leaves 2000 untaken. Direct sends raise RakNet's total as well and
        // can carry it past the mark; the test then gives 0 where the unsigned subtraction would
        // wrap.
        const uint64_t nUntaken = m_anFedUntil[nSlot] > nPushed ? m_anFedUntil[nSlot] - nPushed : 0;
        if (nUntaken >= MAX_UNTAKEN_BYTES)
            continue;
        // Queued to send. Sent messages that wait for their acknowledgement
        // are RakNet's congestion window's to bound (and its count of them
        // stays high long after a burst, which held relays back).
        size_t nHeld = 0;
        for (unsigned nPriority = 0; nPriority < NUMBER_OF_PRIORITIES; ++nPriority)
            nHeld += statistics.messageInSendBuffer[nPriority];
        // RakNet's count holds the file parts of a download too: a little
        // goes on every tick, so that the game's messages never wait for a
        // whole download.
        const size_t nRoom = nHeld < RAKNET_QUEUE_TARGET ? RAKNET_QUEUE_TARGET - nHeld : 0;
        // The room is kept between the two limits. If the minimum were 2 and the tick's limit 10,
        // a room of 0 would feed 2, of 7 would feed 7 and of 50 would feed 10.
        const size_t nFeed = nRoom < FEED_MINIMUM ? FEED_MINIMUM : nRoom < FEED_PER_TICK ? nRoom : FEED_PER_TICK;
        // The first two terms give the old mark, or RakNet's total where that has passed it. In
        // the example above, feeding 400 bytes moves the mark from 5000 to 5400.
        m_anFedUntil[nSlot] = nPushed + nUntaken + FeedBacklog(nSlot, nFeed);
    }
}

uint64_t CNetTransport::FeedBacklog(int32_t nSlot, size_t nCount)
{
    CSendBacklog &backlog = m_aBacklogs[nSlot];
    if (backlog.IsEmpty())
        return 0;
    const RakNet::RakNetGUID target = m_aSlotGuids[nSlot];
    uint64_t nBytes = 0;
    CSendBacklog::SMessage message;
    for (size_t i = 0; i < nCount && backlog.Front(message); ++i)
    {
        const SDeliveryClass deliveryClass{message.ePriority, message.eReliability, message.nChannel};
        // A message RakNet refuses is removed all the same, so it cannot block those behind it,
        // but its bytes are not counted because they will never show in RakNet's total.
        if (SendNow(message.pData, message.nBits, deliveryClass, &target, 1))
            nBytes += BITS_TO_BYTES(message.nBits);
        backlog.PopFront();
    }
    // An empty backlog returned at the top, so the slot count drops only when this call has
    // emptied it.
    if (backlog.IsEmpty())
    {
        backlog.Clear();
        --m_nBackloggedSlots;
    }
    return nBytes;
}

void CNetTransport::DropBacklog(int32_t nSlot)
{
    // A new connection in the slot counts RakNet's totals from zero again.
    m_anFedUntil[nSlot] = 0;
    // An empty backlog is not in the slot count; taking it off would let Broadcast believe that
    // nobody waits while another slot does.
    if (m_aBacklogs[nSlot].IsEmpty())
        return;
    m_aBacklogs[nSlot].Clear();
    --m_nBackloggedSlots;
}

bool CNetTransport::SendToPlayer(int32_t nSlot, const CWireWriter &message)
{
    SDeliveryClass deliveryClass;
    // The delivery class comes from the table by message number, so a number missing there is not
    // sent at all.
    if (!GetDeliveryClass(message.GetMessageNumber(), deliveryClass))
        return false;
    return SendToPlayer(nSlot, message.GetStream(), deliveryClass.ePriority, deliveryClass.eReliability,
                        deliveryClass.nChannel);
}

bool CNetTransport::SendToPlayers(const int32_t *pSlots, uint32_t nCount, const CWireWriter &message)
{
    SDeliveryClass deliveryClass;
    const RakNet::BitStream &stream = message.GetStream();
    if (m_pPeer == nullptr || stream.GetNumberOfBitsUsed() == 0 ||
        !GetDeliveryClass(message.GetMessageNumber(), deliveryClass))
        return false;
    RakNet::RakNetGUID aTargets[MAX_SLOTS];
    uint32_t nTargets = 0;
    uint32_t nHandled = 0;
    bool bQueued = false;
    // nHandled counts connected entries, repeated ones included, which keeps aTargets within its
    // size. A slot listed twice is handled twice, while unconnected entries do not use up the
    // limit.
    for (uint32_t i = 0; i < nCount && nHandled < MAX_SLOTS; ++i)
    {
        if (!IsSlotConnected(pSlots[i]))
            continue;
        ++nHandled;
        if (MustWait(pSlots[i]))
            bQueued = PushToBacklog(pSlots[i], stream, deliveryClass) || bQueued;
        else
            aTargets[nTargets++] = m_aSlotGuids[pSlots[i]];
    }
    return SendNow(stream.GetData(), stream.GetNumberOfBitsUsed(), deliveryClass, aTargets, nTargets) || bQueued;
}

bool CNetTransport::SendToAll(const CWireWriter &message)
{
    SDeliveryClass deliveryClass;
    if (!GetDeliveryClass(message.GetMessageNumber(), deliveryClass))
        return false;
    return SendToAll(message.GetStream(), deliveryClass.ePriority, deliveryClass.eReliability, deliveryClass.nChannel);
}

bool CNetTransport::SendToAllExcept(int32_t nSlot, const CWireWriter &message)
{
    SDeliveryClass deliveryClass;
    if (!GetDeliveryClass(message.GetMessageNumber(), deliveryClass))
        return false;
    return SendToAllExcept(nSlot, message.GetStream(), deliveryClass.ePriority, deliveryClass.eReliability,
                           deliveryClass.nChannel);
}

bool CNetTransport::IsSlotConnected(int32_t nSlot) const
{
    // Connected means announced: a connection RakNet has accepted does not count until its notice
    // has been routed. The range test must stand before the index.
    return m_pPeer != nullptr && nSlot >= 0 && nSlot < MAX_SLOTS &&
           m_aSlotGuids[nSlot] != RakNet::UNASSIGNED_RAKNET_GUID;
}

void CNetTransport::KickPlayer(int32_t nSlot, bool bSilent)
{
    if (!IsSlotConnected(nSlot))
        return;
    // What waits goes first, as from RakNet's own queue.
    FeedBacklog(nSlot, m_aBacklogs[nSlot].GetMessageCount());
    // RakNet's flag asks for a disconnection notice to the client, hence the negation.
    m_pPeer->CloseConnection(RakNet::AddressOrGUID(m_aSlotGuids[nSlot]), !bSilent, 0, LOW_PRIORITY);
    // Frees the slot at once. Whatever still arrives from the old connection fails the GUID
    // comparison in RouteMessage, so a kick brings no CPKT_CONNECTION_LOST and the caller must do
    // its own clean-up.
    ForgetSlot(nSlot);
}

void CNetTransport::BanAddress(const char *szIp)
{
    if (m_pPeer != nullptr && szIp != nullptr)
        m_pPeer->AddToBanList(szIp, 0);
}

void CNetTransport::UnbanAddress(const char *szIp)
{
    if (m_pPeer != nullptr && szIp != nullptr)
        m_pPeer->RemoveFromBanList(szIp);
}

bool CNetTransport::IsBanned(const char *szIp)
{
    return m_pPeer != nullptr && szIp != nullptr && m_pPeer->IsBanned(szIp);
}

uint32_t CNetTransport::GetPlayerIP(int32_t nSlot)
{
    if (m_pPeer == nullptr)
        return 0;
    // A slot out of range is looked up like a free one, with the unassigned GUID.
    const RakNet::RakNetGUID guid =
        nSlot >= 0 && nSlot < MAX_SLOTS ? m_aSlotGuids[nSlot] : RakNet::UNASSIGNED_RAKNET_GUID;
    return CServerPeer::PackIpv4(m_pPeer->GetSystemAddressFromGuid(guid));
}

int32_t CNetTransport::GetPlayerPing(int32_t nSlot)
{
    // The same value RakNet gives for a connection it does not know.
    if (m_pPeer == nullptr)
        return -1;
    const RakNet::RakNetGUID guid =
        nSlot >= 0 && nSlot < MAX_SLOTS ? m_aSlotGuids[nSlot] : RakNet::UNASSIGNED_RAKNET_GUID;
    return m_pPeer->GetLastPing(RakNet::AddressOrGUID(guid));
}

int32_t CNetTransport::GetMaxIncomingConnections() const
{
    return m_pPeer != nullptr ? static_cast<int32_t>(m_pPeer->GetMaximumIncomingConnections()) : 0;
}

void CNetTransport::SetMaxIncomingConnections(int32_t nMax)
{
    if (m_pPeer == nullptr)
        return;
    // Both limits apply before the narrowing cast, which would turn 65536 into 0.
    if (nMax < 0)
        nMax = 0;
    if (nMax > MAX_SLOTS)
        nMax = MAX_SLOTS;
    m_pPeer->SetMaximumIncomingConnections(static_cast<unsigned short>(nMax));
}

void CNetTransport::SetPassword(const char *szPassword)
{
    // RakNet checks the password while a client connects, so players already in are not affected.
    if (m_pPeer != nullptr)
        SetConnectionPassword(m_pPeer, szPassword);
}
