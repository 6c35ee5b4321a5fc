// The process-wide last-error code of the plugin function table. Every
// function except GetLastErrorCode writes it on every path, as its last
// step; the server's own calls through the table write it too.
#pragma once

#include <cstdint>

#include "kalo/plugin.h"

// What a call gets when the server object, pool or table it needs does not
// exist: during a plugin's entry point or during shut-down.
constexpr int32_t PLUGIN_ERROR_UNAVAILABLE = PLUGIN_ERROR_NO_SUCH_ENTITY;

int32_t GetPluginError();
// Stores the code and answers it, so that an action ends with
// `return SetPluginError(code);`.
int32_t SetPluginError(int32_t nCode);
