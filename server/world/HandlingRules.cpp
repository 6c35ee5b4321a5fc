/*
 * Keeps the per-model overrides as encoded 32-bit words and tells the clients about changes. A
 * value coming in is encoded and tested, stored in the ordered map and sent to every connection as
 * that same word. A read decodes the stored word or falls back to the table of defaults and the
 * server options. The encoding and batching functions are shared with the per-vehicle operations,
 * which pass in their own maps and targets.
 */
#include "server/world/HandlingRules.h"

#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireWriter.h"
#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/world/HandlingWords.h"

#include <algorithm>
#include <vector>

namespace
{
// Server option bits behind the defaults of rules 31, 32 and 33.
constexpr uint32_t OPTION_BIT_RULE_31 = 0x80;
constexpr uint32_t OPTION_BIT_RULE_32 = 0x100;
constexpr uint32_t OPTION_BIT_RULE_33 = 0x08;

bool IsBuiltInModel(int32_t nModel)
{
    return nModel >= HANDLING_FIRST_MODEL && nModel <= HANDLING_LAST_MODEL;
}

double OptionDefault(uint32_t nBit)
{
    // The && binds tighter than the ?:, so a missing server gives 0.0 just as a cleared bit does.
    // The option is read on each call and not cached.
    return g_pServer != nullptr && g_pServer->GetOption(nBit) ? 1.0 : 0.0;
}

void SendWriter(int32_t nSlot, const CWireWriter &writer)
{
    if (g_pNetTransport != nullptr)
        g_pNetTransport->SendToPlayer(nSlot, writer);
}
} // namespace

bool IsIntegerHandlingRule(int32_t nRule)
{
    switch (nRule)
    {
    case 12:
    case 15:
    case 16:
    case 28:
    case 29:
    case 30:
        return true;
    default:
        return false;
    }
}

uint32_t EncodeHandlingValue(int32_t nRule, double dValue)
{
    return IsIntegerHandlingRule(nRule) ? EncodeUnsignedWord(dValue) : EncodeFloatWord(dValue);
}

bool EncodeStorableHandlingValue(int32_t nRule, double dValue, uint32_t &nWord)
{
    nWord = EncodeHandlingValue(nRule, dValue);
    // Rule 12 with -1 encodes to 0xFFFFFFFF, which clients would take as a removal, so it is
    // refused; rule 1 with -1 becomes the float word 0xBF800000 and passes. The float branch needs
    // no test for the removal word, because those bits are a NaN and fail the finiteness test.
    // nWord is written even when the result is false.
    return IsIntegerHandlingRule(nRule) ? nWord != HANDLING_RESET_WORD : IsFiniteFloatWord(nWord);
}

double DecodeHandlingValue(int32_t nRule, uint32_t nWord)
{
    // Integer words are read back as unsigned, so a value of -2 given to rule 12 returns as
    // 4294967294.0.
    return IsIntegerHandlingRule(nRule) ? static_cast<double>(nWord) : DecodeFloatWord(nWord);
}

double GetDefaultHandlingRule(int32_t nModel, int32_t nRule)
{
    if (!IsBuiltInModel(nModel))
        return 0.0;
    // Model 130 with rule 1 reads cell [0][0], model 236 with rule 30 reads cell [106][29].
    if (nRule >= 1 && nRule <= HANDLING_TABLE_RULES)
        return g_VehicleHandlingDefaults[nModel - HANDLING_FIRST_MODEL][nRule - 1];
    switch (nRule)
    {
    case 31:
        return OptionDefault(OPTION_BIT_RULE_31);
    case 32:
        return OptionDefault(OPTION_BIT_RULE_32);
    case 33:
        return OptionDefault(OPTION_BIT_RULE_33);
    default:
        return 0.0;
    }
}

void WriteHandlingRulesMessage(CWireWriter &writer, const SHandlingRuleEntry *pEntries, uint32_t nCount)
{
    writer.WriteMessageId(PKT_HANDLING_RULES);
    // The count travels as one byte ahead of the entries, so nCount has to match the entries that
    // follow and stay within the message limit.
    writer.WriteUInt8(static_cast<uint8_t>(nCount));
    for (uint32_t i = 0; i < nCount; ++i)
    {
        writer.WriteUInt16(pEntries[i].m_nTarget);
        writer.WriteUInt8(pEntries[i].m_nRule);
        writer.WriteUInt32(pEntries[i].m_nWord);
    }
}

