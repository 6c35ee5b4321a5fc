// An object's timed motion to the bit, its grid cell, and the pool's limits
// and deferred deletion, in process: a server object with its defaults, a
// streamer (no players, so nothing is sent) and the clock set by hand.
#include "server/world/ObjectPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "server/core/Globals.h"
#include "server/world/Streamer.h"
#include "tests/unit/core/TestServer.h"
#include "tests/unit/plugin/PluginTestSupport.h"

namespace
{
// Checks server-side objects that move by time, using a server whose clock each test sets
// directly. The fixture installs that server as the global one and registers a plugin callback
// that logs pool changes. Tests create objects through the pool, start a motion, advance the
// clock, and then either read the object or run Process, since both can bring its state up to
// date. Which of the two comes first matters, because a read alone can move the object to another
// grid cell or end its motion.
class CObjectTestServer : public CTestServer
{
public:
    CObjectTestServer()
    {
        // Objects are entered in the streamer's grid, so the streamer is made before the pool and
        // deleted after it.
        m_pStreamer = new CStreamer();
        m_pObjectPool = new CObjectPool();
    }
    ~CObjectTestServer()
    {
        delete m_pObjectPool;
        m_pObjectPool = nullptr;
        delete m_pStreamer;
        m_pStreamer = nullptr;
    }
    void SetTime(uint32_t nTime) { m_nCurrentTime = nTime; }
};

// Global because the plugin callback is a plain function with no context argument; the fixture
// clears it for each test.
std::vector<int32_t> g_vecPoolChanges;

void RecordPoolChange(int32_t nKind, int32_t nId, int32_t bDeleted)
{
    // Packs one event into a number: kind 2, id 0, deleted 1 gives 20001. Ids from 1000 up run
    // into the kind's digits.
    g_vecPoolChanges.push_back(nKind * 10000 + nId * 10 + bDeleted);
}

class ObjectTest : public testing::Test
{
protected:
    ObjectTest() : m_pPrevious(g_pServer)
    {
        g_pServer = &m_Server;
        g_vecPoolChanges.clear();
        m_Host.AddPlugin("recorder").OnEntityPoolChange = RecordPoolChange;
    }
    ~ObjectTest() override { g_pServer = m_pPrevious; }

    CObject &Create(float fX, float fY, float fZ)
    {
        // Needs a free slot: a full pool returns -1, and the looked-up object is dereferenced
        // unchecked.
        int32_t nId = Pool().Create(1, 0, fX, fY, fZ, 255);
        return *Pool().Get(static_cast<uint32_t>(nId));
    }
    CObjectPool &Pool() { return *m_Server.GetObjectPool(); }
    // Whether the object's grid cell is the one of (x, y).
    bool IsInCellOf(CObject &object, float fX, float fY)
    {
        bool bFound = false;
        // The callback captures nothing, so the object sought and the result flag travel through
        // its user pointer.
        struct SFind
        {
            CObject *pObject;
            bool *pbFound;
        } find{&object, &bFound};
        m_Server.GetStreamer()->GetObjectGrid()->ForEachNear(
            fX, fY, 0.0f,
            [](void *pOwner, void *pUser) {
                SFind *pFind = static_cast<SFind *>(pUser);
                *pFind->pbFound = *pFind->pbFound || pOwner == pFind->pObject;
                return true;
            },
            &find);
        return bFound;
    }

    // Declared before the host and so destroyed after it: the recorder is gone by the time the
    // server deletes its pool.
    CObjectTestServer m_Server;
    CServer *m_pPrevious;
    CPublishedHost m_Host;
};

void ExpectPosition(const CVector &vec, float fX, float fY, float fZ)
{
    // Exact comparison without tolerance, so a change in the order of the float arithmetic can
    // fail these tests.
    EXPECT_EQ(vec.x, fX);
    EXPECT_EQ(vec.y, fY);
    EXPECT_EQ(vec.z, fZ);
}
} // namespace

