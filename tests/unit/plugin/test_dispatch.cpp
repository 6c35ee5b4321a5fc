#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

#include "PluginTestSupport.h"

namespace
{
// What the stand-in plugins saw and what they do. Plugin 0 deletes the
// target entity (when there is one) during its call.
struct SScript
{
    int anCalls[3] = {};
    int32_t anFirstArgument[3] = {-99, -99, -99};
    // Length of the destroyed list on entry to the call; 0 for plugin 1 proves that an entity
    // deleted by plugin 0 is still alive at that moment.
    size_t anDestroyedAtCall[3] = {};
    uint8_t anAnswer[3] = {1, 1, 1};
    IRefCounter *pDeleteTarget = nullptr;
    std::vector<int32_t> *pvecDestroyed = nullptr;
};
// Global because the callback table holds plain function pointers, which can't carry any state of
// their own.
SScript g_Script;

template <typename TArg> int32_t FirstNumber(TArg arg)
{
    if constexpr (std::is_integral_v<TArg>)
        return static_cast<int32_t>(arg);
    else
        return -98;
}

// A callback of any slot's signature, standing for plugin N.
template <int N, typename TCallback> struct SStandIn;
// Takes the slot's function pointer type apart into result and parameters, so one Call body fits
// all signatures. N has to be a template argument because the slot dictates the parameters; each N
// yields its own function and thus its own index into g_Script.
template <int N, typename TResult, typename... TArgs> struct SStandIn<N, TResult (*)(TArgs...)>
{
    static TResult Call(TArgs... args)
    {
        ++g_Script.anCalls[N];
        // std::get<0> on an empty tuple does not compile, so slots without parameters must skip
        // this at compile time.
        if constexpr (sizeof...(TArgs) > 0)
            g_Script.anFirstArgument[N] = FirstNumber(std::get<0>(std::tuple<TArgs...>(args...)));
        g_Script.anDestroyedAtCall[N] = g_Script.pvecDestroyed->size();
        // Whether Delete destroys at once or only marks depends on the locks held at this moment,
        // which is what the tests measure.
        if (N == 0 && g_Script.pDeleteTarget != nullptr)
            g_Script.pDeleteTarget->Delete();
        if constexpr (!std::is_void_v<TResult>)
            return g_Script.anAnswer[N];
    }
};

template <auto pSlot> void SetStandIn(PluginCallbackTable &callbacks, int nPlugin)
{
    using TCallback = std::remove_reference_t<decltype(callbacks.*pSlot)>;
    if (nPlugin == 0)
        callbacks.*pSlot = &SStandIn<0, TCallback>::Call;
    else
        callbacks.*pSlot = &SStandIn<1, TCallback>::Call;
}

// The entities of one event: numbers chosen so each kind is recognisable.
struct SEntities
{
    // The entities are not freed by this struct: it has no destructor, and theirs is protected, so
    // they end only through Delete or the release of a last lock. Each number later identifies its
    // entity both in the callbacks and in the destroyed list.
    explicit SEntities(std::vector<int32_t> *pvecDestroyed)
        : pPlayer(new CTestEntity(5, pvecDestroyed)), pSecond(new CTestEntity(6, pvecDestroyed)),
          pThing(new CTestEntity(700, pvecDestroyed))
    {
    }
    CTestEntity *pPlayer;
    CTestEntity *pSecond; // killer, recipient, spectate target
    CTestEntity *pThing;  // vehicle, object, pickup or checkpoint
};

// The values index apEntities in the deletion test, so both must keep the same order.
enum class ETarget
{
    Player,
    Second,
    Thing,
};

// One event with one of its entities chosen for deletion. An event with two entities appears
// twice, since each can be locked differently: PlayerDeath stops when the player is deleted but
// goes on when the killer is.
struct SStopCase
{
    const char *szSlot;
    void (*pfnSet)(PluginCallbackTable &, int);
    std::function<void(CPluginHost &, SEntities &)> fnRaise;
    ETarget eDeleted;
    // Whether plugin 1 still receives the event after plugin 0 deleted it.
    bool bSecondCalled;
    // The number in the event's first parameter, not that of the deleted entity: PlayerDeath with
    // the killer deleted still expects 5.
    int32_t nFirstArgument;
};

using H = CPluginHost;
using E = SEntities;

// Every event with an entity: the pass's reaction when the first plugin
// deletes one of its entities.
const SStopCase g_aStopCases[] = {
    {"ClientScriptData", SetStandIn<&PluginCallbackTable::OnClientScriptData>,
     [](H &h, E &e) { h.OnClientScriptData(e.pPlayer, nullptr, 0); }, ETarget::Player, true, 5},
    {"PlayerConnect", SetStandIn<&PluginCallbackTable::OnPlayerConnect>,
     [](H &h, E &e) { h.OnPlayerConnect(e.pPlayer); }, ETarget::Player, false, 5},
    {"PlayerDisconnect", SetStandIn<&PluginCallbackTable::OnPlayerDisconnect>,
     [](H &h, E &e) { h.OnPlayerDisconnect(e.pPlayer, 1); }, ETarget::Player, false, 5},
    {"PlayerRequestClass", SetStandIn<&PluginCallbackTable::OnPlayerRequestClass>,
     [](H &h, E &e) { h.OnPlayerRequestClass(e.pPlayer, -1); }, ETarget::Player, false, 5},
    {"PlayerRequestSpawn", SetStandIn<&PluginCallbackTable::OnPlayerRequestSpawn>,
     [](H &h, E &e) { h.OnPlayerRequestSpawn(e.pPlayer); }, ETarget::Player, false, 5},
    {"PlayerSpawn", SetStandIn<&PluginCallbackTable::OnPlayerSpawn>, [](H &h, E &e) { h.OnPlayerSpawn(e.pPlayer); },
     ETarget::Player, false, 5},
    {"PlayerDeath", SetStandIn<&PluginCallbackTable::OnPlayerDeath>,
     [](H &h, E &e) { h.OnPlayerDeath(e.pPlayer, e.pSecond, 3, 4); }, ETarget::Player, false, 5},
    {"PlayerDeath killer", SetStandIn<&PluginCallbackTable::OnPlayerDeath>,
     [](H &h, E &e) { h.OnPlayerDeath(e.pPlayer, e.pSecond, 3, 4); }, ETarget::Second, true, 5},
    {"PlayerUpdate", SetStandIn<&PluginCallbackTable::OnPlayerUpdate>,
     [](H &h, E &e) { h.OnPlayerUpdate(e.pPlayer, 0); }, ETarget::Player, false, 5},
    {"PlayerRequestEnterVehicle player", SetStandIn<&PluginCallbackTable::OnPlayerRequestEnterVehicle>,
     [](H &h, E &e) { h.OnPlayerRequestEnterVehicle(e.pPlayer, e.pThing, 0); }, ETarget::Player, false, 5},
    {"PlayerRequestEnterVehicle vehicle", SetStandIn<&PluginCallbackTable::OnPlayerRequestEnterVehicle>,
     [](H &h, E &e) { h.OnPlayerRequestEnterVehicle(e.pPlayer, e.pThing, 0); }, ETarget::Thing, false, 5},
    {"PlayerEnterVehicle", SetStandIn<&PluginCallbackTable::OnPlayerEnterVehicle>,
     [](H &h, E &e) { h.OnPlayerEnterVehicle(e.pPlayer, e.pThing, 1); }, ETarget::Thing, false, 5},
    {"PlayerEnterVehicle player", SetStandIn<&PluginCallbackTable::OnPlayerEnterVehicle>,
     [](H &h, E &e) { h.OnPlayerEnterVehicle(e.pPlayer, e.pThing, 1); }, ETarget::Player, false, 5},
    {"PlayerExitVehicle", SetStandIn<&PluginCallbackTable::OnPlayerExitVehicle>,
     [](H &h, E &e) { h.OnPlayerExitVehicle(e.pPlayer, e.pThing); }, ETarget::Player, false, 5},
    {"PlayerExitVehicle vehicle", SetStandIn<&PluginCallbackTable::OnPlayerExitVehicle>,
     [](H &h, E &e) { h.OnPlayerExitVehicle(e.pPlayer, e.pThing); }, ETarget::Thing, false, 5},
    {"PlayerNameChange", SetStandIn<&PluginCallbackTable::OnPlayerNameChange>,
     [](H &h, E &e) { h.OnPlayerNameChange(e.pPlayer, "a", "b"); }, ETarget::Player, true, 5},
    {"PlayerStateChange", SetStandIn<&PluginCallbackTable::OnPlayerStateChange>,
     [](H &h, E &e) { h.OnPlayerStateChange(e.pPlayer, 0, 1); }, ETarget::Player, false, 5},
    {"PlayerSyncByteChange", SetStandIn<&PluginCallbackTable::OnPlayerSyncByteChange>,
     [](H &h, E &e) { h.OnPlayerSyncByteChange(e.pPlayer, 0, 1); }, ETarget::Player, false, 5},
    {"PlayerSyncFlag0Change", SetStandIn<&PluginCallbackTable::OnPlayerSyncFlag0Change>,
     [](H &h, E &e) { h.OnPlayerSyncFlag0Change(e.pPlayer, 1); }, ETarget::Player, false, 5},
    {"PlayerSyncFlag1Change", SetStandIn<&PluginCallbackTable::OnPlayerSyncFlag1Change>,
     [](H &h, E &e) { h.OnPlayerSyncFlag1Change(e.pPlayer, 1); }, ETarget::Player, false, 5},
    {"PlayerKeysChange", SetStandIn<&PluginCallbackTable::OnPlayerKeysChange>,
     [](H &h, E &e) { h.OnPlayerKeysChange(e.pPlayer, 0, 1); }, ETarget::Player, false, 5},
    {"PlayerClientFlagSet", SetStandIn<&PluginCallbackTable::OnPlayerClientFlagSet>,
     [](H &h, E &e) { h.OnPlayerClientFlagSet(e.pPlayer); }, ETarget::Player, false, 5},
    {"PlayerClientFlagCleared", SetStandIn<&PluginCallbackTable::OnPlayerClientFlagCleared>,
     [](H &h, E &e) { h.OnPlayerClientFlagCleared(e.pPlayer); }, ETarget::Player, false, 5},
    {"PlayerAwayChange", SetStandIn<&PluginCallbackTable::OnPlayerAwayChange>,
     [](H &h, E &e) { h.OnPlayerAwayChange(e.pPlayer, true); }, ETarget::Player, false, 5},
    {"PlayerChat", SetStandIn<&PluginCallbackTable::OnPlayerChat>, [](H &h, E &e) { h.OnPlayerChat(e.pPlayer, "hi"); },
     ETarget::Player, false, 5},
    {"PlayerCommand", SetStandIn<&PluginCallbackTable::OnPlayerCommand>,
     [](H &h, E &e) { h.OnPlayerCommand(e.pPlayer, "/x"); }, ETarget::Player, false, 5},
    {"PlayerPrivateMessage", SetStandIn<&PluginCallbackTable::OnPlayerPrivateMessage>,
     [](H &h, E &e) { h.OnPlayerPrivateMessage(e.pPlayer, e.pSecond, "psst"); }, ETarget::Player, false, 5},
    {"PlayerPrivateMessage recipient", SetStandIn<&PluginCallbackTable::OnPlayerPrivateMessage>,
     [](H &h, E &e) { h.OnPlayerPrivateMessage(e.pPlayer, e.pSecond, "psst"); }, ETarget::Second, true, 5},
    {"KeyBindDown", SetStandIn<&PluginCallbackTable::OnKeyBindDown>, [](H &h, E &e) { h.OnKeyBindDown(e.pPlayer, 3); },
     ETarget::Player, false, 5},
    {"KeyBindUp", SetStandIn<&PluginCallbackTable::OnKeyBindUp>, [](H &h, E &e) { h.OnKeyBindUp(e.pPlayer, 3); },
     ETarget::Player, false, 5},
    {"PlayerSpectate", SetStandIn<&PluginCallbackTable::OnPlayerSpectate>,
     [](H &h, E &e) { h.OnPlayerSpectate(e.pPlayer, e.pSecond); }, ETarget::Player, false, 5},
    {"PlayerSpectate target", SetStandIn<&PluginCallbackTable::OnPlayerSpectate>,
     [](H &h, E &e) { h.OnPlayerSpectate(e.pPlayer, e.pSecond); }, ETarget::Second, true, 5},
    {"PlayerTextReport", SetStandIn<&PluginCallbackTable::OnPlayerTextReport>,
     [](H &h, E &e) { h.OnPlayerTextReport(e.pPlayer, "t"); }, ETarget::Player, true, 5},
    {"VehicleUpdate", SetStandIn<&PluginCallbackTable::OnVehicleUpdate>,
     [](H &h, E &e) { h.OnVehicleUpdate(e.pThing, 2); }, ETarget::Thing, false, 700},
    {"VehicleExplode", SetStandIn<&PluginCallbackTable::OnVehicleExplode>,
     [](H &h, E &e) { h.OnVehicleExplode(e.pThing); }, ETarget::Thing, false, 700},
    {"VehicleRespawn", SetStandIn<&PluginCallbackTable::OnVehicleRespawn>,
     [](H &h, E &e) { h.OnVehicleRespawn(e.pThing); }, ETarget::Thing, false, 700},
    {"ObjectShot", SetStandIn<&PluginCallbackTable::OnObjectShot>,
     [](H &h, E &e) { h.OnObjectShot(e.pThing, e.pPlayer, 22); }, ETarget::Thing, false, 700},
    {"ObjectShot player", SetStandIn<&PluginCallbackTable::OnObjectShot>,
     [](H &h, E &e) { h.OnObjectShot(e.pThing, e.pPlayer, 22); }, ETarget::Player, true, 700},
    {"ObjectTouched", SetStandIn<&PluginCallbackTable::OnObjectTouched>,
     [](H &h, E &e) { h.OnObjectTouched(e.pThing, e.pPlayer); }, ETarget::Thing, false, 700},
    {"ObjectTouched player", SetStandIn<&PluginCallbackTable::OnObjectTouched>,
     [](H &h, E &e) { h.OnObjectTouched(e.pThing, e.pPlayer); }, ETarget::Player, true, 700},
    {"PickupPickAttempt pickup", SetStandIn<&PluginCallbackTable::OnPickupPickAttempt>,
     [](H &h, E &e) { h.OnPickupPickAttempt(e.pThing, e.pPlayer); }, ETarget::Thing, false, 700},
    {"PickupPickAttempt player", SetStandIn<&PluginCallbackTable::OnPickupPickAttempt>,
     [](H &h, E &e) { h.OnPickupPickAttempt(e.pThing, e.pPlayer); }, ETarget::Player, false, 700},
    {"PickupPicked", SetStandIn<&PluginCallbackTable::OnPickupPicked>,
     [](H &h, E &e) { h.OnPickupPicked(e.pThing, e.pPlayer); }, ETarget::Player, false, 700},
    {"PickupPicked pickup", SetStandIn<&PluginCallbackTable::OnPickupPicked>,
     [](H &h, E &e) { h.OnPickupPicked(e.pThing, e.pPlayer); }, ETarget::Thing, false, 700},
    {"PickupRespawn", SetStandIn<&PluginCallbackTable::OnPickupRespawn>,
     [](H &h, E &e) { h.OnPickupRespawn(e.pThing); }, ETarget::Thing, false, 700},
    {"CheckpointEntered", SetStandIn<&PluginCallbackTable::OnCheckpointEntered>,
     [](H &h, E &e) { h.OnCheckpointEntered(e.pThing, e.pPlayer); }, ETarget::Thing, false, 700},
    {"CheckpointEntered player", SetStandIn<&PluginCallbackTable::OnCheckpointEntered>,
     [](H &h, E &e) { h.OnCheckpointEntered(e.pThing, e.pPlayer); }, ETarget::Player, true, 700},
    {"CheckpointExited", SetStandIn<&PluginCallbackTable::OnCheckpointExited>,
     [](H &h, E &e) { h.OnCheckpointExited(e.pThing, e.pPlayer); }, ETarget::Thing, false, 700},
    {"CheckpointExited player", SetStandIn<&PluginCallbackTable::OnCheckpointExited>,
     [](H &h, E &e) { h.OnCheckpointExited(e.pThing, e.pPlayer); }, ETarget::Player, true, 700},
};

class DispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The whole script is replaced so that counts, answers and the delete target of the
        // previous scenario can't leak into the next. This also nulls pvecDestroyed, so the
        // pointer has to be set again below.
        g_Script = SScript();
        m_vecDestroyed.clear();
        g_Script.pvecDestroyed = &m_vecDestroyed;
    }
    std::vector<int32_t> m_vecDestroyed;
};
} // namespace

