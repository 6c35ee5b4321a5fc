// The operator's line and the optional chat line when a player joins or
// leaves, and the chat line of a death.
#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/players/Player.h"
#include "server/plugin_api/ServerLines.h"

namespace
{
// Colour of the server's own chat lines.
constexpr uint32_t ANNOUNCEMENT_COLOUR = 0xB0B0B0FF;

// The suffix brings its own leading space, because the callers put it directly after
// "disconnected".
const char *GetDisconnectSuffix(uint8_t nReason)
{
    switch (nReason)
    {
    case DISCONNECT_TIMEOUT:
        return " (timeout)";
    case DISCONNECT_KICKED:
        return " (kicked)";
    case DISCONNECT_CRASHED:
        return " (crashed)";
    case DISCONNECT_CHEATING:
        return " (probable cheating)";
    // An ordinary quit lands here, as does any other value a client's quit message carried, so the
    // line simply ends without a cause.
    default:
        return "";
    }
}

// What killed him, by death reason (weapon numbers, then the causes).
const char *const DEATH_CAUSE_TEXTS[] = {
    "fists",
    "knuckles",
    "a screwdriver",
    "a golf club",
    "a nightstick",
    "a knife",
    "a baseball bat",
    "a hammer",
    "a meat cleaver",
    "a machete",
    "a katana",
    "a chainsaw",
    "a grenade",
    "a remote grenade",
    "tear gas",
    "a molotov cocktail",
    "a rocket",
    "a Colt 45",
    "a Python",
    "a shotgun",
    "a SPAS shotgun",
    "a stubby shotgun",
    "a Tec9",
    "an Uzi",
    "a silenced Ingrams",
    "an MP5",
    "an M4",
    "a Ruger",
    "a sniper rifle",
    "a scoped rifle",
    "a rocket",
    "fire",
    "an M60",
    "a minigun",
    "a detonator",
    "a helicannon",
    "a camera",
    "unknown",
    "unknown",
    "a car",
    "a car",
    "an explosion",
    "a driveby weapon",
    "water",
    "collision",
    "unknown",
    "unknown",
    "unknown",
    "unknown",
    "unknown",
    "water",
    "collision",
    "unknown",
    "unknown",
    "unknown",
    "unknown",
    "unknown",
    "unknown",
    "unknown",
    "unknown",
    "helicopter blades",
    "unknown",
    "unknown",
    "unknown",
    "unknown",
    "unknown",
    "unknown",
    "unknown",
    "unknown",
    "nothing",
};
// Taken from the table itself, so the bound in GetDeathCauseText follows the number of entries.
constexpr uint32_t DEATH_CAUSE_COUNT = sizeof(DEATH_CAUSE_TEXTS) / sizeof(DEATH_CAUSE_TEXTS[0]);
// The texts are found by position alone. An entry dropped or added by accident would shift every
// later cause, and this stops the build when the total changes.
static_assert(DEATH_CAUSE_COUNT == 70, "one text for each death reason 0..69");

const char *const BODY_PART_TEXTS[] = {
    "to body", "to torso", "to left arm", "to right arm", "to left leg", "to right leg", "to head", "hitting his car",
};
constexpr uint32_t BODY_PART_COUNT = sizeof(BODY_PART_TEXTS) / sizeof(BODY_PART_TEXTS[0]);

// Death reasons of a death without a killer.
constexpr uint8_t REASON_CHOKED = 14;
constexpr uint8_t REASON_BURNED = 31;
// The same number reads differently with and without a killer: 39 is "a car" in the table, but a
// crash or a fall when nobody is credited.
constexpr uint8_t REASON_CAR_CRASH = 39;
constexpr uint8_t REASON_FALL = 40;
constexpr uint8_t REASON_EXPLOSION = 41;
constexpr uint8_t REASON_DROWNED = 43;
constexpr uint8_t REASON_COLLISION = 44;
constexpr uint8_t REASON_DROWNED_OTHER = 50;
constexpr uint8_t REASON_EXPLODED_OTHER = 51;
// One past the last table entry, so it has wording only in GetLoneDeathFormat; with a killer it
// would read "unknown".
constexpr uint8_t REASON_SUICIDE = 70;
// With a car crash, this body part means he died inside his car.
constexpr uint8_t BODY_PART_IN_CAR = 7;

// The reason is a full byte, so values from 70 to 255 must be caught before the table is indexed.
const char *GetDeathCauseText(uint8_t nReason)
{
    return nReason < DEATH_CAUSE_COUNT ? DEATH_CAUSE_TEXTS[nReason] : "unknown";
}

const char *GetBodyPartText(uint8_t nBodyPart)
{
    // Eight parts are known, 0 to 7; 8 and above read "unknown".
    return nBodyPart < BODY_PART_COUNT ? BODY_PART_TEXTS[nBodyPart] : "unknown";
}

// The causes that hit no particular body part.
bool DeathCauseTakesBodyPart(uint8_t nReason)
{
    // The answer picks the format in AnnounceDeath. Reasons not listed take a body part, including
    // numbers outside the table.
    switch (nReason)
    {
    case REASON_CHOKED:
    case REASON_BURNED:
    case REASON_CAR_CRASH:
    case REASON_FALL:
    case REASON_EXPLOSION:
    case REASON_COLLISION:
    case REASON_EXPLODED_OTHER:
        return false;
    default:
        return true;
    }
}

// The line of a death without a killer: a format taking the victim's
// colour and name.
const char *GetLoneDeathFormat(uint8_t nReason, uint8_t nBodyPart)
{
    // Every format returned here must take exactly an unsigned colour and then a name, because
    // AnnounceDeath passes that fixed pair whatever the reason. A format with other placeholders
    // would read the wrong arguments.
    switch (nReason)
    {
    case REASON_DROWNED:
    case REASON_DROWNED_OTHER:
        return "*> [#%06X]%s[$FF] drowned. <*";
    case REASON_SUICIDE:
        return "*> [#%06X]%s[$FF] committed suicide. <*";
    case REASON_EXPLOSION:
    case REASON_EXPLODED_OTHER:
        return "*> [#%06X]%s[$FF] exploded. <*";
    case REASON_CAR_CRASH:
        // Reason 39 with body part 7 is a car crash; with any other part it is told as a fall.
        return nBodyPart == BODY_PART_IN_CAR ? "*> [#%06X]%s[$FF] died in a car crash. <*"
                                             : "*> [#%06X]%s[$FF] fell to death. <*";
    case REASON_FALL:
    case REASON_COLLISION:
        return "*> [#%06X]%s[$FF] fell to death. <*";
    case REASON_BURNED:
        return "*> [#%06X]%s[$FF] burned to death. <*";
    case REASON_CHOKED:
        return "*> [#%06X]%s[$FF] choked to death. <*";
    // Weapon reasons end up here when no killer is credited, for example 5, the knife.
    default:
        return "*> [#%06X]%s[$FF] died for some reason. <*";
    }
}
} // namespace

