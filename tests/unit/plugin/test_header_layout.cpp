// The public header is plain C, and its layout checks also hold where
// pointers are 32 bits wide (the sizes 1108 and 180 are asserted there).
// The 64-bit layout is checked by compiling the header into the server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
std::string RepositoryRoot()
{
    std::string strFile = __FILE__;
    return strFile.substr(0, strFile.rfind("/tests/unit/plugin/"));
}

int CompileHeader(const std::string &strFlags)
{
    std::string strRoot = RepositoryRoot();
    std::string strCommand = "cc " + strFlags + " -std=c11 -Wall -Wextra -Werror -fsyntax-only -x c -I" + strRoot +
                             "/include " + strRoot + "/include/kalo/plugin.h";
    return system(strCommand.c_str());
}
} // namespace

TEST(PluginHeader, CompilesAsPlainC)
{
    EXPECT_EQ(CompileHeader(""), 0);
}

TEST(PluginHeader, LayoutChecksHoldOn32Bit)
{
    // Freestanding needs no 32-bit C library, only the compiler's own
    // stdint.h and stddef.h.
    if (system("echo 'int x;' | cc -m32 -ffreestanding -fsyntax-only -x c - 2>/dev/null") != 0)
        GTEST_SKIP() << "no 32-bit compiler";
    EXPECT_EQ(CompileHeader("-m32 -ffreestanding"), 0);
}
