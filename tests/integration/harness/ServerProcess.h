// Runs the real server binary in a temporary folder for one test: writes the
// files the case needs, starts it with arguments, collects its console output
// and waits for lines or for its exit with a deadline.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

class CServerProcess
{
public:
    CServerProcess();
    ~CServerProcess();
    CServerProcess(const CServerProcess &) = delete;
    CServerProcess &operator=(const CServerProcess &) = delete;

    const std::string &GetDir() const { return m_strDir; }
    std::string PathOf(const std::string &strRelative) const;
    void WriteFile(const std::string &strRelative, const std::string &strContent) const;
    std::string ReadFile(const std::string &strRelative) const;
    bool FileExists(const std::string &strRelative) const;
    // Waits until the file (which the server or a plugin writes) holds the
    // text: what a plugin writes in an event may come after the console line.
    bool WaitForFileText(const std::string &strRelative, const std::string &strText, int nTimeoutMs = 10000) const;
    // Copies build/<config>/test-plugins/NAME.so to plugins/NAME.so.
    void InstallPlugin(const std::string &strName) const;
    // Copies a plugin file built elsewhere to plugins/NAME.so.
    void InstallPluginFile(const std::string &strPath, const std::string &strName) const;
    // Runs this server binary instead of the build's own (an installed one).
    void SetBinary(const std::string &strBinary) { m_strBinary = strBinary; }

    // Starts the server with these arguments (after the program name).
    bool Start(const std::vector<std::string> &vecArgs = {});
    // Waits until the console output holds the text (from its start).
    bool WaitForOutput(const std::string &strText, int nTimeoutMs = 10000);
    // Waits until the text occurs at least nCount times.
    bool WaitForOutputCount(const std::string &strText, size_t nCount, int nTimeoutMs = 10000);
    std::string GetOutput();
    size_t CountOutput(const std::string &strText);
    bool Signal(int nSignal);
    // The exit code, or -1 on timeout, or 128 + the signal when killed by one.
    // The default deadline is generous: a shut-down with a plugin calling
    // every function in every deletion event takes seconds of CPU, and a
    // sanitizer build on a loaded machine gets only a share of a core.
    int WaitExit(int nTimeoutMs = 60000);
    bool IsRunning();
    pid_t GetPid() const { return m_nPid; }

    // A UDP port nothing is bound to, outside the range the kernel gives
    // sockets bound to port 0, and claimed against every other test process
    // until this one ends.
    static uint16_t FindFreeUdpPort();
    // ASAN_OPTIONS for a server whose resident memory a test measures: the
    // sanitizer build's quarantine would otherwise keep freed memory
    // resident. The caller's own options are kept in front.
    static std::string AsanOptionsWithoutQuarantine();
    static std::string ServerBinary();
    static std::string TestPluginDir();

private:
    void ReadLoop(int nFd);

    std::string m_strDir;
    std::string m_strBinary = ServerBinary();
    pid_t m_nPid = -1;
    int m_nExitCode = -1;
    bool m_bExited = false;
    std::thread m_Reader;
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    std::string m_strOutput;
};
