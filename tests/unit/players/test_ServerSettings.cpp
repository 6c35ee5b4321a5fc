/*
 * Tests the server's settings from two sides: the byte images that go to clients, and the setters
 * that clamp, cut or refuse what they are given. Each test builds its own server, so defaults can
 * be checked and no state carries over. Setters are called first, and then both the getter and the
 * underlying block or array are read, since the two can differ, as with slots above the player
 * limit. Some tests run a command line first, because it fixes values that later setters must
 * respect.
 */
#include "../core/TestServer.h"

#include "common/WireBlock.h"
#include "common/WireWriter.h"
#include "server/core/ServerSettings.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Makes inherited members public so that tests can set the clock and pack the blocks directly.
class CSettingsServer : public CTestServer
{
public:
    using CServer::m_nCurrentTime;
    using CServer::m_nSevenWordBlock;
    using CServer::m_SettingsBlock;
};

// The bytes of a block as they go on the wire after the message number.
std::vector<uint8_t> OnTheWire(const CWireBlock &block)
{
    // WriteBlock reverses the block, so the last field packed is the first on the wire.
    CWireWriter writer;
    writer.WriteBlock(block);
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetByteLength());
}
} // namespace

TEST(ServerSettingsBlocks, DefaultsTravelReversed)
{
    CSettingsServer server;
    CWireBlock settings, time, words;
    PackSettingsBlock(server.m_SettingsBlock, settings);
    PackTimeBlock(server.m_TimeBlock, time);
    PackSevenWordBlock(server.m_nSevenWordBlock, words);
    EXPECT_EQ(settings.GetSize(), SETTINGS_BLOCK_SIZE);
    EXPECT_EQ(time.GetSize(), TIME_BLOCK_SIZE);
    EXPECT_EQ(words.GetSize(), SEVEN_WORD_BLOCK_SIZE);
    // Read from the end: 0x00002620 is the default option word, followed by the floats 0.008, 1, 6
    // and 10000 and a single byte. Reversing the whole block also turns each little-endian field
    // big-endian.
    EXPECT_EQ(OnTheWire(settings),
              (std::vector<uint8_t>{0x00, 0x46, 0x1C, 0x40, 0x00, 0x40, 0xC0, 0x00, 0x00, 0x3F, 0x80,
                                    0x00, 0x00, 0x3C, 0x03, 0x12, 0x6F, 0x00, 0x00, 0x26, 0x20}));
    EXPECT_EQ(OnTheWire(time), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x0C, 0x00}));
    // Kept in a variable because both iterators of a range must come from the same vector. The
    // reversal puts the last two words, 2000 and 4000, in front, and the first two, 4096 and 2048,
    // at the end.
    std::vector<uint8_t> vecWords = OnTheWire(words);
    EXPECT_EQ(std::vector<uint8_t>(vecWords.begin(), vecWords.begin() + 8),
              (std::vector<uint8_t>{0, 0, 0x07, 0xD0, 0, 0, 0x0F, 0xA0}));
    EXPECT_EQ(std::vector<uint8_t>(vecWords.end() - 8, vecWords.end()),
              (std::vector<uint8_t>{0, 0, 0x08, 0x00, 0, 0, 0x10, 0x00}));
}

TEST(ServerSettingsOptions, BitsBytesAndDefaults)
{
    CSettingsServer server;
    // The bits do not follow the option numbers: 11 has 0x4000 while 12 has 0x800. Options 15 to
    // 18 have no bit at all and are kept outside the option word.
    struct
    {
        int32_t nOption;
        uint32_t nBit;
        bool bDefault;
    } aCases[] = {
        {0, 0x1, false},     {3, 0x8, false},    {5, 0x20, true},     {9, 0x200, true},    {10, 0x400, true},
        {11, 0x4000, false}, {12, 0x800, false}, {13, 0x1000, false}, {14, 0x2000, true},  {15, 0, true},
        {16, 0, true},       {17, 0, false},     {18, 0, true},       {19, 0x8000, false}, {20, 0x10000, false},
    };
    for (const auto &c : aCases)
    {
        EXPECT_EQ(GetServerOptionBit(c.nOption), c.nBit) << c.nOption;
        EXPECT_EQ(server.GetServerOption(c.nOption), c.bDefault) << c.nOption;
    }
    // Bit 0 alone does not mark an unknown option, as options 15 to 18 return it too; the false
    // result of SetServerOption does.
    EXPECT_EQ(GetServerOptionBit(21), 0u);
    EXPECT_EQ(GetServerOptionBit(-1), 0u);
    EXPECT_FALSE(server.SetServerOption(21, true));
    EXPECT_FALSE(server.GetServerOption(21));

    EXPECT_TRUE(server.SetServerOption(11, true));
    // The defaults 0x20, 0x200, 0x400 and 0x2000 add up to 0x2620; option 11 adds 0x4000, giving
    // 0x6620. Clearing option 5 then takes off 0x20.
    EXPECT_EQ(server.m_SettingsBlock.m_nOptionFlags, 0x6620u);
    EXPECT_TRUE(server.SetServerOption(5, false));
    EXPECT_EQ(server.m_SettingsBlock.m_nOptionFlags, 0x6600u);
    EXPECT_TRUE(server.SetServerOption(17, true));
    EXPECT_EQ(server.GetOption17(), 1);
    // Option 17 is stored separately, so the word sent to clients is unchanged.
    EXPECT_EQ(server.m_SettingsBlock.m_nOptionFlags, 0x6600u);
}

