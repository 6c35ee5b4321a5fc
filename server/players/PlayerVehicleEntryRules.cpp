/*
 * Decides whether a vehicle entry request is granted, through which door and into which seat.
 * DecideVehicleEntry first turns the model class, kind and code pair into a door and seat, then
 * tests these against the vehicle's occupancy. The functions keep no state and reserve nothing;
 * ReserveEntry does that with the returned decision and takes its deadline from
 * GetVehicleEntryTimeout. ChoosePlacementCodes works the other way, from a seat number to codes,
 * so that PutInVehicle passes through the same decision.
 */
#include "server/players/PlayerVehicleEntryRules.h"

namespace
{
// Model class 0 refusals.
constexpr uint8_t REFUSE_CLASS0_KIND = 3;
// The number reaches the client unchanged in the refusal message, and PutInVehicle returns 1 minus
// it, so 4 comes back as -3. Renumbering changes both.
constexpr uint8_t REFUSE_CLASS0_DRIVER_CODE = 4;
constexpr uint8_t REFUSE_CLASS0_PASSENGER_CODE = 5;
constexpr uint8_t REFUSE_CLASS0_CODE_PAIR = 6;
constexpr uint8_t REFUSE_CLASS0_FRONT_SEAT_TAKEN = 7;
constexpr uint8_t REFUSE_CLASS0_DRIVER_DOOR = 8;
constexpr uint8_t REFUSE_CLASS0_DRIVER_SEAT = 9;
constexpr uint8_t REFUSE_CLASS0_PASSENGER_DOOR = 10;
constexpr uint8_t REFUSE_CLASS0_PASSENGER_SEAT = 11;
// Model class 1 refusals.
constexpr uint8_t REFUSE_CLASS1_KIND = 12;
constexpr uint8_t REFUSE_CLASS1_DRIVER_CODE_B = 13;
constexpr uint8_t REFUSE_CLASS1_DRIVER_CODE_A = 14;
constexpr uint8_t REFUSE_CLASS1_DRIVER_SEAT = 15;
constexpr uint8_t REFUSE_CLASS1_PASSENGER_CODE_B = 16;
constexpr uint8_t REFUSE_CLASS1_PASSENGER_CODE_A = 17;
constexpr uint8_t REFUSE_CLASS1_PASSENGER_SEAT = 18;
// Model class 2 refusals.
constexpr uint8_t REFUSE_CLASS2_CODES = 19;
constexpr uint8_t REFUSE_CLASS2_DRIVER_SEAT = 20;

// Models whose driver may also come in with codes 15, 3.
bool HasSecondDriverDoorCodes(uint32_t nModel)
{
    return nModel == 155 || nModel == 171 || nModel == 215;
}

// Models whose rear passenger doors take longer to climb through.
bool HasSlowRearDoors(uint32_t nModel)
{
    static constexpr uint32_t s_anModels[] = {143, 146, 157, 158, 170, 179, 189, 212};
    for (uint32_t nSlow : s_anModels)
    {
        if (nSlow == nModel)
            return true;
    }
    return false;
}

// ReserveEntry adds one of these to World::Now() to get the entry deadline.
constexpr uint32_t TIMEOUT_DIRECT_MS = 2000;
constexpr uint32_t TIMEOUT_MODEL_167_MS = 7000;
constexpr uint32_t TIMEOUT_DRIVER_FAR_DOOR_MS = 5000;
constexpr uint32_t TIMEOUT_ORDINARY_MS = 4000;
constexpr uint32_t TIMEOUT_SLOW_REAR_DOOR_MS = 6000;
constexpr uint32_t TIMEOUT_CLASS1_MS = 2500;
constexpr uint32_t TIMEOUT_CLASS2_MS = 2000;

// Leaves nResult, bDriver and nSeat at the struct's defaults, so those defaults must keep
// describing a granted driver entry.
SEntryDecision Driver(uint8_t nDoorSlot)
{
    SEntryDecision decision;
    decision.nDoorSlot = nDoorSlot;
    return decision;
}

SEntryDecision Passenger(uint8_t nDoorSlot, uint8_t nSeat)
{
    SEntryDecision decision;
    decision.nDoorSlot = nDoorSlot;
    decision.bDriver = false;
    decision.nSeat = nSeat;
    return decision;
}

// Only nResult has meaning here; door and seat keep their defaults and must not be reserved.
SEntryDecision Refused(uint8_t nResult)
{
    SEntryDecision decision;
    decision.nResult = nResult;
    return decision;
}

// An unknown nCodeA is refused with 4; a known 15 or 11 with the wrong nCodeB is refused with 6.
SEntryDecision ChooseClass0Driver(const SEntryRequest &request, const SEntrySeats &seats)
{
    switch (request.nCodeA)
    {
    case 0:
        return request.nCodeB == ENTRY_CODE_DIRECT ? Driver(0) : Refused(REFUSE_CLASS0_DRIVER_CODE);
    case 15:
        // Codes 15, 1 fit every class 0 model, while 15, 3 on a model outside the list is refused
        // with 6.
        if (request.nCodeB == 1 || (request.nCodeB == 3 && HasSecondDriverDoorCodes(request.nModel)))
            return Driver(0);
        return Refused(REFUSE_CLASS0_CODE_PAIR);
    // The pair 11, 4 also serves the front passenger; nKind alone tells the two requests apart.
    case 11:
        if (request.nCodeB != 4)
            return Refused(REFUSE_CLASS0_CODE_PAIR);
        // Through the passenger door: the front passenger seat is in the way.
        return seats.anPassengerState[0] != 0 ? Refused(REFUSE_CLASS0_FRONT_SEAT_TAKEN) : Driver(2);
    default:
        return Refused(REFUSE_CLASS0_DRIVER_CODE);
    }
}

// Door numbers do not follow seat numbers: seats 0, 1 and 2 are reached through doors 2, 1 and 3.
SEntryDecision ChooseClass0Passenger(const SEntryRequest &request)
{
    const uint8_t nB = request.nCodeB;
    switch (request.nCodeA)
    {
    case 11:
        return nB == 4 ? Passenger(2, 0) : Refused(REFUSE_CLASS0_CODE_PAIR);
    case 16:
        return nB == 2 ? Passenger(1, 1) : Refused(REFUSE_CLASS0_CODE_PAIR);
    case 12:
        return nB == 8 ? Passenger(3, 2) : Refused(REFUSE_CLASS0_CODE_PAIR);
    default:
        break;
    }
    // Direct passenger codes are the server's own, never a client's.
    if (nB == ENTRY_CODE_DIRECT && request.bForced)
    {
        // Here nCodeA is the seat counted from one, as ChoosePlacementCodes fills it in, and leads
        // to the same doors as the ordinary pairs.
        if (request.nCodeA == 1)
            return Passenger(2, 0);
        if (request.nCodeA == 2)
            return Passenger(1, 1);
        if (request.nCodeA == 3)
            return Passenger(3, 2);
    }
    return Refused(REFUSE_CLASS0_PASSENGER_CODE);
}

// This class reserves no door, so its decisions carry ENTRY_DOOR_NONE and its only passenger seat
// is 0.
SEntryDecision ChooseClass1(const SEntryRequest &request)
{
    const uint8_t nA = request.nCodeA;
    const uint8_t nB = request.nCodeB;
    if (request.nKind == ENTRY_KIND_DRIVER)
    {
        // nCodeB is looked at first and picks the refusal: driver codes 12, 5 give 14, but 11, 4
        // give 13.
        if (nB == 5)
            return nA == 11 || nA == 15 || nA == 19 ? Driver(ENTRY_DOOR_NONE) : Refused(REFUSE_CLASS1_DRIVER_CODE_A);
        return nA == 0 && nB == ENTRY_CODE_DIRECT ? Driver(ENTRY_DOOR_NONE) : Refused(REFUSE_CLASS1_DRIVER_CODE_B);
    }
    if (request.nKind == ENTRY_KIND_PASSENGER)
    {
        if (nB == 10)
            return nA == 12 || nA == 16 ? Passenger(ENTRY_DOOR_NONE, 0) : Refused(REFUSE_CLASS1_PASSENGER_CODE_A);
        if (nA == 1 && nB == ENTRY_CODE_DIRECT && request.bForced)
            return Passenger(ENTRY_DOOR_NONE, 0);
        return Refused(REFUSE_CLASS1_PASSENGER_CODE_B);
    }
    return Refused(REFUSE_CLASS1_KIND);
}

SEntryDecision ChooseCombination(const SEntryRequest &request, const SEntrySeats &seats)
{
    switch (request.nModelClass)
    {
    case 0:
        if (request.nKind == ENTRY_KIND_DRIVER)
            return ChooseClass0Driver(request, seats);
        if (request.nKind == ENTRY_KIND_PASSENGER)
            return ChooseClass0Passenger(request);
        return Refused(REFUSE_CLASS0_KIND);
    case 1:
        return ChooseClass1(request);
    // Every class other than 0 and 1 lands here and has a driver's seat only.
    default:
        if (request.nKind == ENTRY_KIND_NONE && request.nCodeA == 0 && request.nCodeB == 0)
            return Driver(ENTRY_DOOR_NONE);
        return Refused(REFUSE_CLASS2_CODES);
    }
}

// Any state other than 0 counts as taken, so a seat somebody is still entering blocks the request
// like an occupied one.
uint8_t TestSeat(int32_t nModelClass, const SEntryDecision &decision, const SEntrySeats &seats)
{
    if (nModelClass == 0)
    {
        // Class 0 decisions hold doors 0 to 3 and seats 0 to 2, so the masks here and below leave
        // them unchanged.
        if (seats.anDoorState[decision.nDoorSlot & 3] != 0)
            return decision.bDriver ? REFUSE_CLASS0_DRIVER_DOOR : REFUSE_CLASS0_PASSENGER_DOOR;
        if (decision.bDriver && seats.nDriverState != 0)
            return REFUSE_CLASS0_DRIVER_SEAT;
        if (!decision.bDriver && seats.anPassengerState[decision.nSeat & 7] != 0)
            return REFUSE_CLASS0_PASSENGER_SEAT;
        // The lock is read last: a locked vehicle whose door is in use reports the door, not the
        // lock.
        return seats.bEntryLocked ? static_cast<uint8_t>(ENTRY_LOCKED) : static_cast<uint8_t>(ENTRY_GRANTED);
    }
    if (nModelClass == 1)
    {
        if (decision.bDriver)
            return seats.nDriverState != 0 ? REFUSE_CLASS1_DRIVER_SEAT : static_cast<uint8_t>(ENTRY_GRANTED);
        return seats.anPassengerState[0] != 0 ? REFUSE_CLASS1_PASSENGER_SEAT : static_cast<uint8_t>(ENTRY_GRANTED);
    }
    return seats.nDriverState != 0 ? REFUSE_CLASS2_DRIVER_SEAT : static_cast<uint8_t>(ENTRY_GRANTED);
}
} // namespace

