/*
 * Keeps circular doubly linked lists around a sentinel, so no end needs special handling.
 * InitPoolList must run first. A non-null owner marks a link as listed, which makes repeated
 * linking or unlinking harmless.
 */
#include "server/refcounter/PoolLink.h"

void InitPoolList(SPoolLink &sentinel)
{
    sentinel.m_pOwner = nullptr;
    sentinel.m_pNext = &sentinel;
    sentinel.m_pPrevious = &sentinel;
}

bool IsPoolListEmpty(const SPoolLink &sentinel)
{
    return sentinel.m_pNext == &sentinel;
}

void LinkAtHead(SPoolLink &sentinel, SPoolLink &link, IRefCounter *pOwner)
{
    if (link.m_pOwner != nullptr)
        return;
    link.m_pOwner = pOwner;
    // The old head must be read before the sentinel is redirected.
    link.m_pNext = sentinel.m_pNext;
    link.m_pNext->m_pPrevious = &link;
    link.m_pPrevious = &sentinel;
    sentinel.m_pNext = &link;
}

void Unlink(SPoolLink &link)
{
    if (link.m_pOwner == nullptr)
        return;
    link.m_pPrevious->m_pNext = link.m_pNext;
    link.m_pNext->m_pPrevious = link.m_pPrevious;
    link.m_pOwner = nullptr;
    link.m_pNext = nullptr;
    link.m_pPrevious = nullptr;
}
