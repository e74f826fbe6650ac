#pragma once
// Function unlocks: which functions are still closed to the player (the
// pending store, filled at enter-game), the unlock life cycle (unlock by
// task, by a map battle, the report to the server, the new main-city
// buildings), the notice queue shown in a fixed order while no flow runs in
// the main city or on the adventure map, the go button, the badges and the
// upcoming-unlock icon. A function is open exactly when the store holds no
// record of its id.
//
// One instance per run, reached by reference from anywhere (cards, flows,
// HUD); its per-frame update is an engine frame hook installed with it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/reflect.h"
#include "framework/BattleEvent.h"
#include "framework/ZRCollections.h"
#include "services/unlocks/FunctionUnlockConfigData.h"
#include "services/unlocks/FunctionUnlockNotices.h"

namespace eng {
class Transform;
}
class CardHeroModel;
class CardGroupModel;

// The go button's navigation parameter: "unlockConfig", and for the hero
// and soldier pages "cardSimple", "cardGroupModel" (none) and "lstCardSimple".
struct FunctionUnlockForwardParam {
    FunctionUnlockConfigDataPtr unlockConfig;
    bool hasCard = false;
    std::shared_ptr<CardHeroModel> cardSimple;
    std::shared_ptr<CardGroupModel> cardGroupModel;
    std::vector<std::shared_ptr<CardHeroModel>> lstCardSimple;
};
template <>
struct eng::rt::BoxedName<FunctionUnlockForwardParam> {
    static std::string full_name() { return "FunctionUnlockForwardParam"; }
};

class FunctionUnlockManager {
public:
    using CallBackFunctionConfigList = std::function<void(const FunctionUnlockConfigList&)>;
    using Store = ZRCollections::OrderedMap<std::string, FunctionUnlockConfigDataPtr>;
    using Queue = ZRCollections::OrderedMap<UnlockConditinType, FunctionUnlockConfigList>;

    static constexpr const char* kShowedCmd = "main.logic_functionUnlock.on_updateHasShowedFunctionUnlock";
    static constexpr const char* kBuildingsCmd = "main.logic_functionUnlock.on_unlockMainCityBuildings";
    static constexpr const char* kGmBuildingsCmd = "main.logic_functionUnlock.gmtTool_unlockMainCityBuildings";
    static constexpr const char* kGmMiracleCmd = "main.logic_test.gmtTool_Unlock_Miracle_Building";
    static constexpr const char* kGmNanManCmd = "main.logic_test.gmtTool_Unlock_NANMAN";
    // The miracle building's unlock, which the unlock-all removes itself.
    static constexpr const char* kMiracleId = "49";

    static FunctionUnlockManager& Instance();

    // Raised after the server confirmed a reported batch.
    BattleLogic::Event<> OnNewFunctionUnlocked;
    // Invoked once the enter-game records are loaded.
    std::function<void()> AfterInit;
    bool IsInit() const { return isInit; }
    const Store& FunctionUnlockConfigDataDic() const { return functionUnlockConfigDataDic; }
    // The notices waiting, by condition kind in arrival order.
    const Queue& NeedShowUnlockListDic() const { return needShowUnlockListDic; }
    static const std::vector<UnlockContentType>& heroDetailForwardTypes();
    static const std::vector<UnlockContentType>& pawnDetailForwardTypes();

    // ---- loading and reset
    // The enter-game list "myFunctionUnlockRecord": every record is stored,
    // whatever its flag; a later one of the same id replaces the earlier.
    void InitFunctionUnlockConfigData(const eng::Json& myFunctionUnlockRecordList);
    // Empties the store and the queue (logout).
    void Clear();

