/*
 * Runs a server as a child process in a temporary directory and lets a test watch it. Start forks
 * with both output streams tied to a pipe, and a reader thread appends what arrives to a buffer
 * that the output methods search under one mutex. IsRunning collects the exit status, and WaitExit
 * polls it until the deadline. The remaining code handles files in that directory and claims UDP
 * ports against parallel test processes.
 */
#include "harness/ServerProcess.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

CServerProcess::CServerProcess()
{
    std::string strTemplate = (fs::temp_directory_path() / "kalo-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable copy with its own
    // terminator.
    std::vector<char> vecName(strTemplate.begin(), strTemplate.end());
    vecName.push_back('\0');
    if (mkdtemp(vecName.data()) == nullptr)
        abort();
    m_strDir = vecName.data();
}

CServerProcess::~CServerProcess()
{
    // The kill comes before the join: the reader ends only when the pipe closes, so joining first
    // would block for as long as the server ran.
    if (m_nPid > 0 && !m_bExited)
    {
        kill(m_nPid, SIGKILL);
        WaitExit(5000);
    }
    // IsRunning can note the exit without joining, and WaitExit skips the join on timeout.
    // Destroying a thread that is still joinable would terminate the test process.
    if (m_Reader.joinable())
        m_Reader.join();
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing out of the destructor.
    if (getenv("KALO_KEEP_TEST_DIRS") == nullptr)
        fs::remove_all(m_strDir, ec);
}

std::string CServerProcess::PathOf(const std::string &strRelative) const
{
    return m_strDir + "/" + strRelative;
}

void CServerProcess::WriteFile(const std::string &strRelative, const std::string &strContent) const
{
    fs::path path = PathOf(strRelative);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << strContent;
}

std::string CServerProcess::ReadFile(const std::string &strRelative) const
{
    // A file that cannot be opened reads as an empty string, which lets WaitForFileText begin
    // before the file exists.
    std::ifstream in(PathOf(strRelative), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool CServerProcess::WaitForFileText(const std::string &strRelative, const std::string &strText, int nTimeoutMs) const
{
    // A file gives no event to wait on; it is read again every few
    // milliseconds until the text is in it or the deadline passed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (ReadFile(strRelative).find(strText) == std::string::npos)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool CServerProcess::FileExists(const std::string &strRelative) const
{
    return fs::exists(PathOf(strRelative));
}

void CServerProcess::InstallPlugin(const std::string &strName) const
{
    fs::create_directories(PathOf("plugins"));
    fs::copy_file(TestPluginDir() + "/" + strName + ".so", PathOf("plugins/" + strName + ".so"),
                  fs::copy_options::overwrite_existing);
}

void CServerProcess::InstallPluginFile(const std::string &strPath, const std::string &strName) const
{
    fs::create_directories(PathOf("plugins"));
    fs::copy_file(strPath, PathOf("plugins/" + strName + ".so"), fs::copy_options::overwrite_existing);
}

std::string CServerProcess::ServerBinary()
{
    return KALO_SERVER_BIN;
}

std::string CServerProcess::TestPluginDir()
{
    return KALO_TEST_PLUGIN_DIR;
}

bool CServerProcess::Start(const std::vector<std::string> &vecArgs)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const std::string strBinary = m_strBinary;
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0)
    {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        // The server's relative paths resolve in the test directory from here on, and so does a
        // relative binary path given to execv.
        if (chdir(m_strDir.c_str()) != 0)
            _exit(127);
        std::vector<char *> vecArgv;
        vecArgv.push_back(const_cast<char *>(strBinary.c_str()));
        for (const std::string &s : vecArgs)
            vecArgv.push_back(const_cast<char *>(s.c_str()));
        vecArgv.push_back(nullptr);
        execv(strBinary.c_str(), vecArgv.data());
        // Reached only when execv fails. Start still returns true in the parent, so the failure
        // shows as exit code 127. _exit skips the exit handlers and stream buffers copied from the
        // test process.
        _exit(127);
    }
    // The parent must give up its write end, or read would never report the end of output and
    // ReadLoop would not finish.
    close(fds[1]);
    m_nPid = pid;
    m_Reader = std::thread(&CServerProcess::ReadLoop, this, fds[0]);
    return true;
}

void CServerProcess::ReadLoop(int nFd)
{
    char buf[4096];
    for (;;)
    {
        ssize_t n = read(nFd, buf, sizeof(buf));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means that every copy of the write end is closed, including any that a child of the
        // server inherited.
        if (n <= 0)
            break;
        // Locked only around the append, so the output methods are not held up while read blocks.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_strOutput.append(buf, static_cast<size_t>(n));
        m_Cond.notify_all();
    }
    close(nFd);
}

static size_t CountOccurrences(const std::string &strHaystack, const std::string &strNeedle)
{
    size_t nCount = 0;
    // Matches do not overlap: "aa" occurs twice in "aaaa", since each search resumes after the
    // previous match.
    for (size_t nPos = strHaystack.find(strNeedle); nPos != std::string::npos;
         nPos = strHaystack.find(strNeedle, nPos + strNeedle.size()))
        ++nCount;
    return nCount;
}

bool CServerProcess::WaitForOutput(const std::string &strText, int nTimeoutMs)
{
    return WaitForOutputCount(strText, 1, nTimeoutMs);
}

bool CServerProcess::WaitForOutputCount(const std::string &strText, size_t nCount, int nTimeoutMs)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // The condition is tested before the first wait, so text that arrived earlier counts too.
    return m_Cond.wait_for(lock, std::chrono::milliseconds(nTimeoutMs),
                           [&] { return CountOccurrences(m_strOutput, strText) >= nCount; });
}

std::string CServerProcess::GetOutput()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_strOutput;
}