// For each row plugin 0 deletes one entity during its call. Where the host locks that entity for
// the single call, unlocking destroys it and the pass ends before plugin 1; where the lock spans
// the pass, plugin 1 is still called and destruction waits for the end. With the killer of
// PlayerDeath deleted, both plugins see 5 and the destroyed list receives 6 only afterwards.
TEST_F(DispatchTest, DeletingAnEntityMidPassFollowsTheLockingOfItsSlot)
{
    for (const SStopCase &testCase : g_aStopCases)
    {
        SCOPED_TRACE(testCase.szSlot);
        // GoogleTest calls SetUp once per test, not per row, so each row needs this to start from
        // a clean script and list.
        SetUp();
        CPublishedHost host;
        testCase.pfnSet(host.AddPlugin("first"), 0);
        testCase.pfnSet(host.AddPlugin("second"), 1);
        SEntities entities(&m_vecDestroyed);
        CTestEntity *apEntities[] = {entities.pPlayer, entities.pSecond, entities.pThing};
        IRefCounter *pTarget = apEntities[static_cast<int>(testCase.eDeleted)];
        // Read now, because the target no longer exists once the event has been raised.
        const int32_t nTargetNumber = pTarget->GetPluginNumber();
        g_Script.pDeleteTarget = pTarget;

        testCase.fnRaise(host.Get(), entities);

        EXPECT_EQ(g_Script.anCalls[0], 1);
        EXPECT_EQ(g_Script.anFirstArgument[0], testCase.nFirstArgument);
        EXPECT_EQ(g_Script.anCalls[1], testCase.bSecondCalled ? 1 : 0);
        if (testCase.bSecondCalled)
        {
            // The later plugin gets the same number, and the entity lives
            // until the pass ends.
            EXPECT_EQ(g_Script.anFirstArgument[1], testCase.nFirstArgument);
            EXPECT_EQ(g_Script.anDestroyedAtCall[1], 0u);
        }
        // Destroyed exactly once, by the end of the pass at the latest.
        EXPECT_EQ(m_vecDestroyed, std::vector<int32_t>{nTargetNumber});
        // The survivors must have lost the host's locks. Delete returns true only when it destroys
        // at once, which it can't do while a lock remains. The target is gone by now, so only its
        // address is compared.
        for (CTestEntity *pEntity : apEntities)
        {
            if (pEntity != pTarget)
            {
                EXPECT_EQ(pEntity->GetLockCount(), 0);
                EXPECT_TRUE(pEntity->Delete());
            }
        }
    }
}