    // ---- checks
    bool CheckFunctionIsUnlockById(const std::string& id) const;
    bool CheckFunctionUnlockItemUnlock(const std::string& id) const { return CheckFunctionIsUnlockById(id); }
    bool CheckFunctionIsUnlock(UnlockContentType contentType, const std::string& unlockContentValue) const {
        return CheckFunctionUnlockItemUnlock(contentType, unlockContentValue) == nullptr;
    }
    // The pending record of this content, none when it is open.
    FunctionUnlockConfigDataPtr CheckFunctionUnlockItemUnlock(UnlockContentType contentType,
                                                              const std::string& unlockContentValue) const;
    bool IsLockFunctionButton(FunctionButtonType type) const { return LockedButton(type) != nullptr; }
    // The locked button's tips, none when it is open.
    std::optional<std::string> GetUnlockFunctionButtonTips(FunctionButtonType type) const;
    // max(1, the content values of the open TeamEditCardGrid rows).
    int GetTeamEditCardGridUnlockNum() const;

    // ---- unlocking
    // Opens one function: reports it, then calls `callback` and queues its
    // notice (or starts its guidance). A failed report still calls `callback`.
    void UnlockFunctionByTask(const std::string& functionId, std::function<void()> callback = {});
    void UnlockFunctionByTask(const char* functionId, std::function<void()> callback = {}) {
        UnlockFunctionByTask(std::string(functionId), std::move(callback));
    }
    // Applies a list of server records at once: no report, no notice.
    void UnlockFunctionByTask(const eng::Json& netData);
    void CheckKillMapMonsterUnlockFunction(const std::string& mapId, bool isInBattle, const std::string& battleId,
                                           bool isBeaten, std::function<void()> updateFinished = {});
    // Queues the notice of one function again; an id without a row is logged.
    void ReshowFunctionUnlcok(int functionUnlockId);

    void AddDatasToNeedShowList(const FunctionUnlockConfigList& needShowConfigDatas,
                                std::function<void()> updateFinished);
    // Reports the records as shown; `failed` runs on an error or a malformed reply.
    void UpdateFunctionUnlockRecord(const FunctionUnlockConfigList& hasShowedFunctionUnlockConfig,
                                    std::function<void()> updateFinished, std::function<void()> failed = {});
    // Removes the confirmed records of a "newData" list from the store.
    void UpdateNewFunctionUnlockRecordDic(const eng::Json& newDataList);
    void CheckUnlockFunction(const FunctionUnlockConfigList& thisTimeUnlockConfigs);
    // Moves the records without a dialog out of the list and starts their guidance.
    void RemoveAllNotNeedShowConfig(FunctionUnlockConfigList& functionUnlockDataList);
    void CheckFunctionUnlockWithoutDialog(const FunctionUnlockConfigList& unlockConfigDatas);
    void UnlockMainCityBuildings(const FunctionUnlockConfigList& unlockContentConfig,
                                 CallBackFunctionConfigList unlockBuildingFinished);
    void GM_UnlockMainCityBuildings(const FunctionUnlockConfigList& unlockContentConfig,
                                    CallBackFunctionConfigList unlockBuildingFinished);

    // ---- notices and presentation
    void ShowUnlockContentByTask(FunctionUnlockCompleted onComplete);
    // At most one dialog per call, in the fixed order of cases.
    void ShowAllUnlockContentImmediately(FunctionUnlockCompleted onComplete);
    void ForwardToUnlockContent(const FunctionUnlockConfigDataPtr& curConfigData,
                                FunctionUnlockDialogBaseCtrl* functionUnlockDialogBaseCtrl);
    void CheckFunctionRedDot(const FunctionUnlockConfigData& functionUnlockConfigData);
    void ShowFunctionUnlockTipsIcon(eng::Transform* parent);
    // The GM unlock-all (and role creation in store review).
    void TestUnlockAll();

    // The per-frame update.
    void Update();

private:
    FunctionUnlockConfigDataPtr LockedButton(FunctionButtonType type) const;
    void Enqueue(const FunctionUnlockConfigDataPtr& record);
    void QueueOrGuide(const FunctionUnlockConfigDataPtr& record);
    void RequestBuildings(const char* cmd, const FunctionUnlockConfigList& list, CallBackFunctionConfigList finished);
    void QueueAllPendingAndShow();

    Store functionUnlockConfigDataDic;
    Queue needShowUnlockListDic;
    bool isInit = false;
};
