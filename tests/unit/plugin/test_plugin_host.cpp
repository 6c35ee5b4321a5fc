/*
 * Checks how the plugin host attaches plugins, refuses them, keeps their exports and splits the
 * list of names to load. Most tests hand AttachPlugin an entry point defined here, so no library
 * has to exist. RecordingEntryPoint stores what it was given in the shared g_vecSeen, which the
 * fixture empties before each test. Where the host reports only by printing, the tests capture
 * stdout and search it for the expected lines.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PluginTestSupport.h"

namespace
{
// The record is held by value, so it keeps the state at entry even after the plugin or the host
// changes the original.
struct SSeenAtEntry
{
    PluginInfoRecord info;
    uint32_t nCallbackTableSize;
    int32_t nCount;
    int32_t nFoundId;
};
std::vector<SSeenAtEntry> g_vecSeen;

int32_t RecordingEntryPoint(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks, PluginInfoRecord *pInfo)
{
    // The snapshot has to come before AcceptingEntryPoint, which fills in the record. Taken later,
    // it would no longer show the API version as 0.
    g_vecSeen.push_back(
        {*pInfo, pCallbacks->m_nSize, pFunctions->GetPluginCount(), pFunctions->FindPlugin(pInfo->m_szName)});
    return AcceptingEntryPoint(pFunctions, pCallbacks, pInfo);
}

int32_t RefusingEntryPoint(PluginFunctionTable *, PluginCallbackTable *, PluginInfoRecord *)
{
    return 0;
}

// Returns 1 like an accepted plugin, so only the minor version can get it refused. It also leaves
// behind a callback that answers 0, which shows whether a refused plugin is still called.
int32_t MinorOneEntryPoint(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks, PluginInfoRecord *pInfo)
{
    AcceptingEntryPoint(pFunctions, pCallbacks, pInfo);
    pInfo->m_nApiMinor = 1;
    pCallbacks->OnServerInitialise = [] { return static_cast<uint8_t>(0); };
    return 1;
}

class PluginHostTest : public ::testing::Test
{
protected:
    void SetUp() override { g_vecSeen.clear(); }
    CPublishedHost m_Host;
};
} // namespace

TEST_F(PluginHostTest, RecordsAsThePluginSeesThemAtItsEntryPoint)
{
    m_Host->AttachPlugin("alpha", "plugins/alpha.so", RecordingEntryPoint, nullptr);
    m_Host->AttachPlugin("beta", "plugins/beta.so", RecordingEntryPoint, nullptr);
    ASSERT_EQ(g_vecSeen.size(), 2u);
    // The second plugin is examined because its id, 1, can't be mistaken for a zeroed field.
    const SSeenAtEntry &seen = g_vecSeen[1];
    EXPECT_EQ(seen.info.m_nSize, 48u);
    EXPECT_EQ(seen.info.m_nPluginId, 1);
    EXPECT_STREQ(seen.info.m_szName, "beta");
    EXPECT_EQ(seen.info.m_nPluginVersion, 0u);
    EXPECT_EQ(seen.info.m_nApiMajor, 0);
    EXPECT_EQ(seen.nCallbackTableSize, sizeof(PluginCallbackTable));
    // Already counted, and found by its own name.
    EXPECT_EQ(seen.nCount, 2);
    EXPECT_EQ(seen.nFoundId, seen.nCount - 1);
}

TEST_F(PluginHostTest, RefusedPluginsGiveTheirIdToTheNext)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(m_Host->AttachPlugin("zero", "plugins/zero.so", RefusingEntryPoint, nullptr), 0);
    EXPECT_EQ(m_Host->AttachPlugin("minor", "plugins/minor.so", MinorOneEntryPoint, nullptr), 0);
    EXPECT_EQ(m_Host->AttachPlugin("good", "plugins/good.so", RecordingEntryPoint, nullptr), 1);
    std::string strOutput = testing::internal::GetCapturedStdout();
    EXPECT_NE(strOutput.find("Plugin error >> KaloPluginInit in 'plugins/zero.so' returned 0.\n"), std::string::npos);
    EXPECT_NE(strOutput.find("Plugin error >> 'plugins/minor.so' plugin is for incompatible API version 2.1 "
                             "(current is 2.0).\n"),
              std::string::npos);
    EXPECT_EQ(m_Host->GetCount(), 1);
    // Only the last plugin uses the recording entry point. It sees id 0 although two attempts came
    // before it, so refusals use up no ids.
    ASSERT_EQ(g_vecSeen.size(), 1u);
    EXPECT_EQ(g_vecSeen[0].info.m_nPluginId, 0);
    // The refused plugin's callbacks are gone with its slot.
    EXPECT_TRUE(m_Host->OnServerInitialise());
}

TEST_F(PluginHostTest, AFiftyFirstPluginIsRefused)
{
    for (int n = 0; n < MAX_PLUGINS; ++n)
        ASSERT_EQ(m_Host->AttachPlugin("p", "plugins/p.so", RecordingEntryPoint, nullptr), 1);
    EXPECT_EQ(m_Host->AttachPlugin("p", "plugins/p.so", RecordingEntryPoint, nullptr), 0);
    EXPECT_EQ(m_Host->GetCount(), MAX_PLUGINS);
    // The count stays at MAX_PLUGINS, which shows that the refused plugin's entry point was never
    // run.
    EXPECT_EQ(g_vecSeen.size(), static_cast<size_t>(MAX_PLUGINS));
    // The loader refuses before it opens the library: no dlopen line.
    testing::internal::CaptureStdout();
    m_Host->LoadPluginList("missing");
    std::string strOutput = testing::internal::GetCapturedStdout();
    EXPECT_EQ(strOutput.find("dlopen"), std::string::npos);
    EXPECT_NE(strOutput.find("Failed to load plugin: missing"), std::string::npos);
}

TEST_F(PluginHostTest, ExportsForInvalidIds)
{
    m_Host.AddPlugin("one");
    uint32_t nSize = 7;
    // With one plugin attached only id 0 is valid, so -1 and 1 are the nearest ids on either side.
    for (int32_t nId : {-1, 1})
    {
        EXPECT_EQ(m_Host->GetExports(nId, &nSize), nullptr);
        EXPECT_EQ(nSize, 0u);
        EXPECT_FALSE(m_Host->SetExports(nId, &nSize, 4));
        EXPECT_EQ(m_Host->GetInfo(nId), nullptr);
    }
    EXPECT_TRUE(m_Host->SetExports(0, &nSize, 4));
}

// The list is split at blanks and tabs; each name is cut to 31 characters
// and loaded as plugins/<name>.so (none exist here, so each fails).
TEST_F(PluginHostTest, PluginListIsSplitAndNamesAreCut)
{
    const std::string strLong(40, 'n');
    const std::string strList = "  first   \t second\t" + strLong + "  ";
    testing::internal::CaptureStdout();
    m_Host->LoadPluginList(strList.c_str());
    std::string strOutput = testing::internal::GetCapturedStdout();
    size_t nFirst = strOutput.find("Plugin error >> dlopen() 'plugins/first.so' failed: ");
    size_t nSecond = strOutput.find("Plugin error >> dlopen() 'plugins/second.so' failed: ");
    // The quotes and the path around the name pin its length: exactly 31 of the 40 characters
    // remain.
    size_t nLong = strOutput.find("'plugins/" + strLong.substr(0, 31) + ".so'");
    ASSERT_NE(nFirst, std::string::npos) << strOutput;
    ASSERT_NE(nSecond, std::string::npos);
    ASSERT_NE(nLong, std::string::npos);
    EXPECT_LT(nFirst, nSecond);
    EXPECT_LT(nSecond, nLong);
    EXPECT_NE(strOutput.find("Failed to load plugin: " + strLong.substr(0, 31) + "\n"), std::string::npos);
    // A run of 32 characters anywhere would mean that the uncut name had reached the output.
    EXPECT_EQ(strOutput.find(strLong.substr(0, 32)), std::string::npos);
    EXPECT_EQ(m_Host->GetCount(), 0);
}

// Neither an empty list nor one of blanks and tabs yields a name, so not even a failure line is
// printed.
TEST_F(PluginHostTest, EmptyListLoadsNothing)
{
    testing::internal::CaptureStdout();
    m_Host->LoadPluginList("");
    m_Host->LoadPluginList(" \t ");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
