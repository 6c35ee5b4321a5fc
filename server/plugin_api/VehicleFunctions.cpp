// Plugin functions 167 to 214: entity existence and vehicles (the handling
// rules, 215 to 225, in HandlingFunctions.cpp).
// Vehicles are found by id in the server's vehicle pool; a missing vehicle
// gives code 1. Setters notify, so a change reaches the players who see the
// vehicle. Without the pool (an entry point, shut-down) they fail with
// PLUGIN_ERROR_UNAVAILABLE and their failure result.
#include "server/plugin_api/EntityLookup.h"
#include "server/plugin_api/FunctionTable.h"
#include "server/plugin_api/PluginError.h"
#include "server/plugin_api/SharedChecks.h"
#include "server/vehicles/Vehicle.h"
#include "server/vehicles/VehicleModelRegistry.h"
#include "server/vehicles/VehiclePool.h"
#include "server/world/CheckpointPool.h"
#include "server/world/Markers.h"
#include "server/world/NamedTextPool.h"
#include "server/world/ObjectPool.h"
#include "server/world/PickupPool.h"
#include "server/world/Streamer.h"

namespace
{
// Common path of the position, speed, turn speed and spawn position getters; the member pointer
// picks the vector. With bRelative the result is given in the vehicle's own axes instead of the
// world's.
int32_t ReadVehicleVector(int32_t nVehicle, float *pfX, float *pfY, float *pfZ,
                          const CVector &(CVehicle::*pfnGet)() const, bool bRelative)
{
    // Done before the look-up, so a missing vehicle leaves zeros in the outputs. Any output may be
    // null, here and in the writes below.
    ZeroOutputs(pfX, pfY, pfZ);
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pVehicle == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    // The getter returns a reference, but this is a copy, so turning it below does not touch the
    // vehicle's own vector.
    CVector vec = (pVehicle->*pfnGet)();
    // The inverse rotation undoes the Rotate in ChangeSpeed: a relative speed that was set reads
    // back as the same relative speed, apart from rounding, as long as the vehicle's speed and
    // rotation have not changed.
    if (bRelative)
        vec = pVehicle->GetRotation().InverseRotate(vec);
    if (pfX != nullptr)
        *pfX = vec.x;
    if (pfY != nullptr)
        *pfY = vec.y;
    if (pfZ != nullptr)
        *pfZ = vec.z;
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// The angles are worked out from the quaternion on each call. Different angle triples can describe
// one rotation, so the numbers read may differ from those a plugin set through the Euler setter.
int32_t ReadVehicleEuler(int32_t nVehicle, float *pfX, float *pfY, float *pfZ,
                         const CQuaternion &(CVehicle::*pfnGet)() const)
{
    ZeroOutputs(pfX, pfY, pfZ);
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pVehicle == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    CVector vecEuler = (pVehicle->*pfnGet)().ToEuler();
    if (pfX != nullptr)
        *pfX = vecEuler.x;
    if (pfY != nullptr)
        *pfY = vecEuler.y;
    if (pfZ != nullptr)
        *pfZ = vecEuler.z;
    return SetPluginError(PLUGIN_ERROR_NONE);
}

int32_t ReadVehicleQuaternion(int32_t nVehicle, float *pfX, float *pfY, float *pfZ, float *pfW,
                              const CQuaternion &(CVehicle::*pfnGet)() const)
{
    ZeroOutputs(pfX, pfY, pfZ, pfW);
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pVehicle == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    // The reference points into the vehicle itself; it is read at once and not kept past this
    // call, so a later deletion does no harm here.
    const CQuaternion &quat = (pVehicle->*pfnGet)();
    if (pfX != nullptr)
        *pfX = quat.x;
    if (pfY != nullptr)
        *pfY = quat.y;
    if (pfZ != nullptr)
        *pfZ = quat.z;
    if (pfW != nullptr)
        *pfW = quat.w;
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// Option numbers of the option slots.
constexpr uint32_t VEHICLE_OPTION_LAST = 5;
// SetOption and GetOption send every number above 4 to their default case, so a new plugin option
// needs its own case there, not just a higher limit.
static_assert(VEHICLE_OPTION_LAST == PLUGIN_VEHICLE_OPTION_LAST);

// The caller must have checked the number against VEHICLE_OPTION_LAST: the default case takes 5,
// but it would take 6 or 600 just as well and change the same bit.
void SetOption(CVehicle &vehicle, uint32_t nOption, bool bOn)
{
    switch (nOption)
    {
    case 0:
        vehicle.SetEntryLocked(bOn ? 1 : 0);
        break;
    // Option numbers and bit numbers do not run in step: option 1 is bit 1, option 2 is bit 0,
    // option 4 is bit 2 and option 5 is bit 3. Options 0 and 3 are not option bits and have
    // setters of their own.
    case 1:
        vehicle.SetOptionBit1(bOn);
        break;
    case 2:
        vehicle.SetOptionBit0(bOn);
        break;
    case 3:
        vehicle.SetRadioFlag(bOn ? 1 : 0);
        break;
    case 4:
        vehicle.SetOptionBit2(bOn);
        break;
    default:
        vehicle.SetOptionBit3(bOn);
        break;
    }
}

// Must mirror SetOption case by case, including the crossed bits of options 1 and 2; otherwise a
// plugin would read back a different option from the one it set. It has the same precondition on
// the number.
bool GetOption(const CVehicle &vehicle, uint32_t nOption)
{
    switch (nOption)
    {
    case 0:
        return vehicle.IsEntryLocked();
    case 1:
        return vehicle.GetOptionBit1();
    case 2:
        return vehicle.GetOptionBit0();
    case 3:
        return vehicle.GetRadioFlag() != 0;
    case 4:
        return vehicle.GetOptionBit2();
    default:
        return vehicle.GetOptionBit3();
    }
}

// Plugin calls always tell the client that simulates the vehicle. False
// when the resulting speed would not be finite.
bool ChangeSpeed(CVehicle &vehicle, const CVector &vec, bool bAdd, bool bRelative, bool bTurn)
{
    // The three switches choose among six ways: add or set, relative or not (a relative set shares
    // the plain setters), and speed or turn speed.
    SVehicleMotion motion;
    motion.vecValue = vec;
    motion.bTell = 1;
    // The vector goes on as given, in the vehicle's axes, because the AddRelative methods take it
    // in that form; turning it here as well would apply the rotation twice.
    if (bAdd && bRelative)
        return bTurn ? vehicle.AddRelativeTurnSpeed(motion) : vehicle.AddRelativeSpeed(motion);
    if (bAdd)
        return bTurn ? vehicle.AddTurnSpeed(motion) : vehicle.AddSpeed(motion);
    // Reached only when setting, as both adding cases have returned. The setters have no relative
    // form, so the vector is turned from the vehicle's axes into the world's first.
    if (bRelative)
        motion.vecValue = vehicle.GetRotation().Rotate(vec);
    return bTurn ? vehicle.SetTurnSpeed(motion) : vehicle.SetSpeed(motion);
}

// An unknown kind, or one whose pool is not there, answers false.
bool DoesEntityExist(uint32_t nKind, int32_t nId)
{
    switch (nKind)
    {
    case ENTITY_POOL_VEHICLE:
        return World::FindVehicle(nId) != nullptr;
    case ENTITY_POOL_NAMED_TEXT:
    {
        CNamedTextPool *pTexts = World::NamedTexts();
        // The order matters: the pool pointer is tested before it is used, and the sign before the
        // cast, since -1 would otherwise be looked up as 4294967295.
        return pTexts != nullptr && nId >= 0 && pTexts->Exists(static_cast<uint32_t>(nId));
    }
    case ENTITY_POOL_MARKER:
        return GetMarker(nId) != nullptr;
    case ENTITY_POOL_PICKUP:
        return World::FindPickup(nId) != nullptr;
    case ENTITY_POOL_OBJECT:
        return World::FindObject(nId) != nullptr;
    case ENTITY_POOL_CHECKPOINT:
        return World::FindCheckpoint(nId) != nullptr;
    default:
        return false;
    }
}

// Must list the same kinds as DoesEntityExist. A kind listed only here would answer "does not
// exist" without an error; one listed only there would be refused as out of range before it was
// looked up.
bool IsEntityKind(uint32_t nKind)
{
    switch (nKind)
    {
    case ENTITY_POOL_VEHICLE:
    case ENTITY_POOL_OBJECT:
    case ENTITY_POOL_PICKUP:
    case ENTITY_POOL_NAMED_TEXT:
    case ENTITY_POOL_MARKER:
    case ENTITY_POOL_CHECKPOINT:
        return true;
    default:
        return false;
    }
}
} // namespace

static uint8_t IsEntityValid(uint32_t nKind, int32_t nId)
{
    // Separates a bad question from a negative answer: an unknown kind records the range code,
    // while a known kind with no such id gives 0 and no error.
    if (!IsEntityKind(nKind))
    {
        SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
        return 0;
    }
    bool bExists = DoesEntityExist(nKind, nId);
    SetPluginError(PLUGIN_ERROR_NONE);
    return bExists ? 1 : 0;
}

static int32_t CreateVehicle(int32_t nModel, int32_t nWorld, float fX, float fY, float fZ, float fAngle,
                             int32_t nColour1, int32_t nColour2)
{
    // This function returns the new vehicle's id and not an error code, so each failure returns -1
    // and the reason is found only in the recorded error.
    if (!AreFiniteArguments(fX, fY, fZ, fAngle))
    {
        SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
        return -1;
    }
    CVehiclePool *pPool = World::Vehicles();
    const CVehicleModelRegistry *pRegistry = World::VehicleModels();
    // The registry is needed for the model test and the pool for the creation, so both must be
    // there before either is used.
    if (pPool == nullptr || pRegistry == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
        return -1;
    }
    // The model is checked before the pool is asked, so a bad model gives the range code and not
    // the creation-failed code.
    if (!pRegistry->IsValidModel(nModel))
    {
        SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
        return -1;
    }
    int32_t nId = pPool->Create(nModel, nWorld, fX, fY, fZ, fAngle, nColour1, nColour2);
    // Any negative id counts as a failed creation; 0 is accepted as a valid id.
    SetPluginError(nId < 0 ? PLUGIN_ERROR_CREATION_FAILED : PLUGIN_ERROR_NONE);
    return nId;
}

static int32_t DeleteVehicle(int32_t nVehicle)
{
    // Finding the vehicle also shows that its pool is there, which is why the next step uses
    // World::Vehicles() without a null test.
    if (World::FindVehicle(nVehicle) == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    World::Vehicles()->Delete(nVehicle);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t SetVehicleOption(int32_t nVehicle, uint32_t nOption, int32_t bOn)
{
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pVehicle == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    // The vehicle is tested before the option, so a missing vehicle with option 9 reports the
    // missing vehicle. This range test is also what makes the default case in SetOption mean
    // option 5 alone.
    if (nOption > VEHICLE_OPTION_LAST)
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    SetOption(*pVehicle, nOption, IsTrueArgument(bOn));
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static uint8_t GetVehicleOption(int32_t nVehicle, uint32_t nOption)
{
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    // Both failures share one exit; when both apply, the missing vehicle wins, matching the order
    // in SetVehicleOption.
    if (pVehicle == nullptr || nOption > VEHICLE_OPTION_LAST)
    {
        SetPluginError(pVehicle == nullptr ? PLUGIN_ERROR_NO_SUCH_ENTITY : PLUGIN_ERROR_OUT_OF_RANGE);
        return 0;
    }
    SetPluginError(PLUGIN_ERROR_NONE);
    return GetOption(*pVehicle, nOption) ? 1 : 0;
}

static uint8_t IsVehicleStreamedForPlayer(int32_t nVehicle, int32_t nPlayer)
{
    CStreamer *pStreamer = World::Streamer();
    // A missing vehicle, a missing player and a missing streamer all give the same code, so a
    // plugin cannot tell from it which one was absent.
    if (World::FindVehicle(nVehicle) == nullptr || World::FindPlayer(nPlayer) == nullptr || pStreamer == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
        return 0;
    }
    SetPluginError(PLUGIN_ERROR_NONE);
    // By now both ids have been matched to an existing vehicle and player, so the casts to
    // unsigned do not change their values.
    return pStreamer->IsVehicleStreamed(static_cast<uint32_t>(nPlayer), static_cast<uint32_t>(nVehicle)) ? 1 : 0;
}

static int32_t SetVehicleWorld(int32_t nVehicle, int32_t nWorld)
{
    // The world is narrowed to 16 bits, so the vehicle is given 1 for 65537 and 65535 for -1.
    return ActOnVehicle(nVehicle, [nWorld](CVehicle &v) { v.SetWorld(static_cast<uint16_t>(nWorld)); });
}

static int32_t GetVehicleWorld(int32_t nVehicle)
{
    return ReadVehicle(nVehicle, 0, [](CVehicle &v) { return static_cast<int32_t>(v.GetWorld()); });
}

static int32_t GetVehicleModel(int32_t nVehicle)
{
    return ReadVehicle(nVehicle, 0, [](CVehicle &v) { return static_cast<int32_t>(v.GetModel()); });
}

static int32_t SetVehicleExtraOptionByte(int32_t nVehicle, int32_t nValue)
{
    // Only the low byte is passed on, as for the table's other byte arguments: 257 stores 1.
    return ActOnVehicle(nVehicle, [nValue](CVehicle &v) { v.SetExtraOptionByte(static_cast<uint8_t>(nValue)); });
}

static int32_t GetVehicleExtraOptionByte(int32_t nVehicle)
{
    return ReadVehicle(nVehicle, 0, [](CVehicle &v) { return static_cast<int32_t>(v.GetExtraOptionByte()); });
}

static uint8_t IsVehicleWrecked(int32_t nVehicle)
{
    // The 0 is cast so that the failure result has the same type as the lambda's result; a plain 0
    // would be an int.
    return ReadVehicle(nVehicle, static_cast<uint8_t>(0),
                       [](CVehicle &v) { return static_cast<uint8_t>(v.IsWrecked() ? 1 : 0); });
}

static int32_t SetVehiclePosition(int32_t nVehicle, float fX, float fY, float fZ, int32_t bEject)
{
    // The numbers are tested before the vehicle is looked up, so a NaN with a wrong id gives the
    // range code. The other float setters of vehicles keep this order.
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    // The arguments are captured by value, and bEject is reduced to its low byte, so 256 means no
    // ejection.
    return ActOnVehicle(nVehicle, [=](CVehicle &v) { v.SetPosition(fX, fY, fZ, IsTrueArgument(bEject), true); });
}

static int32_t GetVehiclePosition(int32_t nVehicle, float *pfX, float *pfY, float *pfZ)
{
    // The false keeps the position in world coordinates; turning it into the vehicle's axes is
    // offered for the speeds only.
    return ReadVehicleVector(nVehicle, pfX, pfY, pfZ, &CVehicle::GetPosition, false);
}

static int32_t SetVehicleRotation(int32_t nVehicle, float fX, float fY, float fZ, float fW)
{
    if (!AreFiniteArguments(fX, fY, fZ, fW))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    // The scalar part comes last, as in GetVehicleRotation: 0, 0, 0, 1 is the quaternion of no
    // rotation.
    return ActOnVehicle(nVehicle, [=](CVehicle &v) { v.SetRotation(fX, fY, fZ, fW, true); });
}

static int32_t SetVehicleRotationEuler(int32_t nVehicle, float fX, float fY, float fZ)
{
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    // CQuaternion built from one vector reads it as Euler angles, while the four-number form used
    // for spawn rotations takes the parts directly. The vehicle is given a quaternion either way.
    return ActOnVehicle(nVehicle,
                        [=](CVehicle &v) { v.SetRotationFromQuaternion(CQuaternion(CVector(fX, fY, fZ)), true); });
}

static int32_t GetVehicleRotation(int32_t nVehicle, float *pfX, float *pfY, float *pfZ, float *pfW)
{
    return ReadVehicleQuaternion(nVehicle, pfX, pfY, pfZ, pfW, &CVehicle::GetRotation);
}

static int32_t GetVehicleRotationEuler(int32_t nVehicle, float *pfX, float *pfY, float *pfZ)
{
    return ReadVehicleEuler(nVehicle, pfX, pfY, pfZ, &CVehicle::GetRotation);
}

static int32_t SetVehicleSpeed(int32_t nVehicle, float fX, float fY, float fZ, int32_t bAdd, int32_t bRelative)
{
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return ActOnVehicle(nVehicle, [=](CVehicle &v) {
        // Finite arguments do not ensure a finite sum: adding 3e38 to a speed of 3e38 passes the
        // top of a float, about 3.4e38. ChangeSpeed answers false in that case, and the lambda
        // must return that answer so that ActOnVehicle can see it.
        return ChangeSpeed(v, CVector(fX, fY, fZ), IsTrueArgument(bAdd), IsTrueArgument(bRelative), false);
    });
}

static int32_t GetVehicleSpeed(int32_t nVehicle, float *pfX, float *pfY, float *pfZ, int32_t bRelative)
{
    // The speed is read in world axes unless the low byte of bRelative is set.
    return ReadVehicleVector(nVehicle, pfX, pfY, pfZ, &CVehicle::GetSpeed, IsTrueArgument(bRelative));
}

static int32_t SetVehicleTurnSpeed(int32_t nVehicle, float fX, float fY, float fZ, int32_t bAdd, int32_t bRelative)
{
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return ActOnVehicle(nVehicle, [=](CVehicle &v) {
        // Differs from SetVehicleSpeed only in this last argument, which sends all four
        // combinations of add and relative to the turn speed methods.
        return ChangeSpeed(v, CVector(fX, fY, fZ), IsTrueArgument(bAdd), IsTrueArgument(bRelative), true);
    });
}

static int32_t GetVehicleTurnSpeed(int32_t nVehicle, float *pfX, float *pfY, float *pfZ, int32_t bRelative)
{
    return ReadVehicleVector(nVehicle, pfX, pfY, pfZ, &CVehicle::GetTurnSpeed, IsTrueArgument(bRelative));
}

static int32_t SetVehicleSpawnPosition(int32_t nVehicle, float fX, float fY, float fZ)
{
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    // Changes only the spawn position; the vehicle's present position is left to
    // SetVehiclePosition.
    return ActOnVehicle(nVehicle, [=](CVehicle &v) { v.SetSpawnPosition(fX, fY, fZ); });
}

static int32_t GetVehicleSpawnPosition(int32_t nVehicle, float *pfX, float *pfY, float *pfZ)
{
    return ReadVehicleVector(nVehicle, pfX, pfY, pfZ, &CVehicle::GetSpawnPosition, false);
}

static int32_t SetVehicleSpawnRotation(int32_t nVehicle, float fX, float fY, float fZ, float fW)
{
    if (!AreFiniteArguments(fX, fY, fZ, fW))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    // The parts are in the order x, y, z, w, the same in which GetVehicleSpawnRotation hands them
    // back.
    return ActOnVehicle(nVehicle, [=](CVehicle &v) { v.SetSpawnRotation(CQuaternion(fX, fY, fZ, fW)); });
}

static int32_t SetVehicleSpawnRotationEuler(int32_t nVehicle, float fX, float fY, float fZ)
{
    if (!AreFiniteArguments(fX, fY, fZ))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    // The angles become a quaternion before they are stored, so both spawn rotation setters feed
    // the same field and either getter can read what either setter wrote.
    return ActOnVehicle(nVehicle, [=](CVehicle &v) { v.SetSpawnRotation(CQuaternion(CVector(fX, fY, fZ))); });
}

static int32_t GetVehicleSpawnRotation(int32_t nVehicle, float *pfX, float *pfY, float *pfZ, float *pfW)
{
    return ReadVehicleQuaternion(nVehicle, pfX, pfY, pfZ, pfW, &CVehicle::GetSpawnRotation);
}

static int32_t GetVehicleSpawnRotationEuler(int32_t nVehicle, float *pfX, float *pfY, float *pfZ)
{
    return ReadVehicleEuler(nVehicle, pfX, pfY, pfZ, &CVehicle::GetSpawnRotation);
}

static int32_t SetVehicleIdleRespawnTime(int32_t nVehicle, uint32_t nMilliseconds)
{
    return ActOnVehicle(nVehicle, [=](CVehicle &v) { v.SetIdleRespawnTimer(nMilliseconds); });
}

static uint32_t GetVehicleIdleRespawnTime(int32_t nVehicle)
{
    // The 0u matches the unsigned timer; on failure the plugin gets 0, which only the error code
    // tells from a stored 0.
    return ReadVehicle(nVehicle, 0u, [](CVehicle &v) { return v.GetIdleRespawnTimer(); });
}

static int32_t SetVehicleHealth(int32_t nVehicle, float fHealth)
{
    if (!AreFiniteArguments(fHealth))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    // The health is passed on without a clamp; the test above refuses only NaN and infinity.
    return ActOnVehicle(nVehicle, [=](CVehicle &v) { v.SetHealth(fHealth, true); });
}

static float GetVehicleHealth(int32_t nVehicle)
{
    return ReadVehicle(nVehicle, 0.0f, [](CVehicle &v) { return v.GetHealth(); });
}

static int32_t SetVehicleColours(int32_t nVehicle, int32_t nColour1, int32_t nColour2)
{
    // Each colour is cut to its low byte, so 256 becomes 0. CreateVehicle does not do this: it
    // hands the full numbers to the pool.
    return ActOnVehicle(
        nVehicle, [=](CVehicle &v) { v.SetColours(static_cast<uint8_t>(nColour1), static_cast<uint8_t>(nColour2)); });
}

// Both outputs are required: the null test comes before the look-up.
static int32_t GetVehicleColours(int32_t nVehicle, int32_t *pnColour1, int32_t *pnColour2)
{
    // Unlike the vector getters, which skip null outputs, this one refuses the call if either is
    // null, and it leaves the other output untouched.
    if (pnColour1 == nullptr || pnColour2 == nullptr)
        return SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
    *pnColour1 = 0;
    *pnColour2 = 0;
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pVehicle == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    uint8_t nColour1 = 0, nColour2 = 0;
    // The vehicle writes bytes while the plugin's outputs are 32-bit, so the colours go through
    // local bytes and are widened by the assignments below.
    pVehicle->GetColours(&nColour1, &nColour2);
    *pnColour1 = nColour1;
    *pnColour2 = nColour2;
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t SetVehiclePartStatus(int32_t nVehicle, int32_t nPart, int32_t nStatus)
{
    return ActOnVehicle(nVehicle, [=](CVehicle &v) { v.SetPartStatus(nPart, nStatus); });
}

static int32_t GetVehiclePartStatus(int32_t nVehicle, int32_t nPart)
{
    return ReadVehicle(nVehicle, 0, [=](CVehicle &v) { return v.GetPartStatus(nPart); });
}

static int32_t SetVehicleHighPartStatus(int32_t nVehicle, int32_t nPart, int32_t nStatus)
{
    return ActOnVehicle(nVehicle, [=](CVehicle &v) { v.SetHighPartStatus(nPart, nStatus); });
}

static int32_t GetVehicleHighPartStatus(int32_t nVehicle, int32_t nPart)
{
    return ReadVehicle(nVehicle, 0, [=](CVehicle &v) { return v.GetHighPartStatus(nPart); });
}

static int32_t SetVehicleDamageData(int32_t nVehicle, uint32_t nDamage)
{
    // The damage is handed on as one 32-bit value, so a plugin that means to change part of it has
    // to read it with GetVehicleDamageData first.
    return ActOnVehicle(nVehicle, [=](CVehicle &v) { v.SetDamageData(nDamage); });
}

static uint32_t GetVehicleDamageData(int32_t nVehicle)
{
    return ReadVehicle(nVehicle, 0u, [](CVehicle &v) { return v.GetDamageData(); });
}

// Clamped before it is narrowed to the station byte, so 260 means the top
// station rather than whatever its low byte happens to be.
static int32_t SetVehicleRadio(int32_t nVehicle, int32_t nStation)
{
    // The clamp also covers the low end: station -1 becomes 0, where a bare cast would give 255.
    return ActOnVehicle(
        nVehicle, [=](CVehicle &v) { v.SetRadio(static_cast<uint8_t>(ClampArgument(nStation, 0, 255)), nullptr); });
}

static int32_t GetVehicleRadio(int32_t nVehicle)
{
    return ReadVehicle(nVehicle, 0, [](CVehicle &v) { return static_cast<int32_t>(v.GetRadio()); });
}

// Fills the entity and vehicle entries by name, so the order of the lines has no effect on the
// table's layout. The right-hand names are this file's static functions, and a new one can be
// reached by plugins only once it is assigned here.
void FillVehicleFunctions(PluginFunctionTable &table)
{
    table.IsEntityValid = IsEntityValid;
    table.CreateVehicle = CreateVehicle;
    table.DeleteVehicle = DeleteVehicle;
    table.SetVehicleOption = SetVehicleOption;
    table.GetVehicleOption = GetVehicleOption;
    table.IsVehicleStreamedForPlayer = IsVehicleStreamedForPlayer;
    table.SetVehicleWorld = SetVehicleWorld;
    table.GetVehicleWorld = GetVehicleWorld;
    table.GetVehicleModel = GetVehicleModel;
    table.SetVehicleExtraOptionByte = SetVehicleExtraOptionByte;
    table.GetVehicleExtraOptionByte = GetVehicleExtraOptionByte;
    table.IsVehicleWrecked = IsVehicleWrecked;
    table.SetVehiclePosition = SetVehiclePosition;
    table.GetVehiclePosition = GetVehiclePosition;
    table.SetVehicleRotation = SetVehicleRotation;
    table.SetVehicleRotationEuler = SetVehicleRotationEuler;
    table.GetVehicleRotation = GetVehicleRotation;
    table.GetVehicleRotationEuler = GetVehicleRotationEuler;
    table.SetVehicleSpeed = SetVehicleSpeed;
    table.GetVehicleSpeed = GetVehicleSpeed;
    table.SetVehicleTurnSpeed = SetVehicleTurnSpeed;
    table.GetVehicleTurnSpeed = GetVehicleTurnSpeed;
    table.SetVehicleSpawnPosition = SetVehicleSpawnPosition;
    table.GetVehicleSpawnPosition = GetVehicleSpawnPosition;
    table.SetVehicleSpawnRotation = SetVehicleSpawnRotation;
    table.SetVehicleSpawnRotationEuler = SetVehicleSpawnRotationEuler;
    table.GetVehicleSpawnRotation = GetVehicleSpawnRotation;
    table.GetVehicleSpawnRotationEuler = GetVehicleSpawnRotationEuler;
    table.SetVehicleIdleRespawnTime = SetVehicleIdleRespawnTime;
    table.GetVehicleIdleRespawnTime = GetVehicleIdleRespawnTime;
    table.SetVehicleHealth = SetVehicleHealth;
    table.GetVehicleHealth = GetVehicleHealth;
    table.SetVehicleColours = SetVehicleColours;
    table.GetVehicleColours = GetVehicleColours;
    table.SetVehiclePartStatus = SetVehiclePartStatus;
    table.GetVehiclePartStatus = GetVehiclePartStatus;
    table.SetVehicleHighPartStatus = SetVehicleHighPartStatus;
    table.GetVehicleHighPartStatus = GetVehicleHighPartStatus;
    table.SetVehicleDamageData = SetVehicleDamageData;
    table.GetVehicleDamageData = GetVehicleDamageData;
    table.SetVehicleRadio = SetVehicleRadio;
    table.GetVehicleRadio = GetVehicleRadio;
}