// One plugin is attached but fills no slot, so each decision keeps its starting value: where no
// callback is set, nothing may be refused.
TEST_F(DispatchTest, WithoutPluginsEveryDecisionIsTrue)
{
    CPublishedHost host;
    host.AddPlugin("no callbacks");
    SEntities e(&m_vecDestroyed);
    char szName[24] = "name";
    EXPECT_TRUE(host->OnServerInitialise());
    EXPECT_TRUE(host->OnPluginCommand(0, ""));
    EXPECT_TRUE(host->OnIncomingConnection(szName, sizeof(szName), "", "127.0.0.1"));
    EXPECT_TRUE(host->OnPlayerRequestClass(e.pPlayer, 1));
    EXPECT_TRUE(host->OnPlayerRequestSpawn(e.pPlayer));
    EXPECT_TRUE(host->OnPlayerRequestEnterVehicle(e.pPlayer, e.pThing, 0));
    EXPECT_TRUE(host->OnPlayerChat(e.pPlayer, "x"));
    EXPECT_TRUE(host->OnPlayerCommand(e.pPlayer, "x"));
    EXPECT_TRUE(host->OnPlayerPrivateMessage(e.pPlayer, e.pSecond, "x"));
    EXPECT_TRUE(host->OnPickupPickAttempt(e.pThing, e.pPlayer));
    for (CTestEntity *pEntity : {e.pPlayer, e.pSecond, e.pThing})
        EXPECT_TRUE(pEntity->Delete());
}