// Runs as the last step of the player's constructor, after the others have received his join
// message. The operator's line is written in any case; the setting governs only the chat line.
void CServer::AnnounceConnect(CPlayer *pPlayer)
{
    LogServerLine("Player '%s' ID %d connected.", pPlayer->GetName(), pPlayer->GetIndex());
    if (m_bJoinMessages != 0)
        SendServerChatToAll(ANNOUNCEMENT_COLOUR, "*> %s connected. <*", pPlayer->GetName());
}

// The player's destructor calls this before it sends the leave message and gives up the slot, so
// name and index still belong to him.
void CServer::AnnounceDisconnect(CPlayer *pPlayer, uint8_t nReason)
{
    const char *szSuffix = GetDisconnectSuffix(nReason);
    LogServerLine("Player '%s' ID %d disconnected%s.", pPlayer->GetName(), pPlayer->GetIndex(), szSuffix);
    if (m_bJoinMessages != 0)
        SendServerChatToAll(ANNOUNCEMENT_COLOUR, "*> %s disconnected%s. <*", pPlayer->GetName(), szSuffix);
}

void CServer::AnnounceDeath(CPlayer *pVictim, CPlayer *pKiller, uint8_t nReason, uint8_t nBodyPart)
{
    // Unlike joins and leaves, a death writes no operator's line, so with the setting off nothing
    // is reported at all.
    if (m_bDeathMessages == 0)
        return;
    // A null killer is a normal case and selects the lone wording; the victim is used unchecked
    // and must exist.
    if (pKiller == nullptr)
    {
        SendServerChatToAll(ANNOUNCEMENT_COLOUR, GetLoneDeathFormat(nReason, nBodyPart), pVictim->GetColour(),
                            pVictim->GetName());
        return;
    }
    const char *szCause = GetDeathCauseText(nReason);
    // Reason 5 with body part 6 ends in "with a knife to head", while reason 41 ends in "with an
    // explosion" and ignores the part. The killer's colour and name come before the victim's,
    // matching the placeholders in both formats.
    if (DeathCauseTakesBodyPart(nReason))
        SendServerChatToAll(ANNOUNCEMENT_COLOUR, "*> [#%06X]%s[$FF] killed [#%06X]%s[$FF] with %s %s. <*",
                            pKiller->GetColour(), pKiller->GetName(), pVictim->GetColour(), pVictim->GetName(), szCause,
                            GetBodyPartText(nBodyPart));
    else
        SendServerChatToAll(ANNOUNCEMENT_COLOUR, "*> [#%06X]%s[$FF] killed [#%06X]%s[$FF] with %s. <*",
                            pKiller->GetColour(), pKiller->GetName(), pVictim->GetColour(), pVictim->GetName(),
                            szCause);
}
