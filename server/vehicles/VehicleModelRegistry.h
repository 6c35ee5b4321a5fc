// Which vehicle models may be created and which class each belongs to: the
// built-in models by fixed lists, custom models from the download store
// (files under "vehicles/" whose names carry the id and the class). Filled
// once at start-up and read-only after; never sent to clients, who fetch the
// model files through the store download.
#pragma once

#include <cstddef>
#include <cstdint>

class CNetFileList;

constexpr int32_t CUSTOM_VEHICLE_MODEL_FIRST = 6400;
constexpr int32_t CUSTOM_VEHICLE_MODEL_COUNT = 100;
constexpr int32_t BUILTIN_VEHICLE_MODEL_FIRST = 130;
constexpr int32_t BUILTIN_VEHICLE_MODEL_LAST = 236;
constexpr size_t VEHICLE_MODEL_STORE_NAME_SIZE = 64;

struct SVehicleModelSlot
{
    uint8_t m_bUsed = 0;
    int32_t m_nModelId = 0;
    char m_szStoreName[VEHICLE_MODEL_STORE_NAME_SIZE] = {};
    int32_t m_nClass = 0;
    int32_t m_nPNumber = 0;
};

class CVehicleModelRegistry
{
public:
    CVehicleModelRegistry();

    void Clear();
    // Registers every custom model file of the store, logging the names it
    // cannot use; never fails as a whole.
    void LoadFromStore(const CNetFileList &store);

    // Null unless the id is a custom id whose slot holds a loaded model.
    const SVehicleModelSlot *GetCustomModel(int32_t nId) const;
    bool IsValidModel(int32_t nId) const;
    // 0, 1 or 2; 0 for any id the tables do not list, valid or not.
    int32_t GetModelClass(int32_t nId) const;

    // True when the base name reads v<id>_t<class>_p<n>_<anything>.
    static bool ParseFileName(const char *szName, int32_t *pnId, int32_t *pnClass, int32_t *pnPNumber);
    static bool IsValidBuiltInModel(int32_t nId);
    static int32_t GetBuiltInModelClass(int32_t nId);

private:
    void LoadFile(const char *szName);

    SVehicleModelSlot m_aSlots[CUSTOM_VEHICLE_MODEL_COUNT];
};
