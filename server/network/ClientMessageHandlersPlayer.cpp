// 154 to 176, 185 and 188: the messages about the sender himself, his
// class selection, spawn and death, his texts, and his vehicle entries and
// weapon removals, handed to their owners.
#include "common/MessageNumbers.h"
#include "common/NetTransport.h"
#include "common/WireBlock.h"
#include "common/WireReader.h"
#include "server/core/FiniteValues.h"
#include "server/core/Globals.h"
#include "server/core/Log.h"
#include "server/core/PluginHost.h"
#include "server/core/Quaternion.h"
#include "server/core/WireVectors.h"
#include "server/network/ClientMessageHandlers.h"
#include "server/network/ClientMessageHandlersCommon.h"
#include "server/network/ClientReportTargets.h"
#include "server/network/ConnectionSlots.h"

#include <memory>

namespace
{
int32_t HandleTextReport(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    // The guard comes before the payload is touched, so a sender who has not joined causes no
    // parsing and no allocation. The other handlers here that have this guard keep the same order.
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint32_t nDeclared = reader.ReadUInt16();
    // The declared length decides, not the arrived one: a report declaring 15001 is dropped even
    // if it carries ten bytes, while one declaring 15000 goes on with those ten.
    if (nDeclared > CLIENT_TEXT_REPORT_LIMIT)
        return 0;
    // Only the bytes that arrived are reported.
    uint32_t nTaken = ArrivedTextLength(reader, nDeclared, CLIENT_TEXT_REPORT_LIMIT);
    // One byte more than the text, for its terminator. nTaken is at most 15000, so the client
    // cannot make this allocation larger than 15001 bytes.
    std::unique_ptr<char[]> pText(new char[nTaken + 1]);
    reader.ReadTextBytes(pText.get(), nTaken + 1, nTaken);
    CPlayer *pPlayer = World::FindPlayer(nSlot);
    // pText frees the buffer when the handler returns, so the pointer handed on here is good only
    // for the length of the call.
    if (pPlayer != nullptr && g_pPluginHost != nullptr)
        g_pPluginHost->OnPlayerTextReport(pPlayer, pText.get());
    return 0;
}

// The payload is ignored: the message number alone says which way the flag goes, and
// HandleClientFlagCleared is the other half.
int32_t HandleClientFlagSet(int32_t nSlot, int32_t, const uint8_t *, uint32_t)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    if (CPlayer *pPlayer = World::FindPlayer(nSlot))
        pPlayer->SetClientFlag(true);
    return 0;
}

int32_t HandleClientFlagCleared(int32_t nSlot, int32_t, const uint8_t *, uint32_t)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    if (CPlayer *pPlayer = World::FindPlayer(nSlot))
        pPlayer->SetClientFlag(false);
    return 0;
}

int32_t HandleScoreboardRequest(int32_t nSlot, int32_t, const uint8_t *, uint32_t)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    WithSenderLocked(nSlot, [](CPlayer &player) { player.SendScoreboard(); });
    return 0;
}

// Chat, private message and command share the 16-bit length and the cap.
void ReadChatText(CWireReader &reader, char (&szText)[CLIENT_CHAT_CAP + 1])
{
    // The 16 is the width of the length prefix in bits. szText is a reference to an array so that
    // sizeof gives 512, the cap and the terminator; with a plain pointer parameter it would give
    // the size of the pointer.
    reader.ReadText(szText, sizeof(szText), 16);
}

int32_t HandleChat(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    char szText[CLIENT_CHAT_CAP + 1];
    ReadChatText(reader, szText);
    // Capturing the stack buffer by reference works because WithSenderLocked runs the lambda
    // before it returns. The lambda must not be kept for later.
    WithSenderLocked(nSlot, [&](CPlayer &player) { player.SendChat(szText); });
    return 0;
}

