// Plugin functions 15 to 49: server and world settings. Each setter stores
// through the server object, which sends the settings message to all players
// where the setting has one. Without the server object (entry points,
// shut-down) every call fails with PLUGIN_ERROR_UNAVAILABLE.
#include <cstring>

#include "server/core/Globals.h"
#include "server/core/Server.h"
#include "server/core/ServerSettings.h"
#include "server/players/PlayerPool.h"
#include "server/plugin_api/FunctionTable.h"
#include "server/plugin_api/PluginError.h"
#include "server/plugin_api/SharedChecks.h"

// Options are numbered 0 to 20.
constexpr uint32_t MAX_SERVER_OPTION = 20;

// The player limit a plugin may ask for, and the clamp of the byte setters.
constexpr uint32_t MAX_PLUGIN_PLAYER_LIMIT = 100;
// Top of the range in ClampToByte, the largest value a uint8_t holds.
constexpr int32_t MAX_BYTE_SETTING = 255;

// A plugin's option number is the server's own.
static_assert(MAX_SERVER_OPTION == SERVER_OPTION_LAST && MAX_SERVER_OPTION == PLUGIN_SERVER_OPTION_LAST);
// The plugin's constants are cast so that both sides compare as plain numbers. SetServerOption and
// GetServerOption pass the plugin's number on without a translation table, so a renumbering on one
// side alone has to stop the build.
static_assert(SERVER_OPTION_DRIVER_SYNC == static_cast<int32_t>(PLUGIN_SERVER_OPTION_DRIVER_SYNC));
static_assert(SERVER_OPTION_JOIN_MESSAGES == static_cast<int32_t>(PLUGIN_SERVER_OPTION_JOIN_MESSAGES));
static_assert(SERVER_OPTION_DEATH_MESSAGES == static_cast<int32_t>(PLUGIN_SERVER_OPTION_DEATH_MESSAGES));
// The two names differ, but both must stay on the same number.
static_assert(SERVER_OPTION_17 == static_cast<int32_t>(PLUGIN_SERVER_OPTION_NEW_PLAYER_FLAG));
static_assert(SERVER_OPTION_USE_SPAWN_CLASSES == static_cast<int32_t>(PLUGIN_SERVER_OPTION_USE_SPAWN_CLASSES));
// Ties the limit a plugin can set to the number of player slots, so changing the pool size forces
// a decision here as well.
static_assert(MAX_PLUGIN_PLAYER_LIMIT == PLAYER_POOL_SIZE);

// Clamps before narrowing: 300 becomes 255 and -5 becomes 0, where a bare cast would give 44 and
// 251.
static uint8_t ClampToByte(int32_t nValue)
{
    return static_cast<uint8_t>(ClampArgument(nValue, 0, MAX_BYTE_SETTING));
}

// A text stored cut to its field: code 3 reports the cut.
static int32_t StoreSettingText(const char *szText, bool (CServer::*pfnSet)(const char *))
{
    // The null test comes first, so a null text gives the null-argument code even while the server
    // object is missing.
    if (szText == nullptr)
        return SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    // The setter stores before the code is chosen. A too-large code therefore does not mean that
    // the old text is still in place: the shortened one has replaced it.
    bool bFitted = (g_pServer->*pfnSet)(szText);
    return SetPluginError(bFitted ? PLUGIN_ERROR_NONE : PLUGIN_ERROR_INPUT_TOO_LARGE);
}

// A getter of a plain setting: its value, or 0 while the server object is
// not published (entry points, shut-down).
template <typename TValue> static TValue ReadSetting(TValue (CServer::*pfnGetter)() const)
{
    // A result of 0 can also be a real setting, so a plugin can tell the two apart only by the
    // error code recorded here.
    if (g_pServer == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
        // Value-initialised, which gives 0 for the integer getters and 0.0f for the float ones;
        // one template serves both because TValue is deduced from the getter passed in.
        return TValue{};
    }
    SetPluginError(PLUGIN_ERROR_NONE);
    return (g_pServer->*pfnGetter)();
}

