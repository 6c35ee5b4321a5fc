/*
 * Exercises CSpatialGrid through its public calls: bounds correction in Init, mapping of
 * coordinates to cells, and the linking, moving, removing and visiting of entities. An entity
 * carries its own SGridLink, so the tests put one in a small item struct and hand the grid both
 * pointers. Most checks read the grid back through ForEachNear with a callback that records ids,
 * so they pin the visiting order as well as the membership. Init has to run before entities can be
 * linked, and the last test fixes what happens without it.
 */
#include "server/world/SpatialGrid.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace
{

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The link lives inside the item and leads back to it through pOwner, so an item has to stay at
// its address for as long as it is linked.
struct SItem
{
    int nId;
    SGridLink link;
};

// Returning true lets the walk go on to the next entity; the ids pile up in the vector passed as
// pUser.
bool Record(void *pOwner, void *pUser)
{
    static_cast<std::vector<int> *>(pUser)->push_back(static_cast<SItem *>(pOwner)->nId);
    return true;
}

// Returns ids in the order of the walk, so comparing against a vector also checks that order.
std::vector<int> Near(const CSpatialGrid &grid, float x, float y, float r)
{
    std::vector<int> ids;
    grid.ForEachNear(x, y, r, Record, &ids);
    return ids;
}

class SpatialGridWorld : public testing::Test
{
protected:
    // 4000 units over 50 cells on both axes gives cells of 80 by 80, the size behind the cell
    // numbers in the tests below.
    void SetUp() override { m_Grid.Init(-2400, -2000, 1600, 2000, 50, 50); }
    CSpatialGrid m_Grid;
};

TEST(SpatialGridInit, BoundsAndCountsAreCorrected)
{
    struct SCase
    {
        float fMinX, fMinY, fMaxX, fMaxY;
        int32_t nCellsX, nCellsY;
        float fExpectMinX, fExpectMinY, fExpectMaxX, fExpectMaxY;
        int32_t nExpectCellsX, nExpectCellsY;
    };
    // Each axis is corrected on its own: -5000..5000 falls back to -2400..1600 while y keeps
    // -100..100. Cell counts are held to 1..100, so -5 becomes 1 and 500 becomes 100.
    const SCase cases[] = {
        {-2400, -2000, 1600, 2000, 50, 50, -2400, -2000, 1600, 2000, 50, 50},
        {0, 0, 0, 0, 0, 0, -2400, -2000, 1600, 2000, 1, 1},
        {-100, -100, 100, 100, -5, 500, -100, -100, 100, 100, 1, 100},
        {-5000, -100, 5000, 100, 10, 10, -2400, -100, 1600, 100, 10, 10},
        {1600, -100, -2400, 100, 10, 10, -2400, -100, 1600, 100, 10, 10}, // reversed x only
        {-kInf, -100, kInf, 100, 10, 10, -2400, -100, 1600, 100, 10, 10},
        {kNaN, -100, 100, kNaN, 10, 10, -2400, -2000, 1600, 2000, 10, 10}, // NaN resets its pair
        {-4000, -4000, 4000, 4000, 100, 100, -4000, -4000, 4000, 4000, 100, 100},
    };
    for (const SCase &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.fMinX << " " << c.fMinY << " " << c.fMaxX << " " << c.fMaxY << " "
                                        << c.nCellsX << " " << c.nCellsY);
        CSpatialGrid grid;
        grid.Init(c.fMinX, c.fMinY, c.fMaxX, c.fMaxY, c.nCellsX, c.nCellsY);
        EXPECT_EQ(grid.GetMinX(), c.fExpectMinX);
        EXPECT_EQ(grid.GetMinY(), c.fExpectMinY);
        EXPECT_EQ(grid.GetMaxX(), c.fExpectMaxX);
        EXPECT_EQ(grid.GetMaxY(), c.fExpectMaxY);
        EXPECT_EQ(grid.GetCellsX(), c.nExpectCellsX);
        EXPECT_EQ(grid.GetCellsY(), c.nExpectCellsY);
        // The size must follow from the corrected bounds and counts, not from the arguments given
        // to Init.
        EXPECT_EQ(grid.GetCellWidth(), (c.fExpectMaxX - c.fExpectMinX) / static_cast<float>(c.nExpectCellsX));
        EXPECT_EQ(grid.GetCellHeight(), (c.fExpectMaxY - c.fExpectMinY) / static_cast<float>(c.nExpectCellsY));
        EXPECT_NE(grid.Cell(0, 0), nullptr);
    }
}