int32_t HandlePrivateMessage(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint8_t nTarget = reader.ReadUInt8();
    char szText[CLIENT_CHAT_CAP + 1];
    ReadChatText(reader, szText);
    // The target is looked up only now and is null when nobody holds that slot; the null is passed
    // on, so SendPrivateMessage has to expect it. The lock taken here is on the sender, not on the
    // target.
    WithSenderLocked(nSlot, [&](CPlayer &player) { player.SendPrivateMessage(World::FindPlayer(nTarget), szText); });
    return 0;
}

int32_t HandleCommand(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    char szText[CLIENT_CHAT_CAP + 1];
    ReadChatText(reader, szText);
    WithSenderLocked(nSlot, [&](CPlayer &player) { player.ForwardCommand(szText); });
    return 0;
}

int32_t HandleClassRequest(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint8_t nDirection = reader.ReadUInt8();
    // The byte acts as a signed step: 1 gives 1, and 255, which is -1 in eight bits, gives -1.
    // Other values give 0, so a byte of 2 does not skip a class but still reaches RequestClass as
    // a step of 0.
    int32_t nStep = nDirection == 1 ? 1 : (nDirection == 255 ? -1 : 0);
    WithSenderLocked(nSlot, [&](CPlayer &player) { player.RequestClass(nStep); });
    return 0;
}

int32_t HandleSpawnRequest(int32_t nSlot, int32_t, const uint8_t *, uint32_t)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    WithSenderLocked(nSlot, [](CPlayer &player) { player.RequestSpawn(); });
    return 0;
}

int32_t HandleSpawned(int32_t nSlot, int32_t, const uint8_t *, uint32_t)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    // No value is taken from the message, so the spawn rests on what the server already holds for
    // the player.
    WithSenderLocked(nSlot, [](CPlayer &player) { player.Spawn(); });
    return 0;
}

int32_t HandleDeath(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    // The wire has the reason before the killer, while ProcessDeath takes the killer first. All of
    // them are uint8_t, so the compiler would not notice a mix-up.
    uint8_t nReason = reader.ReadUInt8();
    uint8_t nKiller = reader.ReadUInt8();
    uint8_t nBodyPart = reader.ReadUInt8();
    WithSenderLocked(nSlot, [&](CPlayer &player) { player.ProcessDeath(nKiller, nReason, nBodyPart); });
    return 0;
}

int32_t HandleEvent168(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    // The bytes are read in statements of their own because C++ does not fix the order in which
    // call arguments are evaluated; reads written inside the call could swap nA and nB.
    uint8_t nA = reader.ReadUInt8();
    uint8_t nB = reader.ReadUInt8();
    WithSenderLocked(nSlot, [&](CPlayer &player) { player.RelayEvent168(nA, nB); });
    return 0;
}

int32_t HandleEvent169(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    // The 32-bit value comes first on the wire, then the two bytes, six bytes in all.
    uint32_t nValue = reader.ReadUInt32();
    uint8_t nA = reader.ReadUInt8();
    uint8_t nB = reader.ReadUInt8();
    WithSenderLocked(nSlot, [&](CPlayer &player) { player.RelayEvent169(nValue, nA, nB); });
    return 0;
}

int32_t HandleVehicleEntryRequest(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint16_t nVehicle = reader.ReadUInt16();
    uint8_t nCodeA = reader.ReadUInt8();
    uint8_t nCodeB = reader.ReadUInt8();
    uint8_t nKind = reader.ReadUInt8();
    // The numbers go on just as the client sent them. ApplyVehicleEntryRequest is a free function,
    // not a method of the player, but it too runs with the sender locked.
    WithSenderLocked(nSlot,
                     [&](CPlayer &player) { ApplyVehicleEntryRequest(player, nVehicle, nCodeA, nCodeB, nKind); });
    return 0;
}

int32_t HandleEntryGrantDone(int32_t nSlot, int32_t, const uint8_t *, uint32_t)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    // A repeated message only stores 0 again.
    if (CPlayer *pPlayer = World::FindPlayer(nSlot))
        pPlayer->SetEntryGrantPending(0);
    return 0;
}