// A text getter: null buffer, then the server, then the bounded copy.
static int32_t CopySettingText(char *szBuffer, uint32_t nSize, bool (CServer::*pfnCopy)(char *, size_t) const)
{
    if (szBuffer == nullptr)
        return SetPluginError(PLUGIN_ERROR_NULL_ARGUMENT);
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    // A size of 0 is refused before the copy is called, as there is no room even for the closing
    // zero. The order of tests decides the code: size 0 without a server object reports
    // unavailable, not a small buffer.
    if (nSize == 0 || !(g_pServer->*pfnCopy)(szBuffer, nSize))
        return SetPluginError(PLUGIN_ERROR_BUFFER_TOO_SMALL);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// Name, password and game mode text differ only in the CServer method they pass, so a change in
// StoreSettingText changes the result codes of all three.
static int32_t SetServerName(const char *szName)
{
    return StoreSettingText(szName, &CServer::SetServerName);
}

static int32_t GetServerName(char *szBuffer, uint32_t nSize)
{
    return CopySettingText(szBuffer, nSize, &CServer::CopyServerName);
}

static int32_t SetMaxPlayers(uint32_t nLimit)
{
    // The server is tested before the limit, so 150 without a server object gives the unavailable
    // code and not the range code.
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    int32_t nCode = PLUGIN_ERROR_NONE;
    // A limit that is too high is both applied and reported: 150 stores 100 and returns
    // PLUGIN_ERROR_OUT_OF_RANGE. As the argument is unsigned, a plugin's -1 arrives as 4294967295
    // and also ends as 100.
    if (nLimit > MAX_PLUGIN_PLAYER_LIMIT)
    {
        nLimit = MAX_PLUGIN_PLAYER_LIMIT;
        nCode = PLUGIN_ERROR_OUT_OF_RANGE;
    }
    // The cast cannot overflow, since the value is at most 100 by now.
    g_pServer->SetMaxPlayers(static_cast<int32_t>(nLimit));
    return SetPluginError(nCode);
}

static int32_t GetMaxPlayers()
{
    return ReadSetting(&CServer::GetMaxPlayers);
}

static int32_t SetServerPassword(const char *szPassword)
{
    return StoreSettingText(szPassword, &CServer::SetPassword);
}

static int32_t GetServerPassword(char *szBuffer, uint32_t nSize)
{
    return CopySettingText(szBuffer, nSize, &CServer::CopyPassword);
}

static int32_t SetGameModeText(const char *szText)
{
    return StoreSettingText(szText, &CServer::SetGameModeText);
}

static int32_t GetGameModeText(char *szBuffer, uint32_t nSize)
{
    return CopySettingText(szBuffer, nSize, &CServer::CopyGameModeText);
}

// Only raises the quit flag, so it is safe at any time, also from an entry
// point: the main loop ends after the current tick.
static int32_t ShutdownServer()
{
    // Needs no server object, unlike the other functions here, because the flag is a global of its
    // own.
    g_bQuit.store(true);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t SetServerOption(uint32_t nOption, int32_t bOn)
{
    // The option number is unsigned, so a negative one from a plugin lands far above 20 and fails
    // here too. The test comes before the server test: option 21 is out of range even during
    // shut-down.
    if (nOption > MAX_SERVER_OPTION)
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    // Only the low byte of the switch counts: 256 turns the option off, 257 turns it on.
    g_pServer->SetServerOption(static_cast<int32_t>(nOption), IsTrueArgument(bOn));
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// Answers 0 for an option that is off and for both failures; the recorded error code tells them
// apart. ReadSetting does not fit here because the getter takes the option number.
static uint8_t GetServerOption(uint32_t nOption)
{
    if (nOption > MAX_SERVER_OPTION)
    {
        SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
        return 0;
    }
    if (g_pServer == nullptr)
    {
        SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
        return 0;
    }
    SetPluginError(PLUGIN_ERROR_NONE);
    return g_pServer->GetServerOption(static_cast<int32_t>(nOption)) ? 1 : 0;
}

static int32_t SetWorldBounds(float fBound1, float fBound2, float fBound3, float fBound4)
{
    // One NaN or infinite bound refuses the whole call, so the four bounds are never changed in
    // part.
    if (!AreFiniteArguments(fBound1, fBound2, fBound3, fBound4))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    g_pServer->SetWorldBounds(fBound1, fBound2, fBound3, fBound4);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t GetWorldBounds(float *pfBound1, float *pfBound2, float *pfBound3, float *pfBound4)
{
    // Zeroing comes before the server test so that a failed call leaves zeros in the plugin's
    // variables rather than old contents. Null outputs are skipped, so a plugin can ask for a
    // single bound.
    ZeroOutputs(pfBound1, pfBound2, pfBound3, pfBound4);
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    // The server's array has to hold the four bounds in the order SetWorldBounds passes them, as
    // output i takes element i.
    const float *pfBounds = g_pServer->GetWorldBounds();
    float *apOutputs[] = {pfBound1, pfBound2, pfBound3, pfBound4};
    for (int i = 0; i < 4; ++i)
    {
        if (apOutputs[i] != nullptr)
            *apOutputs[i] = pfBounds[i];
    }
    return SetPluginError(PLUGIN_ERROR_NONE);
}

// Packs mixed arguments into one array of 32-bit words. Integers keep their bits through the cast
// to unsigned: -1 is stored as 0xFFFFFFFF and GetSevenWordBlock copies it back as -1.
static int32_t SetSevenWordBlock(int32_t nWord1, int32_t nWord2, float fWord3, float fWord4, int32_t nWord5,
                                 int32_t nWord6, int32_t nWord7)
{
    // Only the two floats can be NaN or infinite; the five integers need no test.
    if (!AreFiniteArguments(fWord3, fWord4))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    // Words 3 and 4 are stored by their bits.
    uint32_t anWords[SEVEN_WORD_BLOCK_WORDS] = {
        static_cast<uint32_t>(nWord1), static_cast<uint32_t>(nWord2), 0, 0, static_cast<uint32_t>(nWord5),
        static_cast<uint32_t>(nWord6), static_cast<uint32_t>(nWord7)};
    // Indexes 2 and 3 are words 3 and 4, left 0 in the initialiser above. Copying the bytes keeps
    // the float's bits, so 1.0f is stored as 0x3F800000; a numeric cast would store 1 and lose
    // every fraction.
    memcpy(&anWords[2], &fWord3, sizeof(anWords[2]));
    memcpy(&anWords[3], &fWord4, sizeof(anWords[3]));
    g_pServer->SetSevenWordBlock(anWords);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t GetSevenWordBlock(int32_t *pnWord1, int32_t *pnWord2, float *pfWord3, float *pfWord4, int32_t *pnWord5,
                                 int32_t *pnWord6, int32_t *pnWord7)
{
    ZeroOutputs(pnWord1, pnWord2, pfWord3, pfWord4, pnWord5, pnWord6, pnWord7);
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    uint32_t anWords[SEVEN_WORD_BLOCK_WORDS];
    // The array has no initial value, so this call must fill all its words before the loop reads
    // them.
    g_pServer->CopySevenWordBlock(anWords);
    // Words 3 and 4 are floats by their bits; the others are integers.
    void *apOutputs[SEVEN_WORD_BLOCK_WORDS] = {pnWord1, pnWord2, pfWord3, pfWord4, pnWord5, pnWord6, pnWord7};
    // Each output is four bytes wide, integer or float, so one byte copy through void pointers
    // serves them all. The pointers must stay in word order, matching the array built by
    // SetSevenWordBlock.
    for (size_t i = 0; i < SEVEN_WORD_BLOCK_WORDS; ++i)
    {
        if (apOutputs[i] != nullptr)
            memcpy(apOutputs[i], &anWords[i], sizeof(anWords[i]));
    }
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t SetTimeRate(int32_t nMsPerMinute)
{
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    // The clamp works on the signed value before the cast, so -1 becomes 0; cast first, it would
    // be 4294967295 and end at the maximum. A clamped rate still returns success, unlike a clamped
    // limit in SetMaxPlayers.
    g_pServer->SetTimeRate(static_cast<uint32_t>(ClampArgument(nMsPerMinute, 0, static_cast<int32_t>(MAX_TIME_RATE))));
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t GetTimeRate()
{
    return static_cast<int32_t>(ReadSetting(&CServer::GetTimeRate));
}

static int32_t SetGameHour(int32_t nHour)
{
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    // This step only makes the hour fit a byte: 30 reaches SetHour as 30, and 300 reaches it as
    // 255. Neither is reported as an error.
    g_pServer->SetHour(ClampToByte(nHour));
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t GetGameHour()
{
    // Hour 0 is also the answer without a server object, so only the error code separates the two.
    return static_cast<int32_t>(ReadSetting(&CServer::GetHour));
}

static int32_t SetGameMinute(int32_t nMinute)
{
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    g_pServer->SetMinute(ClampToByte(nMinute));
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t GetGameMinute()
{
    return static_cast<int32_t>(ReadSetting(&CServer::GetMinute));
}

static int32_t SetTimeSettingsByte(int32_t nValue)
{
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    // The value is clamped, not cut to its low byte as switch arguments are: 256 is stored as 255,
    // not 0.
    g_pServer->SetTimeSettingsByte(ClampToByte(nValue));
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t GetTimeSettingsByte()
{
    return static_cast<int32_t>(ReadSetting(&CServer::GetTimeSettingsByte));
}

static int32_t SetSettingsFloat1(float fValue)
{
    // The four float setters share this order: first the number, then the server, then the store.
    // A NaN thus gives the range code even during shut-down, and a finite number is passed on
    // unchanged, without a clamp.
    if (!AreFiniteArguments(fValue))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    g_pServer->SetSettingsFloat1(fValue);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static float GetSettingsFloat1()
{
    // TValue is deduced as the getter's own return type, so the value passes through without an
    // integer conversion.
    return ReadSetting(&CServer::GetSettingsFloat1);
}

static int32_t SetSettingsFloat2(float fValue)
{
    if (!AreFiniteArguments(fValue))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    g_pServer->SetSettingsFloat2(fValue);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static float GetSettingsFloat2()
{
    return ReadSetting(&CServer::GetSettingsFloat2);
}

static int32_t SetSettingsFloat3(float fValue)
{
    if (!AreFiniteArguments(fValue))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    g_pServer->SetSettingsFloat3(fValue);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static float GetSettingsFloat3()
{
    return ReadSetting(&CServer::GetSettingsFloat3);
}

static int32_t SetSettingsFloat4(float fValue)
{
    if (!AreFiniteArguments(fValue))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    g_pServer->SetSettingsFloat4(fValue);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static float GetSettingsFloat4()
{
    return ReadSetting(&CServer::GetSettingsFloat4);
}

static int32_t SetSettingsByte(int32_t nValue)
{
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    // The table's name has no number while the server's method ends in 5; GetSettingsByte must go
    // on reading through the matching GetSettingsByte5.
    g_pServer->SetSettingsByte5(ClampToByte(nValue));
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static int32_t GetSettingsByte()
{
    return static_cast<int32_t>(ReadSetting(&CServer::GetSettingsByte5));
}

static int32_t SetVehicleRespawnHeight(float fHeight)
{
    // An ordered comparison with NaN is false whatever the other side is, so a NaN height could
    // never be found above or below any vehicle.
    if (!AreFiniteArguments(fHeight))
        return SetPluginError(PLUGIN_ERROR_OUT_OF_RANGE);
    if (g_pServer == nullptr)
        return SetPluginError(PLUGIN_ERROR_UNAVAILABLE);
    g_pServer->SetVehicleRespawnHeight(fHeight);
    return SetPluginError(PLUGIN_ERROR_NONE);
}

static float GetVehicleRespawnHeight()
{
    return ReadSetting(&CServer::GetVehicleRespawnHeight);
}

// Fills this group's 35 entries, 15 to 49, and leaves the rest of the table alone. Entries are
// assigned by name, so their place in the table comes from the declaration of PluginFunctionTable
// and not from the order of these lines. A signature that differs from its entry does not compile.
void FillSettingsFunctions(PluginFunctionTable &table)
{
    table.SetServerName = SetServerName;
    table.GetServerName = GetServerName;
    table.SetMaxPlayers = SetMaxPlayers;
    table.GetMaxPlayers = GetMaxPlayers;
    table.SetServerPassword = SetServerPassword;
    table.GetServerPassword = GetServerPassword;
    table.SetGameModeText = SetGameModeText;
    table.GetGameModeText = GetGameModeText;
    table.ShutdownServer = ShutdownServer;
    table.SetServerOption = SetServerOption;
    table.GetServerOption = GetServerOption;
    table.SetWorldBounds = SetWorldBounds;
    table.GetWorldBounds = GetWorldBounds;
    table.SetSevenWordBlock = SetSevenWordBlock;
    table.GetSevenWordBlock = GetSevenWordBlock;
    table.SetTimeRate = SetTimeRate;
    table.GetTimeRate = GetTimeRate;
    table.SetGameHour = SetGameHour;
    table.GetGameHour = GetGameHour;
    table.SetGameMinute = SetGameMinute;
    table.GetGameMinute = GetGameMinute;
    table.SetTimeSettingsByte = SetTimeSettingsByte;
    table.GetTimeSettingsByte = GetTimeSettingsByte;
    table.SetSettingsFloat1 = SetSettingsFloat1;
    table.GetSettingsFloat1 = GetSettingsFloat1;
    table.SetSettingsFloat2 = SetSettingsFloat2;
    table.GetSettingsFloat2 = GetSettingsFloat2;
    table.SetSettingsFloat3 = SetSettingsFloat3;
    table.GetSettingsFloat3 = GetSettingsFloat3;
    table.SetSettingsFloat4 = SetSettingsFloat4;
    table.GetSettingsFloat4 = GetSettingsFloat4;
    table.SetSettingsByte = SetSettingsByte;
    table.GetSettingsByte = GetSettingsByte;
    table.SetVehicleRespawnHeight = SetVehicleRespawnHeight;
    table.GetVehicleRespawnHeight = GetVehicleRespawnHeight;
}
