/*
 * Tests the shared string helpers and the SHA-1 function on their edge cases. The buffer tests
 * fill the target with a marker character first, so they can see exactly which bytes a call wrote
 * and which it left alone. The hash and the comparisons without regard to case are checked against
 * tables of inputs and expected results.
 */
#include "common/Utils.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{
// Writes the high half of each byte first, so 0xDA becomes "da" and matches the usual lower-case
// digest text.
std::string Hex(const uint8_t *pBytes, size_t nCount)
{
    static const char HEX[] = "0123456789abcdef";
    std::string strOut;
    for (size_t i = 0; i < nCount; ++i)
    {
        strOut += HEX[pBytes[i] >> 4];
        strOut += HEX[pBytes[i] & 15];
    }
    return strOut;
}
}

TEST(Utils, GetFileNameFromPath)
{
    const char *szMixed = "vehicles/sub\\car.7z";
    // The result points into the argument and is not a copy. Here the last separator is the
    // backslash at index 12, so the name starts at 13; slash and backslash both count.
    EXPECT_EQ(GetFileNameFromPath(szMixed), szMixed + 13);
    EXPECT_STREQ(GetFileNameFromPath("a\\b/c.txt"), "c.txt");
    // Without a separator the result is null, not the whole text, so a caller with a bare file
    // name has to handle that.
    EXPECT_EQ(GetFileNameFromPath("car.7z"), nullptr);
    const char *szDir = "vehicles/";
    // A path ending in a separator gives the address of the terminator, which is an empty name and
    // not null.
    EXPECT_EQ(GetFileNameFromPath(szDir), szDir + 9);
    EXPECT_STREQ(GetFileNameFromPath(szDir), "");
    EXPECT_EQ(GetFileNameFromPath(nullptr), nullptr);
}

TEST(Utils, CopyBoundedBoundsAndFill)
{
    char szBuffer[8];
    memset(szBuffer, 'x', sizeof(szBuffer));
    // With size 0 there is no room even for a terminator, so nothing is written.
    EXPECT_FALSE(CopyBounded(szBuffer, "abc", 0));
    EXPECT_EQ(std::string(szBuffer, 8), "xxxxxxxx");

    // Size 1 leaves room for the terminator alone; the result is false because the text was cut.
    EXPECT_FALSE(CopyBounded(szBuffer, "abc", 1));
    EXPECT_EQ(std::string(szBuffer, 8), std::string("\0xxxxxxx", 8));

    memset(szBuffer, 'x', sizeof(szBuffer));
    // The rest of the stated size is filled with zeros: bytes 2 to 5 are cleared, while bytes 6
    // and 7 lie outside the 6 and keep their marker.
    EXPECT_TRUE(CopyBounded(szBuffer, "ab", 6));
    EXPECT_EQ(std::string(szBuffer, 8), std::string("ab\0\0\0\0xx", 8));

    memset(szBuffer, 'x', sizeof(szBuffer));
    // Seven characters and the terminator fill the 8 bytes. The cut text is still usable, and
    // false tells the caller that something is missing.
    EXPECT_FALSE(CopyBounded(szBuffer, "abcdefghij", 8));
    EXPECT_EQ(std::string(szBuffer, 8), std::string("abcdefg\0", 8));

    // A null source copies as empty; a null destination is refused.
    memset(szBuffer, 'x', sizeof(szBuffer));
    EXPECT_TRUE(CopyBounded(szBuffer, nullptr, 4));
    EXPECT_EQ(std::string(szBuffer, 8), std::string("\0\0\0\0xxxx", 8));
    EXPECT_FALSE(CopyBounded(nullptr, "abc", 4));
}

TEST(Utils, StringCopyLower)
{
    char szBuffer[16];
    memset(szBuffer, 'x', sizeof(szBuffer));
    // The size includes the terminator, so 8 leaves seven characters: "vehicle" without its s.
    StringCopyLower(szBuffer, "Vehicles/ABC.7Z", 8);
    EXPECT_STREQ(szBuffer, "vehicle");

    StringCopyLower(szBuffer, "MiXeD_\xC4Z@[", sizeof(szBuffer));
    // Only A..Z fold; bytes above 127 and the neighbours of the letters stay.
    EXPECT_STREQ(szBuffer, "mixed_\xC4z@[");

    memset(szBuffer, 'x', sizeof(szBuffer));
    StringCopyLower(szBuffer, "ABC", 0);
    EXPECT_EQ(szBuffer[0], 'x');
    // With size 1 only the terminator is written, and the byte behind it stays untouched.
    StringCopyLower(szBuffer, "ABC", 1);
    EXPECT_EQ(szBuffer[0], '\0');
    EXPECT_EQ(szBuffer[1], 'x');
}

TEST(Utils, ComputeSHA1MatchesPublishedVectors)
{
    struct SCase
    {
        std::string strInput;
        const char *szDigest;
    };
    const SCase CASES[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const SCase &Case : CASES)
    {
        uint8_t Digest[SHA1_DIGEST_SIZE];
        // The marker value makes a digest that was only partly written fail the comparison.
        memset(Digest, 0xAA, sizeof(Digest));
        EXPECT_TRUE(ComputeSHA1(Digest, Case.strInput.data(), Case.strInput.size()));
        EXPECT_EQ(Hex(Digest, sizeof(Digest)), Case.szDigest) << "input length " << Case.strInput.size();
    }
}

TEST(Utils, CaseInsensitiveTests)
{
    struct SCase
    {
        const char *szText;
        const char *szAffix;
        bool bEndsWith;
        bool bStartsWith;
    };
    // The two flags are the expected results of EndsWithNoCase and StartsWithNoCase, in that
    // order. A text shorter than the affix matches neither way, and a text equal to it apart from
    // case matches both ways.
    const SCase CASES[] = {
        {"car.7Z", ".7z", true, false},
        {".7z", ".7z", true, true},
        {"7z", ".7z", false, false},
        {"anything", "", false, true},
        {"", "", false, true},
        {"Weapons/gun.7z", "weapons/", false, true},
        {"weap", "weapons/", false, false},
        {"WEAPONS/", "weapons/", true, true},
        {"abc", "abcd", false, false},
    };
    for (const SCase &Case : CASES)
    {
        EXPECT_EQ(EndsWithNoCase(Case.szText, Case.szAffix), Case.bEndsWith) << Case.szText << " / " << Case.szAffix;
        EXPECT_EQ(StartsWithNoCase(Case.szText, Case.szAffix), Case.bStartsWith)
            << Case.szText << " / " << Case.szAffix;
    }
}

TEST(Utils, CompareNoCase)
{
    EXPECT_EQ(CompareNoCase("Hello", "hELLO"), 0);
    // Case is ignored before ordering: comparing raw bytes would put the capital A first and give
    // the opposite sign.
    EXPECT_LT(CompareNoCase("abc", "ABD"), 0);
    EXPECT_GT(CompareNoCase("abd", "ABC"), 0);
    // When one text is the beginning of the other, the shorter one sorts first.
    EXPECT_LT(CompareNoCase("ab", "abc"), 0);
    EXPECT_GT(CompareNoCase("abc", "AB"), 0);
    EXPECT_EQ(CompareNoCase("", ""), 0);
    // '_' lies between the upper- and lower-case letters: folding to lower case
    // puts it before every letter.
    EXPECT_LT(CompareNoCase("_", "A"), 0);
}
