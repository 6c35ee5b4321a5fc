// kalo-query HOST PORT [i|c|p]...: sends each query to the server's game
// port and prints the decoded reply (all three when none is named).
// kalo-query HOST PORT --flood N [PID]: sends N information queries, at most
// a window of them unanswered at a time, and prints how many were answered,
// the rate, and (given the server's process id) its resident memory before
// and after, for checking that queries cost the server no memory.
// kalo-query 127.0.0.1 PORT --spread N RATE SOURCES [i|c|p]: sends N
// queries (player lists by default) at RATE a second from SOURCES loopback
// addresses 127.1.x.y, as forged sources would come, and prints the answers
// and their bytes a second, in total and to the busiest source, for checking
// the server's rate limits.
// Exit code 0 when every query was answered (for --spread: when the flood
// ran), 1 otherwise, 2 on bad usage.
#include "tools/querytool/QueryFlood.h"
#include "tools/shared/ProcessMemory.h"

#include <arpa/inet.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int REPLY_TIMEOUT_MS = 2000;

class CReplyReader
{
public:
    CReplyReader(const uint8_t *pData, size_t nLength) : m_pData(pData), m_nLength(nLength) {}
    bool Has(size_t nBytes) const { return m_nLength - m_nPos >= nBytes; }
    uint32_t Little(size_t nBytes)
    {
        uint32_t nValue = 0;
        for (size_t i = 0; i < nBytes && Has(1); ++i)
            nValue |= static_cast<uint32_t>(m_pData[m_nPos++]) << (8 * i);
        return nValue;
    }
    std::string Bytes(size_t nBytes)
    {
        size_t nTake = Has(nBytes) ? nBytes : m_nLength - m_nPos;
        std::string strOut(reinterpret_cast<const char *>(m_pData + m_nPos), nTake);
        m_nPos += nTake;
        return strOut;
    }
    void Skip(size_t nBytes) { m_nPos += Has(nBytes) ? nBytes : m_nLength - m_nPos; }

private:
    const uint8_t *m_pData;
    size_t m_nLength;
    size_t m_nPos = 0;
};

void PrintInfo(CReplyReader &Reader)
{
    std::string strVersion = Reader.Bytes(12);
    printf("version:     %s\n", strVersion.c_str());
    printf("password:    %s\n", Reader.Little(1) ? "yes" : "no");
    unsigned nPlayers = Reader.Little(2);
    unsigned nMax = Reader.Little(2);
    printf("players:     %u / %u\n", nPlayers, nMax);
    const char *aszLabels[] = {"server name: ", "game mode:   ", "map:         "};
    for (const char *szLabel : aszLabels)
    {
        uint32_t nLength = Reader.Little(4);
        printf("%s%s\n", szLabel, Reader.Bytes(nLength).c_str());
    }
}

void PrintPlayers(CReplyReader &Reader)
{
    unsigned nCount = Reader.Little(2);
    printf("players:     %u\n", nCount);
    for (unsigned i = 0; i < nCount && Reader.Has(1); ++i)
    {
        uint32_t nLength = Reader.Little(1);
        printf("  %s\n", Reader.Bytes(nLength).c_str());
    }
}

// Sends one query and waits for its reply; false when none came in time.
bool AskOnce(int nSocket, const sockaddr_in &Server, char cOpcode)
{
    std::vector<uint8_t> vecQuery = {'K', 'A', 'L', 'O', 'k', 'q', 't', 'o', 'o', 'l', static_cast<uint8_t>(cOpcode)};
    if (cOpcode == 'p')
        vecQuery.insert(vecQuery.end(), {1, 2, 3, 4});
    if (sendto(nSocket, vecQuery.data(), vecQuery.size(), 0, reinterpret_cast<const sockaddr *>(&Server),
               sizeof(Server)) < 0)
    {
        perror("sendto");
        return false;
    }
    pollfd Poll = {nSocket, POLLIN, 0};
    if (poll(&Poll, 1, REPLY_TIMEOUT_MS) <= 0)
    {
        printf("'%c': no reply\n", cOpcode);
        return false;
    }
    uint8_t aReply[4096];
    ssize_t nGot = recv(nSocket, aReply, sizeof(aReply), 0);
    if (nGot < 11 || memcmp(aReply, "KL04", 4) != 0 || aReply[10] != static_cast<uint8_t>(cOpcode))
    {
        printf("'%c': unexpected reply of %zd bytes\n", cOpcode, nGot);
        return false;
    }
    printf("'%c': %zd bytes\n", cOpcode, nGot);
    CReplyReader Reader(aReply, static_cast<size_t>(nGot));
    Reader.Skip(11);
    if (cOpcode == 'i')
        PrintInfo(Reader);
    else if (cOpcode == 'c')
        PrintPlayers(Reader);
    else
        printf("echo:        %s\n", nGot == 15 && memcmp(aReply + 4, vecQuery.data() + 4, 11) == 0 ? "ok" : "wrong");
    return true;
}

