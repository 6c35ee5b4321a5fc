// The server's own lines about connections, joins, leaves and kicks, and its
// chat lines to every player, go through the plugin function table's log and
// chat entries like a plugin's would. The text is composed here and handed
// on as the argument of "%s", so a name never acts as a format.
#pragma once

#include <cstdint>

void LogServerLine(const char *szFormat, ...) __attribute__((format(printf, 1, 2)));
void SendServerChatToAll(uint32_t nColour, const char *szFormat, ...) __attribute__((format(printf, 2, 3)));
