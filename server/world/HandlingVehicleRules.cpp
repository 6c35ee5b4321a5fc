// The per-vehicle half of the handling rules: each vehicle keeps its own
// map under the target id + 10000, and its changes go to the players who
// have it streamed in; a player streaming it in later gets the map after
// the vehicle's create message.
#include "server/world/HandlingRules.h"

#include "common/WireWriter.h"
#include "server/vehicles/Vehicle.h"
#include "server/vehicles/VehiclePool.h"

namespace
{
void SendToObservers(const CVehicle &vehicle, int32_t nRule, uint32_t nWord)
{
    // The target field has 16 bits, so after the base of 10000 there is room for vehicle ids up to
    // 55535.
    const SHandlingRuleEntry entry{static_cast<uint16_t>(CHandlingRules::GetVehicleTarget(vehicle)),
                                   static_cast<uint8_t>(nRule), nWord};
    CWireWriter writer;
    WriteHandlingRulesMessage(writer, &entry, 1);
    vehicle.SendToObservers(writer);
}
} // namespace

int32_t CHandlingRules::GetVehicleTarget(const CVehicle &vehicle)
{
    // Vehicle 5 gets target 10005. The base keeps vehicle targets clear of the model ids 130 to
    // 236, with which they share the field in the message.
    return HANDLING_VEHICLE_TARGET_BASE + vehicle.GetId();
}

bool CHandlingRules::HasVehicleRule(const CVehicle &vehicle, int32_t nRule) const
{
    return vehicle.GetHandlingRules().count(SHandlingRuleKey{GetVehicleTarget(vehicle), nRule}) != 0;
}

double CHandlingRules::GetVehicleRule(const CVehicle &vehicle, int32_t nRule) const
{
    const SHandlingRuleMap &rules = vehicle.GetHandlingRules();
    auto it = rules.find(SHandlingRuleKey{GetVehicleTarget(vehicle), nRule});
    if (it != rules.end())
        return DecodeHandlingValue(nRule, it->second);
    // The model lookup supplies the two remaining steps, the model's override and then the
    // default. Rule 34 exists for vehicles only, so without an override of its own it ends at 0.0.
    return GetModelRule(vehicle.GetModel(), nRule);
}

bool CHandlingRules::SetVehicleRule(CVehicle &vehicle, int32_t nRule, double dValue)
{
    uint32_t nWord;
    // The model is not tested here, so a vehicle of a custom model can take rules too, although
    // its model cannot.
    if (nRule < 1 || nRule > HANDLING_MAX_VEHICLE_RULE || !EncodeStorableHandlingValue(nRule, dValue, nWord))
        return false;
    vehicle.GetHandlingRules()[SHandlingRuleKey{GetVehicleTarget(vehicle), nRule}] = nWord;
    SendToObservers(vehicle, nRule, nWord);
    return true;
}

void CHandlingRules::ResetVehicleRule(CVehicle &vehicle, int32_t nRule)
{
    SHandlingRuleMap &rules = vehicle.GetHandlingRules();
    auto it = rules.find(SHandlingRuleKey{GetVehicleTarget(vehicle), nRule});
    if (it == rules.end())
        return;
    SendToObservers(vehicle, nRule, HANDLING_RESET_WORD);
    rules.erase(it);
}

void CHandlingRules::ResetVehicleRules(CVehicle &vehicle)
{
    SHandlingRuleMap &rules = vehicle.GetHandlingRules();
    if (rules.empty())
        return;
    rules.clear();
    // The map is already empty here, which does no harm: the message needs only the vehicle's
    // target, and rule 0 covers whatever was set.
    SendToObservers(vehicle, 0, HANDLING_RESET_WORD);
}

void CHandlingRules::ResetAll(CVehiclePool &pool)
{
    // The maps are emptied without a message for each vehicle, because the single entry with
    // target 0 sent by ResetModelMap covers them along with the models.
    WalkPoolList(*pool.GetLiveList(),
                 [](IRefCounter *pEntity) { static_cast<CVehicle *>(pEntity)->GetHandlingRules().clear(); });
    ResetModelMap();
}

void CHandlingRules::SendVehicleRulesTo(int32_t nSlot, const CVehicle &vehicle)
{
    // The keys in the vehicle's map already carry the vehicle target, so the batching used for
    // models works on it unchanged.
    if (!vehicle.GetHandlingRules().empty())
        SendHandlingRules(nSlot, vehicle.GetHandlingRules());
}
