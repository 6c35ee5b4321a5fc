/*
 * The plugin interface of the Kalo server: everything a plugin compiles
 * against. Plain C, usable from C and C++, no server internals.
 *
 * A plugin is a shared library (plugins/<name>.so) exporting
 * KaloPluginInit. The server calls it once at start-up with the function
 * table (shared by all plugins), this plugin's callback table (zeroed, its
 * size word set) and this plugin's info record (zeroed, then size, id and
 * name set). The plugin fills the callbacks it wants, sets the interface
 * version in the info record to 2.0 and returns non-zero to be loaded.
 *
 * Layouts keep their field order at native pointer width: each table is a
 * uint32 size word followed by pointers, one per slot, so slot n lies at
 * n * sizeof(void *). On a 32-bit build the function table is 1108 bytes and
 * the callback table 180; the info record has no pointers and is 48 bytes
 * everywhere.
 *
 * Conventions of the function table:
 * - Every function except GetLastErrorCode stores an EPluginError code as
 *   the last error before it returns; GetLastErrorCode reads it unchanged.
 * - Actions return the code they store. Failed getters return 0 (ids that
 *   may be absent: -1; bools: 0; floats: 0.0; pointers: NULL); getters
 *   through outputs zero the non-null outputs they would have written.
 * - Decision results (uint8_t) count by their low byte only; boolean
 *   arguments are int32_t of which only the low byte is tested.
 * - Players are named by their slot 0..99, vehicles by id 1..1000, objects
 *   by id 0..2999, pickups by slot 0..1999, checkpoints by id 0..1999.
 * - A call that needs a server object that does not exist (during a
 *   plugin's entry point or during shut-down) fails with
 *   PLUGIN_ERROR_NO_SUCH_ENTITY.
 * - Functions run on the server's main thread only: call them from the
 *   entry point or from callbacks, never from a thread of your own.
 * - Float and double arguments must be finite. A call given a NaN or an
 *   infinity in any of them fails with PLUGIN_ERROR_OUT_OF_RANGE, stores
 *   nothing and sends nothing, so getters read what they read before. The
 *   one exception is SendPositionedNotice, whose NaN point has a meaning
 *   of its own (see there). A call whose finite arguments would add up to,
 *   or turn into, an infinity in what it stores (AddPlayerSpeed,
 *   SetVehicleSpeed and SetVehicleTurnSpeed, RotateObjectBy and
 *   RotateObjectByEuler) fails the same way.
 * - Colours (SendClientMessage, AddSpawnClass, SetPlayerColour,
 *   GetPlayerColour) are 0xRRGGBBAA: red in the highest byte, alpha in the
 *   lowest, so 0xFF0000FF is opaque red.
 * - A player argument of -1 means every player where a function takes it:
 *   SendScriptData, SendClientMessage and SendGameMessage send to all,
 *   CreateCheckpoint makes a checkpoint shown to all. CreateExplosion takes
 *   -1 for no responsible player. Elsewhere -1 is no player (code 1).
 * - LogMessage writes one line to the console and server_log.txt and adds
 *   the line break itself; the variadic functions take a printf format and
 *   its arguments, checked by the compiler where it can (KALO_PRINTF_FORMAT).
 *   Pass a player's text as an argument ("%s"), never as the format.
 *
 * Argument ranges of the create functions (a value outside fails with the
 * code named, nothing created; -1 and PLUGIN_ERROR_CREATION_FAILED when the
 * pool is full):
 * - AddSpawnClass: class bytes 0 and 1 and the three weapons 0..254, else
 *   -1 and PLUGIN_ERROR_OUT_OF_RANGE; weapon 0 is none; each ammunition is
 *   clamped to 0..65535; at most 50 classes.
 * - CreateVehicle: model 130..236 except 165, 180 and 181, or a custom
 *   model 6400..6499 loaded from store/vehicles/, else -1 and
 *   PLUGIN_ERROR_OUT_OF_RANGE; ids 1..1000.
 * - CreatePickup: any model; world and alpha keep their low 16 and 8 bits
 *   (alpha 255 is opaque); slots 0..1999. Automatic pickups apply what the
 *   model stands for when picked: 259..269 weapons 1..11, 270..290
 *   ammunition (the quantity), 337 adds the quantity to value 184, 366
 *   health and 368 armour (raised by the quantity).
 * - CreateObject: model and world keep their low 16 bits, alpha its low 8;
 *   ids 0..2999.
 * - CreateCheckpoint: the player must exist or be -1 (else code 1); red,
 *   green, blue and alpha are clamped to 0..255; ids 0..1999.
 * - AddMarker: index 0..99, or -1 for the lowest free one.
 *
 * Lifetime:
 * - The entry point runs before the server object exists: set the
 *   callbacks and the version there, and create the world in
 *   OnServerInitialise.
 * - OnServerShutdown is not the last event. The server removes the players
 *   and the entities after it, so OnPlayerDisconnect and
 *   OnEntityPoolChange (deleted) still arrive: a plugin that frees its
 *   state at shut-down must expect them and leave the freed state alone.
 * - A plugin is never unloaded while the server runs.
 */
#ifndef KALO_PLUGIN_H
#define KALO_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

/* printf-format checking of the variadic functions, where the compiler
   offers it: a wrong format in a plugin is then a compile warning. It marks
   both the function types and the table's members, as some compilers check
   calls only through the one and some only through the other. */
#ifdef __GNUC__
#define KALO_PRINTF_FORMAT(nFormatArgument, nFirstValue) __attribute__((format(printf, nFormatArgument, nFirstValue)))
#else
/* Without the attribute the macro expands to nothing and both arguments vanish, so the typedefs
   and table members that carry it stay valid declarations. A mismatched format then compiles
   without a word and becomes undefined behaviour when the call runs. */
#define KALO_PRINTF_FORMAT(nFormatArgument, nFirstValue)
#endif

