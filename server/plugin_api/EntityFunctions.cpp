// Plugin functions 242 to 276: checkpoints and objects. Each slot finds its
// entity by handle, calls the entity's own operation (which sends its
// messages to the players who have it streamed in) and writes the last error
// as its last step.
#include "server/players/Player.h"
#include "server/plugin_api/EntityLookup.h"
#include "server/plugin_api/FunctionTable.h"
#include "server/plugin_api/PluginError.h"
#include "server/plugin_api/SharedChecks.h"
#include "server/world/CheckpointPool.h"
#include "server/world/EntityObservers.h"
#include "server/world/ObjectPool.h"

namespace
{
// A null pointer means the plugin does not want that value. TValue is deduced from both arguments,
// so their types must agree: a byte meant for an int32_t output has to be cast first.
template <typename TValue> void WriteOutput(TValue *pOutput, TValue value)
{
    if (pOutput != nullptr)
        *pOutput = value;
}

// Code 1 when the entity or the player does not exist.
uint8_t IsStreamedFor(bool bEntityExists, int32_t nPlayer, int32_t nEntity,
                      bool (CStreamer::*pfnIsStreamed)(uint32_t, uint32_t) const)
{
    // Checkpoints and objects share this path: the caller passes only whether its entity was
    // found, and the member pointer picks the streamer's question for that kind.
    CStreamer *pStreamer = World::Streamer();
    if (!bEntityExists || World::FindPlayer(nPlayer) == nullptr || pStreamer == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
        return 0;
    }
    const bool bStreamed = (pStreamer->*pfnIsStreamed)(static_cast<uint32_t>(nPlayer), static_cast<uint32_t>(nEntity));
    SetPluginError(PLUGIN_ERROR_NONE);
    return bStreamed ? 1 : 0;
}

// Clamps where a bare cast would wrap: 300 gives 255 rather than 44, and -5 gives 0 rather than
// 251.
uint8_t ColourByte(int32_t nValue)
{
    return static_cast<uint8_t>(ClampArgument(nValue, 0, 255));
}
} // namespace

// Answers the new checkpoint's number, or a negative one with the reason in the last error. The
// arguments are tested first, then the pool and the owner, so the first failure decides the code.
static int32_t CreateCheckpoint(int32_t nPlayer, int32_t nWorld, int32_t bSphere, float fX, float fY, float fZ,
                                int32_t nRed, int32_t nGreen, int32_t nBlue, int32_t nAlpha, float fRadius)
{
    if (!AreFiniteArguments(fX, fY, fZ, fRadius))
    {
        SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
        return -1;
    }
    CCheckpointPool *pPool = World::Checkpoints();
    // -1 asks for a checkpoint without an owner. Any other number has to find a player: -2 fails
    // below instead of quietly making a checkpoint for everybody.
    CPlayer *pOwner = nPlayer == -1 ? nullptr : World::FindPlayer(nPlayer);
    // pOwner is null both for -1 and for a player not found, so nPlayer is tested again to tell
    // the two apart.
    if (pPool == nullptr || (nPlayer != -1 && pOwner == nullptr))
    {
        SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
        return -1;
    }
    // The world keeps its low 16 bits, so 65537 becomes 1, while the colours are clamped.
    const int32_t nId =
        pPool->Create(pOwner, IsTrueArgument(bSphere) ? 1 : 0, static_cast<uint16_t>(nWorld), fX, fY, fZ,
                      ColourByte(nRed), ColourByte(nGreen), ColourByte(nBlue), ColourByte(nAlpha), fRadius);
    // Any negative number from the pool counts as a failed creation and is handed on as it came.
    SetPluginError(nId < 0 ? PLUGIN_ERROR_CREATION_FAILED : PLUGIN_ERROR_NONE);
    return nId;
}

// A checkpoint locked by an event in progress is only marked: code 0 all
// the same, and it stays readable until its last unlock destroys it.
static int32_t DeleteCheckpoint(int32_t nCheckpoint)
{
    // The pool needs no null test of its own, since the checkpoint was found in it. Nothing
    // touches the checkpoint after Delete, so the action can do without a lock.
    return ActOnEntity(World::FindCheckpoint(nCheckpoint),
                       [](CCheckpoint &checkpoint) { World::Checkpoints()->Delete(checkpoint.GetId()); });
}

