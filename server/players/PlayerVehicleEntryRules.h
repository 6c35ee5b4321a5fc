// The rules of a vehicle entry request on plain values: which request codes
// a model class accepts and which door and seat they take, whether that seat
// is free, how long the client has to complete the entry, and which codes a
// plugin's placement of a player uses. The player's entry operations call
// them; tests drive them without a connection.
#pragma once

#include <cstdint>

// Entry kinds a request carries.
constexpr uint8_t ENTRY_KIND_NONE = 0;
constexpr uint8_t ENTRY_KIND_PASSENGER = 17;
constexpr uint8_t ENTRY_KIND_DRIVER = 18;
// Code B of a direct entry.
constexpr uint8_t ENTRY_CODE_DIRECT = 255;
// The door slot of an entry that holds no door entry.
constexpr uint8_t ENTRY_DOOR_NONE = 100;
// The seat value of a driver (and of nobody).
constexpr uint8_t ENTRY_SEAT_DRIVER = 255;

// Results of an entry request.
enum EVehicleEntryResult : uint8_t
{
    ENTRY_GRANTED = 0,
    ENTRY_NOT_SPAWNED = 1,
    ENTRY_NO_VEHICLE = 2,
    ENTRY_LOCKED = 50,
    ENTRY_REFUSED_BY_PLUGIN = 70,
    ENTRY_PLAYER_DELETED = 80,
};

struct SEntryRequest
{
    int32_t nModelClass = 0;
    uint32_t nModel = 0;
    uint8_t nCodeA = 0;
    uint8_t nCodeB = 0;
    uint8_t nKind = 0;
    bool bForced = false;
};

// What the seat tests read of the vehicle: the states of its door, driver
// and passenger entries and its entry lock.
struct SEntrySeats
{
    uint8_t anDoorState[4] = {};
    uint8_t nDriverState = 0;
    uint8_t anPassengerState[8] = {};
    bool bEntryLocked = false;
};

struct SEntryDecision
{
    // ENTRY_GRANTED, or the refusal code of the combination or seat tests.
    uint8_t nResult = ENTRY_GRANTED;
    // 0..3, or ENTRY_DOOR_NONE for model classes 1 and 2.
    uint8_t nDoorSlot = ENTRY_DOOR_NONE;
    bool bDriver = true;
    // Passenger seat 0..7; ENTRY_SEAT_DRIVER for a driver.
    uint8_t nSeat = ENTRY_SEAT_DRIVER;
    bool bDirect = false;
};

// The combination the codes name for the model class, then the tests that
// its seat and door are free.
SEntryDecision DecideVehicleEntry(const SEntryRequest &request, const SEntrySeats &seats);

// Milliseconds the client has to complete a granted entry.
uint32_t GetVehicleEntryTimeout(int32_t nModelClass, uint32_t nModel, uint8_t nDoorSlot, bool bDriver, bool bDirect);

// The forced request a plugin's placement makes: seat 0 the driver, 1..3
// passenger seats 0..2; mode 0 the ordinary codes, any other mode the direct
// ones. False when the model class has no such seat.
struct SPlacementCodes
{
    uint8_t nCodeA = 0;
    uint8_t nCodeB = 0;
    uint8_t nKind = 0;
};
bool ChoosePlacementCodes(int32_t nModelClass, int32_t nSeat, uint8_t nMode, SPlacementCodes &codes);

// Seat code of the events and messages: 0 the driver, passenger seat + 1.
inline int32_t EntrySeatCode(uint8_t nSeat)
{
    return nSeat == ENTRY_SEAT_DRIVER ? 0 : nSeat + 1;
}
