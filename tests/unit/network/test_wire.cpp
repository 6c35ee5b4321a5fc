/*
 * Pins down the bit format shared by CWireWriter, CWireReader and CWireBlock, partly against fixed
 * hex dumps and partly by reading back what was written. A writer packs fields without aligning
 * them, optionally behind a message number, and ParseMessageId finds that number and the offset
 * where the fields begin. A block is filled on its own and then sent with its bytes reversed. The
 * stream carries no field types, so a reader must ask for the same fields in the same order and
 * widths. Once a field does not fit, the reader stays failed and yields zeros.
 */
#include "common/WireReader.h"
#include "common/WireWriter.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// Copies whole bytes, so if the last byte is only partly used, its unused low bits appear in the
// dump as well.
Bytes BytesOf(const CWireWriter &writer)
{
    return Bytes(writer.GetData(), writer.GetData() + writer.GetByteLength());
}

std::string Hex(const Bytes &bytes)
{
    std::string strOut;
    // Exactly enough for two digits, the space and the terminator. The space also ends the last
    // byte, which is why the expected strings end in one.
    char szByte[4];
    for (uint8_t n : bytes)
    {
        snprintf(szByte, sizeof(szByte), "%02X ", n);
        strOut += szByte;
    }
    return strOut;
}
} // namespace

// Numbers up to 255 take one byte. Larger ones take two: 0x85 plus the high byte, then the low
// byte. 3071 is 0x0BFF and gives 0x85 + 0x0B = 0x90, then 0xFF, so first bytes run from 0x86 to
// 0x90. The one-byte numbers 134 to 144 would look the same and cannot be written.
TEST(WireMessageId, EncodesOneOrTwoBytes)
{
    struct SCase
    {
        int nNumber;
        Bytes expected;
    };
    const SCase aCases[] = {
        {0, {0x00}},
        {145, {0x91}},
        {255, {0xFF}},
        {256, {0x86, 0x00}},
        {300, {0x86, 0x2C}},
        {344, {0x86, 0x58}},
        {3071, {0x90, 0xFF}},
        // Unwritable: outside the range, or one-byte values a reader takes
        // as the first byte of a two-byte number.
        {-1, {}},
        {3072, {}},
        {134, {}},
        {144, {}},
    };
    for (const SCase &c : aCases)
    {
        CWireWriter writer;
        // An empty expected list stands for a refusal, which must leave no bytes behind and a
        // message number of -1.
        EXPECT_EQ(writer.WriteMessageId(c.nNumber), !c.expected.empty()) << c.nNumber;
        EXPECT_EQ(Hex(BytesOf(writer)), Hex(c.expected)) << c.nNumber;
        EXPECT_EQ(writer.GetMessageNumber(), c.expected.empty() ? -1 : c.nNumber);
    }
}

// A packet may open with 27 and four timestamp bytes, and the number follows them. The offset is
// then 5 plus the length of the number: 6 for a one-byte number, 7 for a two-byte one. A packet
// that ends before its number is complete is refused, while one that ends right after it is valid
// and has no fields.
TEST(WireMessageId, ParsesPacketsAndDropsMalformedOnes)
{
    struct SCase
    {
        Bytes packet;
        bool bOk;
        int nNumber;
        size_t nOffset;
    };
    const SCase aCases[] = {
        {{}, false, 0, 0},
        {{0x91}, true, 145, 1},
        {{0x86}, false, 0, 0},
        {{0x86, 0x2C}, true, 300, 2},
        {{0x86, 0x00, 0xAA}, true, 256, 2},
        {{0x90, 0xFF}, true, 3071, 2},
        {{133, 0x01}, true, 133, 1},
        {{145, 0x01}, true, 145, 1},
        {{27, 1, 2, 3, 4, 0x93, 0xAB, 0xCD}, true, 147, 6},
        {{27, 1, 2, 3, 4, 0x93}, true, 147, 6},
        {{27, 1, 2, 3}, false, 0, 0},
        {{27, 1, 2, 3, 4}, false, 0, 0},
        {{27, 1, 2, 3, 4, 0x86}, false, 0, 0},
        {{27, 1, 2, 3, 4, 0x86, 0x2C}, true, 300, 7},
    };
    for (const SCase &c : aCases)
    {
        int nNumber = -1;
        size_t nOffset = 0;
        const bool bOk = ParseMessageId(c.packet.data(), c.packet.size(), nNumber, nOffset);
        EXPECT_EQ(bOk, c.bOk) << Hex(c.packet);
        // After a refusal the two outputs are not compared, so the tests promise nothing about
        // them.
        if (bOk && c.bOk)
        {
            EXPECT_EQ(nNumber, c.nNumber) << Hex(c.packet);
            EXPECT_EQ(nOffset, c.nOffset) << Hex(c.packet);
        }
    }
}

