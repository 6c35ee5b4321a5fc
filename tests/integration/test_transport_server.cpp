// The transport inside the real server binary: the join password as RakNet
// checks it, and the start failure on a port in use or a bad bind address.
#include "harness/ServerProcess.h"
#include "tools/testclient/TestClient.h"

#include <arpa/inet.h>
#include <csignal>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Starts the server as a separate process for each case and judges it by its output, its exit code
// and the answers a test client gets. A successful start is recognised by the line below; a failed
// one by exit code 1 and a message naming host and port. Servers that did start are ended with
// SIGINT and must then exit with 0.
const char STARTED_LINE[] = "** Started Kalo 0.4 Server **";

// Starts the server on a free port with this server.cfg and waits until it
// has started.
bool StartServer(CServerProcess &server, const std::string &strConfig, uint16_t &nPort)
{
    // The configuration has to be written before the process starts. The port goes on the command
    // line, and the caller gets it back for its clients.
    nPort = CServerProcess::FindFreeUdpPort();
    server.WriteFile("server.cfg", strConfig);
    return server.Start({"-port", std::to_string(nPort)}) && server.WaitForOutput(STARTED_LINE);
}

// Returns void because the fatal assertion needs that. A failed assertion leaves only this helper,
// not the test that called it.
void StopServer(CServerProcess &server)
{
    ASSERT_TRUE(server.Signal(SIGINT));
    EXPECT_EQ(server.WaitExit(), 0);
}
} // namespace

TEST(TransportServer, JoinPasswordIsItsBytesAndTheTerminator)
{
    CServerProcess server;
    uint16_t nPort = 0;
    ASSERT_TRUE(StartServer(server, "password abc\n", nPort)) << server.GetOutput();

    struct SCase
    {
        std::string strPresented;
        ETestConnect eExpected;
    };
    // With a password set, the single zero byte that opens an unprotected server is refused like
    // any other wrong text.
    const SCase aCases[] = {
        {std::string("abc\0", 4), ETestConnect::Accepted},
        {"abc", ETestConnect::InvalidPassword},
        {std::string(1, '\0'), ETestConnect::InvalidPassword},
        {"", ETestConnect::InvalidPassword},
    };
    for (const SCase &c : aCases)
    {
        CTestClient client;
        EXPECT_EQ(client.Connect(nPort, c.strPresented), c.eExpected) << c.strPresented.size() << " bytes";
    }
    StopServer(server);
}

TEST(TransportServer, WithoutAPasswordASingleZeroByteConnects)
{
    // The configuration names no password, so the client has to present an empty text with its
    // terminator; no bytes at all is still refused.
    CServerProcess server;
    uint16_t nPort = 0;
    ASSERT_TRUE(StartServer(server, "servername Open\n", nPort)) << server.GetOutput();
    CTestClient accepted;
    EXPECT_EQ(accepted.Connect(nPort, std::string(1, '\0')), ETestConnect::Accepted);
    CTestClient nothing;
    EXPECT_EQ(nothing.Connect(nPort, ""), ETestConnect::InvalidPassword);
    // The connection stays open until the server closes it at shut-down.
    StopServer(server);
    EXPECT_EQ(accepted.WaitForDisconnect(), ETestDisconnect::Notified);
}

TEST(TransportServer, APortInUseEndsTheStartWithCode1)
{
    const int nSocket = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(nSocket, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Any address with port 0: the system picks a free port, and this socket holds it on all
    // interfaces, as the server is given no bind address either.
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(bind(nSocket, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    socklen_t nLength = sizeof(address);
    ASSERT_EQ(getsockname(nSocket, reinterpret_cast<sockaddr *>(&address), &nLength), 0);
    const int nPort = ntohs(address.sin_port);

    CServerProcess server;
    ASSERT_TRUE(server.Start({"-port", std::to_string(nPort)}));
    EXPECT_EQ(server.WaitExit(), 1);
    // The two spaces after "host:" are intended: no host was configured, so its place in the
    // message is empty.
    const std::string strLine = "Unable to start server on host:  port: " + std::to_string(nPort) + ". Port in use?";
    EXPECT_NE(server.GetOutput().find(strLine), std::string::npos) << server.GetOutput();
    EXPECT_EQ(server.GetOutput().find(STARTED_LINE), std::string::npos);
    // Closed only now, because the port has to stay taken until the server has given up.
    close(nSocket);
}

TEST(TransportServer, ABindAddressThatIsNoDottedIpv4FailsTheStart)
{
    // A name, an address with five parts, and 46 digits without a dot.
    const char *aszHosts[] = {"localhost", "127.0.0.1.1", "0123456789012345678901234567890123456789012345"};
    for (const char *szHost : aszHosts)
    {
        CServerProcess server;
        const uint16_t nPort = CServerProcess::FindFreeUdpPort();
        server.WriteFile("server.cfg", std::string("bindhost ") + szHost + "\n");
        ASSERT_TRUE(server.Start({"-port", std::to_string(nPort)}));
        EXPECT_EQ(server.WaitExit(), 1) << szHost;
        // The port is free here, yet the message is the same as for a port in use, this time with
        // the host filled in.
        const std::string strLine = std::string("Unable to start server on host: ") + szHost +
                                    " port: " + std::to_string(nPort) + ". Port in use?";
        EXPECT_NE(server.GetOutput().find(strLine), std::string::npos) << server.GetOutput();
    }
}

TEST(TransportServer, ABindAddressOnTheCommandLineIsUsed)
{
    CServerProcess server;
    const uint16_t nPort = CServerProcess::FindFreeUdpPort();
    // No configuration file is written in this test, so the address comes from the command line
    // alone. The client then connects over loopback, the one address bound.
    ASSERT_TRUE(server.Start({"-port", std::to_string(nPort), "-bindip", "127.0.0.1"}));
    ASSERT_TRUE(server.WaitForOutput(STARTED_LINE)) << server.GetOutput();
    CTestClient client;
    EXPECT_EQ(client.Connect(nPort, std::string(1, '\0')), ETestConnect::Accepted);
    StopServer(server);
}
