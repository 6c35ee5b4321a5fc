// The simulation's rules on plain values, so that tests reach them without
// a running server: when the nearest-player source gives a vehicle up, and
// when a damage word the server set still holds off the clients' reports.
#pragma once

#include <cstdint>

// The current source keeps the vehicle until he is more than 5 units
// farther from it than the candidate, or more than 2.5 times as far.
bool ShouldHandOverToNearer(float fCurrentDistance, float fCandidateDistance);

// The guard runs at most its own length (2000 ms) ahead of now; a guard of
// 0 (never set) or one left behind holds nothing back, whatever the clock
// reads, also across its wrap.
bool IsDamageGuarded(uint32_t nNow, uint32_t nGuardUntil);