TEST(WireMessageId, EveryWritableNumberReadsBack)
{
    for (int nNumber = 0; nNumber <= CWireWriter::MAX_MESSAGE_NUMBER; ++nNumber)
    {
        uint8_t aBytes[2];
        const size_t nLength = CWireWriter::EncodeMessageId(nNumber, aBytes);
        // 27 is RakNet's timestamp marker: a reader never takes it as a number.
        if (nLength == 0 || nNumber == 27)
            continue;
        int nRead = -1;
        size_t nOffset = 0;
        ASSERT_TRUE(ParseMessageId(aBytes, nLength, nRead, nOffset)) << nNumber;
        EXPECT_EQ(nRead, nNumber);
        EXPECT_EQ(nOffset, nLength);
    }
}

// Negative numbers travel as two's complement, so -2 in 16 bits is FF FE. Floats travel as their
// IEEE bits, also high byte first: 1.0f is 3F 80 00 00.
TEST(WireWriter, NumbersAreBigEndianAndFlagsAreSingleBits)
{
    CWireWriter writer;
    writer.WriteUInt8(0xAB);
    writer.WriteUInt16(0x1234);
    writer.WriteUInt32(0x01020304);
    writer.WriteInt16(-2);
    writer.WriteInt32(-1);
    writer.WriteUInt64(0x0102030405060708ull);
    writer.WriteFloat(1.0f);
    writer.WriteDouble(-2.0);
    EXPECT_EQ(Hex(BytesOf(writer)), "AB 12 34 01 02 03 04 FF FE FF FF FF FF 01 02 03 04 05 06 07 08 "
                                    "3F 80 00 00 C0 00 00 00 00 00 00 00 ");

    // A flag shifts every later field by one bit: 1, then 0x1234, then 0.
    CWireWriter packed;
    packed.WriteFlag(true);
    packed.WriteUInt16(0x1234);
    packed.WriteFlag(false);
    // 1 + 16 + 1 = 18 bits, which take three bytes. The bits are 1000 1001, 0001 1010 and 00, and
    // the last byte is filled up with zeros, giving 89 1A 00.
    EXPECT_EQ(packed.GetStream().GetNumberOfBitsUsed(), 18u);
    EXPECT_EQ(Hex(BytesOf(packed)), "89 1A 00 ");
}

TEST(WireWriter, TextsCarryTheirPrefixWidthAndNoTerminator)
{
    struct SCase
    {
        int nPrefixBits;
        std::string strExpected;
    };
    // The prefix counts bytes and is big-endian. Only 8, 16 and 32 bits appear as working widths;
    // with 12 neither prefix nor text is written.
    const SCase aCases[] = {
        {8, "03 61 62 63 "},
        {16, "00 03 61 62 63 "},
        {32, "00 00 00 03 61 62 63 "},
        {12, ""},
    };
    for (const SCase &c : aCases)
    {
        CWireWriter writer;
        writer.WriteText("abc", c.nPrefixBits);
        EXPECT_EQ(Hex(BytesOf(writer)), c.strExpected) << c.nPrefixBits;
    }

    // Longer than an 8-bit prefix can count: cut, so prefix and bytes agree.
    const std::string strLong(300, 'x');
    CWireWriter cut;
    cut.WriteText(strLong.data(), strLong.size(), 8);
    // One prefix byte plus the 255 bytes it can count; the other 45 of the 300 are dropped. A
    // prefix that wrapped to 300 - 256 = 44 would make a reader take text bytes as later fields.
    ASSERT_EQ(cut.GetByteLength(), 256u);
    EXPECT_EQ(cut.GetData()[0], 0xFF);

    // Embedded zero bytes travel with the given length.
    CWireWriter raw;
    raw.WriteText("a\0b", 3, 8);
    EXPECT_EQ(Hex(BytesOf(raw)), "03 61 00 62 ");
}

