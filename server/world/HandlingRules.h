// Handling rules: numbered driving parameters that the server overrides on
// the clients, for every vehicle of a model or for one vehicle. The server
// attaches no meaning to them beyond their storage form and defaults.
//
// One ordered map type serves both stores. The model store (owned by the
// vehicle pool) is keyed by model id; each vehicle's own store is keyed by
// its id + 10000, so both kinds share the target field of
// PKT_HANDLING_RULES (222): a count of 1..20, then per entry a 16-bit
// target, a rule byte and a value word. The word 0xFFFFFFFF removes the
// override of that rule; rule 0 with it removes every override of the
// target; target 0 and rule 0 with it remove every override of every
// target. Main thread only.
#pragma once

#include <compare>
#include <cstdint>
#include <map>

class CVehicle;
class CVehiclePool;
class CWireWriter;

constexpr uint32_t HANDLING_RULES_PER_MESSAGE = 20;
constexpr uint32_t HANDLING_RESET_WORD = 0xFFFFFFFFu;
// A vehicle's rules travel under this plus its id.
constexpr int32_t HANDLING_VEHICLE_TARGET_BASE = 10000;
// Built-in models with a row of defaults (and the only models that take
// model rules).
constexpr int32_t HANDLING_FIRST_MODEL = 130;
constexpr int32_t HANDLING_LAST_MODEL = 236;
constexpr int32_t HANDLING_MODEL_ROWS = HANDLING_LAST_MODEL - HANDLING_FIRST_MODEL + 1;
// Rules 1..30 have a column of defaults; 31..33 follow server options.
constexpr int32_t HANDLING_TABLE_RULES = 30;
constexpr int32_t HANDLING_MAX_MODEL_RULE = 33;
constexpr int32_t HANDLING_MAX_VEHICLE_RULE = 34;

// Rows are models 130..236, columns rules 1..30 (column = rule - 1).
extern const double g_VehicleHandlingDefaults[HANDLING_MODEL_ROWS][HANDLING_TABLE_RULES];

struct SHandlingRuleKey
{
    int32_t m_nTarget;
    int32_t m_nRule;
    // By target, then by rule, as signed numbers.
    auto operator<=>(const SHandlingRuleKey &) const = default;
};

using SHandlingRuleMap = std::map<SHandlingRuleKey, uint32_t>;

struct SHandlingRuleEntry
{
    uint16_t m_nTarget;
    uint8_t m_nRule;
    uint32_t m_nWord;
};

// Rules 12, 15, 16, 28, 29 and 30 hold unsigned integers; every other rule
// the bits of a float.
bool IsIntegerHandlingRule(int32_t nRule);
uint32_t EncodeHandlingValue(int32_t nRule, double dValue);
// The word a plugin's value is stored and sent as; false when clients could
// not take it as that value: an integer word equal to the removal word
// (4294967295, or -1, which encodes to it), or a float word that is not
// finite.
bool EncodeStorableHandlingValue(int32_t nRule, double dValue, uint32_t &nWord);
double DecodeHandlingValue(int32_t nRule, uint32_t nWord);
// The table for built-in models and rules 1..30; rules 31, 32 and 33 follow
// the server option bits 0x80, 0x100 and 0x08; 0.0 for everything else,
// custom models included.
double GetDefaultHandlingRule(int32_t nModel, int32_t nRule);

// Whole PKT_HANDLING_RULES messages.
void WriteHandlingRulesMessage(CWireWriter &writer, const SHandlingRuleEntry *pEntries, uint32_t nCount);
// One message with one entry, to the slot or, for -1, to every connection.
void SendHandlingRule(int32_t nSlot, int32_t nTarget, int32_t nRule, uint32_t nWord);
// Every entry of the map in key order, 20 to a message; nothing for an
// empty map.
void SendHandlingRules(int32_t nSlot, const SHandlingRuleMap &rules);

// The model store, owned by the vehicle pool, and every rule operation. The
// vehicle operations (HandlingVehicleRules.cpp) work on each vehicle's own
// map and tell the players who have that vehicle streamed in; they do not
// test whether the vehicle is marked for deletion.
class CHandlingRules
{
public:
    bool HasModelRule(int32_t nModel, int32_t nRule) const;
    // The override, else the default.
    double GetModelRule(int32_t nModel, int32_t nRule) const;
    // Models 130..236, rules 1..33 and a storable value, else false and
    // nothing changes; the new word goes to every connection.
    bool SetModelRule(int32_t nModel, int32_t nRule, double dValue);
    // Any model and rule; every connection is told only of a removal.
    void ResetModelRule(int32_t nModel, int32_t nRule);
    void ResetModelRules(int32_t nModel);
    // The model map emptied; the vehicles' maps are the caller's. Every
    // connection is told, even when nothing was set.
    void ResetModelMap();
    // The whole model map to a joining player.
    void SendModelRulesTo(int32_t nSlot) const;

    bool HasVehicleRule(const CVehicle &vehicle, int32_t nRule) const;
    // The vehicle's override, else its model's, else the default.
    double GetVehicleRule(const CVehicle &vehicle, int32_t nRule) const;
    // Rules 1..34 and a storable value, else false and nothing changes.
    bool SetVehicleRule(CVehicle &vehicle, int32_t nRule, double dValue);
    void ResetVehicleRule(CVehicle &vehicle, int32_t nRule);
    void ResetVehicleRules(CVehicle &vehicle);
    // The model map and the map of every vehicle of the pool's live list
    // (marked ones included) emptied; every connection is told.
    void ResetAll(CVehiclePool &pool);
    // The vehicle's own map to one player, after its create message.
    static void SendVehicleRulesTo(int32_t nSlot, const CVehicle &vehicle);
    static int32_t GetVehicleTarget(const CVehicle &vehicle);

    const SHandlingRuleMap &GetModelMap() const { return m_ModelRules; }

private:
    SHandlingRuleMap m_ModelRules;
};