// Unlike initialisation, a refusal does not end the pass: both plugins are called for each pair,
// and the result is true only if both answers are non-zero.
TEST_F(DispatchTest, DecisionsAreFoldedWithAndOverEveryPlugin)
{
    CPublishedHost host;
    SetStandIn<&PluginCallbackTable::OnPlayerChat>(host.AddPlugin("a"), 0);
    SetStandIn<&PluginCallbackTable::OnPlayerChat>(host.AddPlugin("b"), 1);
    SEntities e(&m_vecDestroyed);
    struct SCase
    {
        uint8_t nFirst, nSecond;
        bool bResult;
    };
    // Only the low byte of an answer counts: 0x100 truncates to 0 in the
    // callback's type, 2 is true.
    for (SCase testCase : {SCase{1, 1, true}, SCase{1, 0, false}, SCase{0, 1, false}, SCase{2, 255, true}})
    {
        g_Script.anCalls[0] = g_Script.anCalls[1] = 0;
        // Answers count as zero or non-zero, not bit by bit. For the pair 2 and 255, starting at 1
        // and combining bits would give 1 & 2 = 0, a refusal, whereas true is expected.
        g_Script.anAnswer[0] = testCase.nFirst;
        g_Script.anAnswer[1] = testCase.nSecond;
        EXPECT_EQ(host->OnPlayerChat(e.pPlayer, "hi"), testCase.bResult);
        EXPECT_EQ(g_Script.anCalls[0] + g_Script.anCalls[1], 2);
    }
    // The first plugin kicks the player: the second is not asked and the
    // answer is the first one's.
    g_Script.anAnswer[0] = 1;
    // Set to refuse, so the expected true can only come from the first plugin's answer.
    g_Script.anAnswer[1] = 0;
    g_Script.pDeleteTarget = e.pPlayer;
    g_Script.anCalls[1] = 0;
    EXPECT_TRUE(host->OnPlayerChat(e.pPlayer, "hi"));
    EXPECT_EQ(g_Script.anCalls[1], 0);
    EXPECT_TRUE(e.pSecond->Delete());
    EXPECT_TRUE(e.pThing->Delete());
}