TEST_F(ObjectTest, MoveIsInterpolatedWhenReadAndFinishedAtItsEnd)
{
    m_Server.SetTime(1000);
    CObject &object = Create(0.0f, 0.0f, 0.0f);
    object.MoveTo(1000.0f, -500.0f, 30.0f, 70000);
    EXPECT_TRUE(object.IsMoving());
    // Halfway through 70000 ms (more than the 16 bits the clients are told).
    m_Server.SetTime(1000 + 35000);
    ExpectPosition(object.GetPosition(), 500.0f, -250.0f, 15.0f);
    // No tick has run, so it is the GetPosition call above that moved the object to its new cell.
    EXPECT_TRUE(IsInCellOf(object, 500.0f, -250.0f));
    EXPECT_FALSE(IsInCellOf(object, 0.0f, 0.0f));
    m_Server.SetTime(1000 + 70000);
    ExpectPosition(object.GetPosition(), 1000.0f, -500.0f, 30.0f);
    EXPECT_FALSE(object.IsMoving());
}

TEST_F(ObjectTest, MoveByDuringAMoveAddsToThePendingTarget)
{
    m_Server.SetTime(5000);
    CObject &object = Create(10.0f, 20.0f, 30.0f);
    object.MoveBy(1.0f, 0.0f, 0.0f, 1000);
    m_Server.SetTime(5500);
    // At 5500 the object is at x 10.5 with 11 pending. The offset adds to 11, giving 12; adding to
    // the current position would give 11.5.
    object.MoveBy(1.0f, 0.0f, 0.0f, 1000);
    m_Server.SetTime(6500);
    ExpectPosition(object.GetPosition(), 12.0f, 20.0f, 30.0f);
    // After the end a new offset starts from the position reached.
    object.MoveBy(0.0f, 0.0f, -5.0f, 0);
    // A duration of 0 applies the offset at once, without the clock advancing.
    ExpectPosition(object.GetPosition(), 12.0f, 20.0f, 25.0f);
}

TEST_F(ObjectTest, PlacementsAndTargetsAreClampedButCreationIsNot)
{
    m_Server.SetTime(100);
    CObject &object = Create(5000.0f, 0.0f, -500.0f);
    ExpectPosition(object.GetPosition(), 5000.0f, 0.0f, -500.0f);
    object.MoveTo(-9000.0f, 9000.0f, NAN, 1000);
    m_Server.SetTime(1100);
    // The target is clamped per axis, -9000 to -2350 and 9000 to 1950, and the NaN height becomes
    // 0.
    ExpectPosition(object.GetPosition(), -2350.0f, 1950.0f, 0.0f);
    object.SetPosition(0.0f, -3000.0f, 30000.0f);
    ExpectPosition(object.GetPosition(), 0.0f, -1950.0f, 20000.0f);
}

TEST_F(ObjectTest, MotionAcrossTheWrapOfTheMillisecondClock)
{
    m_Server.SetTime(0xFFFFFF00u);
    CObject &object = Create(0.0f, 0.0f, 0.0f);
    object.MoveTo(100.0f, 0.0f, 0.0f, 512);
    // The sum wraps to 0 and the end time is 256, below the start. Unsigned subtraction still
    // gives 256 of 512 ms elapsed, hence x 50.
    m_Server.SetTime(0xFFFFFF00u + 256);
    EXPECT_TRUE(object.IsMoving());
    ExpectPosition(object.GetPosition(), 50.0f, 0.0f, 0.0f);
    m_Server.SetTime(0xFFFFFF00u + 512);
    object.Process();
    EXPECT_FALSE(object.IsMoving());
    ExpectPosition(object.GetPosition(), 100.0f, 0.0f, 0.0f);
}

TEST_F(ObjectTest, TickRefreshesAMoveEvery300MsAndFinishesARotationOnlyAtItsEnd)
{
    m_Server.SetTime(0);
    CObject &object = Create(0.0f, 0.0f, 0.0f);
    object.MoveTo(1000.0f, 0.0f, 0.0f, 1000);
    object.RotateTo(CQuaternion(0.0f, 0.0f, 1.0f, 0.0f), 1000);
    m_Server.SetTime(300);
    Pool().Process();
    // Exactly 300 ms is not enough for a refresh; 301 is. The test avoids GetPosition, as that
    // read would update the cell itself.
    EXPECT_TRUE(IsInCellOf(object, 0.0f, 0.0f));
    m_Server.SetTime(301);
    Pool().Process();
    EXPECT_TRUE(IsInCellOf(object, 301.0f, 0.0f));
    EXPECT_TRUE(object.IsRotating());
    m_Server.SetTime(1000);
    Pool().Process();
    // Neither position nor rotation has been read, so the tick alone must have ended both motions.
    EXPECT_FALSE(object.IsMoving());
    EXPECT_FALSE(object.IsRotating());
    EXPECT_TRUE(IsInCellOf(object, 1000.0f, 0.0f));
}

