// The shapes every getter and action on one entity shares: code 1 and
// the failure value when there is none, else the read or the action, and
// its code (0, or the out-of-range code for an action that refused its
// arguments) written after any event the action raised.
//
// Whether an action locks is part of its name. "Locked" holds the entity
// across the action, so that a plugin deleting it from an event the action
// raises only marks it, and the unlock removes it after. The others take
// no lock: for reads, and for actions that raise no events or that lock
// what they need themselves.
#pragma once

#include "server/core/World.h"
#include "server/plugin_api/PluginError.h"
#include "server/refcounter/EntityLock.h"

#include <cstdint>
#include <type_traits>

// Entities are found through World.h, which answers null for a number
// outside its pool, an empty slot, or while there is no pool.

template <typename TValue, typename TEntity, typename TGet>
TValue ReadEntity(TEntity *pEntity, TValue failure, TGet &&fnGet)
{
    if (pEntity == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
        return failure;
    }
    SetPluginError(PLUGIN_ERROR_NONE);
    return fnGet(*pEntity);
}

// An action answers nothing, or whether it took its arguments: false when
// it refused them as out of range (it then changed and sent nothing).
template <typename TEntity, typename TAct> int32_t RunAction(TEntity &entity, TAct &fnAct)
{
    if constexpr (std::is_same_v<decltype(fnAct(entity)), bool>)
        return fnAct(entity) ? PLUGIN_ERROR_NONE : PLUGIN_ERROR_OUT_OF_RANGE;
    else
    {
        fnAct(entity);
        return PLUGIN_ERROR_NONE;
    }
}

template <typename TEntity, typename TAct> int32_t ActOnEntity(TEntity *pEntity, TAct &&fnAct)
{
    if (pEntity == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    return SetPluginError(RunAction(*pEntity, fnAct));
}

template <typename TEntity, typename TAct> int32_t ActOnEntityLocked(TEntity *pEntity, TAct &&fnAct)
{
    if (pEntity == nullptr)
        return SetPluginError(PLUGIN_ERROR_NO_SUCH_ENTITY);
    int32_t nCode;
    {
        CEntityLock lock(pEntity);
        nCode = RunAction(*pEntity, fnAct);
    }
    return SetPluginError(nCode);
}

// The same shapes by number, for the kinds plugins name most.
template <typename TValue, typename TGet> TValue ReadPlayer(int32_t nPlayer, TValue failure, TGet &&fnGet)
{
    return ReadEntity(World::FindPlayer(nPlayer), failure, fnGet);
}

template <typename TAct> int32_t ActOnPlayerLocked(int32_t nPlayer, TAct &&fnAct)
{
    return ActOnEntityLocked(World::FindPlayer(nPlayer), fnAct);
}

template <typename TValue, typename TGet> TValue ReadVehicle(int32_t nVehicle, TValue failure, TGet &&fnGet)
{
    return ReadEntity(World::FindVehicle(nVehicle), failure, fnGet);
}

// Without a lock: a change that raises events deleting the vehicle leaves
// it untouched afterwards, and the code is written last.
template <typename TAct> int32_t ActOnVehicle(int32_t nVehicle, TAct &&fnAct)
{
    return ActOnEntity(World::FindVehicle(nVehicle), fnAct);
}

template <typename TValue, typename TGet> TValue ReadPickup(int32_t nPickup, TValue failure, TGet &&fnGet)
{
    return ReadEntity(World::FindPickup(nPickup), failure, fnGet);
}

// Pickup setters raise no events.
template <typename TAct> int32_t ActOnPickup(int32_t nPickup, TAct &&fnAct)
{
    return ActOnEntity(World::FindPickup(nPickup), fnAct);
}