// The first call reaches both plugins, giving counts 1 and 1. In the second, plugin 0 answers 0
// and the counts become 2 and 1, so plugin 1 was not called again.
TEST_F(DispatchTest, InitialiseStopsAtTheFirstFalse)
{
    CPublishedHost host;
    SetStandIn<&PluginCallbackTable::OnServerInitialise>(host.AddPlugin("a"), 0);
    SetStandIn<&PluginCallbackTable::OnServerInitialise>(host.AddPlugin("b"), 1);
    EXPECT_TRUE(host->OnServerInitialise());
    EXPECT_EQ(g_Script.anCalls[1], 1);
    g_Script.anAnswer[0] = 0;
    EXPECT_FALSE(host->OnServerInitialise());
    EXPECT_EQ(g_Script.anCalls[0], 2);
    EXPECT_EQ(g_Script.anCalls[1], 1);
}

// Per-call entities are locked only while a plugin runs; whole-pass ones
// from before the first plugin to after the last.
TEST_F(DispatchTest, LocksAreHeldForTheirSpan)
{
    // These are static so that the callback can use them without a capture; a lambda with captures
    // does not convert to the plain function pointer of the slot.
    static CTestEntity *s_pObject;
    static CTestEntity *s_pPlayer;
    static std::vector<std::pair<int, int>> s_vecLocks;
    CPublishedHost host;
    auto fnRecord = [](int32_t, int32_t) {
        s_vecLocks.push_back({s_pObject->GetLockCount(), s_pPlayer->GetLockCount()});
    };
    host.AddPlugin("a").OnObjectTouched = fnRecord;
    host.AddPlugin("b").OnObjectTouched = fnRecord;
    SEntities e(&m_vecDestroyed);
    s_pObject = e.pThing;
    s_pPlayer = e.pPlayer;
    s_vecLocks.clear();
    e.pThing->Lock(); // a caller's own lock adds to the dispatch's
    host->OnObjectTouched(e.pThing, e.pPlayer);
    // Each pair is object, then player. The object has the caller's lock plus the host's, 1 + 1 =
    // 2; the player has only the host's. The pairs are equal for both plugins, so locks don't pile
    // up from call to call.
    EXPECT_EQ(s_vecLocks, (std::vector<std::pair<int, int>>{{2, 1}, {2, 1}}));
    EXPECT_EQ(e.pThing->GetLockCount(), 1);
    EXPECT_EQ(e.pPlayer->GetLockCount(), 0);
    // Unlock returns true only when it destroys. Nothing has marked this object, so dropping the
    // last lock leaves it alive for the Delete below.
    EXPECT_FALSE(e.pThing->Unlock());
    for (CTestEntity *pEntity : {e.pPlayer, e.pSecond, e.pThing})
        EXPECT_TRUE(pEntity->Delete());
}

