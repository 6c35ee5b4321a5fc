/*
 * Zeroes the table, writes its size, then lets each group of functions fill its own slots.
 */
#include "server/plugin_api/FunctionTable.h"

#include <cstring>

void BuildPluginFunctionTable(PluginFunctionTable *pTable)
{
    // Has to come first: a slot no filler sets stays null, and a later memset would wipe the rest.
    memset(pTable, 0, sizeof(*pTable));
    pTable->m_nSize = sizeof(*pTable);
    FillServerFunctions(*pTable);
    FillSettingsFunctions(*pTable);
    FillAreaNoticeFunctions(*pTable);
    FillWorldFunctions(*pTable);
    FillWeaponDataFunctions(*pTable);
    FillPlayerFunctions(*pTable);
    FillBodyFunctions(*pTable);
    FillChatFunctions(*pTable);
    FillVehicleFunctions(*pTable);
    FillHandlingFunctions(*pTable);
    FillPickupFunctions(*pTable);
    FillVehicleSyncFunctions(*pTable);
    FillEntityFunctions(*pTable);
}