int32_t HandleEvent172(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint8_t nA = reader.ReadUInt8();
    uint8_t nB = reader.ReadUInt8();
    uint8_t nC = reader.ReadUInt8();
    // Not locked: the relay only sends.
    if (CPlayer *pPlayer = World::FindPlayer(nSlot))
        pPlayer->RelayEvent164(nA, nB, nC);
    return 0;
}

int32_t HandleProjectileEvent(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint8_t nKind = reader.ReadUInt8();
    // Each vector is a 12-byte block of its own, so a complete message is 1 + 12 + 12 = 25 bytes.
    // The two blocks look alike, and only the order of these lines tells them apart.
    CVector vecFirst = ReadVectorBlock(reader);
    CVector vecSecond = ReadVectorBlock(reader);
    WithSenderLocked(nSlot, [&](CPlayer &player) { player.ReportProjectileEvent(nKind, vecFirst, vecSecond); });
    return 0;
}

int32_t HandleProjectileFire(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint8_t nWeapon = reader.ReadUInt8();
    CVector vecPosition = ReadVectorBlock(reader);
    CVector vecSpeed = ReadVectorBlock(reader);
    // WireVectors.h has a writer but no reader for a quaternion in a block of its own, so the
    // block is read here.
    CWireBlock rotationBlock;
    // Four floats of 4 bytes. They must be read as one block, since the wire reverses the block as
    // a whole: four separate reads would meet the last component first.
    reader.ReadBlock(rotationBlock, 16);
    float afRotation[4];
    for (float &fValue : afRotation)
        fValue = rotationBlock.GetFloat();
    // A rotation the payload was too short for is the identity.
    if (reader.HasFailed())
        afRotation[3] = 1.0f;
    // The block holds x, y, z, w, so the element set to 1 above is w.
    CQuaternion rotation(afRotation[0], afRotation[1], afRotation[2], afRotation[3]);
    WithSenderLocked(nSlot, [&](CPlayer &player) { player.FireProjectile(nWeapon, vecPosition, vecSpeed, rotation); });
    return 0;
}

int32_t HandleProjectileDetonate(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    // A complete message is 2 + 12 + 2 = 16 bytes, with the vehicle number behind the position, so
    // it can only be read after the vector block.
    uint16_t nProjectile = reader.ReadUInt16();
    CVector vecPosition = ReadVectorBlock(reader);
    uint16_t nVehicle = reader.ReadUInt16();
    WithSenderLocked(nSlot, [&](CPlayer &player) {
        player.DetonateProjectile(nProjectile, vecPosition.x, vecPosition.y, vecPosition.z, nVehicle);
    });
    return 0;
}

int32_t HandleWeaponRemoved(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    CWireReader reader(pPayload, nLength);
    uint8_t nWeapon = reader.ReadUInt8();
    // As with vehicle entries, the work is done by a free function that is given the locked
    // sender.
    WithSenderLocked(nSlot, [&](CPlayer &player) { ApplyWeaponRemovalReport(player, nWeapon); });
    return 0;
}

// No guard: a client may send its value before it has joined; without a
// player it is ignored, without a kick.
int32_t HandleClientValue64(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    CWireReader reader(pPayload, nLength);
    // The eight bytes are one big-endian 64-bit float.
    double fValue = reader.ReadDouble();
    // Eight bytes from a client can spell a NaN or an infinity as well as a number, so the new
    // value passes through KeepFinite together with the stored one.
    if (CPlayer *pPlayer = World::FindPlayer(nSlot))
        pPlayer->SetClientValue64(KeepFinite(pPlayer->GetClientValue64(), fValue));
    return 0;
}