// An entity already marked when the pass begins (its removal raised the
// event) still reaches every plugin.
TEST_F(DispatchTest, EntityMarkedBeforeThePassReachesEveryPlugin)
{
    CPublishedHost host;
    SetStandIn<&PluginCallbackTable::OnVehicleRespawn>(host.AddPlugin("a"), 0);
    SetStandIn<&PluginCallbackTable::OnVehicleRespawn>(host.AddPlugin("b"), 1);
    SEntities e(&m_vecDestroyed);
    // The test's lock turns the following Delete into a mark, so the entity enters the pass marked
    // but alive.
    e.pThing->Lock();
    EXPECT_FALSE(e.pThing->Delete());
    host->OnVehicleRespawn(e.pThing);
    // The table row for this event stops after plugin 0 because the mark appears during the pass.
    // A mark that was already there must not stop it.
    EXPECT_EQ(g_Script.anCalls[1], 1);
    EXPECT_TRUE(m_vecDestroyed.empty());
    EXPECT_TRUE(e.pThing->Unlock());
    EXPECT_TRUE(e.pPlayer->Delete());
    EXPECT_TRUE(e.pSecond->Delete());
}

// The disconnect event is raised from the player's destructor: the locks of
// the pass find it destroyed already and every plugin receives it.
TEST_F(DispatchTest, DisconnectFromTheDestructorReachesEveryPlugin)
{
    // The derived destructor runs before that of CTestEntity, so during the event the object still
    // answers GetPluginNumber with 9 and has not yet been entered in the destroyed list.
    class CLeavingPlayer : public CTestEntity
    {
    public:
        CLeavingPlayer(std::vector<int32_t> *pvecDestroyed) : CTestEntity(9, pvecDestroyed) {}

    protected:
        ~CLeavingPlayer() override { g_pPluginHost->OnPlayerDisconnect(this, 2); }
    };
    // Must exist before the player is deleted, because the destructor reaches the host through
    // g_pPluginHost.
    CPublishedHost host;
    SetStandIn<&PluginCallbackTable::OnPlayerDisconnect>(host.AddPlugin("a"), 0);
    SetStandIn<&PluginCallbackTable::OnPlayerDisconnect>(host.AddPlugin("b"), 1);
    auto *pPlayer = new CLeavingPlayer(&m_vecDestroyed);
    g_Script.pDeleteTarget = pPlayer; // deleting again from the event is harmless
    EXPECT_TRUE(pPlayer->Delete());
    g_Script.pDeleteTarget = nullptr;
    EXPECT_EQ(g_Script.anCalls[0], 1);
    EXPECT_EQ(g_Script.anCalls[1], 1);
    EXPECT_EQ(g_Script.anFirstArgument[1], 9);
    // A single entry shows that the Delete made from inside the event did not start a second
    // destruction.
    EXPECT_EQ(m_vecDestroyed, std::vector<int32_t>{9});
}

