/*
 * Moves vectors and quaternions between their structs and wire blocks. The Put and Get functions
 * work on a block the caller owns, so a vector can be one field among others, while the block
 * functions wrap them in a block of their own. Each Get takes the floats in the order its Put adds
 * them, so a pair has to change together.
 */
#include "server/core/WireVectors.h"

#include "common/WireBlock.h"
#include "common/WireReader.h"
#include "common/WireWriter.h"
#include "server/core/Quaternion.h"
#include "server/core/Vector.h"

#include <cstddef>

namespace
{
// Three 4-byte floats, as GetVector takes them out.
constexpr size_t VECTOR_BLOCK_SIZE = 12;
} // namespace

void PutVector(CWireBlock &block, const CVector &vec)
{
    block.PutFloat(vec.x);
    block.PutFloat(vec.y);
    block.PutFloat(vec.z);
}

CVector GetVector(CWireBlock &block)
{
    CVector vec;
    vec.x = block.GetFloat();
    vec.y = block.GetFloat();
    vec.z = block.GetFloat();
    return vec;
}

void PutQuaternion(CWireBlock &block, const CQuaternion &quat)
{
    block.PutFloat(quat.x);
    block.PutFloat(quat.y);
    block.PutFloat(quat.z);
    block.PutFloat(quat.w);
}

CQuaternion GetQuaternion(CWireBlock &block)
{
    CQuaternion quat;
    quat.x = block.GetFloat();
    quat.y = block.GetFloat();
    quat.z = block.GetFloat();
    quat.w = block.GetFloat();
    return quat;
}

void WriteVectorBlock(CWireWriter &writer, const CVector &vec)
{
    CWireBlock block;
    PutVector(block, vec);
    writer.WriteBlock(block);
}

CVector ReadVectorBlock(CWireReader &reader)
{
    CWireBlock block;
    reader.ReadBlock(block, VECTOR_BLOCK_SIZE);
    return GetVector(block);
}

void WriteQuaternionBlock(CWireWriter &writer, const CQuaternion &quat)
{
    CWireBlock block;
    PutQuaternion(block, quat);
    writer.WriteBlock(block);
}
