// An object's timed motion over a server object whose clock the test sets:
// moves and rotations that run across the wrap of the 32-bit millisecond
// clock keep interpolating and end at their targets, as they do elsewhere.
#include "../core/TestServer.h"
#include "server/core/Globals.h"
#include "server/platform/Time.h"
#include "server/world/Object.h"
#include "server/world/ObjectPool.h"
#include "server/world/Streamer.h"

#include <gtest/gtest.h>

namespace
{
uint32_t g_nNow = 0;
uint32_t InjectedNow()
{
    return g_nNow;
}

class ObjectMotionTest : public ::testing::Test
{
protected:
    class CObjectServer : public CTestServer
    {
    public:
        CObjectServer()
        {
            m_pStreamer = new CStreamer();
            AttachObjectsToStreamer(m_pStreamer);
            m_pObjectPool = new CObjectPool();
        }
    };

    ObjectMotionTest() : m_pPrevious(g_pServer)
    {
        SetTickSource(InjectedNow);
        m_pServer = new CObjectServer();
        g_pServer = m_pServer;
    }
    ~ObjectMotionTest() override
    {
        delete m_pServer;
        g_pServer = m_pPrevious;
        SetTickSource(nullptr);
    }

    // Sets the clock and runs the object step of a tick.
    void TickAt(uint32_t nNow)
    {
        g_nNow = nNow;
        m_pServer->UpdateTime();
        m_pServer->GetObjectPool()->Process();
    }

    CObject &Object(int32_t nId) { return *m_pServer->GetObjectPool()->Get(static_cast<uint32_t>(nId)); }

    CServer *m_pServer;
    CServer *m_pPrevious;
};

// The clock value at which the motion starts.
class ObjectMotionAcrossTheWrap : public ObjectMotionTest, public ::testing::WithParamInterface<uint32_t>
{
};

TEST_P(ObjectMotionAcrossTheWrap, MoveAndRotationInterpolateAndEnd)
{
    const uint32_t nStart = GetParam();
    TickAt(nStart);
    const int32_t nId = m_pServer->GetObjectPool()->Create(1000, 0, 0.0f, 0.0f, 10.0f, 255);
    ASSERT_GE(nId, 0);
    CObject &object = Object(nId);
    object.MoveTo(100.0f, 0.0f, 10.0f, 1000);
    object.RotateTo(CQuaternion(0.0f, 0.0f, 1.0f, 0.0f), 1000);
    EXPECT_TRUE(object.IsMoving());
    EXPECT_TRUE(object.IsRotating());

    TickAt(nStart + 250);
    EXPECT_FLOAT_EQ(object.GetPosition().x, 25.0f);
    EXPECT_TRUE(object.IsMoving());
    TickAt(nStart + 500);
    EXPECT_FLOAT_EQ(object.GetPosition().x, 50.0f);
    const CQuaternion &quatHalf = object.GetRotation();
    EXPECT_NEAR(quatHalf.z, 0.70710678f, 1e-5f);
    EXPECT_NEAR(quatHalf.w, 0.70710678f, 1e-5f);
    EXPECT_TRUE(object.IsRotating());

    // The tick ends both at their end time.
    TickAt(nStart + 1000);
    EXPECT_FALSE(object.IsMoving());
    EXPECT_FALSE(object.IsRotating());
    EXPECT_EQ(object.GetPosition().x, 100.0f);
    EXPECT_EQ(object.GetRotation().z, 1.0f);
    EXPECT_EQ(object.GetRotation().w, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Clock, ObjectMotionAcrossTheWrap,
                         // far from the wrap, ending after it, one before it, at it
                         ::testing::Values(1000000u, 0xFFFFFE00u, 0xFFFFFFFFu, 0u));

// A move by an offset during a move that crosses the wrap adds to the pending
// target; one after it has ended starts from the reached position.
TEST_F(ObjectMotionTest, MoveByAcrossTheWrapAddsToThePendingTarget)
{
    TickAt(0xFFFFFF00u);
    const int32_t nId = m_pServer->GetObjectPool()->Create(1000, 0, 0.0f, 0.0f, 10.0f, 255);
    ASSERT_GE(nId, 0);
    CObject &object = Object(nId);
    object.MoveBy(1.0f, 0.0f, 0.0f, 512);
    TickAt(0xFFFFFFF0u);
    object.MoveBy(1.0f, 0.0f, 0.0f, 512);
    TickAt(0x00000300u);
    EXPECT_FALSE(object.IsMoving());
    EXPECT_EQ(object.GetPosition().x, 2.0f);
    object.MoveBy(1.0f, 0.0f, 0.0f, 100);
    TickAt(0x00000400u);
    EXPECT_EQ(object.GetPosition().x, 3.0f);
}
} // namespace
