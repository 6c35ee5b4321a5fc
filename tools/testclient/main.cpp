// kalo-testclient: connects to a server on 127.0.0.1, optionally joins, sends
// messages and prints what comes back. For poking a running server by hand.
#include "tools/testclient/TestClient.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
void PrintUsage()
{
    printf("usage: kalo-testclient PORT [options]\n"
           "  --password TEXT       present TEXT and its terminating zero (default: one zero byte)\n"
           "  --password-raw TEXT   present TEXT's bytes only, without the terminator\n"
           "  --join NAME           send a join request with this name\n"
           "  --send NUM[:HEX]      send message NUM with the payload bytes HEX (repeatable)\n"
           "  --wait NUM            wait for message NUM and print it (repeatable)\n"
           "  --listen MS           print every message that arrives within MS ms\n"
           "  --timeout MS          deadline of each wait (default 10000)\n");
}

// Payload bytes go out as two-digit uppercase hex on the same line, so number 7 with bytes 10 and
// 255 prints as "message 7 (2 bytes): 0A FF".
void PrintMessage(const SReceivedMessage &message)
{
    printf("message %d (%zu bytes):", message.nNumber, message.payload.size());
    for (uint8_t n : message.payload)
        printf(" %02X", n);
    printf("\n");
}

// Reads two digits per byte, in either case: "0aFF" appends 0x0A and 0xFF. An empty string
// succeeds and adds nothing. Bytes are appended to out without clearing it, and those read before
// a bad pair stay there, so callers should drop out on failure.
bool ParseHex(const std::string &strHex, std::vector<uint8_t> &out)
{
    if (strHex.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < strHex.size(); i += 2)
    {
        char *pEnd = nullptr;
        const std::string strByte = strHex.substr(i, 2);
        const long nByte = strtol(strByte.c_str(), &pEnd, 16);
        // strtol stops at the first character that is not a hex digit, so for "1G" pEnd points at
        // 'G' and the pair is rejected.
        if (*pEnd != '\0')
            return false;
        out.push_back(static_cast<uint8_t>(nByte));
    }
    return true;
}

// Sends and waits share one type so that a single list can keep them in command-line order.
struct SStep
{
    enum EKind
    {
        Send,
        Wait
    } eKind;
    int nNumber;
    std::vector<uint8_t> payload;
};

struct SOptions
{
    int nPort = 0;
    // Built by count because a "\0" literal would be taken as an empty C string and lose the byte.
    std::string strPassword = std::string(1, '\0');
    std::string strJoinName;
    std::vector<SStep> steps;
    int nListenMs = 0;
    int nTimeoutMs = CTestClient::DEFAULT_TIMEOUT_MS;
};

// For "12:0aFF" the colon is at index 2, giving number 12 and two payload bytes. Without a colon,
// substr(0, npos) takes the whole argument as the number and the payload stays empty. A wait may
// carry hex too, but RunStep ignores it.
bool ParseStep(SStep::EKind eKind, const std::string &strArg, SStep &step)
{
    step.eKind = eKind;
    const size_t nColon = strArg.find(':');
    step.nNumber = atoi(strArg.substr(0, nColon).c_str());
    return nColon == std::string::npos || ParseHex(strArg.substr(nColon + 1), step.payload);
}

// Every option takes a value, so a trailing option without one fails, as does an unknown name. For
// options other than --send and --wait, the last occurrence wins.
bool ParseOptions(int argc, char **argv, SOptions &options)
{
    if (argc < 2)
        return false;
    options.nPort = atoi(argv[1]);
    for (int i = 2; i < argc; ++i)
    {
        const std::string strOption = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string strValue = argv[++i];
        // Fresh for each option, since ParseHex appends to whatever payload is already there.
        SStep step;
        if (strOption == "--password")
            options.strPassword = strValue + std::string(1, '\0');
        else if (strOption == "--password-raw")
            options.strPassword = strValue;
        else if (strOption == "--join")
            options.strJoinName = strValue;
        else if (strOption == "--send" || strOption == "--wait")
        {
            if (!ParseStep(strOption == "--send" ? SStep::Send : SStep::Wait, strValue, step))
                return false;
            options.steps.push_back(step);
        }
        else if (strOption == "--listen")
            options.nListenMs = atoi(strValue.c_str());
        else if (strOption == "--timeout")
            options.nTimeoutMs = atoi(strValue.c_str());
        else
            return false;
    }
    // Keeps main's cast to uint16_t lossless; 65536 would otherwise wrap to 0. Text that atoi
    // reads as 0 is refused here as well.
    return options.nPort > 0 && options.nPort <= 65535;
}

// False makes main stop before the remaining steps. The timeout applies to each wait separately,
// not to the whole run.
bool RunStep(CTestClient &client, const SStep &step, int nTimeoutMs)
{
    if (step.eKind == SStep::Send)
        return client.SendMessage(step.nNumber, step.payload);
    SReceivedMessage message;
    if (!client.WaitForMessage(step.nNumber, message, nTimeoutMs))
    {
        printf("no message %d within %d ms (%s)\n", step.nNumber, nTimeoutMs, ToString(client.GetDisconnectReason()));
        return false;
    }
    PrintMessage(message);
    return true;
}

void Listen(CTestClient &client, int nListenMs)
{
    // A steady clock keeps the listening period unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nListenMs);
    while (std::chrono::steady_clock::now() < deadline && client.IsConnected())
    {
        for (const SReceivedMessage &message : client.TakeAll())
            PrintMessage(message);
        client.WaitForDisconnect(10);
    }
    // Picks up messages that arrived after the loop's last TakeAll(), whether the deadline or a
    // disconnect ended it.
    for (const SReceivedMessage &message : client.TakeAll())
        PrintMessage(message);
}
} // namespace

int main(int argc, char **argv)
{
    // Must precede all output, because setvbuf has to be called before any other operation on the
    // stream.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    SOptions options;
    if (!ParseOptions(argc, argv, options))
    {
        PrintUsage();
        return 2;
    }
    CTestClient client;
    const ETestConnect eResult = client.Connect(static_cast<uint16_t>(options.nPort), options.strPassword);
    printf("connect: %s\n", ToString(eResult));
    if (eResult != ETestConnect::Accepted)
        return 1;
    // The join request goes out before all steps, wherever --join stood on the command line.
    if (!options.strJoinName.empty())
    {
        SJoinRequest request;
        request.strName = options.strJoinName;
        client.SendJoinRequest(request);
    }
    for (const SStep &step : options.steps)
        if (!RunStep(client, step, options.nTimeoutMs))
            return 1;
    if (options.nListenMs > 0)
        Listen(client, options.nListenMs);
    // Read before Disconnect(), so the line shows the state the session reached before this client
    // closes it.
    printf("state: %s\n", ToString(client.GetDisconnectReason()));
    client.Disconnect();
    return 0;
}