static uint8_t IsCheckpointStreamedForPlayer(int32_t nCheckpoint, int32_t nPlayer)
{
    return IsStreamedFor(World::FindCheckpoint(nCheckpoint) != nullptr, nPlayer, nCheckpoint,
                         &CStreamer::IsCheckpointStreamed);
}

static uint8_t IsCheckpointSphere(int32_t nCheckpoint)
{
    // 0 means either not a sphere or no such checkpoint; the last error tells which.
    return ReadEntity(World::FindCheckpoint(nCheckpoint), uint8_t{0},
                      [](CCheckpoint &checkpoint) { return static_cast<uint8_t>(checkpoint.IsSphere() ? 1 : 0); });
}

static int32_t SetCheckpointWorld(int32_t nCheckpoint, int32_t nWorld)
{
    // Only the low 16 bits are kept: -1 is passed on as world 65535.
    return ActOnEntity(World::FindCheckpoint(nCheckpoint),
                       [&](CCheckpoint &checkpoint) { checkpoint.SetWorld(static_cast<uint16_t>(nWorld)); });
}

static int32_t GetCheckpointWorld(int32_t nCheckpoint)
{
    // World 0 is also the failure value, so a caller has to read the last error to know whether
    // the checkpoint exists.
    return ReadEntity(World::FindCheckpoint(nCheckpoint), int32_t{0},
                      [](CCheckpoint &checkpoint) { return static_cast<int32_t>(checkpoint.GetWorld()); });
}

static int32_t SetCheckpointColour(int32_t nCheckpoint, int32_t nRed, int32_t nGreen, int32_t nBlue, int32_t nAlpha)
{
    return ActOnEntity(World::FindCheckpoint(nCheckpoint), [&](CCheckpoint &checkpoint) {
        // Parts outside a byte are clamped, so this slot gives no out-of-range code: a red of 400
        // is set as 255.
        checkpoint.SetColour(ColourByte(nRed), ColourByte(nGreen), ColourByte(nBlue), ColourByte(nAlpha));
    });
}

static int32_t GetCheckpointColour(int32_t nCheckpoint, int32_t *pnRed, int32_t *pnGreen, int32_t *pnBlue,
                                   int32_t *pnAlpha)
{
    // Zeroed before the lookup, so that a missing checkpoint leaves zeros in the plugin's
    // variables and not their old contents.
    ZeroOutputs(pnRed, pnGreen, pnBlue, pnAlpha);
    return ActOnEntity(World::FindCheckpoint(nCheckpoint), [&](CCheckpoint &checkpoint) {
        // GetColour writes bytes, while the plugin's outputs are 32 bits wide and may be null, so
        // the bytes land in a local array first.
        uint8_t anColour[4];
        checkpoint.GetColour(&anColour[0], &anColour[1], &anColour[2], &anColour[3]);
        WriteOutput(pnRed, static_cast<int32_t>(anColour[0]));
        WriteOutput(pnGreen, static_cast<int32_t>(anColour[1]));
        WriteOutput(pnBlue, static_cast<int32_t>(anColour[2]));
        WriteOutput(pnAlpha, static_cast<int32_t>(anColour[3]));
    });
}

static int32_t SetCheckpointPosition(int32_t nCheckpoint, float fX, float fY, float fZ)
{
    // Tested before the lookup: a NaN for a checkpoint that does not exist gives the out-of-range
    // code, not the no-such-entity one.
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return ActOnEntity(World::FindCheckpoint(nCheckpoint),
                       [&](CCheckpoint &checkpoint) { checkpoint.SetPosition(fX, fY, fZ); });
}

static int32_t GetCheckpointPosition(int32_t nCheckpoint, float *pfX, float *pfY, float *pfZ)
{
    ZeroOutputs(pfX, pfY, pfZ);
    return ActOnEntity(World::FindCheckpoint(nCheckpoint), [&](CCheckpoint &checkpoint) {
        const CVector &vecPosition = checkpoint.GetPosition();
        WriteOutput(pfX, vecPosition.x);
        WriteOutput(pfY, vecPosition.y);
        WriteOutput(pfZ, vecPosition.z);
    });
}