#ifdef __cplusplus
extern "C" {
/* C++ has static_assert as a keyword but not the C spelling, so the layout checks at the end go
   through this one macro and are written once for both languages. The message is passed in each
   check because older standards of both languages require it. */
#define KALO_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
/* _Static_assert is a C11 keyword, so a C plugin needs no <assert.h> for it. The macro is a helper
   of this header and is undefined again after the last check, so a plugin cannot rely on it. */
#define KALO_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

/* The interface version a plugin must declare in its info record. */
#define KALO_PLUGIN_API_MAJOR 2
/* The plugin copies this and the major number into its info record, so a built plugin carries the
   version of the header it was compiled with, not that of the server it meets. Both land in
   uint16_t fields and must stay below 65536. */
#define KALO_PLUGIN_API_MINOR 0

/* The server version that GetServerVersion returns. */
#define KALO_SERVER_VERSION 67000

/* The table's functions return int32_t, not this enum, so the width a compiler picks for the enum
   never enters the binary interface. Compare results with these names as plain integers. */
typedef enum EPluginError
{
    /* Zero is success, so actions are tested with != PLUGIN_ERROR_NONE. That is the reverse of the
       uint8_t getters, where 0 means false or failed: if (pServer->KickPlayer(n)) enters its
       branch when the kick failed. */
    PLUGIN_ERROR_NONE = 0,
    /* A handle names no existing entity or plugin, or the server object
       the call needs does not exist (see the conventions above). */
    PLUGIN_ERROR_NO_SUCH_ENTITY = 1,
    /* The text was cut to fit the caller's buffer (still zero-terminated). */
    PLUGIN_ERROR_BUFFER_TOO_SMALL = 2,
    /* A formatted text needed 8192 characters or more (cut to 8191 and used
       all the same), or a text is longer than the field that stores it. */
    PLUGIN_ERROR_INPUT_TOO_LARGE = 3,
    /* A create function returns the new id or -1, so this code is reached there through
       GetLastErrorCode. CreateVehicle with model 165, for instance, returns -1 and leaves 4, and
       the same arguments will fail again. */
    PLUGIN_ERROR_OUT_OF_RANGE = 4,
    PLUGIN_ERROR_NULL_ARGUMENT = 5,
    /* Separates a full pool from bad arguments. Both give -1 from a create function, but here the
       arguments were acceptable and the limit was the number of entities, so the caller should
       look at what it has created, not at what it passed. */
    PLUGIN_ERROR_CREATION_FAILED = 6,
    PLUGIN_ERROR_NAME_REJECTED = 7,
    /* Plugins carry these numbers compiled in. Renumbering an existing code would change what an
       already built plugin understands, so a new code belongs after this one with the next free
       value. */
    PLUGIN_ERROR_REQUEST_REFUSED = 8
} EPluginError;

/* Kinds of OnEntityPoolChange and IsEntityValid; 5 and 6 are not used. */
typedef enum EEntityPoolKind
{
    /* Kinds start at 1, so a zeroed kind names no pool. Id ranges of different kinds overlap:
       vehicle 5 and pickup 5 can exist together, so a stored id has to be compared together with
       its kind, as the example plugin does. Players have no kind here; they come and go through
       OnPlayerConnect and OnPlayerDisconnect. */
    ENTITY_POOL_VEHICLE = 1,
    /* Object ids begin at 0, unlike vehicle ids, so 0 is a real object. A plugin that remembers
       one needs -1 as its mark for nothing. */
    ENTITY_POOL_OBJECT = 2,
    ENTITY_POOL_PICKUP = 3,
    /* The event delivers the id as int32_t, while SetNamedText and RemoveNamedText take it as
       uint32_t. Convert one side before comparing, or a compiler with sign warnings will complain. */
    ENTITY_POOL_NAMED_TEXT = 4,
    /* The numbers jump from 4 to 7, so a loop over the kinds cannot simply count from the first to
       the last and expect a pool behind each value. */
    ENTITY_POOL_MARKER = 7,
    /* The highest kind. An array indexed directly by kind needs 9 elements, of which 0, 5 and 6
       stay unused. */
    ENTITY_POOL_CHECKPOINT = 8
} EEntityPoolKind;

/* The reason of OnPlayerDisconnect. A client's own quit message may carry
   any other number, passed on as sent. */
typedef enum EPluginDisconnectReason
{
    /* Zero is a real reason here, not a missing one: a test such as if (nReason) would treat a
       timed-out player as if no reason had been given. */
    PLUGIN_DISCONNECT_TIMEOUT = 0,
    PLUGIN_DISCONNECT_QUIT = 1,
    /* Because a ban arrives under the same number, a handler cannot tell the two apart from the
       reason alone. A plugin that needs to know must remember its own BanPlayer call. */
    PLUGIN_DISCONNECT_KICKED = 2, /* also banned */
    PLUGIN_DISCONNECT_CRASHED = 3,
    /* The highest named reason, not an upper bound of what arrives. A switch needs a default
       branch, as the example plugin has with "left", and a table of texts indexed by the reason
       needs a check for 0..4 first. */
    PLUGIN_DISCONNECT_CHEATING = 4
} EPluginDisconnectReason;

/* Option numbers of SetServerOption and GetServerOption, 0..20. Options
   0..14, 19 and 20 are flags sent to every client; the server itself reads
   only those named here. Options 5, 9, 10, 14, 15, 16 and 18 are on at
   start. */
typedef enum EPluginServerOption
{
    /* The rule number cannot be computed from the option number: option 3 stands for rule 33, 7
       for rule 31 and 8 for rule 32. Use the names. */
    PLUGIN_SERVER_OPTION_HANDLING_RULE_33 = 3,   /* default of vehicle handling rule 33 */
    /* Not among the options that are on at start, so it is off until a plugin sets it. The same
       holds for options 3, 7, 8 and 17. */
    PLUGIN_SERVER_OPTION_DRIVER_SYNC = 6,        /* read by the drivers' synchronisation */
    PLUGIN_SERVER_OPTION_HANDLING_RULE_31 = 7,   /* default of vehicle handling rule 31 */
    PLUGIN_SERVER_OPTION_HANDLING_RULE_32 = 8,   /* default of vehicle handling rule 32 */
    /* On at start and handled by the server itself, so it is not in the set sent to clients. A
       plugin that prints its own join line in OnPlayerConnect gets two lines for one player unless
       it turns this off. */
    PLUGIN_SERVER_OPTION_JOIN_MESSAGES = 15,     /* join and leave lines to every player */
    /* Also on at start. A plugin that announces deaths from OnPlayerDeath should turn it off
       first, or players read both its line and the server's. */
    PLUGIN_SERVER_OPTION_DEATH_MESSAGES = 16,    /* death lines to every player */
    /* Works on players created after the change. Those already connected keep their option 8, so a
       plugin that switches this during play has to go through them with SetPlayerOption. */
    PLUGIN_SERVER_OPTION_NEW_PLAYER_FLAG = 17,   /* on: players created later start with player option 8 off */
    /* On at start, which is why the example plugin can call AddSpawnClass and never touch this
       option. */
    PLUGIN_SERVER_OPTION_USE_SPAWN_CLASSES = 18, /* class selection by AddSpawnClass records */
    /* Inclusive: the last valid number, not the count. There are 21 options, so a loop runs while
       nOption <= PLUGIN_SERVER_OPTION_LAST, and an array of saved values needs one element more
       than this number. */
    PLUGIN_SERVER_OPTION_LAST = 20
} EPluginServerOption;

/* Option numbers of SetPlayerOption and GetPlayerOption, 0..9: flags whose
   meaning lies with the client. Option 8 is stored inverted: on clears the
   client's flag. */
typedef enum EPluginPlayerOption
{
    /* Off is the state in which the client's flag is set. So turning server option 17 on, which
       starts later players with this option off, gives those players the flag set. */
    PLUGIN_PLAYER_OPTION_INVERTED = 8,
    /* Inclusive like the server's last option: numbers 0 to 9, ten options. */
    PLUGIN_PLAYER_OPTION_LAST = 9
} EPluginPlayerOption;

/* Option numbers of SetVehicleOption and GetVehicleOption, 0..5; 1, 2, 4
   and 5 are flags whose meaning lies with the client. */
typedef enum EPluginVehicleOption
{
    /* Zero is a valid option number, so a forgotten or zeroed option argument addresses the entry
       lock and is not refused. Since no client is told, the effect appears when somebody asks to
       enter the vehicle. */
    PLUGIN_VEHICLE_OPTION_ENTRY_LOCKED = 0, /* read by the entry rules; sent to nobody */
    PLUGIN_VEHICLE_OPTION_RADIO = 3,        /* resent to the occupants */
    /* Inclusive again: six options, 0 to 5. */
    PLUGIN_VEHICLE_OPTION_LAST = 5
} EPluginVehicleOption;

/* One plugin's record. The server writes the size, the id and the name
   before the entry point runs; the plugin writes the interface version and
   may use nPluginVersion freely (the server never reads it). */
typedef struct PluginInfoRecord
{
    /* The fields add up without padding: 4 + 4 + 32 + 4 + 2 + 2 = 48. With no pointer among them
       the sum is the same on 32-bit and 64-bit builds. A new field would break the checks at the
       end of this header and the layout built plugins expect. */
    uint32_t m_nSize;    /* 48 */
    /* The first plugin has id 0, so 0 must not be read as "not set". This is the number that the
       functions with an nPluginId argument take. */
    int32_t m_nPluginId; /* place in load order, 0 first */
    /* Room for 31 characters and the terminating zero. It is already filled when the entry point
       runs, so a plugin can log its own name from there, as the example plugin does. */
    char m_szName[32];   /* the name from the plugins setting, zero-terminated */
    /* The record is zeroed before the plugin sees it, so this reads 0 when a plugin sets nothing. */
    uint32_t m_nPluginVersion;
    /* A plugin that forgets to set it leaves the zero the server wrote, which does not match the
       required 2. This and the minor number share one 32-bit word, at offsets 44 and 46. */
    uint16_t m_nApiMajor; /* must be KALO_PLUGIN_API_MAJOR */
    /* The required value is 0 at present, the same as the zeroed record, so leaving this out has
       no visible effect now. Set it from the macro all the same, or the omission shows once the
       macro changes. */
    uint16_t m_nApiMinor; /* must be KALO_PLUGIN_API_MINOR */
} PluginInfoRecord;

/* Filled by GetServerSettings; nSize is neither read nor written. */
typedef struct ServerSettingsRecord
{
    /* Do not use this word as proof that the call filled the record: one that was uninitialised
       before GetServerSettings is still uninitialised after it. Look at the returned code instead.
       The whole record is 4 + 128 + 4 + 4 + 4 = 144 bytes. */
    uint32_t m_nSize;
    /* An array inside the record, not a pointer, so the text lives as long as the caller's record
       and needs no freeing. 128 bytes hold 127 characters and the zero. */
    char m_szServerName[128];
    /* Unsigned here, while GetMaxPlayers returns int32_t; cast one of them when comparing the two.
       Do not use it to size per-player arrays, since SetMaxPlayers can change the limit later;
       slots run 0..99. */
    uint32_t m_nMaxPlayers;
    uint32_t m_nPort;
    uint32_t m_nFlags; /* always 0 */
} ServerSettingsRecord;

/* Event callbacks. Decisions answer 0 for false, anything else for true.
   Every plugin is asked in load order and the server takes the decision as
   true only when every plugin answered true (a NULL slot counts as true;
   the pass ends early when a plugin removes the player or entity the event
   is about):
   - OnServerInitialise: false stops the start (later plugins are not
     asked, the server exits with code 1).
   - OnIncomingConnection: false refuses the join; the plugin may rewrite
     the name in its buffer of nNameSize bytes (zero-terminated).
   - OnPlayerRequestSpawn: false keeps the player in class selection.
   - OnPlayerRequestEnterVehicle: false refuses the entry.
   - OnPlayerChat: false stops the line: nobody receives it. True from all
     sends it to every player, the sender included.
   - OnPlayerPrivateMessage: false stops the message.
   - OnPickupPickAttempt: false refuses the claim.
   - OnPlayerCommand, OnPlayerRequestClass and OnPluginCommand: the answer
     is not used. A command reaches the plugins only; nobody else receives
     it, and a plugin answers with SendClientMessage.
   Entity numbers are as in the function table; a missing killer or
   spectate target is -1.
   What clients report is judged before it reaches these events:
   - OnPickupPickAttempt and OnPickupPicked are raised only for a pickup
     the player's client shows: streamed in for him, not waiting to respawn
     after a claim, and in a world he sees; any other claim raises nothing
     and has no effect.
   - OnPlayerDeath names the killer the victim's client reported only when
     that player is connected, spawned and in the victim's world; otherwise
     nKiller is -1.
   - A client's projectile detonation farther than 320 units from the
     shot's start makes no explosion.
   - Positions, headings, speeds, aim vectors, vehicle rotations and
     health, and the client's 64-bit value read back through the function
     table are always finite: a non-finite component of a report keeps the
     value stored before. */
typedef uint8_t (*PFN_OnServerInitialise)(void);
/* The function table still works inside this callback: the example plugin deletes its car and
   pickup and writes a log line here. Delete entities before freeing the state that the removal
   events touch, because those events run during the delete calls. */
typedef void (*PFN_OnServerShutdown)(void);
/* Time comes as seconds in a float, while durations in the function table are whole milliseconds.
   A frame of 0.016 is 16 ms, so multiply by 1000 before comparing with such a value. The callback
   runs on the server's main thread, so slow work here holds up the server. */
typedef void (*PFN_OnServerFrame)(float fElapsedSeconds);
/* The receiving side of SendPluginCommand. szText arrives already formatted: a percent sign in it
   is plain data, and handing it on as a format would expand it a second time. Plugins that talk
   this way must agree on the command numbers between themselves. */
typedef uint8_t (*PFN_OnPluginCommand)(uint32_t nCommandId, const char *szText);
/* szName is the one writable text among the event arguments. A new name may use nNameSize - 1
   characters plus the zero: with a size of 24, at most 23 characters. No player number is passed,
   since the join is still to be decided, so functions that take a slot have nothing to work on
   yet. */
typedef uint8_t (*PFN_OnIncomingConnection)(char *szName, uint32_t nNameSize, const char *szPassword,
                                            const char *szAddress);
/* Bytes with a length, the incoming counterpart of SendScriptData. nSize is the only bound: check
   it before reading a field, and copy the data and add a zero before treating it as text. */
typedef void (*PFN_OnClientScriptData)(int32_t nPlayer, const uint8_t *pData, uint32_t nSize);
/* Slot numbers are limited to 0..99 and come round again, so state kept per slot must be reset
   here. The example plugin sets its command counter back to 0 at this point; without that a
   newcomer would inherit the count of the slot's previous player. */
typedef void (*PFN_OnPlayerConnect)(int32_t nPlayer);
/* No answer is asked for, so a plugin cannot hold the player back. Look nPlayer up with the same
   null and range test as elsewhere, since this event can come when the plugin's own state is
   already freed. */
typedef void (*PFN_OnPlayerDisconnect)(int32_t nPlayer, int32_t nReason);
/* The result type is that of a decision, but nothing depends on the value. To keep a player from
   going into the game, answer 0 from OnPlayerRequestSpawn instead. */
typedef uint8_t (*PFN_OnPlayerRequestClass)(int32_t nPlayer, int32_t nClassOrDirection);
/* A plugin that fills this slot takes on a vote: it has to answer non-zero in the ordinary case,
   or nobody spawns. The result is a single byte, so returning nFlags & 0x100 turns 256 into 0 and
   refuses. Compare with != 0 before returning. */
typedef uint8_t (*PFN_OnPlayerRequestSpawn)(int32_t nPlayer);
typedef void (*PFN_OnPlayerSpawn)(int32_t nPlayer);
/* Test nKiller for -1 before using it as an index. A death without a confirmed killer would
   otherwise read the element in front of a per-player array. The same goes for giving the killer
   score or a message, as -1 in SendClientMessage addresses everybody. */
typedef void (*PFN_OnPlayerDeath)(int32_t nPlayer, int32_t nKiller, int32_t nReason, int32_t nBodyPart);
typedef void (*PFN_OnPlayerUpdate)(int32_t nPlayer, int32_t nUpdateKind);
/* Asked before the entry takes place. A yes from this plugin is not enough, since another one may
   still refuse, so give nothing and change nothing here; act in OnPlayerEnterVehicle. The seat is
   signed here and unsigned in PutPlayerInVehicle. */
typedef uint8_t (*PFN_OnPlayerRequestEnterVehicle)(int32_t nPlayer, int32_t nVehicle, int32_t nSeat);
/* Reports an entry and returns nothing, so it is too late to refuse here. A plugin that changes
   its mind has to take the player out with RemovePlayerFromVehicle. */
typedef void (*PFN_OnPlayerEnterVehicle)(int32_t nPlayer, int32_t nVehicle, int32_t nSeat);
typedef void (*PFN_OnPlayerExitVehicle)(int32_t nPlayer, int32_t nVehicle);
/* Both names are handed over, so a plugin that keeps records under the name can find the old entry
   and move it to the new key without having stored the name itself. */
typedef void (*PFN_OnPlayerNameChange)(int32_t nPlayer, const char *szOldName, const char *szNewName);
/* Old and new value come together, so a handler can recognise a particular transition without
   keeping the last state for each slot. */
typedef void (*PFN_OnPlayerStateChange)(int32_t nPlayer, int32_t nOldState, int32_t nNewState);
typedef void (*PFN_OnPlayerSyncByteChange)(int32_t nPlayer, int32_t nOldValue, int32_t nNewValue);
/* One value is enough for a single bit: since this reports a change, the old value was the
   opposite. The events for whole values pass old and new. */
typedef void (*PFN_OnPlayerSyncFlag0Change)(int32_t nPlayer, int32_t nNewBit);
typedef void (*PFN_OnPlayerSyncFlag1Change)(int32_t nPlayer, int32_t nNewBit);
typedef void (*PFN_OnPlayerKeysChange)(int32_t nPlayer, int32_t nOldKeys, int32_t nNewKeys);
/* Setting and clearing are two separate events without a value, unlike OnPlayerAwayChange, which
   reports both directions through bAway. A plugin that tracks the flag must fill both slots, or
   its copy sticks at one value. */
typedef void (*PFN_OnPlayerClientFlagSet)(int32_t nPlayer);
typedef void (*PFN_OnPlayerClientFlagCleared)(int32_t nPlayer);
typedef void (*PFN_OnPlayerAwayChange)(int32_t nPlayer, int32_t bAway);
/* Has the same signature as OnPlayerCommand but the opposite weight: this answer decides whether
   the line goes out, that one is ignored. The compiler cannot notice if the two handlers are
   assigned to each other's slots. */
typedef uint8_t (*PFN_OnPlayerChat)(int32_t nPlayer, const char *szText);
/* Since the line reaches nobody but the plugins, a command that no plugin answers gets silence.
   The example plugin skips a leading '/' before comparing, so it accepts "/help" and "help" alike. */
typedef uint8_t (*PFN_OnPlayerCommand)(int32_t nPlayer, const char *szText);
typedef uint8_t (*PFN_OnPlayerPrivateMessage)(int32_t nPlayer, int32_t nRecipient, const char *szText);
typedef void (*PFN_OnKeyBindDown)(int32_t nPlayer, int32_t nKeyBind);
typedef void (*PFN_OnKeyBindUp)(int32_t nPlayer, int32_t nKeyBind);
/* -1 as nTarget means there is no player being watched, so test for it before using the value as a
   slot. */
typedef void (*PFN_OnPlayerSpectate)(int32_t nPlayer, int32_t nTarget);
typedef void (*PFN_OnPlayerTextReport)(int32_t nPlayer, const char *szText);
typedef void (*PFN_OnVehicleUpdate)(int32_t nVehicle, int32_t nUpdateKind);
typedef void (*PFN_OnVehicleExplode)(int32_t nVehicle);
typedef void (*PFN_OnVehicleRespawn)(int32_t nVehicle);
/* Events about objects, pickups and checkpoints name the entity first and the player second, while
   the vehicle entry events name the player first. Both are int32_t, so a handler with the two
   swapped compiles cleanly and works on the wrong numbers. */
typedef void (*PFN_OnObjectShot)(int32_t nObject, int32_t nPlayer, int32_t nWeapon);
typedef void (*PFN_OnObjectTouched)(int32_t nObject, int32_t nPlayer);
/* A question, not a result: another plugin may refuse the same claim. Hand out rewards in
   OnPickupPicked. A player rewarded here would keep the reward for a claim that was then turned
   down. */
typedef uint8_t (*PFN_OnPickupPickAttempt)(int32_t nPickup, int32_t nPlayer);
/* Comes without a vote, so this is the place for effects of the plugin's own. If the pickup was
   created as automatic, the server applies what its model stands for as well, and a handler that
   also adds health would do it twice. */
typedef void (*PFN_OnPickupPicked)(int32_t nPickup, int32_t nPlayer);
typedef void (*PFN_OnPickupRespawn)(int32_t nPickup);
typedef void (*PFN_OnCheckpointEntered)(int32_t nCheckpoint, int32_t nPlayer);
typedef void (*PFN_OnCheckpointExited)(int32_t nCheckpoint, int32_t nPlayer);
/* bDeleted is 0 for a creation and non-zero for a removal. A removal event runs inside the delete
   call, so the plugin re-enters itself: with g_nCar at 1, DeleteVehicle(1) calls back with kind 1,
   id 1, deleted, and g_nCar is already -1 when DeleteVehicle returns. Code after a delete must not
   count on state this handler clears. */
typedef void (*PFN_OnEntityPoolChange)(int32_t nKind, int32_t nId, int32_t bDeleted);
/* Two parallel arrays of nCount elements: ppNames[i] belongs to pSums[i]. Nothing marks their end,
   so nCount is the only limit for the loop. The sums are 64-bit and need a matching printf
   conversion, such as PRIu64. */
typedef void (*PFN_OnServerPerformanceReport)(uint32_t nCount, const char *const *ppNames, const uint64_t *pSums);

/* The events a plugin handles; slots left NULL are skipped. The plugin may
   change its slots at any time; the server reads them at every event. */
typedef struct PluginCallbackTable
{
    /* Slot 0 holds four bytes in a place as wide as a pointer. On a 64-bit build the compiler adds
       four bytes of padding, so the first callback lies at offset 8; on a 32-bit build it lies at
       4. That keeps the rule "slot n at n pointers" true for both. */
    uint32_t m_nSize;                                            /* sizeof(PluginCallbackTable), set by the server */
    /* The order of the members is the interface: server and plugin find a callback by its offset,
       not its name. Insert nothing in the middle. A new event goes after the last slot, where the
       offsets of the others stay as they are, and needs its own check at the end of this header. */
    PFN_OnServerInitialise OnServerInitialise;                   /* 1 */
    PFN_OnServerShutdown OnServerShutdown;                       /* 2 */
    PFN_OnServerFrame OnServerFrame;                             /* 3 */
    PFN_OnPluginCommand OnPluginCommand;                         /* 4 */
    /* Leaving a decision slot NULL is the way to have no opinion. A stub that returns 0 is not the
       same thing: it refuses every join. */
    PFN_OnIncomingConnection OnIncomingConnection;               /* 5 */
    PFN_OnClientScriptData OnClientScriptData;                   /* 6 */
    PFN_OnPlayerConnect OnPlayerConnect;                         /* 7 */
    PFN_OnPlayerDisconnect OnPlayerDisconnect;                   /* 8 */
    PFN_OnPlayerRequestClass OnPlayerRequestClass;               /* 9 */
    PFN_OnPlayerRequestSpawn OnPlayerRequestSpawn;               /* 10 */
    PFN_OnPlayerSpawn OnPlayerSpawn;                             /* 11 */
    PFN_OnPlayerDeath OnPlayerDeath;                             /* 12 */
    PFN_OnPlayerUpdate OnPlayerUpdate;                           /* 13 */
    PFN_OnPlayerRequestEnterVehicle OnPlayerRequestEnterVehicle; /* 14 */
    PFN_OnPlayerEnterVehicle OnPlayerEnterVehicle;               /* 15 */
    PFN_OnPlayerExitVehicle OnPlayerExitVehicle;                 /* 16 */
    PFN_OnPlayerNameChange OnPlayerNameChange;                   /* 17 */
    PFN_OnPlayerStateChange OnPlayerStateChange;                 /* 18 */
    PFN_OnPlayerSyncByteChange OnPlayerSyncByteChange;           /* 19 */
    PFN_OnPlayerSyncFlag0Change OnPlayerSyncFlag0Change;         /* 20 */
    PFN_OnPlayerSyncFlag1Change OnPlayerSyncFlag1Change;         /* 21 */
    PFN_OnPlayerKeysChange OnPlayerKeysChange;                   /* 22 */
    PFN_OnPlayerClientFlagSet OnPlayerClientFlagSet;             /* 23 */
    PFN_OnPlayerClientFlagCleared OnPlayerClientFlagCleared;     /* 24 */
    PFN_OnPlayerAwayChange OnPlayerAwayChange;                   /* 25 */
    /* Takes the same function type as the next slot, so of all places in the table this pair is
       the easiest to confuse. Exchanging the two assignments gives no warning, lets ordinary chat
       be handled as commands and makes the chat vote meaningless. */
    PFN_OnPlayerChat OnPlayerChat;                               /* 26 */
    PFN_OnPlayerCommand OnPlayerCommand;                         /* 27 */
    PFN_OnPlayerPrivateMessage OnPlayerPrivateMessage;           /* 28 */
    PFN_OnKeyBindDown OnKeyBindDown;                             /* 29 */
    PFN_OnKeyBindUp OnKeyBindUp;                                 /* 30 */
    PFN_OnPlayerSpectate OnPlayerSpectate;                       /* 31 */
    PFN_OnPlayerTextReport OnPlayerTextReport;                   /* 32 */
    PFN_OnVehicleUpdate OnVehicleUpdate;                         /* 33 */
    PFN_OnVehicleExplode OnVehicleExplode;                       /* 34 */
    PFN_OnVehicleRespawn OnVehicleRespawn;                       /* 35 */
    PFN_OnObjectShot OnObjectShot;                               /* 36 */
    PFN_OnObjectTouched OnObjectTouched;                         /* 37 */
    PFN_OnPickupPickAttempt OnPickupPickAttempt;                 /* 38 */
    PFN_OnPickupPicked OnPickupPicked;                           /* 39 */
    PFN_OnPickupRespawn OnPickupRespawn;                         /* 40 */
    PFN_OnCheckpointEntered OnCheckpointEntered;                 /* 41 */
    PFN_OnCheckpointExited OnCheckpointExited;                   /* 42 */
    /* One slot serves six kinds of entity, the plugin's own and everybody else's, creations as
       well as removals. A handler should first leave on the cases it does not want, as the example
       plugin does for creations. */
    PFN_OnEntityPoolChange OnEntityPoolChange;                   /* 43 */
    /* The last slot. With the size word in slot 0, 44 callbacks make 45 pointer widths: 360 bytes
       on a 64-bit build. */
    PFN_OnServerPerformanceReport OnServerPerformanceReport;     /* 44 */
} PluginCallbackTable;

/* The server functions, in slot order. Variadic ones take a printf-style
   format; the formatted text is used as plain text, never as a format. */
typedef int32_t (*PFN_GetServerVersion)(void);
/* Fills the caller's record in one go and returns a code, so the caller needs storage for the
   whole 144 bytes. Unlike the text getters there is no size argument to protect a smaller buffer. */
typedef int32_t (*PFN_GetServerSettings)(ServerSettingsRecord *pSettings);
/* The exports pass as an untyped pointer and a size, so nothing checks that both plugins mean the
   same structure. Put the true sizeof in nSize: it is the one thing a reader can compare before
   casting. */
typedef int32_t (*PFN_SetPluginExports)(int32_t nPluginId, void *pExports, uint32_t nSize);
typedef int32_t (*PFN_GetPluginCount)(void);
typedef int32_t (*PFN_GetPluginInfo)(int32_t nPluginId, PluginInfoRecord *pInfo);
/* Absent is -1 and the first plugin is 0, so neither result suits a plain truth test: if
   (FindPlugin(name)) is false for the first plugin and true for one that is not loaded. Compare
   with >= 0. */
typedef int32_t (*PFN_FindPlugin)(const char *szName);
/* Gives two results: the pointer as return value and its size through pnSize. Test the pointer for
   NULL, then compare the size with that of the expected structure before reading a field, since
   another plugin, perhaps built against other declarations, filled it. */
typedef void *(*PFN_GetPluginExports)(int32_t nPluginId, uint32_t *pnSize);
/* The macro's numbers count parameters from 1: nCommandId is 1, the format 2, and the first value
   to print 3. Inserting a parameter in front of the format means raising both numbers, here and on
   the table member. */
typedef int32_t (*PFN_SendPluginCommand)(uint32_t nCommandId, const char *szFormat, ...) KALO_PRINTF_FORMAT(2, 3);
/* A full 64-bit value. Keep it in a uint64_t: stored in 32 bits, two times that are 4294967296
   units apart would look the same. Print it with a 64-bit conversion, not with %d or %u. */
typedef uint64_t (*PFN_GetClockTime)(void);
/* The format is the first parameter and the values start at the second, hence 1 and 2. LogMessage
   also stores an error code like other table functions, so logging after a failed call overwrites
   the reason of that failure. */
typedef int32_t (*PFN_LogMessage)(const char *szFormat, ...) KALO_PRINTF_FORMAT(1, 2);
/* Read it straight after the call of interest, because the next table call replaces the code.
   Passing it as an argument, as in LogMessage("... %d", GetLastErrorCode()), works: C evaluates
   arguments before the call, so the old code is fetched before LogMessage stores its own. */
typedef int32_t (*PFN_GetLastErrorCode)(void);
/* The data is raw bytes, so the two ends must agree on field order and width. Write fields out one
   by one rather than sending a C structure, whose padding would travel along. A slot variable that
   still holds -1 sends to all players. */
typedef int32_t (*PFN_SendScriptData)(int32_t nPlayer, const void *pData, uint32_t nSize);
/* Two values come before the format, hence 3 and 4. A float argument is promoted to double in a
   variadic call, so %.1f is right for a float position. A stored slot of -1 does not fail here but
   reaches everybody, so test it first if one player is meant. */
typedef int32_t (*PFN_SendClientMessage)(int32_t nPlayer, uint32_t nColour, const char *szFormat, ...)
    KALO_PRINTF_FORMAT(3, 4);
/* Has the shape of SendClientMessage with a type in the place of the colour. Both are 32-bit
   integers, so a call with a colour constant compiles here and sends that number as the type. */
typedef int32_t (*PFN_SendGameMessage)(int32_t nPlayer, int32_t nType, const char *szFormat, ...)
    KALO_PRINTF_FORMAT(3, 4);
typedef int32_t (*PFN_SetServerName)(const char *szName);
/* nSize is the size of the buffer in bytes, the zero included. With nSize 8 the name "Freeroam" is
   cut to "Freeroa" and the call returns 2, so a non-zero code does not always mean there is no
   text to use. */
typedef int32_t (*PFN_GetServerName)(char *szBuffer, uint32_t nSize);
/* The limit is unsigned: a negative int arrives as a huge number, -1 as 4294967295. Check a
   computed value for its sign before passing it. */
typedef int32_t (*PFN_SetMaxPlayers)(uint32_t nLimit);
typedef int32_t (*PFN_GetMaxPlayers)(void);
typedef int32_t (*PFN_SetServerPassword)(const char *szPassword);
typedef int32_t (*PFN_GetServerPassword)(char *szBuffer, uint32_t nSize);
typedef int32_t (*PFN_SetGameModeText)(const char *szText);
typedef int32_t (*PFN_GetGameModeText)(char *szBuffer, uint32_t nSize);
typedef int32_t (*PFN_ShutdownServer)(void);
/* Only the low byte of bOn counts, so a masked flag can be lost: nFlags & 0x100 gives 256, its low
   byte is 0 and the option goes off. Pass (nFlags & 0x100) != 0 instead. The same care is needed
   for the other bOn arguments. */
typedef int32_t (*PFN_SetServerOption)(uint32_t nOption, int32_t bOn);
/* An option that is off and a failed call both answer 0. When the option number comes from outside
   the plugin, GetLastErrorCode tells the two apart. */
typedef uint8_t (*PFN_GetServerOption)(uint32_t nOption);
typedef int32_t (*PFN_SetWorldBounds)(float fBound1, float fBound2, float fBound3, float fBound4);
/* Writes its four values in the order SetWorldBounds takes them, so a plugin can save the bounds
   and later put them back argument for argument. */
typedef int32_t (*PFN_GetWorldBounds)(float *pfBound1, float *pfBound2, float *pfBound3, float *pfBound4);
/* Words 3 and 4 are floats and the other five integers. A mixed-up order still compiles, because C
   converts between them: 1.5f passed as word 1 arrives as 1. */
typedef int32_t (*PFN_SetSevenWordBlock)(int32_t nWord1, int32_t nWord2, float fWord3, float fWord4, int32_t nWord5,
                                         int32_t nWord6, int32_t nWord7);
/* The pointer types follow the mixed types of the setter: words 3 and 4 need float variables.
   Unlike the setter's plain values, pointers are not converted, so a wrong type shows up when
   compiling. */
typedef int32_t (*PFN_GetSevenWordBlock)(int32_t *pnWord1, int32_t *pnWord2, float *pfWord3, float *pfWord4,
                                         int32_t *pnWord5, int32_t *pnWord6, int32_t *pnWord7);
/* A larger value makes the clock slower. At 1000 ms per minute a game hour takes 60 seconds and a
   game day 24 * 60 * 1000 = 1440000 ms, which is 24 real minutes. */
typedef int32_t (*PFN_SetTimeRate)(int32_t nMsPerMinute);
typedef int32_t (*PFN_GetTimeRate)(void);
typedef int32_t (*PFN_SetGameHour)(int32_t nHour);
/* Midnight and a failed call both read 0. During the entry point, when the server object does not
   exist yet, the 0 is the failure, which GetLastErrorCode shows. */
typedef int32_t (*PFN_GetGameHour)(void);
/* Hour and minute are set by separate calls, so a jump to another time takes both. Reading them
   back takes two calls as well. */
typedef int32_t (*PFN_SetGameMinute)(int32_t nMinute);
typedef int32_t (*PFN_GetGameMinute)(void);
typedef int32_t (*PFN_SetTimeSettingsByte)(int32_t nValue);
typedef int32_t (*PFN_GetTimeSettingsByte)(void);
typedef int32_t (*PFN_SetSettingsFloat1)(float fValue);
/* A failed call answers 0.0, which may equally be a stored value. Ask GetLastErrorCode when the
   difference matters. This holds for the other float getters below too. */
typedef float (*PFN_GetSettingsFloat1)(void);
typedef int32_t (*PFN_SetSettingsFloat2)(float fValue);
typedef float (*PFN_GetSettingsFloat2)(void);
typedef int32_t (*PFN_SetSettingsFloat3)(float fValue);
typedef float (*PFN_GetSettingsFloat3)(void);
typedef int32_t (*PFN_SetSettingsFloat4)(float fValue);
typedef float (*PFN_GetSettingsFloat4)(void);
typedef int32_t (*PFN_SetSettingsByte)(int32_t nValue);
typedef int32_t (*PFN_GetSettingsByte)(void);
typedef int32_t (*PFN_SetVehicleRespawnHeight)(float fHeight);
typedef float (*PFN_GetVehicleRespawnHeight)(void);
/* The point must be finite (PLUGIN_ERROR_OUT_OF_RANGE otherwise). */
typedef int32_t (*PFN_CreateExplosion)(int32_t nWorld, uint32_t nKind, float fX, float fY, float fZ,
                                       int32_t nResponsiblePlayer, int32_t nExtra);
/* The value must lie in 0..9941 or 50000..65535 (the message carries 16
   bits). A NaN in x, y or z sends the notice to every player who can see
   the world, wherever he is, with each NaN component as 0; an infinity
   fails with PLUGIN_ERROR_OUT_OF_RANGE. */
typedef int32_t (*PFN_SendPositionedNotice)(int32_t nWorld, int32_t nValue, float fX, float fY, float fZ);
typedef int32_t (*PFN_HideWorldModel)(int32_t nValue1, int32_t nValue2, int32_t nValue3, int32_t nValue4);
typedef int32_t (*PFN_ShowWorldModel)(int32_t nValue1, int32_t nValue2, int32_t nValue3, int32_t nValue4);
typedef int32_t (*PFN_ShowAllWorldModels)(void);
/* A float field's value beyond the float range fails with
   PLUGIN_ERROR_OUT_OF_RANGE: clients would receive an infinity. */
typedef int32_t (*PFN_SetWeaponDataValue)(int32_t nWeapon, int32_t nField, double dValue);
/* Setter and getter use double for integer and float fields alike. A double holds any int32_t and
   any float exactly, so a field read here can be written back without change. 0.0 is also the
   failure answer. */
typedef double (*PFN_GetWeaponDataValue)(int32_t nWeapon, int32_t nField);
/* Resetting comes in three widths: one field of one weapon, one weapon, or all weapons. Take the
   narrowest that fits, because the weapon data belongs to the whole server and other plugins may
   have set fields of their own. */
typedef int32_t (*PFN_ResetWeaponDataValue)(int32_t nWeapon, int32_t nField);
/* Answers whether a value has been set, which GetWeaponDataValue cannot show: a number alone does
   not say whether it is the default. Weapon and field are both int32_t, so keep the order weapon,
   then field. */
typedef uint8_t (*PFN_IsWeaponDataValueSet)(int32_t nWeapon, int32_t nField);
typedef int32_t (*PFN_ResetWeaponData)(int32_t nWeapon);
typedef int32_t (*PFN_ResetAllWeaponData)(void);
/* Check for -1 before passing the result on. RegisterKeyBind takes the index as uint32_t, so an
   unchecked -1 arrives there as 4294967295. The call returns an index and takes no plugin id, so
   register at once instead of keeping the index for later. */
typedef int32_t (*PFN_GetFreeKeyBindIndex)(void);
/* The first output is a single byte, the keys are 32-bit words. With an int32_t behind a cast
   pointer as first output only one of its four bytes would be written and the rest would keep old
   data. */
typedef int32_t (*PFN_GetKeyBindData)(uint32_t nIndex, uint8_t *pbFireOnRelease, int32_t *pnKey1, int32_t *pnKey2,
                                      int32_t *pnKey3);
/* Key codes outside 0..255 fail with PLUGIN_ERROR_OUT_OF_RANGE: clients
   get one byte per key. */
typedef int32_t (*PFN_RegisterKeyBind)(uint32_t nIndex, int32_t bFireOnRelease, int32_t nKey1, int32_t nKey2,
                                       int32_t nKey3);
typedef int32_t (*PFN_RemoveKeyBind)(uint32_t nIndex);
/* Takes no plugin id, and the function table is shared, so nothing in the call limits it to the
   caller's own binds. A plugin that wants to clean up after itself should remember its indexes and
   use RemoveKeyBind for each. */
typedef int32_t (*PFN_RemoveAllKeyBinds)(void);
/* -1 has two meanings: as nIndex it asks for the lowest free place, as result it reports failure.
   When asking for a free place keep the returned index, since it is the only handle for
   RemoveMarker and GetMarkerData. */
typedef int32_t (*PFN_AddMarker)(int32_t nIndex, int32_t nWorld, float fX, float fY, float fZ, int32_t nAttributeA,
                                 int32_t nAttributeB, int32_t nAttributeC);
typedef int32_t (*PFN_RemoveMarker)(int32_t nIndex);
/* On failure the outputs are zeroed, and world 0 at 0, 0, 0 looks like a marker. Test the returned
   code before using them. */
typedef int32_t (*PFN_GetMarkerData)(int32_t nIndex, int32_t *pnWorld, float *pfX, float *pfY, float *pfZ,
                                     int32_t *pnAttributeA, int32_t *pnAttributeB, int32_t *pnAttributeC);
/* The caller chooses nId; unlike the create functions this one does not hand out a free number but
   returns a code. Plugins running together must therefore keep to separate numbers. */
typedef int32_t (*PFN_SetNamedText)(uint32_t nId, const char *szName, const char *szContent, int32_t bFlag);
typedef int32_t (*PFN_RemoveNamedText)(uint32_t nId);
/* The colour stands between the two class bytes, and the weapons come as three pairs of weapon and
   ammunition. The example plugin fills the first pair with 17, 120 and the others with zeros. An
   ammunition of 70000 is stored as 65535 and not refused. The function table has no call to remove
   a class, so a plugin cannot take one back at shut-down. */
typedef int32_t (*PFN_AddSpawnClass)(int32_t nClassByte0, uint32_t nColour, int32_t nClassByte1, float fX, float fY,
                                     float fZ, float fHeading, int32_t nWeapon1, int32_t nAmmo1, int32_t nWeapon2,
                                     int32_t nAmmo2, int32_t nWeapon3, int32_t nAmmo3);
/* The class selection scene consists of three separate settings: where the player stands, where
   the camera stands and the point it looks at. Moving the scene means changing all three,
   otherwise the camera still points at the old place. */
typedef int32_t (*PFN_SetClassSelectPlayerPosition)(float fX, float fY, float fZ);
typedef int32_t (*PFN_SetClassSelectCameraPosition)(float fX, float fY, float fZ);
typedef int32_t (*PFN_SetClassSelectCameraLookAt)(float fX, float fY, float fZ);
/* 0 stands for an ordinary player and for a failed call, for example a slot without a player. For
   granting rights that is the harmless direction: doubt reads as no. */
typedef uint8_t (*PFN_IsPlayerAdmin)(int32_t nPlayer);
typedef int32_t (*PFN_SetPlayerAdmin)(int32_t nPlayer, int32_t bAdmin);
typedef int32_t (*PFN_GetPlayerIp)(int32_t nPlayer, char *szBuffer, uint32_t nSize);
typedef int32_t (*PFN_GetPlayerUniqueId)(int32_t nPlayer, char *szBuffer, uint32_t nSize);
typedef int32_t (*PFN_GetPlayerUniqueId2)(int32_t nPlayer, char *szBuffer, uint32_t nSize);
/* The leave event reports PLUGIN_DISCONNECT_KICKED, the same number as for a ban. If the player
   should read why, send the message before this call, while the slot is still his. */
typedef int32_t (*PFN_KickPlayer)(int32_t nPlayer);
typedef int32_t (*PFN_BanPlayer)(int32_t nPlayer);
/* A dotted address of at most 15 characters, each part a number or '*'
   (a range such as "10.1.*.*"). Patterns are matched from their start and
   a '*' takes the rest of the address, so a pattern that begins with '*'
   ("*", "*.*.*.*", "*.1.2.3") would ban every address: it fails with
   PLUGIN_ERROR_OUT_OF_RANGE and is not written to kalo-svr.banlist. Such a
   line in that file is ignored at start-up with a log line. */
typedef int32_t (*PFN_BanAddress)(const char *szAddress);
/* Returns a truth value, not an error code. That is the reverse of BanAddress next to it, where 0
   is success, so the two results cannot share one test. */
typedef uint8_t (*PFN_UnbanAddress)(const char *szAddress);
typedef uint8_t (*PFN_IsAddressBanned)(const char *szAddress);
/* Slot 0 is a player and -1 is nobody. Compare with >= 0. Passing an unchecked -1 to
   SendClientMessage would turn a private line into one for everybody. */
typedef int32_t (*PFN_FindPlayerByName)(const char *szName);
typedef uint8_t (*PFN_IsPlayerConnected)(int32_t nPlayer);
/* Not symmetrical: the first argument is the player being shown, the second the one on whose
   client he appears. The functions for vehicles, pickups, checkpoints and objects keep the same
   order, the thing first and the viewer second. */
typedef uint8_t (*PFN_IsPlayerStreamedForPlayer)(int32_t nPlayer, int32_t nViewer);
typedef uint32_t (*PFN_GetPlayerId)(int32_t nPlayer);
/* Returns a code, and the text goes to the caller's buffer. The example plugin treats every
   non-zero code as "no name", a cut name included, and falls back to "stranger", which with its
   zero needs 9 of its 64 bytes. */
typedef int32_t (*PFN_GetPlayerName)(int32_t nPlayer, char *szBuffer, uint32_t nSize);
typedef int32_t (*PFN_SetPlayerName)(int32_t nPlayer, const char *szName);
typedef int32_t (*PFN_GetPlayerState)(int32_t nPlayer);
typedef int32_t (*PFN_SetPlayerOption)(int32_t nPlayer, uint32_t nOption, int32_t bOn);
typedef uint8_t (*PFN_GetPlayerOption)(int32_t nPlayer, uint32_t nOption);
/* Worlds 1..65535; anything else fails with PLUGIN_ERROR_OUT_OF_RANGE
   (world 0 is seen by every world). */
typedef int32_t (*PFN_SetPlayerWorld)(int32_t nPlayer, int32_t nWorld);
/* SetPlayerWorld refuses 0, so a 0 from here is not a world that call has stored; it is also the
   answer of a failed getter. Check the error code before creating something in world 0, which
   every player would see. */
typedef int32_t (*PFN_GetPlayerWorld)(int32_t nPlayer);
typedef int32_t (*PFN_SetPlayerSecondWorld)(int32_t nPlayer, int32_t nWorld);
typedef int32_t (*PFN_GetPlayerSecondWorld)(int32_t nPlayer);
/* The private world can be read but has no setter in this table, unlike the first and the second
   world. */
typedef int32_t (*PFN_GetPlayerPrivateWorld)(int32_t nPlayer);
/* Prefer this to comparing GetPlayerWorld with a number. A player also has a second and a private
   world, and world 0 is visible from every world, so the simple comparison misses cases. */
typedef uint8_t (*PFN_CanPlayerSeeWorld)(int32_t nPlayer, uint32_t nWorld);
typedef int32_t (*PFN_GetPlayerClass)(int32_t nPlayer);
typedef int32_t (*PFN_SetPlayerClassByte0)(int32_t nPlayer, int32_t nValue);
typedef int32_t (*PFN_GetPlayerClassByte0)(int32_t nPlayer);
typedef int32_t (*PFN_SetPlayerClassByte1)(int32_t nPlayer, int32_t nValue);
typedef int32_t (*PFN_GetPlayerClassByte1)(int32_t nPlayer);
typedef int32_t (*PFN_SetPlayerColour)(int32_t nPlayer, uint32_t nColour);
/* Unsigned, so the parts come out by shifting without sign trouble: 0xFF6666FF >> 24 is 0xFF for
   red, and & 0xFF gives 0xFF for alpha. A failed call answers 0, which as a colour is black with
   alpha 0. */
typedef uint32_t (*PFN_GetPlayerColour)(int32_t nPlayer);
typedef uint8_t (*PFN_IsPlayerSpawned)(int32_t nPlayer);
typedef int32_t (*PFN_ForcePlayerSpawn)(int32_t nPlayer);
typedef int32_t (*PFN_ForcePlayerClassSelection)(int32_t nPlayer);
typedef int32_t (*PFN_ForceAllClassSelection)(void);
typedef uint8_t (*PFN_IsPlayerClientFlagSet)(int32_t nPlayer);
typedef int32_t (*PFN_AddPlayerValue184)(int32_t nPlayer, int32_t nAmount);
typedef int32_t (*PFN_SetPlayerValue184)(int32_t nPlayer, int32_t nValue);
typedef int32_t (*PFN_GetPlayerValue184)(int32_t nPlayer);
typedef int32_t (*PFN_SetPlayerScore)(int32_t nPlayer, int32_t nScore);
typedef int32_t (*PFN_GetPlayerScore)(int32_t nPlayer);
typedef int32_t (*PFN_SetPlayerValue189)(int32_t nPlayer, int32_t nValue);
typedef int32_t (*PFN_GetPlayerValue189)(int32_t nPlayer);
typedef int32_t (*PFN_GetPlayerPing)(int32_t nPlayer);
typedef double (*PFN_GetPlayerClientValue)(int32_t nPlayer);
typedef int32_t (*PFN_SetPlayerHealth)(int32_t nPlayer, float fHealth);
/* 0.0 may mean a player without health or no player at all. Check GetLastErrorCode or
   IsPlayerConnected before treating it as a death. */
typedef float (*PFN_GetPlayerHealth)(int32_t nPlayer);
typedef int32_t (*PFN_SetPlayerArmour)(int32_t nPlayer, float fArmour);
typedef float (*PFN_GetPlayerArmour)(int32_t nPlayer);
typedef int32_t (*PFN_SetPlayerOptionByte)(int32_t nPlayer, int32_t nValue);
typedef int32_t (*PFN_GetPlayerOptionByte)(int32_t nPlayer);
typedef int32_t (*PFN_SetPlayerPosition)(int32_t nPlayer, float fX, float fY, float fZ);
/* On failure the outputs become 0.0, which is a possible place in the world. The example plugin
   therefore tests the code and sends an error line, instead of reporting 0.0 0.0 0.0 as the
   player's position. */
typedef int32_t (*PFN_GetPlayerPosition)(int32_t nPlayer, float *pfX, float *pfY, float *pfZ);
typedef int32_t (*PFN_SetPlayerVelocity)(int32_t nPlayer, float fX, float fY, float fZ);
typedef int32_t (*PFN_GetPlayerVelocity)(int32_t nPlayer, float *pfX, float *pfY, float *pfZ);
/* Adds to the present speed, while SetPlayerVelocity replaces it. Two finite numbers can still
   overflow: a stored 3e38 plus 3e38 exceeds the largest float, about 3.4e38, so the call fails
   with code 4 and the speed stays 3e38. */
typedef int32_t (*PFN_AddPlayerSpeed)(int32_t nPlayer, float fX, float fY, float fZ);
typedef int32_t (*PFN_SetPlayerHeading)(int32_t nPlayer, float fHeading);
typedef float (*PFN_GetPlayerHeading)(int32_t nPlayer);
typedef int32_t (*PFN_SetPlayerAlpha)(int32_t nPlayer, int32_t nAlpha, int32_t nDuration);
typedef int32_t (*PFN_GetPlayerAlpha)(int32_t nPlayer);
/* Vector 2 comes before vector 1, here and in the table. The two have the same type, so "sorting"
   them in one place but not in the checks fails to compile, and sorting both would give built
   plugins the wrong vector. */
typedef int32_t (*PFN_GetPlayerAimVector2)(int32_t nPlayer, float *pfX, float *pfY, float *pfZ);
typedef int32_t (*PFN_GetPlayerAimVector1)(int32_t nPlayer, float *pfX, float *pfY, float *pfZ);
typedef uint8_t (*PFN_IsPlayerSyncFlag0Set)(int32_t nPlayer);
typedef uint8_t (*PFN_IsPlayerSyncFlag1Set)(int32_t nPlayer);
typedef int32_t (*PFN_GetPlayerSyncByte)(int32_t nPlayer);
typedef int32_t (*PFN_GetPlayerKeys)(int32_t nPlayer);
/* The seat is unsigned here but signed in the enter events. A negative seat taken over unchecked
   becomes a very large number, -1 for example 4294967295. */
typedef int32_t (*PFN_PutPlayerInVehicle)(int32_t nPlayer, int32_t nVehicle, uint32_t nSeat, int32_t nEvict,
                                          int32_t nMode);
typedef int32_t (*PFN_RemovePlayerFromVehicle)(int32_t nPlayer);
typedef int32_t (*PFN_GetPlayerVehicleEntryState)(int32_t nPlayer);
typedef int32_t (*PFN_GetPlayerSeat)(int32_t nPlayer);
typedef int32_t (*PFN_GetPlayerTargetVehicle)(int32_t nPlayer);
typedef int32_t (*PFN_GivePlayerWeapon)(int32_t nPlayer, int32_t nWeapon, int32_t nAmmo);
typedef int32_t (*PFN_SetPlayerWeapon)(int32_t nPlayer, int32_t nWeapon, int32_t nAmmo);
typedef int32_t (*PFN_GetPlayerWeapon)(int32_t nPlayer);
typedef int32_t (*PFN_GetPlayerWeaponAmmo)(int32_t nPlayer);
typedef int32_t (*PFN_SetPlayerWeaponSlot)(int32_t nPlayer, uint32_t nSlot);
typedef int32_t (*PFN_GetPlayerWeaponSlot)(int32_t nPlayer);
/* The weapon and its ammunition are read by two calls with the same slot number. The slot is a
   place in the player's inventory, not a weapon number; mixing the two compiles, since both are
   integers. */
typedef int32_t (*PFN_GetPlayerWeaponInSlot)(int32_t nPlayer, uint32_t nSlot);
typedef int32_t (*PFN_GetPlayerAmmoInSlot)(int32_t nPlayer, uint32_t nSlot);
/* Takes the weapon's number, not its slot. To empty a slot, read the weapon with
   GetPlayerWeaponInSlot first and pass that result here. */
typedef int32_t (*PFN_RemovePlayerWeapon)(int32_t nPlayer, int32_t nWeapon);
typedef int32_t (*PFN_RemoveAllPlayerWeapons)(int32_t nPlayer);
/* Two points in the world, not a point and a direction: a camera at 0, 0, 10 that should look
   along +y gets 0, 10, 10 as its second point. Passing 0, 1, 0 as a direction would aim it down at
   a spot near the origin. RestorePlayerCamera takes the setting back. */
typedef int32_t (*PFN_SetPlayerCamera)(int32_t nPlayer, float fCameraX, float fCameraY, float fCameraZ, float fLookAtX,
                                       float fLookAtY, float fLookAtZ);
typedef int32_t (*PFN_RestorePlayerCamera)(int32_t nPlayer);
typedef uint8_t (*PFN_IsPlayerCameraSet)(int32_t nPlayer);
typedef int32_t (*PFN_SendPlayerEvent167)(int32_t nPlayer, int32_t nA, int32_t nB);
typedef int32_t (*PFN_GetPlayerSurfaceVehicle)(int32_t nPlayer);
typedef int32_t (*PFN_GetPlayerSurfaceObject)(int32_t nPlayer);
typedef uint8_t (*PFN_IsPlayerAway)(int32_t nPlayer);
/* -1 means he watches nobody, while 0 is the player in slot 0, so compare with >= 0. */
typedef int32_t (*PFN_GetPlayerSpectateTarget)(int32_t nPlayer);
typedef int32_t (*PFN_SetPlayerSpectateTarget)(int32_t nPlayer, int32_t nTarget);
/* Each text travels with a one-byte length: a longer one is cut to 255
   characters. */
typedef int32_t (*PFN_SendPlayerFourStrings)(int32_t nPlayer, const char *szText1, int32_t nNumber, const char *szText2,
                                             const char *szText3, const char *szText4);
/* A true answer says that an entity with this kind and id exists now, not that it is the one the
   plugin made. Forget stored ids in OnEntityPoolChange instead of testing them here later. The
   kind is unsigned here and signed in that event. */
typedef uint8_t (*PFN_IsEntityValid)(uint32_t nKind, int32_t nId);
/* Answers the id, 1 to 1000, or -1, so test for < 0 as the example plugin does. The id is the only
   handle to the vehicle: a plugin that drops it cannot delete the vehicle later. */
typedef int32_t (*PFN_CreateVehicle)(int32_t nModel, int32_t nWorld, float fX, float fY, float fZ, float fAngle,
                                     int32_t nColour1, int32_t nColour2);
/* The removal event reaches the plugin before this call returns. If the handler clears the stored
   id, as in the example plugin, a second delete guarded by id >= 0 does nothing; without the
   handler the stale id would remain. */
typedef int32_t (*PFN_DeleteVehicle)(int32_t nVehicle);
typedef int32_t (*PFN_SetVehicleOption)(int32_t nVehicle, uint32_t nOption, int32_t bOn);
typedef uint8_t (*PFN_GetVehicleOption)(int32_t nVehicle, uint32_t nOption);
typedef int32_t (*PFN_GetVehicleSyncSource)(int32_t nVehicle);
typedef int32_t (*PFN_GetVehicleSyncType)(int32_t nVehicle);
typedef uint8_t (*PFN_IsVehicleStreamedForPlayer)(int32_t nVehicle, int32_t nPlayer);
typedef int32_t (*PFN_SetVehicleWorld)(int32_t nVehicle, int32_t nWorld);
typedef int32_t (*PFN_GetVehicleWorld)(int32_t nVehicle);
typedef int32_t (*PFN_GetVehicleModel)(int32_t nVehicle);
/* The answer is a player's slot, so 0 is an occupant and -1 an empty seat. A test like if
   (occupant) would overlook player 0 and take an empty seat for taken. */
typedef int32_t (*PFN_GetVehicleOccupant)(int32_t nVehicle, uint32_t nSeat);
typedef int32_t (*PFN_RespawnVehicle)(int32_t nVehicle);
typedef int32_t (*PFN_SetVehicleExtraOptionByte)(int32_t nVehicle, int32_t nValue);
typedef int32_t (*PFN_GetVehicleExtraOptionByte)(int32_t nVehicle);
typedef int32_t (*PFN_ExplodeVehicle)(int32_t nVehicle);
typedef uint8_t (*PFN_IsVehicleWrecked)(int32_t nVehicle);
typedef int32_t (*PFN_SetVehiclePosition)(int32_t nVehicle, float fX, float fY, float fZ, int32_t bEject);
typedef int32_t (*PFN_GetVehiclePosition)(int32_t nVehicle, float *pfX, float *pfY, float *pfZ);
/* A quaternion with w last, so no rotation is 0, 0, 0, 1. Libraries that store w first need their
   values reordered: passed as they are, 1, 0, 0, 0 means half a turn about x. */
typedef int32_t (*PFN_SetVehicleRotation)(int32_t nVehicle, float fX, float fY, float fZ, float fW);
typedef int32_t (*PFN_SetVehicleRotationEuler)(int32_t nVehicle, float fX, float fY, float fZ);
typedef int32_t (*PFN_GetVehicleRotation)(int32_t nVehicle, float *pfX, float *pfY, float *pfZ, float *pfW);
typedef int32_t (*PFN_GetVehicleRotationEuler)(int32_t nVehicle, float *pfX, float *pfY, float *pfZ);
/* bAdd and bRelative are independent switches, four combinations in all. bAdd chooses between
   adding to the stored speed and replacing it. To compare with GetVehicleSpeed, read with the same
   bRelative as was used for writing. */
typedef int32_t (*PFN_SetVehicleSpeed)(int32_t nVehicle, float fX, float fY, float fZ, int32_t bAdd, int32_t bRelative);
typedef int32_t (*PFN_GetVehicleSpeed)(int32_t nVehicle, float *pfX, float *pfY, float *pfZ, int32_t bRelative);
typedef int32_t (*PFN_SetVehicleTurnSpeed)(int32_t nVehicle, float fX, float fY, float fZ, int32_t bAdd,
                                           int32_t bRelative);
typedef int32_t (*PFN_GetVehicleTurnSpeed)(int32_t nVehicle, float *pfX, float *pfY, float *pfZ, int32_t bRelative);
/* The spawn pose is stored apart from the current one and has its own getters. SetVehiclePosition
   alone moves the vehicle now; this is the value to change if it is to come back at a new place. */
typedef int32_t (*PFN_SetVehicleSpawnPosition)(int32_t nVehicle, float fX, float fY, float fZ);
typedef int32_t (*PFN_GetVehicleSpawnPosition)(int32_t nVehicle, float *pfX, float *pfY, float *pfZ);
typedef int32_t (*PFN_SetVehicleSpawnRotation)(int32_t nVehicle, float fX, float fY, float fZ, float fW);
typedef int32_t (*PFN_SetVehicleSpawnRotationEuler)(int32_t nVehicle, float fX, float fY, float fZ);
typedef int32_t (*PFN_GetVehicleSpawnRotation)(int32_t nVehicle, float *pfX, float *pfY, float *pfZ, float *pfW);
typedef int32_t (*PFN_GetVehicleSpawnRotationEuler)(int32_t nVehicle, float *pfX, float *pfY, float *pfZ);
/* Milliseconds in 32 unsigned bits: five minutes are 5 * 60 * 1000 = 300000, and the longest time
   is 4294967295, about 49.7 days. A negative number turns into a time near that maximum rather
   than an error. */
typedef int32_t (*PFN_SetVehicleIdleRespawnTime)(int32_t nVehicle, uint32_t nMilliseconds);
typedef uint32_t (*PFN_GetVehicleIdleRespawnTime)(int32_t nVehicle);
typedef int32_t (*PFN_SetVehicleHealth)(int32_t nVehicle, float fHealth);
typedef float (*PFN_GetVehicleHealth)(int32_t nVehicle);
typedef int32_t (*PFN_SetVehicleColours)(int32_t nVehicle, int32_t nColour1, int32_t nColour2);
/* Both outputs are zeroed when the call fails, and 0, 0 looks like an ordinary pair of colours, so
   look at the returned code first. */
typedef int32_t (*PFN_GetVehicleColours)(int32_t nVehicle, int32_t *pnColour1, int32_t *pnColour2);
typedef int32_t (*PFN_SetVehiclePartStatus)(int32_t nVehicle, int32_t nPart, int32_t nStatus);
typedef int32_t (*PFN_GetVehiclePartStatus)(int32_t nVehicle, int32_t nPart);
typedef int32_t (*PFN_SetVehicleHighPartStatus)(int32_t nVehicle, int32_t nPart, int32_t nStatus);
typedef int32_t (*PFN_GetVehicleHighPartStatus)(int32_t nVehicle, int32_t nPart);
typedef int32_t (*PFN_SetVehicleDamageData)(int32_t nVehicle, uint32_t nDamage);
typedef uint32_t (*PFN_GetVehicleDamageData)(int32_t nVehicle);
typedef int32_t (*PFN_SetVehicleRadio)(int32_t nVehicle, int32_t nStation);
typedef int32_t (*PFN_GetVehicleRadio)(int32_t nVehicle);
typedef int32_t (*PFN_GetVehicleSyncValues)(int32_t nVehicle, int32_t *pnValueA, int32_t *pnValueB);
/* Handling rules live at two levels, per model and per vehicle, and can be reset one rule at a
   time, for one model or vehicle, or altogether as here. This widest form also reaches rules that
   other plugins set. */
typedef int32_t (*PFN_ResetAllHandlingRules)(void);
typedef uint8_t (*PFN_IsModelHandlingRuleSet)(int32_t nModel, uint32_t nRule);
/* Integer rules (12, 15, 16, 28, 29, 30) refuse a value whose word is the
   removal word 0xFFFFFFFF (4294967295, -1, or anything that saturates to
   it), float rules a value beyond the float range: both fail with
   PLUGIN_ERROR_OUT_OF_RANGE. The same holds for SetVehicleHandlingRule. */
typedef int32_t (*PFN_SetModelHandlingRule)(int32_t nModel, int32_t nRule, double dValue);
/* 0.0 can be a value or a failure, so ask IsModelHandlingRuleSet to learn whether the rule was
   set. The rule number is unsigned here but signed in SetModelHandlingRule; a negative one becomes
   a huge number. */
typedef double (*PFN_GetModelHandlingRule)(int32_t nModel, uint32_t nRule);
typedef int32_t (*PFN_ResetModelHandlingRule)(int32_t nModel, uint32_t nRule);
typedef int32_t (*PFN_ResetModelHandlingRules)(int32_t nModel);
typedef uint8_t (*PFN_IsVehicleHandlingRuleSet)(int32_t nVehicle, uint32_t nRule);
typedef int32_t (*PFN_SetVehicleHandlingRule)(int32_t nVehicle, int32_t nRule, double dValue);
typedef double (*PFN_GetVehicleHandlingRule)(int32_t nVehicle, uint32_t nRule);
/* The way to drop one rule of one vehicle. Writing -1 through SetVehicleHandlingRule is no
   substitute: integer rules refuse it, and a float rule would simply take -1.0 as its value. */
typedef int32_t (*PFN_ResetVehicleHandlingRule)(int32_t nVehicle, uint32_t nRule);
typedef int32_t (*PFN_ResetVehicleHandlingRules)(int32_t nVehicle);
/* World and alpha are cut without an error: world 65537 becomes 1, and alpha 256 becomes 0, the
   opposite of the 255 that was meant. The quantity stands before the coordinates. Slot 0 is a
   valid result, so failure is < 0 and not == 0. */
typedef int32_t (*PFN_CreatePickup)(int32_t nModel, int32_t nWorld, int32_t nQuantity, float fX, float fY, float fZ,
                                    int32_t nAlpha, int32_t bAutomatic);
typedef int32_t (*PFN_DeletePickup)(int32_t nPickup);
typedef uint8_t (*PFN_IsPickupStreamedForPlayer)(int32_t nPickup, int32_t nPlayer);
typedef int32_t (*PFN_SetPickupWorld)(int32_t nPickup, int32_t nWorld);
typedef int32_t (*PFN_GetPickupWorld)(int32_t nPickup);
typedef int32_t (*PFN_SetPickupAlpha)(int32_t nPickup, int32_t nAlpha);
typedef int32_t (*PFN_GetPickupAlpha)(int32_t nPickup);
typedef int32_t (*PFN_SetPickupAutomatic)(int32_t nPickup, int32_t bAutomatic);
typedef uint8_t (*PFN_IsPickupAutomatic)(int32_t nPickup);
/* Milliseconds and unsigned, as with the vehicles' idle time: 30 seconds are 30000, and a negative
   number becomes a wait of weeks. */
typedef int32_t (*PFN_SetPickupRespawnTime)(int32_t nPickup, uint32_t nMilliseconds);
typedef uint32_t (*PFN_GetPickupRespawnTime)(int32_t nPickup);
typedef int32_t (*PFN_RenewPickupId)(int32_t nPickup);
typedef int32_t (*PFN_SetPickupPosition)(int32_t nPickup, float fX, float fY, float fZ);
typedef int32_t (*PFN_GetPickupPosition)(int32_t nPickup, float *pfX, float *pfY, float *pfZ);
typedef int32_t (*PFN_GetPickupModel)(int32_t nPickup);
typedef int32_t (*PFN_GetPickupQuantity)(int32_t nPickup);
/* The colour is four separate numbers, not 0xRRGGBBAA: 0x66CCFFFF has to be passed as 102, 204,
   255, 255. A packed colour given as nRed is not refused but clamped, 0x66CCFFFF to 255, so the
   mistake shows only as a wrong colour. bSphere stands before the position and the radius comes
   last. */
typedef int32_t (*PFN_CreateCheckpoint)(int32_t nPlayer, int32_t nWorld, int32_t bSphere, float fX, float fY, float fZ,
                                        int32_t nRed, int32_t nGreen, int32_t nBlue, int32_t nAlpha, float fRadius);
typedef int32_t (*PFN_DeleteCheckpoint)(int32_t nCheckpoint);
typedef uint8_t (*PFN_IsCheckpointStreamedForPlayer)(int32_t nCheckpoint, int32_t nPlayer);
/* 0 covers both the other shape and a checkpoint that does not exist. Use IsEntityValid with
   ENTITY_POOL_CHECKPOINT to separate them. */
typedef uint8_t (*PFN_IsCheckpointSphere)(int32_t nCheckpoint);
typedef int32_t (*PFN_SetCheckpointWorld)(int32_t nCheckpoint, int32_t nWorld);
typedef int32_t (*PFN_GetCheckpointWorld)(int32_t nCheckpoint);
typedef int32_t (*PFN_SetCheckpointColour)(int32_t nCheckpoint, int32_t nRed, int32_t nGreen, int32_t nBlue,
                                           int32_t nAlpha);
typedef int32_t (*PFN_GetCheckpointColour)(int32_t nCheckpoint, int32_t *pnRed, int32_t *pnGreen, int32_t *pnBlue,
                                           int32_t *pnAlpha);
typedef int32_t (*PFN_SetCheckpointPosition)(int32_t nCheckpoint, float fX, float fY, float fZ);
typedef int32_t (*PFN_GetCheckpointPosition)(int32_t nCheckpoint, float *pfX, float *pfY, float *pfZ);
typedef int32_t (*PFN_SetCheckpointRadius)(int32_t nCheckpoint, float fRadius);
typedef float (*PFN_GetCheckpointRadius)(int32_t nCheckpoint);
/* The owner's slot; -1 for a checkpoint shown to every player. When the
   owner has left, his checkpoint stays, is shown to no player (spectators
   near it still see it, as they see every checkpoint) and answers -1 with
   PLUGIN_ERROR_NO_SUCH_ENTITY (never the slot's next player). */
typedef int32_t (*PFN_GetCheckpointOwner)(int32_t nCheckpoint);
/* Oversized numbers are cut, not refused: model 65541 becomes 5, because 65541 - 65536 = 5, and an
   object of another kind appears. Check numbers that come from a file or a player before the call.
   Ids start at 0, so test the result for < 0. */
typedef int32_t (*PFN_CreateObject)(int32_t nModel, int32_t nWorld, float fX, float fY, float fZ, int32_t nAlpha);
typedef int32_t (*PFN_DeleteObject)(int32_t nObject);
typedef uint8_t (*PFN_IsObjectStreamedForPlayer)(int32_t nObject, int32_t nPlayer);
typedef int32_t (*PFN_GetObjectModel)(int32_t nObject);
typedef int32_t (*PFN_SetObjectWorld)(int32_t nObject, int32_t nWorld);
typedef int32_t (*PFN_GetObjectWorld)(int32_t nObject);
typedef int32_t (*PFN_SetObjectAlpha)(int32_t nObject, int32_t nAlpha, int32_t nFadeMs);
typedef int32_t (*PFN_GetObjectAlpha)(int32_t nObject);
/* Takes the end point, while MoveObjectBy takes the distance. For an object at 10, 0, 0 the
   arguments 5, 0, 0 lead to x = 5 here and to x = 15 there. Both have the same signature, so the
   compiler cannot tell which was meant. */
typedef int32_t (*PFN_MoveObjectTo)(int32_t nObject, float fX, float fY, float fZ, int32_t nDurationMs);
typedef int32_t (*PFN_MoveObjectBy)(int32_t nObject, float fX, float fY, float fZ, int32_t nDurationMs);
typedef int32_t (*PFN_SetObjectPosition)(int32_t nObject, float fX, float fY, float fZ);
typedef int32_t (*PFN_GetObjectPosition)(int32_t nObject, float *pfX, float *pfY, float *pfZ);
/* A quaternion as in SetVehicleRotation, w last, followed by the time. The Euler form has one
   float fewer, so choosing the wrong one of the pair fails to compile. */
typedef int32_t (*PFN_RotateObjectTo)(int32_t nObject, float fX, float fY, float fZ, float fW, int32_t nDurationMs);
typedef int32_t (*PFN_RotateObjectToEuler)(int32_t nObject, float fX, float fY, float fZ, int32_t nDurationMs);
/* Turns the object by an amount from where it is. 0, 0, 0, 1 therefore changes nothing here, while
   in RotateObjectTo the same values bring the object back to no rotation. */
typedef int32_t (*PFN_RotateObjectBy)(int32_t nObject, float fX, float fY, float fZ, float fW, int32_t nDurationMs);
typedef int32_t (*PFN_RotateObjectByEuler)(int32_t nObject, float fX, float fY, float fZ, int32_t nDurationMs);
typedef int32_t (*PFN_GetObjectRotation)(int32_t nObject, float *pfX, float *pfY, float *pfZ, float *pfW);
typedef int32_t (*PFN_GetObjectRotationEuler)(int32_t nObject, float *pfX, float *pfY, float *pfZ);
typedef int32_t (*PFN_SetObjectReportFlag1)(int32_t nObject, int32_t bOn);
typedef uint8_t (*PFN_IsObjectReportFlag1Set)(int32_t nObject);
typedef int32_t (*PFN_SetObjectReportFlag2)(int32_t nObject, int32_t bOn);
typedef uint8_t (*PFN_IsObjectReportFlag2Set)(int32_t nObject);

/* The plugin receives a pointer to this table in its entry point and keeps it, since no other call
   hands it out again. All plugins share the one table, so treat its entries as read-only: a
   changed pointer would affect the others too. As with the callbacks, offsets are the interface,
   so new functions go after the last slot. */
typedef struct PluginFunctionTable
{
    /* Fills slot 0 and is padded to a pointer's width on 64-bit builds. It would grow with each
       function added at the end, so it can tell a plugin whether a late slot exists: slot n is
       there when m_nSize >= (n + 1) * sizeof(void *). */
    uint32_t m_nSize; /* sizeof(PluginFunctionTable) */
    /* Server, plugins, log and messages */
    PFN_GetServerVersion GetServerVersion;                            /* 1 */
    PFN_GetServerSettings GetServerSettings;                          /* 2 */
    PFN_SetPluginExports SetPluginExports;                            /* 3 */
    PFN_GetPluginCount GetPluginCount;                                /* 4 */
    PFN_GetPluginInfo GetPluginInfo;                                  /* 5 */
    PFN_FindPlugin FindPlugin;                                        /* 6 */
    PFN_GetPluginExports GetPluginExports;                            /* 7 */
    /* The attribute's numbers must be the same as on the function type above; a change to the
       parameters has to be made in both places. */
    PFN_SendPluginCommand SendPluginCommand KALO_PRINTF_FORMAT(2, 3); /* 8 */
    PFN_GetClockTime GetClockTime;                                    /* 9 */
    PFN_LogMessage LogMessage KALO_PRINTF_FORMAT(1, 2);               /* 10 */
    /* The one entry that leaves the stored code untouched, so calling it twice in a row gives the
       same number. */
    PFN_GetLastErrorCode GetLastErrorCode;                            /* 11 */
    PFN_SendScriptData SendScriptData;                                /* 12 */
    PFN_SendClientMessage SendClientMessage KALO_PRINTF_FORMAT(3, 4); /* 13 */
    PFN_SendGameMessage SendGameMessage KALO_PRINTF_FORMAT(3, 4);     /* 14 */
    /* Server and world settings */
    PFN_SetServerName SetServerName;                     /* 15 */
    PFN_GetServerName GetServerName;                     /* 16 */
    PFN_SetMaxPlayers SetMaxPlayers;                     /* 17 */
    PFN_GetMaxPlayers GetMaxPlayers;                     /* 18 */
    PFN_SetServerPassword SetServerPassword;             /* 19 */
    PFN_GetServerPassword GetServerPassword;             /* 20 */
    PFN_SetGameModeText SetGameModeText;                 /* 21 */
    PFN_GetGameModeText GetGameModeText;                 /* 22 */
    PFN_ShutdownServer ShutdownServer;                   /* 23 */
    /* Options belong to the server, not to the plugin that sets them: of two plugins that set the
       same option, the later call counts. A plugin that needs an option only for a while should
       read it with GetServerOption first and put it back. */
    PFN_SetServerOption SetServerOption;                 /* 24 */
    PFN_GetServerOption GetServerOption;                 /* 25 */
    PFN_SetWorldBounds SetWorldBounds;                   /* 26 */
    PFN_GetWorldBounds GetWorldBounds;                   /* 27 */
    PFN_SetSevenWordBlock SetSevenWordBlock;             /* 28 */
    PFN_GetSevenWordBlock GetSevenWordBlock;             /* 29 */
    PFN_SetTimeRate SetTimeRate;                         /* 30 */
    PFN_GetTimeRate GetTimeRate;                         /* 31 */
    PFN_SetGameHour SetGameHour;                         /* 32 */
    PFN_GetGameHour GetGameHour;                         /* 33 */
    PFN_SetGameMinute SetGameMinute;                     /* 34 */
    PFN_GetGameMinute GetGameMinute;                     /* 35 */
    PFN_SetTimeSettingsByte SetTimeSettingsByte;         /* 36 */
    PFN_GetTimeSettingsByte GetTimeSettingsByte;         /* 37 */
    PFN_SetSettingsFloat1 SetSettingsFloat1;             /* 38 */
    PFN_GetSettingsFloat1 GetSettingsFloat1;             /* 39 */
    PFN_SetSettingsFloat2 SetSettingsFloat2;             /* 40 */
    PFN_GetSettingsFloat2 GetSettingsFloat2;             /* 41 */
    PFN_SetSettingsFloat3 SetSettingsFloat3;             /* 42 */
    PFN_GetSettingsFloat3 GetSettingsFloat3;             /* 43 */
    PFN_SetSettingsFloat4 SetSettingsFloat4;             /* 44 */
    PFN_GetSettingsFloat4 GetSettingsFloat4;             /* 45 */
    PFN_SetSettingsByte SetSettingsByte;                 /* 46 */
    PFN_GetSettingsByte GetSettingsByte;                 /* 47 */
    PFN_SetVehicleRespawnHeight SetVehicleRespawnHeight; /* 48 */
    PFN_GetVehicleRespawnHeight GetVehicleRespawnHeight; /* 49 */
    /* World, weapon data, key binds, markers, named texts, spawn classes */
    PFN_CreateExplosion CreateExplosion;                           /* 50 */
    PFN_SendPositionedNotice SendPositionedNotice;                 /* 51 */
    PFN_HideWorldModel HideWorldModel;                             /* 52 */
    PFN_ShowWorldModel ShowWorldModel;                             /* 53 */
    PFN_ShowAllWorldModels ShowAllWorldModels;                     /* 54 */
    PFN_SetWeaponDataValue SetWeaponDataValue;                     /* 55 */
    PFN_GetWeaponDataValue GetWeaponDataValue;                     /* 56 */
    PFN_ResetWeaponDataValue ResetWeaponDataValue;                 /* 57 */
    PFN_IsWeaponDataValueSet IsWeaponDataValueSet;                 /* 58 */
    PFN_ResetWeaponData ResetWeaponData;                           /* 59 */
    PFN_ResetAllWeaponData ResetAllWeaponData;                     /* 60 */
    PFN_GetFreeKeyBindIndex GetFreeKeyBindIndex;                   /* 61 */
    PFN_GetKeyBindData GetKeyBindData;                             /* 62 */
    PFN_RegisterKeyBind RegisterKeyBind;                           /* 63 */
    PFN_RemoveKeyBind RemoveKeyBind;                               /* 64 */
    PFN_RemoveAllKeyBinds RemoveAllKeyBinds;                       /* 65 */
    PFN_AddMarker AddMarker;                                       /* 66 */
    PFN_RemoveMarker RemoveMarker;                                 /* 67 */
    PFN_GetMarkerData GetMarkerData;                               /* 68 */
    PFN_SetNamedText SetNamedText;                                 /* 69 */
    PFN_RemoveNamedText RemoveNamedText;                           /* 70 */
    /* The only entry for spawn classes besides GetPlayerClass and the setters of the selection
       scene. Nothing here lists or removes classes, so add each of them once, in
       OnServerInitialise, and not from an event that repeats. */
    PFN_AddSpawnClass AddSpawnClass;                               /* 71 */
    PFN_SetClassSelectPlayerPosition SetClassSelectPlayerPosition; /* 72 */
    PFN_SetClassSelectCameraPosition SetClassSelectCameraPosition; /* 73 */
    PFN_SetClassSelectCameraLookAt SetClassSelectCameraLookAt;     /* 74 */
    /* Player identity, administration and attributes */
    PFN_IsPlayerAdmin IsPlayerAdmin;                         /* 75 */
    PFN_SetPlayerAdmin SetPlayerAdmin;                       /* 76 */
    PFN_GetPlayerIp GetPlayerIp;                             /* 77 */
    PFN_GetPlayerUniqueId GetPlayerUniqueId;                 /* 78 */
    PFN_GetPlayerUniqueId2 GetPlayerUniqueId2;               /* 79 */
    PFN_KickPlayer KickPlayer;                               /* 80 */
    PFN_BanPlayer BanPlayer;                                 /* 81 */
    PFN_BanAddress BanAddress;                               /* 82 */
    PFN_UnbanAddress UnbanAddress;                           /* 83 */
    PFN_IsAddressBanned IsAddressBanned;                     /* 84 */
    PFN_FindPlayerByName FindPlayerByName;                   /* 85 */
    PFN_IsPlayerConnected IsPlayerConnected;                 /* 86 */
    PFN_IsPlayerStreamedForPlayer IsPlayerStreamedForPlayer; /* 87 */
    PFN_GetPlayerId GetPlayerId;                             /* 88 */
    PFN_GetPlayerName GetPlayerName;                         /* 89 */
    PFN_SetPlayerName SetPlayerName;                         /* 90 */
    PFN_GetPlayerState GetPlayerState;                       /* 91 */
    PFN_SetPlayerOption SetPlayerOption;                     /* 92 */
    PFN_GetPlayerOption GetPlayerOption;                     /* 93 */
    PFN_SetPlayerWorld SetPlayerWorld;                       /* 94 */
    PFN_GetPlayerWorld GetPlayerWorld;                       /* 95 */
    PFN_SetPlayerSecondWorld SetPlayerSecondWorld;           /* 96 */
    PFN_GetPlayerSecondWorld GetPlayerSecondWorld;           /* 97 */
    /* Read-only: the neighbouring worlds come in pairs of setter and getter, this one does not. */
    PFN_GetPlayerPrivateWorld GetPlayerPrivateWorld;         /* 98 */
    PFN_CanPlayerSeeWorld CanPlayerSeeWorld;                 /* 99 */
    PFN_GetPlayerClass GetPlayerClass;                       /* 100 */
    PFN_SetPlayerClassByte0 SetPlayerClassByte0;             /* 101 */
    PFN_GetPlayerClassByte0 GetPlayerClassByte0;             /* 102 */
    PFN_SetPlayerClassByte1 SetPlayerClassByte1;             /* 103 */
    PFN_GetPlayerClassByte1 GetPlayerClassByte1;             /* 104 */
    PFN_SetPlayerColour SetPlayerColour;                     /* 105 */
    PFN_GetPlayerColour GetPlayerColour;                     /* 106 */
    PFN_IsPlayerSpawned IsPlayerSpawned;                     /* 107 */
    PFN_ForcePlayerSpawn ForcePlayerSpawn;                   /* 108 */
    PFN_ForcePlayerClassSelection ForcePlayerClassSelection; /* 109 */
    PFN_ForceAllClassSelection ForceAllClassSelection;       /* 110 */
    PFN_IsPlayerClientFlagSet IsPlayerClientFlagSet;         /* 111 */
    PFN_AddPlayerValue184 AddPlayerValue184;                 /* 112 */
    PFN_SetPlayerValue184 SetPlayerValue184;                 /* 113 */
    PFN_GetPlayerValue184 GetPlayerValue184;                 /* 114 */
    PFN_SetPlayerScore SetPlayerScore;                       /* 115 */
    PFN_GetPlayerScore GetPlayerScore;                       /* 116 */
    PFN_SetPlayerValue189 SetPlayerValue189;                 /* 117 */
    PFN_GetPlayerValue189 GetPlayerValue189;                 /* 118 */
    /* Ping has no setter, and neither has the client value in the next slot: both can be observed
       but not changed through this table. */
    PFN_GetPlayerPing GetPlayerPing;                         /* 119 */
    PFN_GetPlayerClientValue GetPlayerClientValue;           /* 120 */
    /* Player body, vehicle, weapons and camera */
    PFN_SetPlayerHealth SetPlayerHealth;                       /* 121 */
    PFN_GetPlayerHealth GetPlayerHealth;                       /* 122 */
    PFN_SetPlayerArmour SetPlayerArmour;                       /* 123 */
    PFN_GetPlayerArmour GetPlayerArmour;                       /* 124 */
    PFN_SetPlayerOptionByte SetPlayerOptionByte;               /* 125 */
    PFN_GetPlayerOptionByte GetPlayerOptionByte;               /* 126 */
    PFN_SetPlayerPosition SetPlayerPosition;                   /* 127 */
    PFN_GetPlayerPosition GetPlayerPosition;                   /* 128 */
    PFN_SetPlayerVelocity SetPlayerVelocity;                   /* 129 */
    PFN_GetPlayerVelocity GetPlayerVelocity;                   /* 130 */
    PFN_AddPlayerSpeed AddPlayerSpeed;                         /* 131 */
    PFN_SetPlayerHeading SetPlayerHeading;                     /* 132 */
    PFN_GetPlayerHeading GetPlayerHeading;                     /* 133 */
    PFN_SetPlayerAlpha SetPlayerAlpha;                         /* 134 */
    PFN_GetPlayerAlpha GetPlayerAlpha;                         /* 135 */
    /* Slot 136 is vector 2 and slot 137 vector 1. The checks at the end pin this order. */
    PFN_GetPlayerAimVector2 GetPlayerAimVector2;               /* 136 */
    PFN_GetPlayerAimVector1 GetPlayerAimVector1;               /* 137 */
    /* Slots 136 to 141 are getters without setters: a plugin can read this state but has to
       influence the player by other calls. */
    PFN_IsPlayerSyncFlag0Set IsPlayerSyncFlag0Set;             /* 138 */
    PFN_IsPlayerSyncFlag1Set IsPlayerSyncFlag1Set;             /* 139 */
    PFN_GetPlayerSyncByte GetPlayerSyncByte;                   /* 140 */
    PFN_GetPlayerKeys GetPlayerKeys;                           /* 141 */
    PFN_PutPlayerInVehicle PutPlayerInVehicle;                 /* 142 */
    PFN_RemovePlayerFromVehicle RemovePlayerFromVehicle;       /* 143 */
    PFN_GetPlayerVehicleEntryState GetPlayerVehicleEntryState; /* 144 */
    PFN_GetPlayerSeat GetPlayerSeat;                           /* 145 */
    PFN_GetPlayerTargetVehicle GetPlayerTargetVehicle;         /* 146 */
    PFN_GivePlayerWeapon GivePlayerWeapon;                     /* 147 */
    PFN_SetPlayerWeapon SetPlayerWeapon;                       /* 148 */
    PFN_GetPlayerWeapon GetPlayerWeapon;                       /* 149 */
    PFN_GetPlayerWeaponAmmo GetPlayerWeaponAmmo;               /* 150 */
    PFN_SetPlayerWeaponSlot SetPlayerWeaponSlot;               /* 151 */
    PFN_GetPlayerWeaponSlot GetPlayerWeaponSlot;               /* 152 */
    PFN_GetPlayerWeaponInSlot GetPlayerWeaponInSlot;           /* 153 */
    PFN_GetPlayerAmmoInSlot GetPlayerAmmoInSlot;               /* 154 */
    PFN_RemovePlayerWeapon RemovePlayerWeapon;                 /* 155 */
    PFN_RemoveAllPlayerWeapons RemoveAllPlayerWeapons;         /* 156 */
    PFN_SetPlayerCamera SetPlayerCamera;                       /* 157 */
    PFN_RestorePlayerCamera RestorePlayerCamera;               /* 158 */
    PFN_IsPlayerCameraSet IsPlayerCameraSet;                   /* 159 */
    PFN_SendPlayerEvent167 SendPlayerEvent167;                 /* 160 */
    PFN_GetPlayerSurfaceVehicle GetPlayerSurfaceVehicle;       /* 161 */
    PFN_GetPlayerSurfaceObject GetPlayerSurfaceObject;         /* 162 */
    PFN_IsPlayerAway IsPlayerAway;                             /* 163 */
    PFN_GetPlayerSpectateTarget GetPlayerSpectateTarget;       /* 164 */
    PFN_SetPlayerSpectateTarget SetPlayerSpectateTarget;       /* 165 */
    PFN_SendPlayerFourStrings SendPlayerFourStrings;           /* 166 */
    /* Entity existence, vehicles and handling rules */
    PFN_IsEntityValid IsEntityValid;                               /* 167 */
    PFN_CreateVehicle CreateVehicle;                               /* 168 */
    PFN_DeleteVehicle DeleteVehicle;                               /* 169 */
    PFN_SetVehicleOption SetVehicleOption;                         /* 170 */
    PFN_GetVehicleOption GetVehicleOption;                         /* 171 */
    /* Source and type of the synchronisation can be read but not assigned through this table. */
    PFN_GetVehicleSyncSource GetVehicleSyncSource;                 /* 172 */
    PFN_GetVehicleSyncType GetVehicleSyncType;                     /* 173 */
    PFN_IsVehicleStreamedForPlayer IsVehicleStreamedForPlayer;     /* 174 */
    PFN_SetVehicleWorld SetVehicleWorld;                           /* 175 */
    PFN_GetVehicleWorld GetVehicleWorld;                           /* 176 */
    /* The model has no setter. To change it a plugin must create another vehicle and delete the
       old one, which gives a new id that has to replace the stored one. */
    PFN_GetVehicleModel GetVehicleModel;                           /* 177 */
    PFN_GetVehicleOccupant GetVehicleOccupant;                     /* 178 */
    PFN_RespawnVehicle RespawnVehicle;                             /* 179 */
    PFN_SetVehicleExtraOptionByte SetVehicleExtraOptionByte;       /* 180 */
    PFN_GetVehicleExtraOptionByte GetVehicleExtraOptionByte;       /* 181 */
    PFN_ExplodeVehicle ExplodeVehicle;                             /* 182 */
    PFN_IsVehicleWrecked IsVehicleWrecked;                         /* 183 */
    PFN_SetVehiclePosition SetVehiclePosition;                     /* 184 */
    PFN_GetVehiclePosition GetVehiclePosition;                     /* 185 */
    PFN_SetVehicleRotation SetVehicleRotation;                     /* 186 */
    PFN_SetVehicleRotationEuler SetVehicleRotationEuler;           /* 187 */
    PFN_GetVehicleRotation GetVehicleRotation;                     /* 188 */
    PFN_GetVehicleRotationEuler GetVehicleRotationEuler;           /* 189 */
    PFN_SetVehicleSpeed SetVehicleSpeed;                           /* 190 */
    PFN_GetVehicleSpeed GetVehicleSpeed;                           /* 191 */
    PFN_SetVehicleTurnSpeed SetVehicleTurnSpeed;                   /* 192 */
    PFN_GetVehicleTurnSpeed GetVehicleTurnSpeed;                   /* 193 */
    PFN_SetVehicleSpawnPosition SetVehicleSpawnPosition;           /* 194 */
    PFN_GetVehicleSpawnPosition GetVehicleSpawnPosition;           /* 195 */
    PFN_SetVehicleSpawnRotation SetVehicleSpawnRotation;           /* 196 */
    PFN_SetVehicleSpawnRotationEuler SetVehicleSpawnRotationEuler; /* 197 */
    PFN_GetVehicleSpawnRotation GetVehicleSpawnRotation;           /* 198 */
    PFN_GetVehicleSpawnRotationEuler GetVehicleSpawnRotationEuler; /* 199 */
    PFN_SetVehicleIdleRespawnTime SetVehicleIdleRespawnTime;       /* 200 */
    PFN_GetVehicleIdleRespawnTime GetVehicleIdleRespawnTime;       /* 201 */
    PFN_SetVehicleHealth SetVehicleHealth;                         /* 202 */
    PFN_GetVehicleHealth GetVehicleHealth;                         /* 203 */
    PFN_SetVehicleColours SetVehicleColours;                       /* 204 */
    PFN_GetVehicleColours GetVehicleColours;                       /* 205 */
    PFN_SetVehiclePartStatus SetVehiclePartStatus;                 /* 206 */
    PFN_GetVehiclePartStatus GetVehiclePartStatus;                 /* 207 */
    PFN_SetVehicleHighPartStatus SetVehicleHighPartStatus;         /* 208 */
    PFN_GetVehicleHighPartStatus GetVehicleHighPartStatus;         /* 209 */
    PFN_SetVehicleDamageData SetVehicleDamageData;                 /* 210 */
    PFN_GetVehicleDamageData GetVehicleDamageData;                 /* 211 */
    PFN_SetVehicleRadio SetVehicleRadio;                           /* 212 */
    PFN_GetVehicleRadio GetVehicleRadio;                           /* 213 */
    PFN_GetVehicleSyncValues GetVehicleSyncValues;                 /* 214 */
    PFN_ResetAllHandlingRules ResetAllHandlingRules;               /* 215 */
    PFN_IsModelHandlingRuleSet IsModelHandlingRuleSet;             /* 216 */
    PFN_SetModelHandlingRule SetModelHandlingRule;                 /* 217 */
    PFN_GetModelHandlingRule GetModelHandlingRule;                 /* 218 */
    PFN_ResetModelHandlingRule ResetModelHandlingRule;             /* 219 */
    PFN_ResetModelHandlingRules ResetModelHandlingRules;           /* 220 */
    PFN_IsVehicleHandlingRuleSet IsVehicleHandlingRuleSet;         /* 221 */
    PFN_SetVehicleHandlingRule SetVehicleHandlingRule;             /* 222 */
    PFN_GetVehicleHandlingRule GetVehicleHandlingRule;             /* 223 */
    PFN_ResetVehicleHandlingRule ResetVehicleHandlingRule;         /* 224 */
    PFN_ResetVehicleHandlingRules ResetVehicleHandlingRules;       /* 225 */
    /* Pickups, checkpoints and objects */
    PFN_CreatePickup CreatePickup;                                   /* 226 */
    PFN_DeletePickup DeletePickup;                                   /* 227 */
    PFN_IsPickupStreamedForPlayer IsPickupStreamedForPlayer;         /* 228 */
    PFN_SetPickupWorld SetPickupWorld;                               /* 229 */
    PFN_GetPickupWorld GetPickupWorld;                               /* 230 */
    PFN_SetPickupAlpha SetPickupAlpha;                               /* 231 */
    PFN_GetPickupAlpha GetPickupAlpha;                               /* 232 */
    PFN_SetPickupAutomatic SetPickupAutomatic;                       /* 233 */
    PFN_IsPickupAutomatic IsPickupAutomatic;                         /* 234 */
    PFN_SetPickupRespawnTime SetPickupRespawnTime;                   /* 235 */
    PFN_GetPickupRespawnTime GetPickupRespawnTime;                   /* 236 */
    PFN_RenewPickupId RenewPickupId;                                 /* 237 */
    PFN_SetPickupPosition SetPickupPosition;                         /* 238 */
    PFN_GetPickupPosition GetPickupPosition;                         /* 239 */
    /* Model and quantity are fixed when the pickup is created: both have a getter but no setter
       here, while position, world, alpha, respawn time and the automatic flag can be changed
       later. */
    PFN_GetPickupModel GetPickupModel;                               /* 240 */
    PFN_GetPickupQuantity GetPickupQuantity;                         /* 241 */
    PFN_CreateCheckpoint CreateCheckpoint;                           /* 242 */
    PFN_DeleteCheckpoint DeleteCheckpoint;                           /* 243 */
    PFN_IsCheckpointStreamedForPlayer IsCheckpointStreamedForPlayer; /* 244 */
    /* The shape is settled by bSphere at creation. World, colour, position and radius have
       setters, the shape has not. */
    PFN_IsCheckpointSphere IsCheckpointSphere;                       /* 245 */
    PFN_SetCheckpointWorld SetCheckpointWorld;                       /* 246 */
    PFN_GetCheckpointWorld GetCheckpointWorld;                       /* 247 */
    PFN_SetCheckpointColour SetCheckpointColour;                     /* 248 */
    PFN_GetCheckpointColour GetCheckpointColour;                     /* 249 */
    PFN_SetCheckpointPosition SetCheckpointPosition;                 /* 250 */
    PFN_GetCheckpointPosition GetCheckpointPosition;                 /* 251 */
    PFN_SetCheckpointRadius SetCheckpointRadius;                     /* 252 */
    PFN_GetCheckpointRadius GetCheckpointRadius;                     /* 253 */
    /* The owner is fixed at creation as well. To show a checkpoint to another player, create a new
       one for him and delete the old. */
    PFN_GetCheckpointOwner GetCheckpointOwner;                       /* 254 */
    PFN_CreateObject CreateObject;                                   /* 255 */
    PFN_DeleteObject DeleteObject;                                   /* 256 */
    PFN_IsObjectStreamedForPlayer IsObjectStreamedForPlayer;         /* 257 */
    /* An object keeps its model for life, as vehicles and pickups do: there is a getter and no
       setter. */
    PFN_GetObjectModel GetObjectModel;                               /* 258 */
    PFN_SetObjectWorld SetObjectWorld;                               /* 259 */
    PFN_GetObjectWorld GetObjectWorld;                               /* 260 */
    PFN_SetObjectAlpha SetObjectAlpha;                               /* 261 */
    PFN_GetObjectAlpha GetObjectAlpha;                               /* 262 */
    PFN_MoveObjectTo MoveObjectTo;                                   /* 263 */
    PFN_MoveObjectBy MoveObjectBy;                                   /* 264 */
    PFN_SetObjectPosition SetObjectPosition;                         /* 265 */
    PFN_GetObjectPosition GetObjectPosition;                         /* 266 */
    PFN_RotateObjectTo RotateObjectTo;                               /* 267 */
    PFN_RotateObjectToEuler RotateObjectToEuler;                     /* 268 */
    PFN_RotateObjectBy RotateObjectBy;                               /* 269 */
    PFN_RotateObjectByEuler RotateObjectByEuler;                     /* 270 */
    PFN_GetObjectRotation GetObjectRotation;                         /* 271 */
    PFN_GetObjectRotationEuler GetObjectRotationEuler;               /* 272 */
    PFN_SetObjectReportFlag1 SetObjectReportFlag1;                   /* 273 */
    PFN_IsObjectReportFlag1Set IsObjectReportFlag1Set;               /* 274 */
    PFN_SetObjectReportFlag2 SetObjectReportFlag2;                   /* 275 */
    /* The last function. Adding one after it means a new offset check and raising 277 to 278 in
       the size check, 1108 to 1112 in the 32-bit check and the figure in the introduction of this
       header. */
    PFN_IsObjectReportFlag2Set IsObjectReportFlag2Set;               /* 276 */
} PluginFunctionTable;

/* The entry point every plugin exports: 0 refuses to load. */
typedef int32_t (*PFN_KaloPluginInit)(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks,
                                      PluginInfoRecord *pInfo);
#if defined(_WIN32)
/* On Windows a DLL exports nothing unless told to, so without this the entry point could not be
   found by its name. */
#define KALO_PLUGIN_EXPORT __declspec(dllexport)
#else
/* Keeps the entry point visible even when a plugin is built with -fvisibility=hidden. That option
   is a good habit for plugins, since it keeps their other functions from clashing with names in
   the process. */
#define KALO_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif
/* Declared inside the extern "C" block, so a C++ plugin that defines it after including this
   header gets the plain, unmangled name. In C the declaration also makes a definition with other
   parameter types a compile error. Keep the function table pointer here, since the callbacks are
   called without it. */
KALO_PLUGIN_EXPORT int32_t KaloPluginInit(PluginFunctionTable *pFunctions, PluginCallbackTable *pCallbacks,
                                          PluginInfoRecord *pInfo);

/* Layout checks: every offset is pinned. */
KALO_STATIC_ASSERT(sizeof(PluginInfoRecord) == 48, "info record size");
/* The id follows the 4-byte size word directly. These checks run in the plugin's build as well as
   in any other that includes the header, so a compiler option that changes packing is caught there
   and not at run time. */
KALO_STATIC_ASSERT(offsetof(PluginInfoRecord, m_nPluginId) == 4, "info record id");
KALO_STATIC_ASSERT(offsetof(PluginInfoRecord, m_szName) == 8, "info record name");
/* 8 + 32 = 40: the word follows the name without a gap. Lengthening the name would move it and
   both version fields, and the server would read the version from the wrong place. */
KALO_STATIC_ASSERT(offsetof(PluginInfoRecord, m_nPluginVersion) == 40, "info record plugin word");
KALO_STATIC_ASSERT(offsetof(PluginInfoRecord, m_nApiMajor) == 44, "info record major");
/* The minor number ends at 46 + 2 = 48, which is the record's size, so there is no padding at the
   end. */
KALO_STATIC_ASSERT(offsetof(PluginInfoRecord, m_nApiMinor) == 46, "info record minor");
KALO_STATIC_ASSERT(sizeof(ServerSettingsRecord) == 144, "settings record size");
KALO_STATIC_ASSERT(offsetof(ServerSettingsRecord, m_szServerName) == 4, "settings record name");
/* 4 + 128 = 132, already a multiple of 4, so no padding separates the name from the limit. A name
   length such as 126 would leave the offset at 132 through padding, which is why the size of the
   array is not visible from this check alone. */
KALO_STATIC_ASSERT(offsetof(ServerSettingsRecord, m_nMaxPlayers) == 132, "settings record limit");
KALO_STATIC_ASSERT(offsetof(ServerSettingsRecord, m_nPort) == 136, "settings record port");
KALO_STATIC_ASSERT(offsetof(ServerSettingsRecord, m_nFlags) == 140, "settings record flags");
/* One slot for the size word and 44 for the callbacks. The count is written in pointer widths, so
   the same line holds on 32-bit and 64-bit builds. */
KALO_STATIC_ASSERT(sizeof(PluginCallbackTable) == 45 * sizeof(void *), "callback table size");
/* 276 functions and the size slot; 277 * 8 = 2216 bytes on a 64-bit build. The size alone does not
   notice two exchanged members, so the single offsets are checked below as well. */
KALO_STATIC_ASSERT(sizeof(PluginFunctionTable) == 277 * sizeof(void *), "function table size");
#if UINTPTR_MAX == 0xFFFFFFFFu
/* 45 * 4 = 180. The preprocessor cannot evaluate sizeof, so the pointer width is taken from
   UINTPTR_MAX, and the fixed numbers are compiled only where pointers have 32 bits. */
KALO_STATIC_ASSERT(sizeof(PluginCallbackTable) == 180, "32-bit callback table size");
/* 277 * 4 = 1108. It repeats the check above in absolute bytes, so it would also fail if both the
   table and the factor 277 were changed together without this number. */
KALO_STATIC_ASSERT(sizeof(PluginFunctionTable) == 1108, "32-bit function table size");
#endif
/* One line for each slot, because exchanging two members changes neither the table's size nor, if
   their types agree, a single compiled call. An event inserted in the middle makes every later
   line fail, which is the sign to move it to the end rather than to renumber the checks. */
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnServerInitialise) == 1 * sizeof(void *), "event slot 1");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnServerShutdown) == 2 * sizeof(void *), "event slot 2");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnServerFrame) == 3 * sizeof(void *), "event slot 3");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPluginCommand) == 4 * sizeof(void *), "event slot 4");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnIncomingConnection) == 5 * sizeof(void *), "event slot 5");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnClientScriptData) == 6 * sizeof(void *), "event slot 6");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerConnect) == 7 * sizeof(void *), "event slot 7");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerDisconnect) == 8 * sizeof(void *), "event slot 8");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerRequestClass) == 9 * sizeof(void *), "event slot 9");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerRequestSpawn) == 10 * sizeof(void *), "event slot 10");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerSpawn) == 11 * sizeof(void *), "event slot 11");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerDeath) == 12 * sizeof(void *), "event slot 12");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerUpdate) == 13 * sizeof(void *), "event slot 13");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerRequestEnterVehicle) == 14 * sizeof(void *), "event slot 14");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerEnterVehicle) == 15 * sizeof(void *), "event slot 15");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerExitVehicle) == 16 * sizeof(void *), "event slot 16");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerNameChange) == 17 * sizeof(void *), "event slot 17");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerStateChange) == 18 * sizeof(void *), "event slot 18");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerSyncByteChange) == 19 * sizeof(void *), "event slot 19");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerSyncFlag0Change) == 20 * sizeof(void *), "event slot 20");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerSyncFlag1Change) == 21 * sizeof(void *), "event slot 21");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerKeysChange) == 22 * sizeof(void *), "event slot 22");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerClientFlagSet) == 23 * sizeof(void *), "event slot 23");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerClientFlagCleared) == 24 * sizeof(void *), "event slot 24");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerAwayChange) == 25 * sizeof(void *), "event slot 25");
/* Chat and command have the same signature, so this line and the next are what keeps the two from
   changing places unnoticed. */
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerChat) == 26 * sizeof(void *), "event slot 26");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerCommand) == 27 * sizeof(void *), "event slot 27");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerPrivateMessage) == 28 * sizeof(void *), "event slot 28");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnKeyBindDown) == 29 * sizeof(void *), "event slot 29");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnKeyBindUp) == 30 * sizeof(void *), "event slot 30");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerSpectate) == 31 * sizeof(void *), "event slot 31");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPlayerTextReport) == 32 * sizeof(void *), "event slot 32");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnVehicleUpdate) == 33 * sizeof(void *), "event slot 33");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnVehicleExplode) == 34 * sizeof(void *), "event slot 34");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnVehicleRespawn) == 35 * sizeof(void *), "event slot 35");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnObjectShot) == 36 * sizeof(void *), "event slot 36");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnObjectTouched) == 37 * sizeof(void *), "event slot 37");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPickupPickAttempt) == 38 * sizeof(void *), "event slot 38");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPickupPicked) == 39 * sizeof(void *), "event slot 39");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnPickupRespawn) == 40 * sizeof(void *), "event slot 40");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnCheckpointEntered) == 41 * sizeof(void *), "event slot 41");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnCheckpointExited) == 42 * sizeof(void *), "event slot 42");
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnEntityPoolChange) == 43 * sizeof(void *), "event slot 43");
/* The last callback begins at 44 pointer widths and fills one, which gives the 45 of the size
   check: nothing lies behind it that lacks a check. */