TEST(ServerSettingsClock, TimeRateStaysWithinWhatClientsCanHold)
{
    CSettingsServer server;
    server.m_nCurrentTime = 123456;
    server.SetTimeRate(70000);
    // Clamped rather than truncated: the low 16 bits of 70000 would have been 4464.
    EXPECT_EQ(server.GetTimeRate(), 65535u);
    EXPECT_EQ(server.m_TimeBlock.m_wTimeRateLow, 65535);
    // Changing the rate restarts the clock base at the current time.
    EXPECT_EQ(server.m_nClockBase, 123456u);
    EXPECT_EQ(server.m_nLastTimeBlockToAll, 123456u); // the block went to all
    server.SetTimeRate(1000);
    EXPECT_EQ(server.GetTimeRate(), 1000u);
    EXPECT_EQ(server.m_TimeBlock.m_wTimeRateLow, 1000);
}

TEST(ServerSettingsTexts, CutTextsReportTheCut)
{
    CSettingsServer server;
    // A false result does not mean refused: the first 127 characters are stored all the same.
    EXPECT_FALSE(server.SetServerName(std::string(200, 'n').c_str()));
    EXPECT_EQ(std::string(server.GetServerName()), std::string(127, 'n'));
    EXPECT_TRUE(server.SetServerName(std::string(127, 'm').c_str()));
    EXPECT_FALSE(server.SetPassword(std::string(64, 'p').c_str()));
    EXPECT_EQ(std::string(server.m_szPassword), std::string(63, 'p'));
    EXPECT_TRUE(server.SetGameModeText(std::string(63, 'g').c_str()));
    EXPECT_FALSE(server.SetGameModeText(std::string(64, 'g').c_str()));
}

TEST(ServerSettingsTexts, TheNameSuffixFollowsEveryNewName)
{
    CSettingsServer server;
    // The suffix has to be known before the name is set, as it is appended inside SetServerName.
    server.RunCommandLine({"-appendname", " [EU]"});
    server.SetServerName("Fresh");
    EXPECT_STREQ(server.GetServerName(), "Fresh [EU]");
}

TEST(ServerSettingsSlots, StateSetterHonoursTheLimitTheNoticesDoNot)
{
    CSettingsServer server;
    server.m_nMaxPlayers = 10;
    server.SetSlotConnectionState(9, 2);
    EXPECT_EQ(server.GetSlotConnectionState(9), 2);
    // With a limit of 10 the last usable slot is 9. Slot 10, state 3 and slot -1 are each ignored,
    // leaving the stored states at 0.
    server.SetSlotConnectionState(10, 1);
    server.SetSlotConnectionState(5, 3);
    server.SetSlotConnectionState(-1, 1);
    EXPECT_EQ(server.m_byteConnectionState[10], 0);
    EXPECT_EQ(server.m_byteConnectionState[5], 0);
    // This path stores state and deadline without looking at the player limit, but the getter
    // still hides slot 50 because it lies above 10.
    server.SetSlotConnection(50, 1, 777);
    EXPECT_EQ(server.m_byteConnectionState[50], 1);
    EXPECT_EQ(server.m_nJoinDeadline[50], 777u);
    EXPECT_EQ(server.GetSlotConnectionState(50), 0); // above the limit: no record
    // No expectation follows: the calls only have to return for slots outside the range.
    server.SetSlotConnection(100, 1, 1);
    server.SetSlotConnection(-1, 1, 1);
}

TEST(ServerSettingsLimits, MaxPlayersStaysWithinOneAndTheCap)
{
    CSettingsServer server;
    // The command line fixes the cap at 20. Lowering the limit does not lower the cap, so a later
    // request for 64 rises from 1 to 20 again.
    server.RunCommandLine({"-maxplayers", "20"});
    server.SetMaxPlayers(0);
    EXPECT_EQ(server.GetMaxPlayers(), 1);
    server.SetMaxPlayers(64);
    EXPECT_EQ(server.GetMaxPlayers(), 20);
    server.SetMaxPlayers(7);
    EXPECT_EQ(server.GetMaxPlayers(), 7);
}

TEST(ServerSettingsPositions, ClassSelectionPositionsAreClampedIntoTheWorldBox)
{
    CSettingsServer server;
    server.SetClassSelectPlayerPosition(5000.0f, -5000.0f, 10.0f);
    // Each axis is clamped separately: x stops at 1550 and y at -1950, while z is within bounds
    // and stays 10.
    EXPECT_EQ(server.GetClassSelectPlayerPosition().x, 1550.0f);
    EXPECT_EQ(server.GetClassSelectPlayerPosition().y, -1950.0f);
    EXPECT_EQ(server.GetClassSelectPlayerPosition().z, 10.0f);
    server.SetClassSelectCameraPosition(1.0f, 2.0f, -500.0f);
    EXPECT_EQ(server.GetClassSelectCameraPosition().z, -100.0f);
    // NaN cannot be ordered against the bounds, so it is replaced by 0; the other coordinates of
    // the same call are kept.
    server.SetClassSelectCameraLookAt(std::numeric_limits<float>::quiet_NaN(), 3.0f, 4.0f);
    EXPECT_EQ(server.GetClassSelectCameraLookAt().x, 0.0f);
    EXPECT_EQ(server.GetClassSelectCameraLookAt().y, 3.0f);
}