static int32_t SetCheckpointRadius(int32_t nCheckpoint, float fRadius)
{
    // Only NaN and infinity are refused here; zero and negative radii go on to SetRadius.
    if (!AreFiniteArguments(fRadius))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return ActOnEntity(World::FindCheckpoint(nCheckpoint),
                       [&](CCheckpoint &checkpoint) { checkpoint.SetRadius(fRadius); });
}

static float GetCheckpointRadius(int32_t nCheckpoint)
{
    return ReadEntity(World::FindCheckpoint(nCheckpoint), 0.0f,
                      [](CCheckpoint &checkpoint) { return checkpoint.GetRadius(); });
}

// -1 for a checkpoint shown to every player. One whose owner has left is
// shown to nobody: -1 with code 1, as his slot no longer names him.
static int32_t GetCheckpointOwner(int32_t nCheckpoint)
{
    // ReadEntity does not fit, as the code depends on the owner too. A missing checkpoint answers
    // 0, not -1, so the last error has to be read before the answer is taken as a player's number.
    CCheckpoint *pCheckpoint = World::FindCheckpoint(nCheckpoint);
    if (pCheckpoint == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
        return 0;
    }
    const CPlayer *pOwner = pCheckpoint->GetOwner();
    if (pOwner == nullptr)
    {
        // GetOwner is null in both cases; HasOwner tells a checkpoint made for everybody from one
        // whose owner is gone.
        SetPluginError(pCheckpoint->HasOwner() ? PLUGIN_ERROR_NO_SUCH_ENTITY : PLUGIN_ERROR_NONE);
        return -1;
    }
    SetPluginError(PLUGIN_ERROR_NONE);
    return pOwner->GetIndex();
}

// Like CreateCheckpoint, answers a negative number on failure with the reason in the last error,
// and tests the coordinates before the pool.
static int32_t CreateObject(int32_t nModel, int32_t nWorld, float fX, float fY, float fZ, int32_t nAlpha)
{
    if (!AreFiniteArguments(fX, fY, fZ))
    {
        SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
        return -1;
    }
    CObjectPool *pPool = World::Objects();
    if (pPool == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
        return -1;
    }
    // The model, the world and the alpha keep their low bits, as stored.
    const int32_t nId = pPool->Create(static_cast<uint16_t>(nModel), static_cast<uint16_t>(nWorld), fX, fY, fZ,
                                      static_cast<uint8_t>(nAlpha));
    SetPluginError(nId < 0 ? PLUGIN_ERROR_CREATION_FAILED : PLUGIN_ERROR_NONE);
    return nId;
}

// An object locked by an event in progress is only marked: code 0 all the
// same, and it stays readable until its last unlock destroys it.
static int32_t DeleteObject(int32_t nObject)
{
    return ActOnEntity(World::FindObject(nObject), [](CObject &object) { World::Objects()->Delete(object.GetId()); });
}

static uint8_t IsObjectStreamedForPlayer(int32_t nObject, int32_t nPlayer)
{
    // The member pointer has to match the pool searched: checkpoints and objects are numbered
    // separately, so object 3 and checkpoint 3 are different things.
    return IsStreamedFor(World::FindObject(nObject) != nullptr, nPlayer, nObject, &CStreamer::IsObjectStreamed);
}

static int32_t GetObjectModel(int32_t nObject)
{
    return ReadEntity(World::FindObject(nObject), int32_t{0},
                      [](CObject &object) { return static_cast<int32_t>(object.GetModel()); });
}

static int32_t SetObjectWorld(int32_t nObject, int32_t nWorld)
{
    return ActOnEntity(World::FindObject(nObject),
                       [&](CObject &object) { object.SetWorld(static_cast<uint16_t>(nWorld)); });
}

static int32_t GetObjectWorld(int32_t nObject)
{
    return ReadEntity(World::FindObject(nObject), int32_t{0},
                      [](CObject &object) { return static_cast<int32_t>(object.GetWorld()); });
}

static int32_t SetObjectAlpha(int32_t nObject, int32_t nAlpha, int32_t nFadeMs)
{
    return ActOnEntity(World::FindObject(nObject), [&](CObject &object) {
        // Clamped here, whereas CreateObject keeps the low byte: 300 gives 255 through this slot
        // and 44 at creation. The fade time goes on as given.
        object.SetAlpha(static_cast<uint8_t>(ClampArgument(nAlpha, 0, 255)), nFadeMs);
    });
}

