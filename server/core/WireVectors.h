// Vectors and quaternions in the wire's record blocks: their floats in
// x, y, z (, w) order within the block, which the wire reverses as a whole,
// so the last component travels first.
#pragma once

class CQuaternion;
class CVector;
class CWireBlock;
class CWireReader;
class CWireWriter;

// A field of a larger record.
void PutVector(CWireBlock &block, const CVector &vec);
CVector GetVector(CWireBlock &block);
void PutQuaternion(CWireBlock &block, const CQuaternion &quat);
CQuaternion GetQuaternion(CWireBlock &block);

// A block of its own: the 12 bytes of a vector, the 16 of a quaternion.
void WriteVectorBlock(CWireWriter &writer, const CVector &vec);
CVector ReadVectorBlock(CWireReader &reader);
void WriteQuaternionBlock(CWireWriter &writer, const CQuaternion &quat);