// The whole block is reversed, not each field by itself. Fields therefore arrive last to first,
// while the bytes inside each number end up high byte first.
TEST(WireWriter, BlocksTravelReversedAsAWhole)
{
    // A vector as a block arrives z, y, x, each big-endian.
    CWireBlock vector;
    vector.PutFloat(1.0f);
    vector.PutFloat(2.0f);
    vector.PutFloat(3.0f);
    CWireWriter writer;
    writer.WriteBlock(vector);
    EXPECT_EQ(Hex(BytesOf(writer)), "40 40 00 00 40 00 00 00 3F 80 00 00 ");

    // Mixed widths, packed with no padding: the 5-byte time block
    // (settings byte, hour, minute, 16-bit rate) arrives rate first.
    CWireBlock time;
    time.PutUInt8(0x01);
    time.PutUInt8(12);
    time.PutUInt8(30);
    time.PutUInt16(0x1234);
    ASSERT_EQ(time.GetSize(), 5u);
    // The message number 171 (0xAB) is written when the writer is created and is not part of the
    // block, so it stays in front and is not reversed.
    CWireWriter timeWriter(171);
    timeWriter.WriteBlock(time);
    EXPECT_EQ(Hex(BytesOf(timeWriter)), "AB 12 34 1E 0C 01 ");
}

