// Store downloads to players: a client that lacks files of the join
// catalogue asks for them by digest (message 184); the files found go out as
// one set through RakNet's file-list transfer, read from disk on its reader
// thread. When a set has been pushed, the transport raises 256 for the
// player's slot on the main thread, which clears his downloading flag.
#pragma once

#include <cstddef>
#include <cstdint>

class CFileSendList;
class CServerFileList;
class CWireReader;

// Reads nCount digests and adds each file the store holds, by reference, to
// the list. A digest the store does not know is skipped in silence. A file
// no longer on disk with its catalogued size is skipped with a log line:
// RakNet's reader would otherwise push empty parts of it for ever and the set
// would never complete. Answers the number of files added.
int AddRequestedFiles(const CServerFileList *pStore, CWireReader &Reader, int nCount, CFileSendList &List);

class CNetTransport;

// The handler of 184 (behind the joined-sender guard): count 0 clears the
// player's downloading flag; otherwise the files found are sent as one set
// under the client's set id, an empty set too, after the player's earlier
// sets. A request the player's full waiting list cannot take is ignored,
// with a log line for the first of a run. A slot without a player reads
// nothing further.
int32_t HandleFileRequest(int32_t nSlot, int32_t nRawNumber, const uint8_t *pPayload, uint32_t nLength);
// The handler of 256, raised by the transport on the main thread when one of
// the player's sets has been pushed: clears his downloading flag.
int32_t HandleFilePushesComplete(int32_t nSlot, int32_t nRawNumber, const uint8_t *pPayload, uint32_t nLength);
// Registers both with the transport.
void RegisterFileDownloadHandlers(CNetTransport *pTransport);