size_t CServerProcess::CountOutput(const std::string &strText)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return CountOccurrences(m_strOutput, strText);
}

bool CServerProcess::Signal(int nSignal)
{
    // An exited child keeps its pid until IsRunning reaps it and sets m_bExited, so the signal
    // cannot reach an unrelated process that reused the number.
    return m_nPid > 0 && !m_bExited && kill(m_nPid, nSignal) == 0;
}

bool CServerProcess::IsRunning()
{
    if (m_nPid <= 0 || m_bExited)
        return false;
    int nStatus = 0;
    pid_t r = waitpid(m_nPid, &nStatus, WNOHANG);
    // The status can be collected only once, so it is saved for later calls. An exit with 3 gives
    // 3, and a SIGKILL gives 128 + 9 = 137.
    if (r == m_nPid)
    {
        m_bExited = true;
        m_nExitCode = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
        return false;
    }
    return true;
}

int CServerProcess::WaitExit(int nTimeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (IsRunning())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
        usleep(2000);
    }
    // Once the reader has finished, GetOutput holds the server's last lines as well.
    if (m_Reader.joinable())
        m_Reader.join();
    return m_nExitCode;
}

namespace
{
// Ports are handed out below the kernel's ephemeral range: a client socket
// bound to port 0 (ours or a parallel test's) is given a port from that range
// and so can never take a port a server is about to bind.
void PortRange(unsigned &nLow, unsigned &nHigh)
{
    // These values stay in use when the file cannot be opened.
    unsigned nEphemeralLow = 32768, nEphemeralHigh = 60999;
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    range >> nEphemeralLow >> nEphemeralHigh;
    // The upper bound is exclusive. A kernel range of 32768 to 60999 gives ports 10000..32767; one
    // of 1024 to 60999 leaves too little room below and gives 61000..65535.
    if (nEphemeralLow > 12000)
    {
        nLow = 10000;
        nHigh = nEphemeralLow;
    }
    else
    {
        nLow = nEphemeralHigh + 1;
        nHigh = 65536;
    }
}

bool CanBindUdp(uint16_t nPort)
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(nPort);
    const bool bFree = bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0;
    close(fd);
    return bFree;
}

// Tests run as parallel processes, and a port is only bound once the server
// is up, so a port free now could be handed to two tests. Each port taken is
// claimed by a lock on its own file, held until this test process ends.
bool ClaimPort(uint16_t nPort)
{
    const std::string strDir = (fs::temp_directory_path() / "kalo-test-ports").string();
    mkdir(strDir.c_str(), 0777);
    const std::string strFile = strDir + "/" + std::to_string(nPort);
    // The lock belongs to the open file description. Without O_CLOEXEC a started server would
    // inherit it and could hold the claim after the test process ended.
    const int fd = open(strFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // A port already claimed is skipped, not waited for. Each call opens the file anew, so a
    // second claim from this same process fails too.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        close(fd);
        return false;
    }
    // Programs that take no part in the lock files may hold the port, so a real bind is tried as
    // well.
    if (!CanBindUdp(nPort))
    {
        close(fd);
        return false;
    }
    return true; // the descriptor stays open: the claim lasts as long as we do
}
} // namespace

uint16_t CServerProcess::FindFreeUdpPort()
{
    unsigned nLow = 0, nHigh = 0;
    PortRange(nLow, nHigh);
    const unsigned nSpan = nHigh - nLow;
    // Start at a different place in each process so claims rarely collide.
    const unsigned nSeed = static_cast<unsigned>(getpid()) * 7919u +
                           static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned i = 0; i < nSpan; ++i)
    {
        // With nLow 10000, a span of 22768 and a seed of 50000, the first try is 10000 + 4464 =
        // 14464; later ones count up and wrap to nLow.
        const uint16_t nPort = static_cast<uint16_t>(nLow + (nSeed + i) % nSpan);
        if (ClaimPort(nPort))
            return nPort;
    }
    // Zero tells the caller that no port could be claimed.
    return 0;
}

std::string CServerProcess::AsanOptionsWithoutQuarantine()
{
    std::string strAsan = "quarantine_size_mb=0";
    // The caller's options go first because the sanitizer lets a later setting override an earlier
    // one, so the quarantine stays at zero.
    if (const char *szAsan = getenv("ASAN_OPTIONS"))
        strAsan = std::string(szAsan) + ":" + strAsan;
    return strAsan;
}