TEST_F(SpatialGridWorld, CellsAreEightyUnitsAndCoordinatesClampToBorders)
{
    EXPECT_EQ(m_Grid.GetCellWidth(), 80.0f);
    EXPECT_EQ(m_Grid.GetCellHeight(), 80.0f);
    struct SCase
    {
        float fCoord;
        int32_t nColumn;
        int32_t nRow;
    };
    // One coordinate gives different columns and rows because the minimums differ: 1600 is 4000 /
    // 80 = 50 in x, clamped to 49, but 3600 / 80 = 45 in y. A cell owns its lower border, so -2320
    // is already in column 1. NaN lands in cell 0.
    const SCase cases[] = {
        {-2400.0f, 0, 0},  {-2320.5f, 0, 0},  {-2320.0f, 1, 0}, {-2000.0f, 5, 0},   {0.0f, 30, 25},
        {1600.0f, 49, 45}, {9999.0f, 49, 49}, {-9999.0f, 0, 0}, {kNaN, 0, 0},       {1e30f, 49, 49},
        {-1e30f, 0, 0},    {kInf, 49, 49},    {-kInf, 0, 0},    {1999.99f, 49, 49}, {2000.0f, 49, 49},
        {-1920.0f, 6, 1},  {-1920.01f, 5, 0},
    };
    for (const SCase &c : cases)
    {
        SCOPED_TRACE(c.fCoord);
        EXPECT_EQ(m_Grid.CellX(c.fCoord), c.nColumn);
        EXPECT_EQ(m_Grid.CellY(c.fCoord), c.nRow);
    }
    // Indexes are clamped per axis as well, so Cell returns a border cell for an index outside the
    // grid.
    EXPECT_EQ(m_Grid.Cell(-1, 60), m_Grid.Cell(0, 49));
    EXPECT_EQ(m_Grid.Cell(50, -3), m_Grid.Cell(49, 0));
    EXPECT_NE(m_Grid.Cell(1, 0), m_Grid.Cell(0, 1));
}

TEST_F(SpatialGridWorld, InsertRemoveAndMoveKeepOneLinkPerEntity)
{
    SItem a{1, {}};
    SItem b{2, {}};
    m_Grid.Insert(&a, &a.link, 0, 0);
    m_Grid.Insert(&b, &b.link, 5, 5);
    // A radius of 0 still covers the whole cell: (0, 0) and (5, 5) share cell (30, 25), and the
    // later insert comes first.
    EXPECT_EQ(Near(m_Grid, 0, 0, 0), (std::vector<int>{2, 1}));

    // Inserting a linked entity moves it rather than linking it twice.
    m_Grid.Insert(&a, &a.link, 500, 500);
    EXPECT_EQ(Near(m_Grid, 0, 0, 0), (std::vector<int>{2}));
    EXPECT_EQ(Near(m_Grid, 500, 500, 0), (std::vector<int>{1}));

    // Moving within its cell brings it to the front.
    m_Grid.Insert(&a, &a.link, 1, 1);
    EXPECT_EQ(Near(m_Grid, 0, 0, 0), (std::vector<int>{1, 2}));
    m_Grid.Move(&b, &b.link, 2, 2);
    EXPECT_EQ(Near(m_Grid, 0, 0, 0), (std::vector<int>{2, 1}));

    m_Grid.Remove(&b.link);
    // Remove resets the link, and an empty pOwner is the state in which the further removals below
    // change nothing.
    EXPECT_EQ(b.link.pOwner, nullptr);
    EXPECT_EQ(b.link.pNext, nullptr);
    m_Grid.Remove(&b.link); // harmless twice
    SItem never{3, {}};
    m_Grid.Remove(&never.link); // never linked
    EXPECT_EQ(Near(m_Grid, 0, 0, 0), (std::vector<int>{1}));

    // Move of an unlinked entity links it.
    m_Grid.Move(&b, &b.link, 0, 0);
    EXPECT_EQ(Near(m_Grid, 0, 0, 0), (std::vector<int>{2, 1}));
}