static int32_t GetObjectAlpha(int32_t nObject)
{
    return ReadEntity(World::FindObject(nObject), int32_t{0},
                      [](CObject &object) { return static_cast<int32_t>(object.GetAlpha()); });
}

static int32_t MoveObjectTo(int32_t nObject, float fX, float fY, float fZ, int32_t nDurationMs)
{
    // The duration is not tested here and reaches MoveTo as the plugin gave it, zero and negative
    // included.
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return ActOnEntity(World::FindObject(nObject), [&](CObject &object) { object.MoveTo(fX, fY, fZ, nDurationMs); });
}

static int32_t MoveObjectBy(int32_t nObject, float fX, float fY, float fZ, int32_t nDurationMs)
{
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return ActOnEntity(World::FindObject(nObject), [&](CObject &object) { object.MoveBy(fX, fY, fZ, nDurationMs); });
}

static int32_t SetObjectPosition(int32_t nObject, float fX, float fY, float fZ)
{
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return ActOnEntity(World::FindObject(nObject), [&](CObject &object) { object.SetPosition(fX, fY, fZ); });
}

static int32_t GetObjectPosition(int32_t nObject, float *pfX, float *pfY, float *pfZ)
{
    ZeroOutputs(pfX, pfY, pfZ);
    return ActOnEntity(World::FindObject(nObject), [&](CObject &object) {
        const CVector &vecPosition = object.GetPosition();
        WriteOutput(pfX, vecPosition.x);
        WriteOutput(pfY, vecPosition.y);
        WriteOutput(pfZ, vecPosition.z);
    });
}

static int32_t RotateObjectTo(int32_t nObject, float fX, float fY, float fZ, float fW, int32_t nDurationMs)
{
    // All four parts must be finite, but their length is not tested: 0, 0, 0, 0 passes this check.
    if (!AreFiniteArguments(fX, fY, fZ, fW))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    // The parts go in as x, y, z, w, the same order in which GetObjectRotation writes them, so a
    // rotation read from one object can be given to another.
    return ActOnEntity(World::FindObject(nObject),
                       [&](CObject &object) { object.RotateTo(CQuaternion(fX, fY, fZ, fW), nDurationMs); });
}

static int32_t RotateObjectToEuler(int32_t nObject, float fX, float fY, float fZ, int32_t nDurationMs)
{
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return ActOnEntity(World::FindObject(nObject),
                       [&](CObject &object) { object.RotateToEuler(fX, fY, fZ, nDurationMs); });
}

static int32_t RotateObjectBy(int32_t nObject, float fX, float fY, float fZ, float fW, int32_t nDurationMs)
{
    if (!AreFiniteArguments(fX, fY, fZ, fW))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    // The return matters: RunAction turns a false from RotateBy into the out-of-range code, so
    // finite arguments can still be refused. Without it the action would count as done and give
    // code 0.
    return ActOnEntity(World::FindObject(nObject),
                       [&](CObject &object) { return object.RotateBy(CQuaternion(fX, fY, fZ, fW), nDurationMs); });
}

static int32_t RotateObjectByEuler(int32_t nObject, float fX, float fY, float fZ, int32_t nDurationMs)
{
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    // Hands on the answer of RotateByEuler for the same reason as RotateObjectBy.
    return ActOnEntity(World::FindObject(nObject),
                       [&](CObject &object) { return object.RotateByEuler(fX, fY, fZ, nDurationMs); });
}

static int32_t GetObjectRotation(int32_t nObject, float *pfX, float *pfY, float *pfZ, float *pfW)
{
    // A missing object leaves four zeros, which is not the identity rotation 0, 0, 0, 1, so the
    // code has to be read before the parts are used.
    ZeroOutputs(pfX, pfY, pfZ, pfW);
    return ActOnEntity(World::FindObject(nObject), [&](CObject &object) {
        const CQuaternion &quatRotation = object.GetRotation();
        WriteOutput(pfX, quatRotation.x);
        WriteOutput(pfY, quatRotation.y);
        WriteOutput(pfZ, quatRotation.z);
        WriteOutput(pfW, quatRotation.w);
    });
}

