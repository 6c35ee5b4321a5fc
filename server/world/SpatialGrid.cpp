#include "server/world/SpatialGrid.h"

#include <new>

CSpatialGrid::~CSpatialGrid()
{
    delete[] m_pCells;
}

static float BoundOrDefault(float fValue, float fDefault)
{
    // A NaN bound passes here and is caught by the ordering test after.
    if (fValue > CSpatialGrid::kBoundLimit || fValue < -CSpatialGrid::kBoundLimit)
        return fDefault;
    return fValue;
}

static int32_t ClampCount(int32_t nCount)
{
    if (nCount > CSpatialGrid::kMaxCells)
        return CSpatialGrid::kMaxCells;
    if (nCount < 1)
        return 1;
    return nCount;
}

void CSpatialGrid::Init(float fMinX, float fMinY, float fMaxX, float fMaxY, int32_t nCellsX, int32_t nCellsY)
{
    fMinX = BoundOrDefault(fMinX, kDefaultMinX);
    fMinY = BoundOrDefault(fMinY, kDefaultMinY);
    fMaxX = BoundOrDefault(fMaxX, kDefaultMaxX);
    fMaxY = BoundOrDefault(fMaxY, kDefaultMaxY);
    // Written as "not less than" so that a NaN bound also resets the pair:
    // a NaN cell size would map every point through an undefined conversion.
    if (!(fMinX < fMaxX))
    {
        fMinX = kDefaultMinX;
        fMaxX = kDefaultMaxX;
    }
    if (!(fMinY < fMaxY))
    {
        fMinY = kDefaultMinY;
        fMaxY = kDefaultMaxY;
    }
    m_fMinX = fMinX;
    m_fMinY = fMinY;
    m_fMaxX = fMaxX;
    m_fMaxY = fMaxY;
    m_nCellsX = ClampCount(nCellsX);
    m_nCellsY = ClampCount(nCellsY);
    m_fCellWidth = (m_fMaxX - m_fMinX) / static_cast<float>(m_nCellsX);
    m_fCellHeight = (m_fMaxY - m_fMinY) / static_cast<float>(m_nCellsY);

    // A second Init would orphan the links of the old array; the grid is
    // initialised once, right after construction.
    delete[] m_pCells;
    const int32_t nCells = m_nCellsX * m_nCellsY;
    m_pCells = new (std::nothrow) SGridLink[nCells];
    if (m_pCells == nullptr)
        return; // without cells the grid ignores every operation
    for (int32_t i = 0; i < nCells; ++i)
    {
        m_pCells[i].pNext = &m_pCells[i];
        m_pCells[i].pPrev = &m_pCells[i];
    }
}

int32_t CSpatialGrid::CellIndex(float fCoord, float fMin, float fCellSize, int32_t nCells)
{
    // Range-test the quotient in floating point: converting a NaN or a value
    // beyond int32 to an integer is undefined.
    const float fCell = (fCoord - fMin) / fCellSize;
    if (!(fCell >= 0.0f))
        return 0;
    if (fCell >= static_cast<float>(nCells))
        return nCells - 1;
    return static_cast<int32_t>(fCell);
}

int32_t CSpatialGrid::CellX(float x) const
{
    if (m_pCells == nullptr)
        return 0;
    return CellIndex(x, m_fMinX, m_fCellWidth, m_nCellsX);
}

int32_t CSpatialGrid::CellY(float y) const
{
    if (m_pCells == nullptr)
        return 0;
    return CellIndex(y, m_fMinY, m_fCellHeight, m_nCellsY);
}

SGridLink *CSpatialGrid::Cell(int32_t nColumn, int32_t nRow) const
{
    if (m_pCells == nullptr)
        return nullptr;
    if (nColumn < 0)
        nColumn = 0;
    else if (nColumn >= m_nCellsX)
        nColumn = m_nCellsX - 1;
    if (nRow < 0)
        nRow = 0;
    else if (nRow >= m_nCellsY)
        nRow = m_nCellsY - 1;
    return &m_pCells[nColumn + nRow * m_nCellsX];
}

void CSpatialGrid::LinkFront(SGridLink *pHead, void *pOwner, SGridLink *pLink)
{
    pLink->pOwner = pOwner;
    pLink->pPrev = pHead;
    pLink->pNext = pHead->pNext;
    pHead->pNext->pPrev = pLink;
    pHead->pNext = pLink;
}

void CSpatialGrid::Insert(void *pOwner, SGridLink *pLink, float x, float y)
{
    if (m_pCells == nullptr)
        return;
    if (pLink->pOwner != nullptr)
        Remove(pLink);
    LinkFront(Cell(CellX(x), CellY(y)), pOwner, pLink);
}

void CSpatialGrid::Remove(SGridLink *pLink)
{
    if (m_pCells == nullptr || pLink->pOwner == nullptr)
        return;
    pLink->pPrev->pNext = pLink->pNext;
    pLink->pNext->pPrev = pLink->pPrev;
    pLink->pOwner = nullptr;
    pLink->pNext = nullptr;
    pLink->pPrev = nullptr;
}

void CSpatialGrid::Move(void *pOwner, SGridLink *pLink, float x, float y)
{
    Insert(pOwner, pLink, x, y);
}

void CSpatialGrid::ForEachNear(float x, float y, float r, NearCallback pfnCallback, void *pUser) const
{
    if (m_pCells == nullptr)
        return;
    const int32_t nFirstColumn = CellX(x - r);
    const int32_t nLastColumn = CellX(x + r);
    const int32_t nFirstRow = CellY(y - r);
    const int32_t nLastRow = CellY(y + r);
    for (int32_t nColumn = nFirstColumn; nColumn <= nLastColumn; ++nColumn)
    {
        for (int32_t nRow = nFirstRow; nRow <= nLastRow; ++nRow)
        {
            SGridLink *pHead = &m_pCells[nColumn + nRow * m_nCellsX];
            SGridLink *pLink = pHead->pNext;
            while (pLink != pHead)
            {
                // Read on before the callback: it may unlink the entity it is given.
                SGridLink *pNext = pLink->pNext;
                pfnCallback(pLink->pOwner, pUser);
                pLink = pNext;
            }
        }
    }
}