TEST_F(ObjectTest, RotationsAreSlerpedAndRotateByAppliesAfterThePendingTarget)
{
    m_Server.SetTime(0);
    CObject &object = Create(0.0f, 0.0f, 0.0f);
    const CQuaternion r(0.0f, 0.0f, 0.6f, 0.8f);
    const CQuaternion q(0.6f, 0.0f, 0.0f, 0.8f);
    object.RotateTo(r, 1000);
    m_Server.SetTime(400);
    CQuaternion expected;
    // 400 of 1000 ms gives the fraction 0.4. Computing the expectation with the same Slerp allows
    // an exact comparison.
    expected.Slerp(CQuaternion(), r, 0.4f);
    const CQuaternion &now = object.GetRotation();
    EXPECT_EQ(now.x, expected.x);
    EXPECT_EQ(now.z, expected.z);
    EXPECT_EQ(now.w, expected.w);

    object.RotateBy(q, 1000);
    m_Server.SetTime(1400);
    CQuaternion target = r;
    // The factors turn about different axes, so their order matters: swapping them would flip the
    // sign of y.
    target.Multiply(q);
    const CQuaternion &end = object.GetRotation();
    EXPECT_EQ(end.x, target.x);
    EXPECT_EQ(end.y, target.y);
    EXPECT_EQ(end.z, target.z);
    EXPECT_EQ(end.w, target.w);

    // No time: stored as given, not of unit length.
    object.RotateTo(CQuaternion(1.0f, 2.0f, 3.0f, 4.0f), -5);
    EXPECT_FALSE(object.IsRotating());
    EXPECT_EQ(object.GetRotation().w, 4.0f);
    EXPECT_EQ(object.GetRotation().y, 2.0f);
}

TEST_F(ObjectTest, PoolLimitAndLookUps)
{
    for (uint32_t n = 0; n < OBJECT_POOL_SIZE; ++n)
        ASSERT_EQ(Pool().Create(1, 0, 0.0f, 0.0f, 0.0f, 255), static_cast<int32_t>(n));
    EXPECT_EQ(Pool().Create(1, 0, 0.0f, 0.0f, 0.0f, 255), -1);
    // One event per successful create; the refused one adds none.
    EXPECT_EQ(g_vecPoolChanges.size(), OBJECT_POOL_SIZE);
    // Every slot is occupied here, so null means the index is out of range, not that a slot is
    // empty.
    EXPECT_EQ(Pool().Get(3000), nullptr);
    EXPECT_EQ(Pool().Get(65535), nullptr);
    EXPECT_FALSE(Pool().Delete(3000));
    EXPECT_TRUE(Pool().Delete(41));
    EXPECT_EQ(Pool().Get(41), nullptr);
    // Slot 41 is the only free one, so its id must be handed out again.
    EXPECT_EQ(Pool().Create(1, 0, 0.0f, 0.0f, 0.0f, 255), 41);
}

TEST_F(ObjectTest, LockedObjectIsDestroyedByItsLastUnlockAndIgnoresChangesMeanwhile)
{
    m_Server.SetTime(0);
    CObject &object = Create(1.0f, 2.0f, 3.0f);
    // Drops the creation event so that only deletion events are counted below.
    g_vecPoolChanges.clear();
    object.Lock();
    // Deleting a locked object returns false and only marks it; repeating the call changes
    // nothing.
    EXPECT_FALSE(Pool().Delete(0));
    EXPECT_FALSE(Pool().Delete(0));
    EXPECT_EQ(Pool().Get(0), &object);
    object.SetPosition(9.0f, 9.0f, 9.0f);
    object.SetAlpha(1, 0);
    ExpectPosition(object.GetPosition(), 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(object.GetAlpha(), 255);
    EXPECT_TRUE(g_vecPoolChanges.empty());
    // True means this unlock destroyed the object. The reference dangles from here on, so the
    // remaining checks go through the pool.
    EXPECT_TRUE(object.Unlock());
    EXPECT_EQ(Pool().Get(0), nullptr);
    // Two Delete calls and one unlock yield a single deletion event, sent at the actual
    // destruction.
    EXPECT_EQ(g_vecPoolChanges, (std::vector<int32_t>{2 * 10000 + 0 + 1}));
}
