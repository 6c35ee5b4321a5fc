// Plugin functions 215 to 225: the handling rules of models and of single
// vehicles. The model store belongs to the vehicle pool, so every slot
// needs the pool; the model getter and resets test the model with the
// model registry (custom models included), while the model setter takes
// only the built-in models that have defaults.
#include "server/core/World.h"
#include "server/plugin_api/FunctionTable.h"
#include "server/plugin_api/PluginError.h"
#include "server/plugin_api/SharedChecks.h"
#include "server/vehicles/Vehicle.h"
#include "server/vehicles/VehicleModelRegistry.h"
#include "server/vehicles/VehiclePool.h"
#include "server/world/HandlingRules.h"

namespace
{
// Null exactly while there is no vehicle pool. The rules belong to the pool, so the pointer is
// fetched for each call and not kept.
CHandlingRules *GetRules()
{
    CVehiclePool *pPool = World::Vehicles();
    return pPool != nullptr ? &pPool->GetHandlingRules() : nullptr;
}

// Rule numbers start at 1. The parameter is unsigned, so a plugin's -1 arrives as 4294967295 and
// fails the upper test.
bool IsQueryRule(uint32_t nRule)
{
    return nRule >= 1 && nRule <= static_cast<uint32_t>(HANDLING_MAX_MODEL_RULE);
}

// A missing registry makes every model invalid, so callers report it as out of range and not as
// unavailable.
bool IsRegisteredModel(int32_t nModel)
{
    CVehicleModelRegistry *pRegistry = World::VehicleModels();
    return pRegistry != nullptr && pRegistry->IsValidModel(nModel);
}
} // namespace

static int32_t ResetAllHandlingRules()
{
    CVehiclePool *pPool = World::Vehicles();
    if (pPool == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    // ResetAll also takes the pool that owns the store, which is why this slot keeps the pool
    // pointer instead of using GetRules.
    pPool->GetHandlingRules().ResetAll(*pPool);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// The rule is tested before the pool, the reverse of GetModelHandlingRule. The model is not
// tested: an unregistered one goes to HasModelRule and the code is still 0.
static uint8_t IsModelHandlingRuleSet(int32_t nModel, uint32_t nRule)
{
    if (!IsQueryRule(nRule))
    {
        SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
        return 0;
    }
    CHandlingRules *pRules = GetRules();
    if (pRules == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
        return 0;
    }
    SetPluginError(PLUGIN_ERROR_NONE);
    return pRules->HasModelRule(nModel, static_cast<int32_t>(nRule)) ? 1 : 0;
}

static int32_t SetModelHandlingRule(int32_t nModel, int32_t nRule, double dValue)
{
    // NaN and infinity are refused first, before they can reach the store.
    if (!AreFiniteArguments(dValue))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    CHandlingRules *pRules = GetRules();
    if (pRules == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    // The model and the rule go to SetModelRule untested; a false answer, whatever it refused,
    // becomes the out-of-range code.
    if (!pRules->SetModelRule(nModel, nRule, dValue))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// 0.0 answers every failure; the last error tells it from a rule whose value is 0.0.
static double GetModelHandlingRule(int32_t nModel, uint32_t nRule)
{
    CHandlingRules *pRules = GetRules();
    if (pRules == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
        return 0.0;
    }
    if (!IsQueryRule(nRule) || !IsRegisteredModel(nModel))
    {
        SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
        return 0.0;
    }
    SetPluginError(PLUGIN_ERROR_NONE);
    return pRules->GetModelRule(nModel, static_cast<int32_t>(nRule));
}

// Unlike the setter, tests the rule and the model itself, since no answer of ResetModelRule is
// looked at for the code.
static int32_t ResetModelHandlingRule(int32_t nModel, uint32_t nRule)
{
    CHandlingRules *pRules = GetRules();
    if (pRules == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    if (!IsQueryRule(nRule) || !IsRegisteredModel(nModel))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    pRules->ResetModelRule(nModel, static_cast<int32_t>(nRule));
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t ResetModelHandlingRules(int32_t nModel)
{
    CHandlingRules *pRules = GetRules();
    if (pRules == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    if (!IsRegisteredModel(nModel))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    pRules->ResetModelRules(nModel);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// The vehicle is sought before the rule is tested, so rule 0 on an unknown vehicle gives the
// no-such-entity code.
static uint8_t IsVehicleHandlingRuleSet(int32_t nVehicle, uint32_t nRule)
{
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pVehicle == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
        return 0;
    }
    if (!IsQueryRule(nRule))
    {
        SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
        return 0;
    }
    SetPluginError(PLUGIN_ERROR_NONE);
    // GetRules is used without a null test: the vehicle was just found, so the pool that holds it
    // and the rules exists.
    return GetRules()->HasVehicleRule(*pVehicle, static_cast<int32_t>(nRule)) ? 1 : 0;
}

static int32_t SetVehicleHandlingRule(int32_t nVehicle, int32_t nRule, double dValue)
{
    // The tests run in the order value, vehicle, then SetVehicleRule's own answer. A NaN for an
    // unknown vehicle therefore gives the out-of-range code.
    if (!AreFiniteArguments(dValue))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pVehicle == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    if (!GetRules()->SetVehicleRule(*pVehicle, nRule, dValue))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// As with the model getter, 0.0 on failure is told from a real 0.0 by the last error.
static double GetVehicleHandlingRule(int32_t nVehicle, uint32_t nRule)
{
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pVehicle == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
        return 0.0;
    }
    if (!IsQueryRule(nRule))
    {
        SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
        return 0.0;
    }
    SetPluginError(PLUGIN_ERROR_NONE);
    return GetRules()->GetVehicleRule(*pVehicle, static_cast<int32_t>(nRule));
}

static int32_t ResetVehicleHandlingRule(int32_t nVehicle, uint32_t nRule)
{
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pVehicle == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    // No answer of ResetVehicleRule is used, so a bad rule has to be refused here.
    if (!IsQueryRule(nRule))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    GetRules()->ResetVehicleRule(*pVehicle, static_cast<int32_t>(nRule));
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t ResetVehicleHandlingRules(int32_t nVehicle)
{
    CVehicle *pVehicle = World::FindVehicle(nVehicle);
    if (pVehicle == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    GetRules()->ResetVehicleRules(*pVehicle);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// Fills its eleven slots by name, so the order of the lines does not matter.
void FillHandlingFunctions(PluginFunctionTable &table)
{
    table.ResetAllHandlingRules = ResetAllHandlingRules;
    table.IsModelHandlingRuleSet = IsModelHandlingRuleSet;
    table.SetModelHandlingRule = SetModelHandlingRule;
    table.GetModelHandlingRule = GetModelHandlingRule;
    table.ResetModelHandlingRule = ResetModelHandlingRule;
    table.ResetModelHandlingRules = ResetModelHandlingRules;
    table.IsVehicleHandlingRuleSet = IsVehicleHandlingRuleSet;
    table.SetVehicleHandlingRule = SetVehicleHandlingRule;
    table.GetVehicleHandlingRule = GetVehicleHandlingRule;
    table.ResetVehicleHandlingRule = ResetVehicleHandlingRule;
    table.ResetVehicleHandlingRules = ResetVehicleHandlingRules;
}
