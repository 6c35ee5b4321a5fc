// Plugin functions 242 to 276: checkpoints and objects.
// Functions whose subsystem this build does not provide yet fail with
// PLUGIN_ERROR_UNAVAILABLE and their failure result, zeroing the outputs
// they would have written; the subsystem's developer fills them in.
#include "server/plugin_api/FunctionTable.h"
#include "server/plugin_api/PluginError.h"
#include "server/plugin_api/SharedChecks.h"

static int32_t CreateCheckpoint(int32_t /*nPlayer*/, int32_t /*nWorld*/, int32_t /*bSphere*/, float /*fX*/, float /*fY*/, float /*fZ*/, int32_t /*nRed*/, int32_t /*nGreen*/, int32_t /*nBlue*/, int32_t /*nAlpha*/, float /*fRadius*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return -1;
}

static int32_t DeleteCheckpoint(int32_t /*nCheckpoint*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static uint8_t IsCheckpointStreamedForPlayer(int32_t /*nCheckpoint*/, int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static uint8_t IsCheckpointSphere(int32_t /*nCheckpoint*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetCheckpointWorld(int32_t /*nCheckpoint*/, int32_t /*nWorld*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetCheckpointWorld(int32_t /*nCheckpoint*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetCheckpointColour(int32_t /*nCheckpoint*/, int32_t /*nRed*/, int32_t /*nGreen*/, int32_t /*nBlue*/, int32_t /*nAlpha*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetCheckpointColour(int32_t /*nCheckpoint*/, int32_t *pnRed, int32_t *pnGreen, int32_t *pnBlue, int32_t *pnAlpha)
{
    ZeroOutputs(pnRed, pnGreen, pnBlue, pnAlpha);
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetCheckpointPosition(int32_t /*nCheckpoint*/, float /*fX*/, float /*fY*/, float /*fZ*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetCheckpointPosition(int32_t /*nCheckpoint*/, float *pfX, float *pfY, float *pfZ)
{
    ZeroOutputs(pfX, pfY, pfZ);
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetCheckpointRadius(int32_t /*nCheckpoint*/, float /*fRadius*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static float GetCheckpointRadius(int32_t /*nCheckpoint*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0.0f;
}

static int32_t GetCheckpointOwner(int32_t /*nCheckpoint*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t CreateObject(int32_t /*nModel*/, int32_t /*nWorld*/, float /*fX*/, float /*fY*/, float /*fZ*/, int32_t /*nAlpha*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return -1;
}

static int32_t DeleteObject(int32_t /*nObject*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static uint8_t IsObjectStreamedForPlayer(int32_t /*nObject*/, int32_t /*nPlayer*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t GetObjectModel(int32_t /*nObject*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetObjectWorld(int32_t /*nObject*/, int32_t /*nWorld*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetObjectWorld(int32_t /*nObject*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetObjectAlpha(int32_t /*nObject*/, int32_t /*nAlpha*/, int32_t /*nFadeMs*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetObjectAlpha(int32_t /*nObject*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t MoveObjectTo(int32_t /*nObject*/, float /*fX*/, float /*fY*/, float /*fZ*/, int32_t /*nDurationMs*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t MoveObjectBy(int32_t /*nObject*/, float /*fX*/, float /*fY*/, float /*fZ*/, int32_t /*nDurationMs*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetObjectPosition(int32_t /*nObject*/, float /*fX*/, float /*fY*/, float /*fZ*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetObjectPosition(int32_t /*nObject*/, float *pfX, float *pfY, float *pfZ)
{
    ZeroOutputs(pfX, pfY, pfZ);
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t RotateObjectTo(int32_t /*nObject*/, float /*fX*/, float /*fY*/, float /*fZ*/, float /*fW*/, int32_t /*nDurationMs*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t RotateObjectToEuler(int32_t /*nObject*/, float /*fX*/, float /*fY*/, float /*fZ*/, int32_t /*nDurationMs*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t RotateObjectBy(int32_t /*nObject*/, float /*fX*/, float /*fY*/, float /*fZ*/, float /*fW*/, int32_t /*nDurationMs*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t RotateObjectByEuler(int32_t /*nObject*/, float /*fX*/, float /*fY*/, float /*fZ*/, int32_t /*nDurationMs*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetObjectRotation(int32_t /*nObject*/, float *pfX, float *pfY, float *pfZ, float *pfW)
{
    ZeroOutputs(pfX, pfY, pfZ, pfW);
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t GetObjectRotationEuler(int32_t /*nObject*/, float *pfX, float *pfY, float *pfZ)
{
    ZeroOutputs(pfX, pfY, pfZ);
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static int32_t SetObjectReportFlag1(int32_t /*nObject*/, int32_t /*bOn*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static uint8_t IsObjectReportFlag1Set(int32_t /*nObject*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

static int32_t SetObjectReportFlag2(int32_t /*nObject*/, int32_t /*bOn*/)
{
    return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
}

static uint8_t IsObjectReportFlag2Set(int32_t /*nObject*/)
{
    SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    return 0;
}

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
