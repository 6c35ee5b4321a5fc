#include "tools/querytool/QueryFlood.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int MAX_SOURCES = 60000;
// Answers still on their way when the last query has gone out.
constexpr int LINGER_MS = 300;
constexpr int TICK_US = 1000;

struct SSource
{
    int nSocket = -1;
    long nAnswers = 0;
};

class CSources
{
public:
    ~CSources()
    {
        for (SSource &source : m_vecSources)
            if (source.nSocket >= 0)
                close(source.nSocket);
        if (m_nEpoll >= 0)
            close(m_nEpoll);
    }

    bool Open(int nCount)
    {
        m_nEpoll = epoll_create1(0);
        if (m_nEpoll < 0 || nCount < 1 || nCount > MAX_SOURCES)
            return false;
        m_vecSources.resize(static_cast<size_t>(nCount));
        for (int i = 0; i < nCount; ++i)
            if (!OpenOne(i))
                return false;
        return true;
    }

    void SendTo(size_t nIndex, const sockaddr_in &server, const uint8_t *pQuery, size_t nLength)
    {
        sendto(m_vecSources[nIndex].nSocket, pQuery, nLength, MSG_DONTWAIT, reinterpret_cast<const sockaddr *>(&server),
               sizeof(server));
    }

    // Takes every answer that has arrived, waiting at most nWaitMs for one.
    void Drain(int nWaitMs, SQueryFloodResult &result)
    {
        epoll_event aEvents[256];
        int nReady = epoll_wait(m_nEpoll, aEvents, 256, nWaitMs);
        for (int i = 0; i < nReady; ++i)
        {
            SSource &source = m_vecSources[aEvents[i].data.u32];
            uint8_t aBuffer[4096];
            ssize_t nGot;
            while ((nGot = recv(source.nSocket, aBuffer, sizeof(aBuffer), MSG_DONTWAIT)) > 0)
            {
                ++source.nAnswers;
                ++result.nAnswers;
                result.nAnswerBytes += nGot;
            }
        }
    }

    long MostAnswers() const
    {
        long nMost = 0;
        for (const SSource &source : m_vecSources)
            nMost = source.nAnswers > nMost ? source.nAnswers : nMost;
        return nMost;
    }
    size_t Count() const { return m_vecSources.size(); }

private:
    bool OpenOne(int nIndex)
    {
        SSource &source = m_vecSources[static_cast<size_t>(nIndex)];
        source.nSocket = socket(AF_INET, SOCK_DGRAM, 0);
        if (source.nSocket < 0)
            return false;
        sockaddr_in local = {};
        local.sin_family = AF_INET;
        uint8_t aOctets[4];
        QueryFloodSource(nIndex, aOctets);
        memcpy(&local.sin_addr.s_addr, aOctets, sizeof(aOctets));
        if (bind(source.nSocket, reinterpret_cast<const sockaddr *>(&local), sizeof(local)) != 0)
            return false;
        int nBuffer = 4 * 1024 * 1024;
        setsockopt(source.nSocket, SOL_SOCKET, SO_RCVBUF, &nBuffer, sizeof(nBuffer));
        epoll_event event = {};
        event.events = EPOLLIN;
        event.data.u32 = static_cast<uint32_t>(nIndex);
        return epoll_ctl(m_nEpoll, EPOLL_CTL_ADD, source.nSocket, &event) == 0;
    }

    int m_nEpoll = -1;
    std::vector<SSource> m_vecSources;
};
} // namespace

void QueryFloodSource(int nIndex, uint8_t aOctets[4])
{
    aOctets[0] = 127;
    aOctets[1] = 1;
    aOctets[2] = static_cast<uint8_t>(nIndex / 250);
    aOctets[3] = static_cast<uint8_t>(nIndex % 250 + 1);
}

bool RunQueryFlood(const SQueryFloodOptions &options, SQueryFloodResult &result)
{
    result = SQueryFloodResult();
    CSources sources;
    if (options.nPerSecond <= 0 || !sources.Open(options.nSources))
        return false;
    sockaddr_in server = {};
    server.sin_family = AF_INET;
    server.sin_port = htons(options.nPort);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    uint8_t aQuery[15] = {'K', 'A', 'L', 'O', 'f', 'l', 'o', 'o', 'd', '!', static_cast<uint8_t>(options.cOpcode),
                          1,   2,   3,   4};
    const size_t nLength = options.cOpcode == 'p' ? 15 : 11;

    const auto start = std::chrono::steady_clock::now();
    size_t nNext = 0;
    while (result.nSent < options.nQueries)
    {
        // Due by now at the rate, sent round the sources.
        const double fElapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        long nDue = static_cast<long>(fElapsed * static_cast<double>(options.nPerSecond)) + 1;
        nDue = nDue < options.nQueries ? nDue : options.nQueries;
        for (; result.nSent < nDue; ++result.nSent)
        {
            sources.SendTo(nNext, server, aQuery, nLength);
            nNext = (nNext + 1) % sources.Count();
        }
        sources.Drain(0, result);
        std::this_thread::sleep_for(std::chrono::microseconds(TICK_US));
    }
    result.fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto lingerEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(LINGER_MS);
    while (std::chrono::steady_clock::now() < lingerEnd)
        sources.Drain(10, result);
    result.nMostAnswersToOneSource = sources.MostAnswers();
    return true;
}
