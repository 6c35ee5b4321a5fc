#pragma once

#include <cstdint>

// A uniform grid of cells over the ground plane. Every streamable entity sits
// in the cell of its position, so "what is near this point" visits a few
// cells instead of a whole pool. The grid answers with candidates only; every
// caller makes its own distance test. z plays no part.

// Embedded in each streamable entity. A cell's list is circular through its
// head, whose owner is null; a link in no cell has a null owner.
struct SGridLink
{
    void *pOwner = nullptr;
    SGridLink *pNext = nullptr;
    SGridLink *pPrev = nullptr;
};

class CSpatialGrid
{
public:
    // The callback's answer is ignored; it may remove or move the entity it
    // was given, never another entity of the same grid.
    using NearCallback = bool (*)(void *pOwner, void *pUser);

    static constexpr float kDefaultMinX = -2400.0f;
    static constexpr float kDefaultMinY = -2000.0f;
    static constexpr float kDefaultMaxX = 1600.0f;
    static constexpr float kDefaultMaxY = 2000.0f;
    // Bounds beyond this are taken as a mistake and replaced by the defaults.
    static constexpr float kBoundLimit = 4000.0f;
    static constexpr int32_t kMaxCells = 100;

    CSpatialGrid() = default;
    ~CSpatialGrid();
    CSpatialGrid(const CSpatialGrid &) = delete;
    CSpatialGrid &operator=(const CSpatialGrid &) = delete;

    void Init(float fMinX, float fMinY, float fMaxX, float fMaxY, int32_t nCellsX, int32_t nCellsY);

    int32_t CellX(float x) const;
    int32_t CellY(float y) const;
    SGridLink *Cell(int32_t nColumn, int32_t nRow) const;

    void Insert(void *pOwner, SGridLink *pLink, float x, float y);
    void Remove(SGridLink *pLink);
    void Move(void *pOwner, SGridLink *pLink, float x, float y);
    void ForEachNear(float x, float y, float r, NearCallback pfnCallback, void *pUser) const;

    float GetMinX() const { return m_fMinX; }
    float GetMinY() const { return m_fMinY; }
    float GetMaxX() const { return m_fMaxX; }
    float GetMaxY() const { return m_fMaxY; }
    float GetCellWidth() const { return m_fCellWidth; }
    float GetCellHeight() const { return m_fCellHeight; }
    int32_t GetCellsX() const { return m_nCellsX; }
    int32_t GetCellsY() const { return m_nCellsY; }

private:
    static int32_t CellIndex(float fCoord, float fMin, float fCellSize, int32_t nCells);
    void LinkFront(SGridLink *pHead, void *pOwner, SGridLink *pLink);

    float m_fMinX = 0.0f;
    float m_fMinY = 0.0f;
    float m_fMaxX = 0.0f;
    float m_fMaxY = 0.0f;
    float m_fCellWidth = 0.0f;
    float m_fCellHeight = 0.0f;
    int32_t m_nCellsX = 0;
    int32_t m_nCellsY = 0;
    SGridLink *m_pCells = nullptr;
};