int32_t HandleClientScriptData(int32_t nSlot, int32_t, const uint8_t *pPayload, uint32_t nLength)
{
    if (DropUnlessJoined(nSlot))
        return 0;
    // The player is found before anything is read, because the log line needs his name; without
    // him nothing is parsed, logged or passed on.
    CPlayer *pPlayer = World::FindPlayer(nSlot);
    if (pPlayer == nullptr)
        return 0;
    CWireReader reader(pPayload, nLength);
    // Unlike a text report, data declared too long is cut, not dropped: with 5000 bytes declared
    // and arrived, the first 4095 are taken.
    uint32_t nDeclared = reader.ReadUInt32();
    // Only the bytes that arrived are logged and passed on.
    uint32_t nTaken = ArrivedTextLength(reader, nDeclared, CLIENT_SCRIPT_DATA_CAP);
    // The extra byte leaves room for the closing zero when nTaken is the full 4095, where it lands
    // on the last element.
    uint8_t aData[CLIENT_SCRIPT_DATA_CAP + 1];
    reader.ReadBytes(aData, nTaken);
    // The zero is not counted in the length passed on. The data may hold zeros of its own, so
    // nTaken, not the first zero, marks its end.
    aData[nTaken] = 0;
    LogPrintf("Received %d bytes of client data from %s.", static_cast<int>(nTaken), pPlayer->GetName());
    if (g_pPluginHost != nullptr)
        g_pPluginHost->OnClientScriptData(pPlayer, aData, nTaken);
    return 0;
}

} // namespace

// A handler takes effect only once it has a line here. The pointer is not tested, as
// RegisterClientMessageHandlers returns on null before it calls the groups. The handlers share one
// signature and keep nothing between messages: each finds its player anew from the slot number,
// and each returns 0 whether it acted or dropped the message.
void RegisterPlayerMessageHandlers(CNetTransport *pTransport)
{
    pTransport->RegisterHandler(CPKT_TEXT_REPORT, HandleTextReport);
    pTransport->RegisterHandler(CPKT_CLIENT_FLAG_SET, HandleClientFlagSet);
    pTransport->RegisterHandler(CPKT_CLIENT_FLAG_CLEARED, HandleClientFlagCleared);
    pTransport->RegisterHandler(CPKT_SCOREBOARD_REQUEST, HandleScoreboardRequest);
    pTransport->RegisterHandler(CPKT_CHAT, HandleChat);
    pTransport->RegisterHandler(CPKT_PRIVATE_MESSAGE, HandlePrivateMessage);
    pTransport->RegisterHandler(CPKT_COMMAND, HandleCommand);
    pTransport->RegisterHandler(CPKT_CLASS_REQUEST, HandleClassRequest);
    pTransport->RegisterHandler(CPKT_SPAWN_REQUEST, HandleSpawnRequest);
    pTransport->RegisterHandler(CPKT_SPAWNED, HandleSpawned);
    pTransport->RegisterHandler(CPKT_DEATH, HandleDeath);
    pTransport->RegisterHandler(CPKT_PLAYER_EVENT168, HandleEvent168);
    pTransport->RegisterHandler(CPKT_PLAYER_EVENT169, HandleEvent169);
    pTransport->RegisterHandler(CPKT_VEHICLE_ENTRY_REQUEST, HandleVehicleEntryRequest);
    pTransport->RegisterHandler(CPKT_ENTRY_GRANT_DONE, HandleEntryGrantDone);
    pTransport->RegisterHandler(CPKT_PLAYER_EVENT172, HandleEvent172);
    pTransport->RegisterHandler(CPKT_PROJECTILE_EVENT, HandleProjectileEvent);
    pTransport->RegisterHandler(CPKT_PROJECTILE_FIRE, HandleProjectileFire);
    pTransport->RegisterHandler(CPKT_PROJECTILE_DETONATE, HandleProjectileDetonate);
    pTransport->RegisterHandler(CPKT_WEAPON_REMOVED, HandleWeaponRemoved);
    pTransport->RegisterHandler(CPKT_CLIENT_VALUE64, HandleClientValue64);
    pTransport->RegisterHandler(CPKT_CLIENT_SCRIPT_DATA, HandleClientScriptData);
}