int Flood(int nSocket, const sockaddr_in &Server, long nCount, long nPid)
{
    constexpr long WINDOW = 64;
    const uint8_t aQuery[11] = {'K', 'A', 'L', 'O', 'f', 'l', 'o', 'o', 'd', '!', 'i'};
    long nRssBefore = nPid > 0 ? ReadResidentKiB(nPid) : -1;
    timespec Start, End;
    clock_gettime(CLOCK_MONOTONIC, &Start);
    long nSent = 0, nAnswered = 0, nLost = 0;
    while (nAnswered + nLost < nCount)
    {
        while (nSent < nCount && nSent - nAnswered - nLost < WINDOW)
        {
            sendto(nSocket, aQuery, sizeof(aQuery), 0, reinterpret_cast<const sockaddr *>(&Server), sizeof(Server));
            ++nSent;
        }
        pollfd Poll = {nSocket, POLLIN, 0};
        if (poll(&Poll, 1, REPLY_TIMEOUT_MS) <= 0)
        {
            // Whatever is still outstanding after the timeout is lost.
            nLost = nSent - nAnswered;
            continue;
        }
        uint8_t aReply[512];
        if (recv(nSocket, aReply, sizeof(aReply), 0) > 0)
            ++nAnswered;
    }
    clock_gettime(CLOCK_MONOTONIC, &End);
    double fSeconds = static_cast<double>(End.tv_sec - Start.tv_sec) + (End.tv_nsec - Start.tv_nsec) / 1e9;
    printf("sent %ld, answered %ld in %.2f s (%.0f queries/s)\n", nSent, nAnswered, fSeconds,
           fSeconds > 0 ? static_cast<double>(nAnswered) / fSeconds : 0.0);
    if (nPid > 0)
        printf("server resident memory: %ld KiB before, %ld KiB after\n", nRssBefore, ReadResidentKiB(nPid));
    return nAnswered == nCount ? 0 : 1;
}

int Spread(const sockaddr_in &Server, int argc, char **argv)
{
    SQueryFloodOptions Options;
    Options.nPort = ntohs(Server.sin_port);
    Options.nQueries = strtol(argv[4], nullptr, 10);
    Options.nPerSecond = argc >= 6 ? strtol(argv[5], nullptr, 10) : 100000;
    Options.nSources = argc >= 7 ? atoi(argv[6]) : 1;
    Options.cOpcode = argc >= 8 ? argv[7][0] : 'c';
    if (Server.sin_addr.s_addr != htonl(INADDR_LOOPBACK) || Options.nQueries <= 0 ||
        strchr("icp", Options.cOpcode) == nullptr)
        return 2;
    SQueryFloodResult Result;
    if (!RunQueryFlood(Options, Result))
    {
        fprintf(stderr, "could not open %d source sockets\n", Options.nSources);
        return 1;
    }
    const double fSeconds = Result.fSeconds > 0 ? Result.fSeconds : 1;
    printf("sent %ld '%c' queries from %d sources in %.2f s (%.0f/s)\n", Result.nSent, Options.cOpcode,
           Options.nSources, fSeconds, Result.nSent / fSeconds);
    printf("answered %ld (%.0f/s), %ld bytes (%.0f bytes/s); the busiest source got %ld (%.1f/s)\n", Result.nAnswers,
           Result.nAnswers / fSeconds, Result.nAnswerBytes, Result.nAnswerBytes / fSeconds,
           Result.nMostAnswersToOneSource, Result.nMostAnswersToOneSource / fSeconds);
    return 0;
}
}

int main(int argc, char **argv)
{
    if (argc < 3)
    {
        fprintf(stderr, "usage: %s HOST PORT [i|c|p]...\n", argv[0]);
        return 2;
    }
    sockaddr_in Server = {};
    Server.sin_family = AF_INET;
    char *szEnd = nullptr;
    long nPort = strtol(argv[2], &szEnd, 10);
    if (inet_pton(AF_INET, argv[1], &Server.sin_addr) != 1 || *szEnd != '\0' || nPort < 1 || nPort > 65535)
    {
        fprintf(stderr, "%s: HOST must be a dotted IPv4 address and PORT 1..65535\n", argv[0]);
        return 2;
    }
    Server.sin_port = htons(static_cast<uint16_t>(nPort));
    if (argc >= 5 && strcmp(argv[3], "--spread") == 0)
        return Spread(Server, argc, argv);
    if (argc >= 5 && strcmp(argv[3], "--flood") == 0)
    {
        long nCount = strtol(argv[4], nullptr, 10);
        long nPid = argc >= 6 ? strtol(argv[5], nullptr, 10) : 0;
        int nSocket = socket(AF_INET, SOCK_DGRAM, 0);
        if (nCount <= 0 || nSocket < 0)
            return 2;
        int nResult = Flood(nSocket, Server, nCount, nPid);
        close(nSocket);
        return nResult;
    }
    std::string strOps;
    for (int i = 3; i < argc; ++i)
        strOps += argv[i];
    if (strOps.empty())
        strOps = "icp";
    if (strOps.find_first_not_of("icp") != std::string::npos)
    {
        fprintf(stderr, "%s: queries are i, c and p\n", argv[0]);
        return 2;
    }
    int nSocket = socket(AF_INET, SOCK_DGRAM, 0);
    if (nSocket < 0)
    {
        perror("socket");
        return 1;
    }
    bool bAll = true;
    for (char cOpcode : strOps)
        bAll = AskOnce(nSocket, Server, cOpcode) && bAll;
    close(nSocket);
    return bAll ? 0 : 1;
}