// The first plugin changes the player's number from 5 to 42 during its call; the second must still
// receive 5, so that both plugins of the pass hear of the same number.
TEST_F(DispatchTest, NumbersAreTakenBeforeTheFirstPlugin)
{
    static CTestEntity *s_pPlayer;
    CPublishedHost host;
    host.AddPlugin("a").OnPlayerSpawn = [](int32_t) { s_pPlayer->SetNumber(42); };
    SetStandIn<&PluginCallbackTable::OnPlayerSpawn>(host.AddPlugin("b"), 1);
    SEntities e(&m_vecDestroyed);
    s_pPlayer = e.pPlayer;
    host->OnPlayerSpawn(e.pPlayer);
    EXPECT_EQ(g_Script.anFirstArgument[1], 5);
    for (CTestEntity *pEntity : {e.pPlayer, e.pSecond, e.pThing})
        EXPECT_TRUE(pEntity->Delete());
}

TEST_F(DispatchTest, MissingKillerAndTargetArePassedAsMinusOne)
{
    static std::vector<int32_t> s_vecSeen;
    CPublishedHost host;
    PluginCallbackTable &callbacks = host.AddPlugin("a");
    callbacks.OnPlayerDeath = [](int32_t nPlayer, int32_t nKiller, int32_t nReason, int32_t nPart) {
        s_vecSeen.insert(s_vecSeen.end(), {nPlayer, nKiller, nReason, nPart});
    };
    callbacks.OnPlayerSpectate = [](int32_t nPlayer, int32_t nTarget) {
        s_vecSeen.insert(s_vecSeen.end(), {nPlayer, nTarget});
    };
    SEntities e(&m_vecDestroyed);
    s_vecSeen.clear();
    // No killer and no target give -1 in place of an entity number, while 51 and 3 pass unchanged.
    // Six values are collected: four from the death, two from the spectate event.
    host->OnPlayerDeath(e.pPlayer, nullptr, 51, 3);
    host->OnPlayerSpectate(e.pPlayer, nullptr);
    EXPECT_EQ(s_vecSeen, (std::vector<int32_t>{5, -1, 51, 3, 5, -1}));
    for (CTestEntity *pEntity : {e.pPlayer, e.pSecond, e.pThing})
        EXPECT_TRUE(pEntity->Delete());
}

// Deleting both entities of a two-entity event: the player is unlocked, and
// so destroyed, first.
TEST_F(DispatchTest, PlayerIsUnlockedFirstWhenTwoEntitiesArePerCall)
{
    static SEntities *s_pEntities;
    CPublishedHost host;
    host.AddPlugin("a").OnPlayerExitVehicle = [](int32_t, int32_t) {
        // The vehicle is deleted first on purpose. Both entities are locked, so both calls only
        // mark, and the expected order 5, 700 can come only from the order of unlocking.
        s_pEntities->pThing->Delete();
        s_pEntities->pPlayer->Delete();
    };
    SEntities e(&m_vecDestroyed);
    s_pEntities = &e;
    host->OnPlayerExitVehicle(e.pPlayer, e.pThing);
    EXPECT_EQ(m_vecDestroyed, (std::vector<int32_t>{5, 700}));
    EXPECT_TRUE(e.pSecond->Delete());
}

