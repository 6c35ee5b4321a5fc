// Every message a client may send after the connection notices and the join
// request: each handler checks the sender's state, reads the payload field
// by field with its caps, finds the objects it names and hands the values to
// the object that owns the behaviour.
#pragma once

#include <cstdint>

class CNetTransport;

// Registers the handlers of 147 to 151, 154 to 183, 185, 186 and 188 (187
// has none); the connection notices, 152 and 153 belong to the connection
// slots, the file request 184 and the end of pushes 256 to the downloads.
void RegisterClientMessageHandlers(CNetTransport *pTransport);

// Caps of the client texts (bytes beyond them end the message).
constexpr uint32_t CLIENT_CHAT_CAP = 511;
constexpr uint32_t CLIENT_ADMIN_PASSWORD_CAP = 127;
constexpr uint32_t CLIENT_SCRIPT_DATA_CAP = 4095;
// A text report above this is dropped whole.
constexpr uint32_t CLIENT_TEXT_REPORT_LIMIT = 15000;
