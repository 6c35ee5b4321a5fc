#include "server/network/ClientMessageHandlersSeams.h"

