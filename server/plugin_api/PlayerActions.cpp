/*
 * Cuts a float down to one byte: 300.7 gives 44 and -1.5 gives 255.
 */
#include "server/plugin_api/PlayerActions.h"

#include <cmath>

uint8_t PluginFloatLowByte(float fValue)
{
    double fWhole = std::trunc(static_cast<double>(fValue));
    // Written as a negated range test because comparisons with NaN are false.
    if (!(fWhole > -2147483648.0 && fWhole < 2147483648.0))
        return 0;
    return static_cast<uint8_t>(static_cast<int32_t>(fWhole) & 0xFF);
}
