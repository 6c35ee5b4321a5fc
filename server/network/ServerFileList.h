// The server's download store: the catalogue of every file below ./store,
// built once while the server object is constructed and read-only after.
// Joining clients are offered it by digest and name; they ask for files by
// digest, which are then sent from disk by path.
#pragma once

#include "common/NetFileList.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One entry of the join catalogue; both pointers point into the store.
struct SNetFileEntry
{
    const uint8_t *pDigest;
    const char *szName;
};

class CServerFileList : public CNetFileList
{
public:
    // Scans the root and builds the name index, dropping duplicate names.
    explicit CServerFileList(const char *szRoot);

    // For a known digest: "<root>/<first name>" into the buffer (cut to fit,
    // always terminated), the first name and the size. False for an unknown
    // digest.
    bool FindByDigest(const uint8_t *pDigest, char *szPath, size_t nPathSize, const char **pszName,
                      int32_t *pnSize) const;
    // Appends every (digest, name) pair: slots in digest order, each slot's
    // names in the order they were found.
    void CollectFiles(std::vector<SNetFileEntry> &vecFiles) const;

protected:
    // Leaves out, with a log line, what no client could ever be sent: a name
    // the catalogue would have to cut, or a size a slot cannot hold.
    bool AcceptFile(const char *szRelativeName, uint64_t nSize) override;
};

class CWireWriter;

// The join reply holds at most this many catalogue entries (its count is one byte).
constexpr size_t JOIN_CATALOGUE_MAX_ENTRIES = 255;

// Writes the join reply's catalogue: a uint8 count, then per entry the
// 20-byte digest, a uint8 name length and the name. A store of more than 255
// entries is offered with its first 255 in digest order; no store writes
// count 0. Answers the number of entries written: the player is marked as
// downloading when it is not 0.
int WriteJoinCatalogue(CWireWriter &Writer, const CServerFileList *pStore);
