// Process entry. Placeholder until the server object lands: waits for a
// termination signal and exits cleanly.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

static std::atomic<bool> g_bQuit{false};

static void OnSignal(int)
{
    g_bQuit.store(true);
}

int main()
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    printf("kalo-server skeleton running\n");
    while (!g_bQuit.load())
        usleep(5000);
    printf("** Shutting down server **\n");
    return 0;
}