static int32_t GetObjectRotationEuler(int32_t nObject, float *pfX, float *pfY, float *pfZ)
{
    ZeroOutputs(pfX, pfY, pfZ);
    return ActOnEntity(World::FindObject(nObject), [&](CObject &object) {
        const CVector vecEuler = object.GetRotationEuler();
        WriteOutput(pfX, vecEuler.x);
        WriteOutput(pfY, vecEuler.y);
        WriteOutput(pfZ, vecEuler.z);
    });
}

// The two report-flag bits mean something to the clients only; the server
// stores and sends them.
static int32_t SetReportFlagOf(int32_t nObject, uint8_t nBit, int32_t bOn)
{
    // nBit is a mask and not a position: the callers pass 1 and 2, and a third flag would be 4.
    return ActOnEntity(World::FindObject(nObject),
                       [&](CObject &object) { object.SetReportFlag(nBit, IsTrueArgument(bOn)); });
}

static uint8_t IsReportFlagOfSet(int32_t nObject, uint8_t nBit)
{
    // Tests one mask: with flags 1 and mask 2 the AND is 0 and so is the answer; with flags 3 the
    // AND is 2 and the answer 1.
    return ReadEntity(World::FindObject(nObject), uint8_t{0}, [&](CObject &object) {
        return static_cast<uint8_t>((object.GetReportFlags() & nBit) != 0 ? 1 : 0);
    });
}

static int32_t SetObjectReportFlag1(int32_t nObject, int32_t bOn)
{
    return SetReportFlagOf(nObject, 1, bOn);
}

static uint8_t IsObjectReportFlag1Set(int32_t nObject)
{
    return IsReportFlagOfSet(nObject, 1);
}

static int32_t SetObjectReportFlag2(int32_t nObject, int32_t bOn)
{
    return SetReportFlagOf(nObject, 2, bOn);
}

static uint8_t IsObjectReportFlag2Set(int32_t nObject)
{
    return IsReportFlagOfSet(nObject, 2);
}

// Assigning each slot by name lets the compiler compare the function's signature with the slot's
// type. A slot missed here would stay null, as the table is zeroed before the fillers run.
void FillEntityFunctions(PluginFunctionTable &table)
{
    table.CreateCheckpoint = CreateCheckpoint;
    table.DeleteCheckpoint = DeleteCheckpoint;
    table.IsCheckpointStreamedForPlayer = IsCheckpointStreamedForPlayer;
    table.IsCheckpointSphere = IsCheckpointSphere;
    table.SetCheckpointWorld = SetCheckpointWorld;
    table.GetCheckpointWorld = GetCheckpointWorld;
    table.SetCheckpointColour = SetCheckpointColour;
    table.GetCheckpointColour = GetCheckpointColour;
    table.SetCheckpointPosition = SetCheckpointPosition;
    table.GetCheckpointPosition = GetCheckpointPosition;
    table.SetCheckpointRadius = SetCheckpointRadius;
    table.GetCheckpointRadius = GetCheckpointRadius;
    table.GetCheckpointOwner = GetCheckpointOwner;
    table.CreateObject = CreateObject;
    table.DeleteObject = DeleteObject;
    table.IsObjectStreamedForPlayer = IsObjectStreamedForPlayer;
    table.GetObjectModel = GetObjectModel;
    table.SetObjectWorld = SetObjectWorld;
    table.GetObjectWorld = GetObjectWorld;
    table.SetObjectAlpha = SetObjectAlpha;
    table.GetObjectAlpha = GetObjectAlpha;
    table.MoveObjectTo = MoveObjectTo;
    table.MoveObjectBy = MoveObjectBy;
    table.SetObjectPosition = SetObjectPosition;
    table.GetObjectPosition = GetObjectPosition;
    table.RotateObjectTo = RotateObjectTo;
    table.RotateObjectToEuler = RotateObjectToEuler;
    table.RotateObjectBy = RotateObjectBy;
    table.RotateObjectByEuler = RotateObjectByEuler;
    table.GetObjectRotation = GetObjectRotation;
    table.GetObjectRotationEuler = GetObjectRotationEuler;
    table.SetObjectReportFlag1 = SetObjectReportFlag1;
    table.IsObjectReportFlag1Set = IsObjectReportFlag1Set;
    table.SetObjectReportFlag2 = SetObjectReportFlag2;
    table.IsObjectReportFlag2Set = IsObjectReportFlag2Set;
}