void SendHandlingRule(int32_t nSlot, int32_t nTarget, int32_t nRule, uint32_t nWord)
{
    const SHandlingRuleEntry entry{static_cast<uint16_t>(nTarget), static_cast<uint8_t>(nRule), nWord};
    CWireWriter writer;
    WriteHandlingRulesMessage(writer, &entry, 1);
    SendWriter(nSlot, writer);
}

void SendHandlingRules(int32_t nSlot, const SHandlingRuleMap &rules)
{
    // The message writer takes a pointer to adjacent entries, which a map cannot give, so the map
    // is first copied into a vector in key order.
    std::vector<SHandlingRuleEntry> vecEntries;
    vecEntries.reserve(rules.size());
    for (const auto &[key, nWord] : rules)
        vecEntries.push_back(
            SHandlingRuleEntry{static_cast<uint16_t>(key.m_nTarget), static_cast<uint8_t>(key.m_nRule), nWord});
    for (size_t nStart = 0; nStart < vecEntries.size(); nStart += HANDLING_RULES_PER_MESSAGE)
    {
        // The last message takes what is left: 45 entries go out as 20, 20 and 5.
        const uint32_t nCount =
            static_cast<uint32_t>(std::min<size_t>(HANDLING_RULES_PER_MESSAGE, vecEntries.size() - nStart));
        CWireWriter writer;
        WriteHandlingRulesMessage(writer, &vecEntries[nStart], nCount);
        SendWriter(nSlot, writer);
    }
}

bool CHandlingRules::HasModelRule(int32_t nModel, int32_t nRule) const
{
    return m_ModelRules.count(SHandlingRuleKey{nModel, nRule}) != 0;
}

double CHandlingRules::GetModelRule(int32_t nModel, int32_t nRule) const
{
    auto it = m_ModelRules.find(SHandlingRuleKey{nModel, nRule});
    if (it != m_ModelRules.end())
        return DecodeHandlingValue(nRule, it->second);
    return GetDefaultHandlingRule(nModel, nRule);
}

bool CHandlingRules::SetModelRule(int32_t nModel, int32_t nRule, double dValue)
{
    uint32_t nWord;
    // The encoding is the last test, so nWord has a value only once the model and the rule have
    // passed; every earlier failure returns before it is read.
    if (!IsBuiltInModel(nModel) || nRule < 1 || nRule > HANDLING_MAX_MODEL_RULE ||
        !EncodeStorableHandlingValue(nRule, dValue, nWord))
        return false;
    m_ModelRules[SHandlingRuleKey{nModel, nRule}] = nWord;
    // Sent even when the new word equals the one already stored.
    SendHandlingRule(-1, nModel, nRule, nWord);
    return true;
}

void CHandlingRules::ResetModelRule(int32_t nModel, int32_t nRule)
{
    auto it = m_ModelRules.find(SHandlingRuleKey{nModel, nRule});
    if (it == m_ModelRules.end())
        return;
    SendHandlingRule(-1, nModel, nRule, HANDLING_RESET_WORD);
    m_ModelRules.erase(it);
}

void CHandlingRules::ResetModelRules(int32_t nModel)
{
    // Every key from (model, any rule) up to, not including, (model + 1, ...).
    auto itFirst = m_ModelRules.lower_bound(SHandlingRuleKey{nModel, INT32_MIN});
    auto itEnd = m_ModelRules.upper_bound(SHandlingRuleKey{nModel, INT32_MAX});
    if (itFirst == itEnd)
        return;
    m_ModelRules.erase(itFirst, itEnd);
    // One entry with rule 0 stands for the whole erased run, however many overrides it held.
    SendHandlingRule(-1, nModel, 0, HANDLING_RESET_WORD);
}

void CHandlingRules::ResetModelMap()
{
    m_ModelRules.clear();
    // Target 0 makes the clients drop the vehicle overrides as well, so a caller that leaves the
    // vehicles' maps filled would have the server and the clients disagree.
    SendHandlingRule(-1, 0, 0, HANDLING_RESET_WORD);
}

void CHandlingRules::SendModelRulesTo(int32_t nSlot) const
{
    if (!m_ModelRules.empty())
        SendHandlingRules(nSlot, m_ModelRules);
}
