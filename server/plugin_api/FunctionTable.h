// Builds the plugin function table: the size word and the 276 functions in
// slot order. Each group of slots lives in its own file and fills its own
// part, so that the subsystem behind a group owns one file.
#pragma once

#include "kalo/plugin.h"

// Fills every slot; called once by the plugin host's constructor.
void BuildPluginFunctionTable(PluginFunctionTable *pTable);

// Each slot is filled by exactly one of these.
void FillServerFunctions(PluginFunctionTable &table);     // 1 to 14
void FillSettingsFunctions(PluginFunctionTable &table);   // 15 to 49
void FillAreaNoticeFunctions(PluginFunctionTable &table); // 50 and 51
void FillWorldFunctions(PluginFunctionTable &table);      // 52 to 54, 61 to 74
void FillWeaponDataFunctions(PluginFunctionTable &table); // 55 to 60
void FillPlayerFunctions(PluginFunctionTable &table);     // 75 to 120
void FillBodyFunctions(PluginFunctionTable &table);       // 121 to 141, 147 to 159, 161 to 165
void FillChatFunctions(PluginFunctionTable &table);       // 160 and 166
void FillVehicleFunctions(PluginFunctionTable &table);    // 167 to 171, 174 to 177, 180, 181, 183 to 213
void FillHandlingFunctions(PluginFunctionTable &table);   // 215 to 225
void FillPickupFunctions(PluginFunctionTable &table);     // 226 to 241
void FillEntityFunctions(PluginFunctionTable &table);     // 242 to 276
// 142 to 146, 172, 173, 178, 179, 182 and 214: vehicle entry and
// synchronisation.
void FillVehicleSyncFunctions(PluginFunctionTable &table);