SEntryDecision DecideVehicleEntry(const SEntryRequest &request, const SEntrySeats &seats)
{
    SEntryDecision decision = ChooseCombination(request, seats);
    // A refused combination names no door or seat. Going on to TestSeat would replace its refusal
    // with a result for the default ones.
    if (decision.nResult != ENTRY_GRANTED)
        return decision;
    // Carried along for GetVehicleEntryTimeout, which gives direct class 0 entries a shorter time.
    decision.bDirect = request.nCodeB == ENTRY_CODE_DIRECT;
    decision.nResult = TestSeat(request.nModelClass, decision, seats);
    return decision;
}

uint32_t GetVehicleEntryTimeout(int32_t nModelClass, uint32_t nModel, uint8_t nDoorSlot, bool bDriver, bool bDirect)
{
    // The order of the tests matters. Class outranks everything, a direct entry outranks the
    // model, and model 167 gets its 7000 ms for drivers and passengers alike.
    if (nModelClass == 1)
        return TIMEOUT_CLASS1_MS;
    if (nModelClass != 0)
        return TIMEOUT_CLASS2_MS;
    if (bDirect)
        return TIMEOUT_DIRECT_MS;
    if (nModel == 167)
        return TIMEOUT_MODEL_167_MS;
    // Door 2 is the passenger door, used by a driver with codes 11, 4; he gets 5000 ms instead of
    // 4000.
    if (bDriver)
        return nDoorSlot == 2 ? TIMEOUT_DRIVER_FAR_DOOR_MS : TIMEOUT_ORDINARY_MS;
    // Model 143 gets 6000 ms through door 1 or 3, but 4000 through door 2.
    if ((nDoorSlot == 1 || nDoorSlot == 3) && HasSlowRearDoors(nModel))
        return TIMEOUT_SLOW_REAR_DOOR_MS;
    return TIMEOUT_ORDINARY_MS;
}