// The leading flag puts each digest byte across two stream bytes. DE is 1101 1110, so the first
// byte becomes 1 followed by 1101 111, which is EF. The 33 bits end in a fifth byte that uses only
// its top bit.
TEST(WireWriter, RawBytesAreCopiedUnchangedEvenOffAByteBoundary)
{
    const uint8_t aDigest[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    CWireWriter writer;
    writer.WriteFlag(true);
    writer.WriteBytes(aDigest, sizeof(aDigest));
    // 1 then DE AD BE EF shifted right by one bit.
    EXPECT_EQ(Hex(BytesOf(writer)), "EF 56 DF 77 80 ");

    CWireReader reader(writer.GetData(), writer.GetByteLength());
    EXPECT_TRUE(reader.ReadFlag());
    uint8_t aBack[4];
    reader.ReadBytes(aBack, sizeof(aBack));
    EXPECT_EQ(memcmp(aBack, aDigest, sizeof(aDigest)), 0);
    EXPECT_FALSE(reader.HasFailed());
}

// The first flag moves the fields after it off the byte boundary and the second moves the text and
// the block by one more bit, so the round trip also covers unaligned reads.
TEST(WireReader, ReadsBackWhatTheWriterWrote)
{
    CWireBlock record;
    record.PutUInt16(0xBEEF);
    record.PutInt32(-5);
    record.PutFloat(0.5f);
    record.PutUInt8(7);

    CWireWriter writer;
    writer.WriteFlag(true);
    writer.WriteInt8(-3);
    writer.WriteUInt16(65535);
    writer.WriteInt32(-123456);
    writer.WriteInt64(-9);
    writer.WriteFloat(-1.25f);
    writer.WriteDouble(3.5);
    writer.WriteFlag(false);
    writer.WriteText("name", 16);
    writer.WriteBlock(record);
    writer.WriteUInt8(0x5A);

    CWireReader reader(writer.GetData(), writer.GetByteLength());
    EXPECT_TRUE(reader.ReadFlag());
    EXPECT_EQ(reader.ReadInt8(), -3);
    EXPECT_EQ(reader.ReadUInt16(), 65535);
    EXPECT_EQ(reader.ReadInt32(), -123456);
    EXPECT_EQ(reader.ReadInt64(), -9);
    EXPECT_EQ(reader.ReadFloat(), -1.25f);
    EXPECT_EQ(reader.ReadDouble(), 3.5);
    EXPECT_FALSE(reader.ReadFlag());
    char szName[16];
    EXPECT_EQ(reader.ReadText(szName, sizeof(szName), 16), 4u);
    EXPECT_STREQ(szName, "name");
    CWireBlock back;
    // The size has to come from the reader's side, because a block is sent without a length. Its
    // fields are then taken in the order they were put, so the reversal is undone.
    reader.ReadBlock(back, record.GetSize());
    EXPECT_EQ(back.GetUInt16(), 0xBEEF);
    EXPECT_EQ(back.GetInt32(), -5);
    EXPECT_EQ(back.GetFloat(), 0.5f);
    EXPECT_EQ(back.GetUInt8(), 7);
    EXPECT_EQ(reader.ReadUInt8(), 0x5A);
    EXPECT_FALSE(reader.HasFailed());
    // Two flags leave the data two bits past a byte boundary. The six bits that fill the last byte
    // are all that may remain unread.
    EXPECT_LT(reader.GetUnreadBits(), 8u);
}

// A failure is permanent. Each later read gives zero, false or an empty text, and outputs that
// held other values are overwritten, so a caller can read a whole message and check HasFailed once
// at the end.
TEST(WireReader, AShortPayloadReadsAsZeroToItsEnd)
{
    const uint8_t aPayload[] = {0x12, 0x34, 0x56};
    CWireReader reader(aPayload, sizeof(aPayload));
    EXPECT_EQ(reader.ReadUInt8(), 0x12);
    // Two bytes remain: a 32-bit field does not fit and reads as zero...
    EXPECT_EQ(reader.ReadUInt32(), 0u);
    EXPECT_TRUE(reader.HasFailed());
    // ...and the bytes after it are never taken as later fields.
    EXPECT_EQ(reader.ReadUInt8(), 0u);
    EXPECT_FALSE(reader.ReadFlag());
    char szText[8] = "junk";
    EXPECT_EQ(reader.ReadText(szText, sizeof(szText), 8), 0u);
    EXPECT_STREQ(szText, "");
    CWireBlock block;
    reader.ReadBlock(block, 12);
    // The block still has the requested size, filled with zeros, so code that takes fields from it
    // needs no special case.
    EXPECT_EQ(block.GetSize(), 12u);
    EXPECT_EQ(block.GetFloat(), 0.0f);
    uint8_t aRaw[3] = {1, 2, 3};
    reader.ReadBytes(aRaw, sizeof(aRaw));
    EXPECT_EQ(aRaw[0] | aRaw[1] | aRaw[2], 0);
    // Even skipping nothing reports failure once the reader has failed.
    EXPECT_FALSE(reader.SkipBytes(0));
}

// Each payload is too short for its field. The field must read as zero or empty, the reader must
// be marked as failed, and the rest of the payload must count as used up.
TEST(WireReader, EachFieldKindFailsWhenCutByOne)
{
    struct SCase
    {
        const char *szWhat;
        Bytes payload;
        std::function<void(CWireReader &)> fnRead;
    };
    // Declared before the cases because their lambdas capture it by reference.
    char szText[8];
    const SCase aCases[] = {
        {"flag from nothing", {}, [](CWireReader &r) { EXPECT_FALSE(r.ReadFlag()); }},
        {"uint16 from one byte", {0xFF}, [](CWireReader &r) { EXPECT_EQ(r.ReadUInt16(), 0u); }},
        {"float from three bytes", {0x3F, 0x80, 0x00}, [](CWireReader &r) { EXPECT_EQ(r.ReadFloat(), 0.0f); }},
        {"text one byte short",
         {0x03, 'a', 'b'},
         [&](CWireReader &r) {
             // Old content is put in first, so the empty result proves that the read cleared the
             // buffer.
             strcpy(szText, "junk");
             // The return value is the declared length, even though no text was delivered. It must
             // not be used as the length of the buffer's content.
             EXPECT_EQ(r.ReadText(szText, sizeof(szText), 8), 3u);
             EXPECT_STREQ(szText, "");
         }},
        {"16-bit prefix cut",
         {0x00},
         [&](CWireReader &r) {
             strcpy(szText, "junk");
             // Here the prefix itself is cut, so no length is known and 0 comes back.
             EXPECT_EQ(r.ReadText(szText, sizeof(szText), 16), 0u);
             EXPECT_STREQ(szText, "");
         }},
        {"block one byte short",
         {1, 2, 3},
         [](CWireReader &r) {
             CWireBlock block;
             r.ReadBlock(block, 4);
             EXPECT_EQ(block.GetUInt32(), 0u);
         }},
    };
    for (const SCase &c : aCases)
    {
        SCOPED_TRACE(c.szWhat);
        CWireReader reader(c.payload.data(), c.payload.size());
        c.fnRead(reader);
        EXPECT_TRUE(reader.HasFailed());
        EXPECT_EQ(reader.GetUnreadBits(), 0u);
    }
}

TEST(WireReader, ATextLongerThanItsBufferTakesTheCapAndReadingContinuesAfterIt)
{
    // Declared length 200, buffer of 64: 63 bytes are taken and the next
    // field starts with the 64th byte of the text, as the stream continues.
    CWireWriter writer;
    std::string strText(200, 'p');
    strText[63] = '\x80';
    writer.WriteText(strText.data(), strText.size(), 8);

    CWireReader reader(writer.GetData(), writer.GetByteLength());
    char szPassword[64];
    // Returns the declared 200, not the 63 bytes stored. A caller can detect a cut text by
    // comparing the result with its buffer size.
    EXPECT_EQ(reader.ReadText(szPassword, sizeof(szPassword), 8), 200u);
    EXPECT_EQ(strlen(szPassword), 63u);
    EXPECT_TRUE(reader.ReadFlag()); // the top bit of byte 64 (0x80)
    EXPECT_FALSE(reader.HasFailed());
    // 137 text bytes remain, less the one bit taken as a flag: 137 * 8 - 1 = 1095.
    EXPECT_EQ(reader.GetUnreadBits(), (200u - 63u) * 8u - 1u);
}

TEST(WireReader, TextBytesOfAKnownLength)
{
    const uint8_t aPayload[] = {'a', 'b', 'c', 'd', 'e'};
    CWireReader reader(aPayload, sizeof(aPayload));
    char szOut[4];
    EXPECT_EQ(reader.ReadTextBytes(szOut, sizeof(szOut), 0), 0u);
    EXPECT_STREQ(szOut, "");
    // Unlike ReadText, this returns the number of bytes taken. One place in the buffer is kept for
    // the terminator, so 3 of the 5 requested are read, and d and e stay in the stream.
    EXPECT_EQ(reader.ReadTextBytes(szOut, sizeof(szOut), 5), 3u);
    EXPECT_STREQ(szOut, "abc");
    // A buffer of size 0 has no room even for a terminator. Nothing is written or taken from the
    // stream, so the next read still finds d.
    EXPECT_EQ(reader.ReadTextBytes(szOut, 0, 5), 0u);
    EXPECT_EQ(reader.ReadTextBytes(szOut, sizeof(szOut), 2), 2u);
    EXPECT_STREQ(szOut, "de");
    EXPECT_FALSE(reader.HasFailed());
}

TEST(WireBlock, SizesAndOverflow)
{
    CWireBlock block;
    block.PutUInt64(1);
    block.PutBytes("\x01\x02", 2);
    block.PutInt16(-1);
    EXPECT_EQ(block.GetSize(), 12u);
    EXPECT_FALSE(block.HasOverflowed());
    uint8_t aFill[CWireBlock::MAX_SIZE] = {};
    // The 12 bytes already stored leave too little room for MAX_SIZE more. The put is refused as a
    // whole: the overflow mark is set, while size and content stay as they were.
    block.PutBytes(aFill, sizeof(aFill));
    EXPECT_TRUE(block.HasOverflowed());
    EXPECT_EQ(block.GetSize(), 12u);
    // Reading starts at the first field although putting came before it, so the block keeps a read
    // position apart from its size.
    EXPECT_EQ(block.GetUInt64(), 1u);
    uint8_t aTwo[2];
    block.GetBytes(aTwo, 2);
    EXPECT_EQ(aTwo[1], 2);
    EXPECT_EQ(block.GetInt16(), -1);
    // Past the end reads as zero.
    EXPECT_EQ(block.GetUInt32(), 0u);
}
