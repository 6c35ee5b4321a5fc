// Helpers shared by the store's unit tests.
#pragma once

#include "common/NetFileList.h"

#include <string>

inline SFileDigest DigestOf(const std::string &strContent)
{
    uint8_t aDigest[SHA1_DIGEST_SIZE];
    ComputeSHA1(aDigest, strContent.data(), strContent.size());
    return MakeFileDigest(aDigest);
}