// nSeat 0 is the driver and passengers count from 1, one higher than in SEntryDecision. Class 0,
// seat 2, mode 0 gives 16, 2, which ChooseClass0Passenger turns into door 1 and seat 1. The pairs
// must stay among those ChooseCombination accepts, or the placement is refused. Whether the seat
// is free is not looked at here.
bool ChoosePlacementCodes(int32_t nModelClass, int32_t nSeat, uint8_t nMode, SPlacementCodes &codes)
{
    const bool bOrdinary = nMode == 0;
    if (nSeat == 0)
    {
        if (nModelClass == 0)
            codes = bOrdinary ? SPlacementCodes{15, 1, ENTRY_KIND_DRIVER}
                              : SPlacementCodes{0, ENTRY_CODE_DIRECT, ENTRY_KIND_DRIVER};
        else if (nModelClass == 1)
            codes = bOrdinary ? SPlacementCodes{11, 5, ENTRY_KIND_DRIVER}
                              : SPlacementCodes{0, ENTRY_CODE_DIRECT, ENTRY_KIND_DRIVER};
        else
            codes = SPlacementCodes{0, 0, ENTRY_KIND_NONE};
        return true;
    }
    // On false, codes is left untouched and PutInVehicle returns 0 without making a request.
    if (nSeat < 1 || nSeat > 3)
        return false;
    if (nModelClass == 0)
    {
        // Indexed by nSeat - 1, which the range check above keeps within 0 to 2.
        static constexpr SPlacementCodes s_aOrdinary[] = {
            {11, 4, ENTRY_KIND_PASSENGER}, {16, 2, ENTRY_KIND_PASSENGER}, {12, 8, ENTRY_KIND_PASSENGER}};
        codes = bOrdinary ? s_aOrdinary[nSeat - 1]
                          : SPlacementCodes{static_cast<uint8_t>(nSeat), ENTRY_CODE_DIRECT, ENTRY_KIND_PASSENGER};
        return true;
    }
    // Class 1 has one passenger seat, so seats 2 and 3 fail, as does any passenger seat in the
    // remaining classes.
    if (nModelClass == 1 && nSeat == 1)
    {
        codes = bOrdinary ? SPlacementCodes{12, 10, ENTRY_KIND_PASSENGER}
                          : SPlacementCodes{1, ENTRY_CODE_DIRECT, ENTRY_KIND_PASSENGER};
        return true;
    }
    return false;
}