KALO_STATIC_ASSERT(offsetof(PluginCallbackTable, OnServerPerformanceReport) == 44 * sizeof(void *), "event slot 44");
/* The function table is pinned in the same way. Slot 1 lies at byte 4 on a 32-bit build and at
   byte 8 on a 64-bit build, and both follow from the one expression. The checks cost nothing at
   run time; they exist only while compiling. */
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetServerVersion) == 1 * sizeof(void *), "slot 1");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetServerSettings) == 2 * sizeof(void *), "slot 2");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPluginExports) == 3 * sizeof(void *), "slot 3");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPluginCount) == 4 * sizeof(void *), "slot 4");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPluginInfo) == 5 * sizeof(void *), "slot 5");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, FindPlugin) == 6 * sizeof(void *), "slot 6");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPluginExports) == 7 * sizeof(void *), "slot 7");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SendPluginCommand) == 8 * sizeof(void *), "slot 8");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetClockTime) == 9 * sizeof(void *), "slot 9");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, LogMessage) == 10 * sizeof(void *), "slot 10");
/* The example of a lookup through the table: on a 64-bit build GetLastErrorCode is the pointer at
   byte 11 * 8 = 88, on a 32-bit build at byte 44. A compiled plugin contains that number and not
   the name. */
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetLastErrorCode) == 11 * sizeof(void *), "slot 11");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SendScriptData) == 12 * sizeof(void *), "slot 12");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SendClientMessage) == 13 * sizeof(void *), "slot 13");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SendGameMessage) == 14 * sizeof(void *), "slot 14");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetServerName) == 15 * sizeof(void *), "slot 15");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetServerName) == 16 * sizeof(void *), "slot 16");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetMaxPlayers) == 17 * sizeof(void *), "slot 17");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetMaxPlayers) == 18 * sizeof(void *), "slot 18");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetServerPassword) == 19 * sizeof(void *), "slot 19");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetServerPassword) == 20 * sizeof(void *), "slot 20");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetGameModeText) == 21 * sizeof(void *), "slot 21");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetGameModeText) == 22 * sizeof(void *), "slot 22");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, ShutdownServer) == 23 * sizeof(void *), "slot 23");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetServerOption) == 24 * sizeof(void *), "slot 24");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetServerOption) == 25 * sizeof(void *), "slot 25");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetWorldBounds) == 26 * sizeof(void *), "slot 26");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetWorldBounds) == 27 * sizeof(void *), "slot 27");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetSevenWordBlock) == 28 * sizeof(void *), "slot 28");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetSevenWordBlock) == 29 * sizeof(void *), "slot 29");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetTimeRate) == 30 * sizeof(void *), "slot 30");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetTimeRate) == 31 * sizeof(void *), "slot 31");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetGameHour) == 32 * sizeof(void *), "slot 32");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetGameHour) == 33 * sizeof(void *), "slot 33");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetGameMinute) == 34 * sizeof(void *), "slot 34");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetGameMinute) == 35 * sizeof(void *), "slot 35");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetTimeSettingsByte) == 36 * sizeof(void *), "slot 36");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetTimeSettingsByte) == 37 * sizeof(void *), "slot 37");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetSettingsFloat1) == 38 * sizeof(void *), "slot 38");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetSettingsFloat1) == 39 * sizeof(void *), "slot 39");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetSettingsFloat2) == 40 * sizeof(void *), "slot 40");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetSettingsFloat2) == 41 * sizeof(void *), "slot 41");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetSettingsFloat3) == 42 * sizeof(void *), "slot 42");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetSettingsFloat3) == 43 * sizeof(void *), "slot 43");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetSettingsFloat4) == 44 * sizeof(void *), "slot 44");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetSettingsFloat4) == 45 * sizeof(void *), "slot 45");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetSettingsByte) == 46 * sizeof(void *), "slot 46");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetSettingsByte) == 47 * sizeof(void *), "slot 47");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehicleRespawnHeight) == 48 * sizeof(void *), "slot 48");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleRespawnHeight) == 49 * sizeof(void *), "slot 49");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, CreateExplosion) == 50 * sizeof(void *), "slot 50");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SendPositionedNotice) == 51 * sizeof(void *), "slot 51");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, HideWorldModel) == 52 * sizeof(void *), "slot 52");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, ShowWorldModel) == 53 * sizeof(void *), "slot 53");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, ShowAllWorldModels) == 54 * sizeof(void *), "slot 54");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetWeaponDataValue) == 55 * sizeof(void *), "slot 55");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetWeaponDataValue) == 56 * sizeof(void *), "slot 56");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, ResetWeaponDataValue) == 57 * sizeof(void *), "slot 57");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsWeaponDataValueSet) == 58 * sizeof(void *), "slot 58");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, ResetWeaponData) == 59 * sizeof(void *), "slot 59");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, ResetAllWeaponData) == 60 * sizeof(void *), "slot 60");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetFreeKeyBindIndex) == 61 * sizeof(void *), "slot 61");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetKeyBindData) == 62 * sizeof(void *), "slot 62");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, RegisterKeyBind) == 63 * sizeof(void *), "slot 63");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, RemoveKeyBind) == 64 * sizeof(void *), "slot 64");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, RemoveAllKeyBinds) == 65 * sizeof(void *), "slot 65");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, AddMarker) == 66 * sizeof(void *), "slot 66");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, RemoveMarker) == 67 * sizeof(void *), "slot 67");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetMarkerData) == 68 * sizeof(void *), "slot 68");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetNamedText) == 69 * sizeof(void *), "slot 69");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, RemoveNamedText) == 70 * sizeof(void *), "slot 70");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, AddSpawnClass) == 71 * sizeof(void *), "slot 71");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetClassSelectPlayerPosition) == 72 * sizeof(void *), "slot 72");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetClassSelectCameraPosition) == 73 * sizeof(void *), "slot 73");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetClassSelectCameraLookAt) == 74 * sizeof(void *), "slot 74");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsPlayerAdmin) == 75 * sizeof(void *), "slot 75");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerAdmin) == 76 * sizeof(void *), "slot 76");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerIp) == 77 * sizeof(void *), "slot 77");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerUniqueId) == 78 * sizeof(void *), "slot 78");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerUniqueId2) == 79 * sizeof(void *), "slot 79");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, KickPlayer) == 80 * sizeof(void *), "slot 80");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, BanPlayer) == 81 * sizeof(void *), "slot 81");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, BanAddress) == 82 * sizeof(void *), "slot 82");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, UnbanAddress) == 83 * sizeof(void *), "slot 83");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsAddressBanned) == 84 * sizeof(void *), "slot 84");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, FindPlayerByName) == 85 * sizeof(void *), "slot 85");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsPlayerConnected) == 86 * sizeof(void *), "slot 86");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsPlayerStreamedForPlayer) == 87 * sizeof(void *), "slot 87");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerId) == 88 * sizeof(void *), "slot 88");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerName) == 89 * sizeof(void *), "slot 89");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerName) == 90 * sizeof(void *), "slot 90");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerState) == 91 * sizeof(void *), "slot 91");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerOption) == 92 * sizeof(void *), "slot 92");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerOption) == 93 * sizeof(void *), "slot 93");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerWorld) == 94 * sizeof(void *), "slot 94");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerWorld) == 95 * sizeof(void *), "slot 95");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerSecondWorld) == 96 * sizeof(void *), "slot 96");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerSecondWorld) == 97 * sizeof(void *), "slot 97");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerPrivateWorld) == 98 * sizeof(void *), "slot 98");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, CanPlayerSeeWorld) == 99 * sizeof(void *), "slot 99");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerClass) == 100 * sizeof(void *), "slot 100");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerClassByte0) == 101 * sizeof(void *), "slot 101");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerClassByte0) == 102 * sizeof(void *), "slot 102");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerClassByte1) == 103 * sizeof(void *), "slot 103");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerClassByte1) == 104 * sizeof(void *), "slot 104");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerColour) == 105 * sizeof(void *), "slot 105");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerColour) == 106 * sizeof(void *), "slot 106");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsPlayerSpawned) == 107 * sizeof(void *), "slot 107");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, ForcePlayerSpawn) == 108 * sizeof(void *), "slot 108");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, ForcePlayerClassSelection) == 109 * sizeof(void *), "slot 109");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, ForceAllClassSelection) == 110 * sizeof(void *), "slot 110");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsPlayerClientFlagSet) == 111 * sizeof(void *), "slot 111");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, AddPlayerValue184) == 112 * sizeof(void *), "slot 112");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerValue184) == 113 * sizeof(void *), "slot 113");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerValue184) == 114 * sizeof(void *), "slot 114");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerScore) == 115 * sizeof(void *), "slot 115");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerScore) == 116 * sizeof(void *), "slot 116");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerValue189) == 117 * sizeof(void *), "slot 117");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerValue189) == 118 * sizeof(void *), "slot 118");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerPing) == 119 * sizeof(void *), "slot 119");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerClientValue) == 120 * sizeof(void *), "slot 120");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerHealth) == 121 * sizeof(void *), "slot 121");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerHealth) == 122 * sizeof(void *), "slot 122");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerArmour) == 123 * sizeof(void *), "slot 123");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerArmour) == 124 * sizeof(void *), "slot 124");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerOptionByte) == 125 * sizeof(void *), "slot 125");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerOptionByte) == 126 * sizeof(void *), "slot 126");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerPosition) == 127 * sizeof(void *), "slot 127");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerPosition) == 128 * sizeof(void *), "slot 128");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerVelocity) == 129 * sizeof(void *), "slot 129");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerVelocity) == 130 * sizeof(void *), "slot 130");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, AddPlayerSpeed) == 131 * sizeof(void *), "slot 131");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerHeading) == 132 * sizeof(void *), "slot 132");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerHeading) == 133 * sizeof(void *), "slot 133");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerAlpha) == 134 * sizeof(void *), "slot 134");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerAlpha) == 135 * sizeof(void *), "slot 135");
/* Confirms that vector 2 takes the lower slot. This is the order built plugins use, so the numbers
   must not be "corrected". */
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerAimVector2) == 136 * sizeof(void *), "slot 136");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerAimVector1) == 137 * sizeof(void *), "slot 137");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsPlayerSyncFlag0Set) == 138 * sizeof(void *), "slot 138");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsPlayerSyncFlag1Set) == 139 * sizeof(void *), "slot 139");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerSyncByte) == 140 * sizeof(void *), "slot 140");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerKeys) == 141 * sizeof(void *), "slot 141");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, PutPlayerInVehicle) == 142 * sizeof(void *), "slot 142");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, RemovePlayerFromVehicle) == 143 * sizeof(void *), "slot 143");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerVehicleEntryState) == 144 * sizeof(void *), "slot 144");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerSeat) == 145 * sizeof(void *), "slot 145");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerTargetVehicle) == 146 * sizeof(void *), "slot 146");
/* GivePlayerWeapon and SetPlayerWeapon take the same arguments, so exchanging their slots would
   give no type error; only the offsets tell them apart. */
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GivePlayerWeapon) == 147 * sizeof(void *), "slot 147");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerWeapon) == 148 * sizeof(void *), "slot 148");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerWeapon) == 149 * sizeof(void *), "slot 149");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerWeaponAmmo) == 150 * sizeof(void *), "slot 150");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerWeaponSlot) == 151 * sizeof(void *), "slot 151");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerWeaponSlot) == 152 * sizeof(void *), "slot 152");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerWeaponInSlot) == 153 * sizeof(void *), "slot 153");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerAmmoInSlot) == 154 * sizeof(void *), "slot 154");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, RemovePlayerWeapon) == 155 * sizeof(void *), "slot 155");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, RemoveAllPlayerWeapons) == 156 * sizeof(void *), "slot 156");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerCamera) == 157 * sizeof(void *), "slot 157");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, RestorePlayerCamera) == 158 * sizeof(void *), "slot 158");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsPlayerCameraSet) == 159 * sizeof(void *), "slot 159");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SendPlayerEvent167) == 160 * sizeof(void *), "slot 160");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerSurfaceVehicle) == 161 * sizeof(void *), "slot 161");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerSurfaceObject) == 162 * sizeof(void *), "slot 162");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsPlayerAway) == 163 * sizeof(void *), "slot 163");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPlayerSpectateTarget) == 164 * sizeof(void *), "slot 164");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPlayerSpectateTarget) == 165 * sizeof(void *), "slot 165");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SendPlayerFourStrings) == 166 * sizeof(void *), "slot 166");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsEntityValid) == 167 * sizeof(void *), "slot 167");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, CreateVehicle) == 168 * sizeof(void *), "slot 168");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, DeleteVehicle) == 169 * sizeof(void *), "slot 169");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehicleOption) == 170 * sizeof(void *), "slot 170");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleOption) == 171 * sizeof(void *), "slot 171");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleSyncSource) == 172 * sizeof(void *), "slot 172");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleSyncType) == 173 * sizeof(void *), "slot 173");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsVehicleStreamedForPlayer) == 174 * sizeof(void *), "slot 174");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehicleWorld) == 175 * sizeof(void *), "slot 175");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleWorld) == 176 * sizeof(void *), "slot 176");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleModel) == 177 * sizeof(void *), "slot 177");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleOccupant) == 178 * sizeof(void *), "slot 178");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, RespawnVehicle) == 179 * sizeof(void *), "slot 179");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehicleExtraOptionByte) == 180 * sizeof(void *), "slot 180");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleExtraOptionByte) == 181 * sizeof(void *), "slot 181");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, ExplodeVehicle) == 182 * sizeof(void *), "slot 182");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsVehicleWrecked) == 183 * sizeof(void *), "slot 183");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehiclePosition) == 184 * sizeof(void *), "slot 184");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehiclePosition) == 185 * sizeof(void *), "slot 185");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehicleRotation) == 186 * sizeof(void *), "slot 186");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehicleRotationEuler) == 187 * sizeof(void *), "slot 187");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleRotation) == 188 * sizeof(void *), "slot 188");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleRotationEuler) == 189 * sizeof(void *), "slot 189");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehicleSpeed) == 190 * sizeof(void *), "slot 190");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleSpeed) == 191 * sizeof(void *), "slot 191");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehicleTurnSpeed) == 192 * sizeof(void *), "slot 192");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleTurnSpeed) == 193 * sizeof(void *), "slot 193");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehicleSpawnPosition) == 194 * sizeof(void *), "slot 194");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleSpawnPosition) == 195 * sizeof(void *), "slot 195");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehicleSpawnRotation) == 196 * sizeof(void *), "slot 196");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehicleSpawnRotationEuler) == 197 * sizeof(void *), "slot 197");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleSpawnRotation) == 198 * sizeof(void *), "slot 198");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleSpawnRotationEuler) == 199 * sizeof(void *), "slot 199");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehicleIdleRespawnTime) == 200 * sizeof(void *), "slot 200");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleIdleRespawnTime) == 201 * sizeof(void *), "slot 201");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehicleHealth) == 202 * sizeof(void *), "slot 202");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleHealth) == 203 * sizeof(void *), "slot 203");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehicleColours) == 204 * sizeof(void *), "slot 204");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleColours) == 205 * sizeof(void *), "slot 205");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehiclePartStatus) == 206 * sizeof(void *), "slot 206");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehiclePartStatus) == 207 * sizeof(void *), "slot 207");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehicleHighPartStatus) == 208 * sizeof(void *), "slot 208");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleHighPartStatus) == 209 * sizeof(void *), "slot 209");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehicleDamageData) == 210 * sizeof(void *), "slot 210");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleDamageData) == 211 * sizeof(void *), "slot 211");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehicleRadio) == 212 * sizeof(void *), "slot 212");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleRadio) == 213 * sizeof(void *), "slot 213");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleSyncValues) == 214 * sizeof(void *), "slot 214");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, ResetAllHandlingRules) == 215 * sizeof(void *), "slot 215");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsModelHandlingRuleSet) == 216 * sizeof(void *), "slot 216");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetModelHandlingRule) == 217 * sizeof(void *), "slot 217");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetModelHandlingRule) == 218 * sizeof(void *), "slot 218");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, ResetModelHandlingRule) == 219 * sizeof(void *), "slot 219");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, ResetModelHandlingRules) == 220 * sizeof(void *), "slot 220");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsVehicleHandlingRuleSet) == 221 * sizeof(void *), "slot 221");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetVehicleHandlingRule) == 222 * sizeof(void *), "slot 222");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetVehicleHandlingRule) == 223 * sizeof(void *), "slot 223");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, ResetVehicleHandlingRule) == 224 * sizeof(void *), "slot 224");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, ResetVehicleHandlingRules) == 225 * sizeof(void *), "slot 225");
/* The offsets are independent of the section comments in the table: numbering runs on through all
   sections, so moving a function to a better fitting group is a change of the interface. */
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, CreatePickup) == 226 * sizeof(void *), "slot 226");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, DeletePickup) == 227 * sizeof(void *), "slot 227");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsPickupStreamedForPlayer) == 228 * sizeof(void *), "slot 228");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPickupWorld) == 229 * sizeof(void *), "slot 229");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPickupWorld) == 230 * sizeof(void *), "slot 230");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPickupAlpha) == 231 * sizeof(void *), "slot 231");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPickupAlpha) == 232 * sizeof(void *), "slot 232");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPickupAutomatic) == 233 * sizeof(void *), "slot 233");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsPickupAutomatic) == 234 * sizeof(void *), "slot 234");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPickupRespawnTime) == 235 * sizeof(void *), "slot 235");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPickupRespawnTime) == 236 * sizeof(void *), "slot 236");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, RenewPickupId) == 237 * sizeof(void *), "slot 237");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetPickupPosition) == 238 * sizeof(void *), "slot 238");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPickupPosition) == 239 * sizeof(void *), "slot 239");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPickupModel) == 240 * sizeof(void *), "slot 240");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetPickupQuantity) == 241 * sizeof(void *), "slot 241");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, CreateCheckpoint) == 242 * sizeof(void *), "slot 242");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, DeleteCheckpoint) == 243 * sizeof(void *), "slot 243");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsCheckpointStreamedForPlayer) == 244 * sizeof(void *), "slot 244");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsCheckpointSphere) == 245 * sizeof(void *), "slot 245");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetCheckpointWorld) == 246 * sizeof(void *), "slot 246");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetCheckpointWorld) == 247 * sizeof(void *), "slot 247");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetCheckpointColour) == 248 * sizeof(void *), "slot 248");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetCheckpointColour) == 249 * sizeof(void *), "slot 249");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetCheckpointPosition) == 250 * sizeof(void *), "slot 250");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetCheckpointPosition) == 251 * sizeof(void *), "slot 251");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetCheckpointRadius) == 252 * sizeof(void *), "slot 252");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetCheckpointRadius) == 253 * sizeof(void *), "slot 253");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetCheckpointOwner) == 254 * sizeof(void *), "slot 254");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, CreateObject) == 255 * sizeof(void *), "slot 255");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, DeleteObject) == 256 * sizeof(void *), "slot 256");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsObjectStreamedForPlayer) == 257 * sizeof(void *), "slot 257");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetObjectModel) == 258 * sizeof(void *), "slot 258");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetObjectWorld) == 259 * sizeof(void *), "slot 259");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetObjectWorld) == 260 * sizeof(void *), "slot 260");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetObjectAlpha) == 261 * sizeof(void *), "slot 261");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetObjectAlpha) == 262 * sizeof(void *), "slot 262");
/* MoveObjectTo and MoveObjectBy also share a signature. If they changed places, built plugins
   would move objects by a distance instead of to a point, without an error code. */
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, MoveObjectTo) == 263 * sizeof(void *), "slot 263");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, MoveObjectBy) == 264 * sizeof(void *), "slot 264");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetObjectPosition) == 265 * sizeof(void *), "slot 265");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetObjectPosition) == 266 * sizeof(void *), "slot 266");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, RotateObjectTo) == 267 * sizeof(void *), "slot 267");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, RotateObjectToEuler) == 268 * sizeof(void *), "slot 268");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, RotateObjectBy) == 269 * sizeof(void *), "slot 269");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, RotateObjectByEuler) == 270 * sizeof(void *), "slot 270");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetObjectRotation) == 271 * sizeof(void *), "slot 271");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, GetObjectRotationEuler) == 272 * sizeof(void *), "slot 272");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetObjectReportFlag1) == 273 * sizeof(void *), "slot 273");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsObjectReportFlag1Set) == 274 * sizeof(void *), "slot 274");
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, SetObjectReportFlag2) == 275 * sizeof(void *), "slot 275");
/* The last function ends at 276 + 1 = 277 pointer widths, the size checked above, so no member is
   left without a line of its own. */
KALO_STATIC_ASSERT(offsetof(PluginFunctionTable, IsObjectReportFlag2Set) == 276 * sizeof(void *), "slot 276");

#undef KALO_STATIC_ASSERT

#ifdef __cplusplus
}
#endif

#endif /* KALO_PLUGIN_H */
