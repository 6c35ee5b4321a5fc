// Handling rules: the value words of each rule, the defaults, which model
// rules the store takes, what the resets erase, and the message layout.
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/world/HandlingRules.h"

#include "tests/unit/core/TestServer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

namespace
{
// A copy of the written bytes, so that a wrong length fails a comparison as well as a wrong byte.
std::vector<uint8_t> Bytes(const CWireWriter &writer)
{
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetByteLength());
}

// Publishes its own test server in g_pServer for the length of a scope. The destructor's body runs
// before m_Server is destroyed, so the former pointer is back before the object goes away.
class CPublishedServer
{
public:
    CPublishedServer() : m_pPrevious(g_pServer) { g_pServer = &m_Server; }
    ~CPublishedServer() { g_pServer = m_pPrevious; }
    CTestServer &Get() { return m_Server; }

private:
    CTestServer m_Server;
    CServer *m_pPrevious;
};
} // namespace

TEST(HandlingRules, ValueWordsByRule)
{
    // nWord is the stored form and dReadBack what that word decodes to. Integer rules drop the
    // fraction, clamp and read back unsigned: -1.0 becomes 0xFFFFFFFF and returns as 4294967295,
    // while -3e9 stops at 0x80000000 and returns as 2147483648. Float rules keep the float's bits,
    // so 0.85 returns as the nearest float.
    struct
    {
        int32_t nRule;
        double dValue;
        uint32_t nWord;
        double dReadBack;
    } aCases[] = {
        {12, 3.7, 3u, 3.0},
        {15, 4294967295.0, 0xFFFFFFFFu, 4294967295.0},
        {16, -1.0, 0xFFFFFFFFu, 4294967295.0},
        {28, 49163.9, 49163u, 49163.0},
        {29, 1e20, 0xFFFFFFFFu, 4294967295.0},
        {30, -3e9, 0x80000000u, 2147483648.0},
        {30, std::nan(""), 0u, 0.0},
        {1, 1234.5, std::bit_cast<uint32_t>(1234.5f), 1234.5},
        {9, 0.85, std::bit_cast<uint32_t>(0.85f), static_cast<double>(0.85f)},
        {31, 1.0, 0x3F800000u, 1.0},
        {34, -2.0, 0xC0000000u, -2.0},
        {13, 1e39, 0x7F800000u, INFINITY},
    };
    for (const auto &c : aCases)
    {
        EXPECT_EQ(EncodeHandlingValue(c.nRule, c.dValue), c.nWord) << c.nRule << " " << c.dValue;
        EXPECT_EQ(DecodeHandlingValue(c.nRule, c.nWord), c.dReadBack) << c.nRule << " " << c.dValue;
    }
    for (int32_t nRule = 1; nRule <= HANDLING_MAX_VEHICLE_RULE; ++nRule)
    {
        const bool bInteger = nRule == 12 || nRule == 15 || nRule == 16 || nRule == 28 || nRule == 29 || nRule == 30;
        EXPECT_EQ(IsIntegerHandlingRule(nRule), bInteger) << nRule;
    }
}

// Words a client would read as a removal, or as an infinity, are never
// stored: 4294967295 and -1 (and whatever saturates to that word) for an
// integer rule, a double beyond the float range for a float rule.
TEST(HandlingRules, StorableValueWords)
{
    // The word decides, not the sign or size: -1.5 is cut to -1 and so to 0xFFFFFFFF, which is
    // refused, while -3e9 clamps to 0x80000000 and passes. In a float rule -1.0 has the bits
    // 0xBF800000 and passes as well.
    struct
    {
        int32_t nRule;
        double dValue;
        bool bStorable;
    } aCases[] = {
        {15, 4294967295.0, false}, {16, -1.0, false}, {29, 1e20, false}, {12, -1.5, false},
        {12, 4294967294.0, true},  {30, -3e9, true},  {28, 0.0, true},   {13, 1e39, false},
        {1, -1e39, false},         {1, 3.4e38, true}, {9, -1.0, true},
    };
    for (const auto &c : aCases)
    {
        uint32_t nWord = 0;
        EXPECT_EQ(EncodeStorableHandlingValue(c.nRule, c.dValue, nWord), c.bStorable) << c.nRule << " " << c.dValue;
        // The encoded word is handed out for refused values too, so only the return value tells
        // whether it may be stored.
        EXPECT_EQ(nWord, EncodeHandlingValue(c.nRule, c.dValue)) << c.nRule << " " << c.dValue;
    }
}

TEST(HandlingRules, Defaults)
{
    EXPECT_EQ(GetDefaultHandlingRule(130, 1), 1700.0);
    // Compared with the double 0.85: a default does not pass through a float, unlike a stored
    // 0.85.
    EXPECT_EQ(GetDefaultHandlingRule(130, 9), 0.85);
    EXPECT_EQ(GetDefaultHandlingRule(130, 28), 49163.0);
    EXPECT_EQ(GetDefaultHandlingRule(130, 30), 1.0);
    EXPECT_EQ(GetDefaultHandlingRule(236, 7), -0.3);
    EXPECT_EQ(GetDefaultHandlingRule(236, 28), 16810369.0);
    EXPECT_EQ(GetDefaultHandlingRule(236, 25), -0.16);
    for (int32_t nModel : {129, 237, 6400, 6499, 0, -1})
        for (int32_t nRule = 0; nRule <= 35; ++nRule)
            EXPECT_EQ(GetDefaultHandlingRule(nModel, nRule), 0.0) << nModel << " " << nRule;
    EXPECT_EQ(GetDefaultHandlingRule(130, 0), 0.0);
    EXPECT_EQ(GetDefaultHandlingRule(130, 34), 0.0);
}

