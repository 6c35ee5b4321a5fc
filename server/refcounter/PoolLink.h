// The intrusive link every entity embeds for its pool's live list. Each pool
// embeds one sentinel; the list is circular through it, so an empty list is
// the sentinel pointing at itself. Entities link at the head, so a walk
// meets the newest first.
#pragma once

#include <utility>

#include "server/refcounter/EntityLock.h"
#include "server/refcounter/RefCounter.h"

struct SPoolLink
{
    IRefCounter *m_pOwner = nullptr; // empty while the link is in no list
    SPoolLink *m_pNext = nullptr;
    SPoolLink *m_pPrevious = nullptr;
};

// Makes the sentinel an empty list.
void InitPoolList(SPoolLink &sentinel);
bool IsPoolListEmpty(const SPoolLink &sentinel);
// Nothing when the link already has an owner.
void LinkAtHead(SPoolLink &sentinel, SPoolLink &link, IRefCounter *pOwner);
// Nothing when the link is in no list.
void Unlink(SPoolLink &link);

// Calls fnVisit(IRefCounter *) for every entity of the list, newest first.
// The entity visited and the one after it are locked across the call, so
// the visit may delete either of them (or raise events that do) and the
// walk still never reaches freed memory. Entities linked during the walk
// sit before the visited one and are not visited.
template <typename TVisit> void WalkPoolList(SPoolLink &sentinel, TVisit &&fnVisit)
{
    SPoolLink *pLink = sentinel.m_pNext;
    CEntityLock current(pLink != &sentinel ? pLink->m_pOwner : nullptr);
    while (pLink != &sentinel)
    {
        IRefCounter *pEntity = pLink->m_pOwner;
        // A locked entity stays linked until it is destroyed, so the next
        // link read now is still in the list when the visit returns.
        SPoolLink *pNext = pLink->m_pNext;
        CEntityLock next(pNext != &sentinel ? pNext->m_pOwner : nullptr);
        fnVisit(pEntity);
        // Unlocks the visited entity, then holds the next one.
        current = std::move(next);
        pLink = pNext;
    }
}
