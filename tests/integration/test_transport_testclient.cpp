// The test client's join request, byte for byte: every join test builds on it.
#include "tools/testclient/TestClient.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
std::vector<uint8_t> BuildBytes(const SJoinRequest &request)
{
    CWireWriter writer;
    CTestClient::BuildJoinRequest(request, writer);
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetByteLength());
}

// 152, the magic, version 67000, name "Al", password "pw".
const std::vector<uint8_t> HEAD = {0x98, 0x4B, 0x41, 0x4C, 0x4F, 0x00, 0x01, 0x05,
                                   0xB8, 0x02, 'A',  'l',  0x02, 'p',  'w'};

std::vector<uint8_t> Concat(std::vector<uint8_t> head, const std::vector<uint8_t> &tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}
} // namespace

TEST(TestClientJoinRequest, FieldsInOrderWithPresenceBits)
{
    // Texts are moved in: assigning literals in place trips false overlap
    // and uninitialised-read warnings of this compiler.
    SJoinRequest request;
    request.strName = std::string("Al");
    request.strPassword = std::string("pw");
    request.strUniqueId1 = std::string(1, 'x');
    request.strUniqueId2 = std::string(1, 'y');
    // After the password: bit 1, length 1, 'x', bit 1, length 1, 'y', each
    // field starting where the previous bit ended.
    EXPECT_EQ(BuildBytes(request), Concat(HEAD, {0x80, 0xBC, 0x40, 0x5E, 0x40}));

    request.bHasUniqueId2 = false;
    // Bit 1, length 1, 'x', bit 0.
    EXPECT_EQ(BuildBytes(request), Concat(HEAD, {0x80, 0xBC, 0x00}));

    request.bHasUniqueId1 = false;
    // A clear first bit ends the request: the second id is not even flagged.
    EXPECT_EQ(BuildBytes(request), Concat(HEAD, {0x00}));
}

TEST(TestClientJoinRequest, ALengthCanDisagreeWithItsBytes)
{
    SJoinRequest request;
    request.nMagic = 1;
    request.nVersion = 66999;
    request.strName = std::string("ab");
    request.nNameLength = 24;
    request.bHasUniqueId1 = false;
    const std::vector<uint8_t> expected = {0x98, 0, 0, 0, 1, 0x00, 0x01, 0x05, 0xB7, 24, 'a', 'b', 0x00, 0x00};
    EXPECT_EQ(BuildBytes(request), expected);
}