TEST(HandlingRules, DefaultsOfRules31To33FollowTheServerOptions)
{
    // Without a server object they read 0.
    EXPECT_EQ(GetDefaultHandlingRule(150, 31), 0.0);
    // Published only now, since the check above needs g_pServer unset.
    CPublishedServer server;
    struct
    {
        uint32_t nBit;
        int32_t nRule;
    } aCases[] = {{0x80, 31}, {0x100, 32}, {0x08, 33}};
    for (const auto &c : aCases)
    {
        EXPECT_EQ(GetDefaultHandlingRule(150, c.nRule), 0.0) << c.nRule;
        server.Get().SetOption(c.nBit, true);
        EXPECT_EQ(GetDefaultHandlingRule(150, c.nRule), 1.0) << c.nRule;
        // Custom models have no defaults at all.
        EXPECT_EQ(GetDefaultHandlingRule(6400, c.nRule), 0.0) << c.nRule;
        // One bit is on at a time, so a rule that followed another rule's bit would still read 0
        // and fail.
        server.Get().SetOption(c.nBit, false);
    }
}

TEST(HandlingRules, ModelStoreTakesBuiltInModelsAndRules1To33)
{
    CHandlingRules rules;
    struct
    {
        int32_t nModel, nRule;
        bool bTaken;
    } aCases[] = {
        {130, 1, true},   {236, 33, true}, {131, 12, true},  {129, 1, false},  {237, 1, false},
        {6400, 1, false}, {130, 0, false}, {130, 34, false}, {130, -1, false},
    };
    for (const auto &c : aCases)
    {
        EXPECT_EQ(rules.SetModelRule(c.nModel, c.nRule, 3.7), c.bTaken) << c.nModel << " " << c.nRule;
        EXPECT_EQ(rules.HasModelRule(c.nModel, c.nRule), c.bTaken) << c.nModel << " " << c.nRule;
    }
    // The loop stored 3.7 for every accepted row; rule 12 is an integer rule, so it reads 3.
    EXPECT_EQ(rules.GetModelRule(131, 12), 3.0);
    EXPECT_TRUE(rules.SetModelRule(131, 1, 1234.5));
    EXPECT_EQ(rules.GetModelRule(131, 1), 1234.5);
    EXPECT_EQ(rules.GetModelRule(130, 2), 2.0);
    EXPECT_EQ(rules.GetModelRule(6400, 1), 0.0);
}

TEST(HandlingRules, ResetsEraseTheirKeysOnly)
{
    CHandlingRules rules;
    // 130/5 and 132/1 are the keys just before and after those of model 131, so an erase that runs
    // one key too far on either side shows up.
    rules.SetModelRule(130, 5, 1);
    rules.SetModelRule(131, 1, 1);
    rules.SetModelRule(131, 33, 1);
    rules.SetModelRule(132, 1, 1);
    rules.ResetModelRule(131, 33);
    EXPECT_FALSE(rules.HasModelRule(131, 33));
    EXPECT_EQ(rules.GetModelRule(131, 33), 0.0);
    rules.ResetModelRule(131, 33);
    rules.ResetModelRules(131);
    EXPECT_FALSE(rules.HasModelRule(131, 1));
    EXPECT_TRUE(rules.HasModelRule(130, 5));
    EXPECT_TRUE(rules.HasModelRule(132, 1));
    EXPECT_EQ(rules.GetModelMap().size(), 2u);
    rules.ResetModelMap();
    EXPECT_TRUE(rules.GetModelMap().empty());
}

TEST(HandlingRules, MapOrderAndMessageLayout)
{
    SHandlingRuleMap map;
    map[{10005, 2}] = 7;
    map[{131, 12}] = 3;
    map[{131, 1}] = 1;
    // Keys order by signed model number first, then by rule, so -1 comes before 131 though it went
    // in last.
    map[{-1, 40}] = 9;
    std::vector<SHandlingRuleKey> vecKeys;
    for (const auto &entry : map)
        vecKeys.push_back(entry.first);
    EXPECT_EQ(vecKeys, (std::vector<SHandlingRuleKey>{{-1, 40}, {131, 1}, {131, 12}, {10005, 2}}));

    const SHandlingRuleEntry aEntries[] = {{10001, 34, 0x3F800000u}, {0, 0, HANDLING_RESET_WORD}};
    CWireWriter writer;
    WriteHandlingRulesMessage(writer, aEntries, 2);
    // After the id 222 and a one-byte count come seven bytes per entry: the model in two, the rule
    // in one, the word in four, high byte first. Model 10001 is 0x2711 and goes out as 0x27, 0x11;
    // the reset word is four 0xFF bytes.
    EXPECT_EQ(Bytes(writer),
              (std::vector<uint8_t>{222, 2, 0x27, 0x11, 34, 0x3F, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}