TEST_F(DispatchTest, ServerEventsPassTheirArgumentsThrough)
{
    static std::string s_strSeen;
    CPublishedHost host;
    PluginCallbackTable &callbacks = host.AddPlugin("a");
    callbacks.OnServerFrame = [](float fSeconds) { s_strSeen += "frame " + std::to_string(fSeconds) + ";"; };
    callbacks.OnEntityPoolChange = [](int32_t nKind, int32_t nId, int32_t bDeleted) {
        s_strSeen += "pool " + std::to_string(nKind) + " " + std::to_string(nId) + " " + std::to_string(bDeleted) + ";";
    };
    callbacks.OnServerPerformanceReport = [](uint32_t nCount, const char *const *ppNames, const uint64_t *pSums) {
        s_strSeen += "report " + std::to_string(nCount) + " " + ppNames[1] + " " + std::to_string(pSums[1]) + ";";
    };
    callbacks.OnIncomingConnection = [](char *szName, uint32_t nSize, const char *szPassword, const char *szAddress) {
        s_strSeen +=
            std::string("connect ") + szName + " " + std::to_string(nSize) + " " + szPassword + " " + szAddress + ";";
        // Done after the old name is logged: the log must show the lower-case name, while the
        // caller finds the changed one in its own buffer.
        szName[0] = 'N';
        // The cast fixes the lambda's return type; a plain 0 would make it int, and the lambda
        // would not convert to the slot's type.
        return static_cast<uint8_t>(0);
    };
    callbacks.OnServerShutdown = [] { s_strSeen += "shutdown;"; };
    s_strSeen.clear();
    host->OnServerFrame(0.5f);
    host->OnEntityPoolChange(ENTITY_POOL_NAMED_TEXT, 0, true);
    const char *apNames[] = {"Streaming", "Vehicle proximity checks"};
    // The second sum is larger than 32 bits can hold, so a value cut short on the way would show
    // in the text.
    const uint64_t anSums[] = {1, 123456789012ull};
    host->OnServerPerformanceReport(2, apNames, anSums);
    char szName[24] = "name";
    EXPECT_FALSE(host->OnIncomingConnection(szName, sizeof(szName), "pw", "127.0.0.1"));
    EXPECT_STREQ(szName, "Name");
    host->OnServerShutdown();
    EXPECT_EQ(s_strSeen, "frame 0.500000;pool 4 0 1;report 2 Vehicle proximity checks 123456789012;"
                         "connect name 24 pw 127.0.0.1;shutdown;");
}

// A caller holds its own lock, so a plugin's delete only marks the player:
// most passes stop at the mark, the disconnect pass only at destruction.
TEST_F(DispatchTest, MarkedButStillLockedStopsAllButTheDisconnectPass)
{
    struct SCase
    {
        const char *szSlot;
        void (*pfnSet)(PluginCallbackTable &, int);
        void (*pfnRaise)(CPluginHost &, IRefCounter *);
        bool bSecondCalled;
    };
    // In the large table PlayerDisconnect also stops after plugin 0, but there the host's lock was
    // the only one and unlocking destroyed the player. Here the test's lock keeps it alive, so the
    // spawn pass stops at the mark while the disconnect pass carries on.
    const SCase aCases[] = {
        {"PlayerSpawn", SetStandIn<&PluginCallbackTable::OnPlayerSpawn>,
         [](CPluginHost &h, IRefCounter *p) { h.OnPlayerSpawn(p); }, false},
        {"PlayerDisconnect", SetStandIn<&PluginCallbackTable::OnPlayerDisconnect>,
         [](CPluginHost &h, IRefCounter *p) { h.OnPlayerDisconnect(p, 2); }, true},
    };
    for (const SCase &testCase : aCases)
    {
        SCOPED_TRACE(testCase.szSlot);
        SetUp();
        CPublishedHost host;
        testCase.pfnSet(host.AddPlugin("a"), 0);
        testCase.pfnSet(host.AddPlugin("b"), 1);
        auto *pPlayer = new CTestEntity(3, &m_vecDestroyed);
        pPlayer->Lock();
        g_Script.pDeleteTarget = pPlayer;
        testCase.pfnRaise(host.Get(), pPlayer);
        EXPECT_EQ(g_Script.anCalls[1], testCase.bSecondCalled ? 1 : 0);
        // The host's unlocking must not destroy the player while the test's own lock is held; the
        // Unlock below releases the last one and does.
        EXPECT_TRUE(m_vecDestroyed.empty());
        EXPECT_TRUE(pPlayer->Unlock());
        EXPECT_EQ(m_vecDestroyed, std::vector<int32_t>{3});
    }
}