TEST_F(SpatialGridWorld, ForEachNearVisitsColumnsThenRowsNewestFirst)
{
    // Cell (30, 25) holds 0..79 x 0..79; neighbours one cell away on each side.
    SItem items[] = {{1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}, {6, {}}};
    m_Grid.Insert(&items[0], &items[0].link, 10, 10);   // (30, 25)
    m_Grid.Insert(&items[1], &items[1].link, 20, 20);   // (30, 25), newer
    m_Grid.Insert(&items[2], &items[2].link, -10, 90);  // (29, 26)
    m_Grid.Insert(&items[3], &items[3].link, -10, -10); // (29, 24)
    m_Grid.Insert(&items[4], &items[4].link, 150, 10);  // (31, 25)
    m_Grid.Insert(&items[5], &items[5].link, 250, 10);  // (33, 25): outside
    EXPECT_EQ(Near(m_Grid, 40, 40, 0), (std::vector<int>{2, 1}));
    // Square [-30, 110] x [-30, 110] covers columns 29..31 and rows 24..26;
    // no distance test, so the corners' whole cells count.
    EXPECT_EQ(Near(m_Grid, 40, 40, 70), (std::vector<int>{4, 3, 2, 1, 5}));
}

TEST_F(SpatialGridWorld, QueryPastTheEdgeMeetsEntitiesClampedIntoBorderCells)
{
    SItem far{1, {}};
    SItem edge{2, {}};
    m_Grid.Insert(&far, &far.link, 9000, kNaN); // column 49, row 0
    m_Grid.Insert(&edge, &edge.link, 1590, -1990);
    // The query point is clamped the same way, to column 49 and row 0, where both entities ended
    // up.
    EXPECT_EQ(Near(m_Grid, 1700, -2100, 10), (std::vector<int>{2, 1}));
    // This point is in column 48, row 1, diagonally next to the corner cell, so a radius of 0
    // misses both.
    EXPECT_EQ(Near(m_Grid, 1500, -1900, 0), (std::vector<int>{}));
}

struct SRemoveContext
{
    CSpatialGrid *pGrid;
    std::vector<int> seen;
};

// Unlinks or relinks the entity being visited, which overwrites its pNext. The walk can only go on
// if it has fetched the next link before making the call.
bool RemoveSelf(void *pOwner, void *pUser)
{
    SRemoveContext *pContext = static_cast<SRemoveContext *>(pUser);
    SItem *pItem = static_cast<SItem *>(pOwner);
    pContext->seen.push_back(pItem->nId);
    if (pItem->nId % 2 == 0)
        pContext->pGrid->Remove(&pItem->link);
    else
        pContext->pGrid->Move(pItem, &pItem->link, 1000, 1000); // far away
    return true;
}

TEST_F(SpatialGridWorld, CallbackMayRemoveOrMoveItsOwnEntity)
{
    SItem items[] = {{1, {}}, {2, {}}, {3, {}}, {4, {}}};
    for (SItem &item : items)
        m_Grid.Insert(&item, &item.link, 10, 10);
    SRemoveContext context{&m_Grid, {}};
    m_Grid.ForEachNear(10, 10, 0, RemoveSelf, &context);
    EXPECT_EQ(context.seen, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(Near(m_Grid, 10, 10, 0), (std::vector<int>{}));
    // 3 is visited before 1 and so moved first, which leaves 1 as the newer entry in the target
    // cell.
    EXPECT_EQ(Near(m_Grid, 1000, 1000, 0), (std::vector<int>{1, 3}));
}

TEST(SpatialGridUninitialised, EveryOperationDoesNothing)
{
    CSpatialGrid grid;
    SItem item{1, {}};
    EXPECT_EQ(grid.CellX(100), 0);
    EXPECT_EQ(grid.CellY(-100), 0);
    EXPECT_EQ(grid.Cell(0, 0), nullptr);
    // Without cells there is nothing to link into, so the link must stay unowned rather than claim
    // membership.
    grid.Insert(&item, &item.link, 0, 0);
    EXPECT_EQ(item.link.pOwner, nullptr);
    grid.Move(&item, &item.link, 0, 0);
    EXPECT_EQ(item.link.pOwner, nullptr);
    grid.Remove(&item.link);
    EXPECT_EQ(Near(grid, 0, 0, 1000), (std::vector<int>{}));
}

} // namespace
