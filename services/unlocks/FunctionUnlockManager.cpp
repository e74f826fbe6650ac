/*
 * Keeps the functions still locked for the player in a dictionary by id, where absence means
 * unlocked. An unlock is reported to the server; the reply takes the record out of the dictionary
 * and fires the event for listeners. Its notice waits in a second dictionary grouped by condition
 * kind, until the frame hook finds no flow running and the main city or adventure view on screen.
 * Records without a dialog ask for beginner guidance instead. Buildings can need a further
 * request, in which the server names the ones it added. Some paths queue the notice before the
 * report and others after the reply, so the two dictionaries can disagree for a while.
 */
#include "services/unlocks/FunctionUnlockManager.h"

#include <algorithm>

#include "app/state/HotAppState.h"
#include "cards/CardGroupManager.h"
#include "cards/CardGroupModel.h"
#include "cards/CardModule.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "flow/core/FlowManager.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "framework/ZRTimer.h"
#include "modes/collection/miracle/BuildingModule.h"
#include "modes/collection/miracle/MiracleBuildingModule.h"
#include "modes/ModeViews.h"
#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "net/RpcClient.h"
#include "services/reddot/RedDotManager.h"
#include "services/SessionManagers.h"
#include "ui/core/UIRoot.h"

namespace {
constexpr const char* kTable = "t_function_unlock_config";

// Empty text stands for a missing UI model, so callers can compare commands without a null check.
std::string CurrentCmd() {
    auto model = UIRoot::model();
    return model ? model->cmd : std::string();
}

// Gives the comma-separated form the requests carry: ids 3, 7 and 12 become "3,7,12", and an empty
// list becomes an empty string.
std::string JoinIds(const FunctionUnlockConfigList& list) {
    std::string ids;
    for (const auto& r : list) {
        if (!ids.empty()) ids += ",";
        ids += r->Id();
    }
    return ids;
}
}  // namespace

// The instance can be replaced by an engine reset. The request callbacks here therefore call
// Instance() again when they run instead of capturing this.
FunctionUnlockManager& FunctionUnlockManager::Instance() {
    struct Tag;
    FunctionUnlockManager& manager = eng::reset_static<FunctionUnlockManager, Tag>();
    // Frame hooks outlive engine resets: one per process, on whatever the
    // instance is at the time.
    static const bool hooked = [] {
        eng::Engine::instance().add_frame_hook(eng::Phase::AfterLateUpdate, [] {
            eng::guarded("FunctionUnlockManager.Update", [] { Instance().Update(); });
        });
        return true;
    }();
    (void)hooked;
    return manager;
}

// Content that belongs to one hero card. ForwardToUnlockContent opens it only when the player owns
// the card named by the forward parameter.
const std::vector<UnlockContentType>& FunctionUnlockManager::heroDetailForwardTypes() {
    static const std::vector<UnlockContentType> v = {UnlockContentType::HeroBreak, UnlockContentType::HeroEquipment,
                                                     UnlockContentType::HeroPassiveSkill};
    return v;
}

// Goes through the same owned-card check as the hero types. HeroPawn is in neither list, so
// forwarding to it needs no card.
const std::vector<UnlockContentType>& FunctionUnlockManager::pawnDetailForwardTypes() {
    static const std::vector<UnlockContentType> v = {UnlockContentType::PawnBreak, UnlockContentType::PawnAdvance,
                                                     UnlockContentType::PawnUpgrade};
    return v;
}

// ---------------------------------------------------------------- loading and reset

void FunctionUnlockManager::InitFunctionUnlockConfigData(const eng::Json& myFunctionUnlockRecordList) {
    // Every element that parses becomes a locked record, whatever its unlocked flag says. Set
    // replaces a record of the same id, while ids from an earlier call that are not in this list
    // stay until Clear.
    isInit = true;
    if (myFunctionUnlockRecordList.is_array()) {
        for (const auto& element : myFunctionUnlockRecordList)
            if (auto record = FunctionUnlockConfigData::Parse(element))
                functionUnlockConfigDataDic.Set(record->Id(), record);
    }
    // Runs after the dictionary is filled, so the callback can already query locks. It also runs
    // when the input was no array.
    if (AfterInit) AfterInit();
}

void FunctionUnlockManager::Clear() {
    // The event keeps its listeners: the HUD bar holds its subscription across logins.
    functionUnlockConfigDataDic.Clear();
    // Waiting notices go as well; otherwise Update would show the previous login's unlocks to the
    // next one.
    needShowUnlockListDic.Clear();
}

// ---------------------------------------------------------------- checks

bool FunctionUnlockManager::CheckFunctionIsUnlockById(const std::string& id) const {
    // Absence is the whole test: an id that no configuration row has, or any id asked before the
    // records are loaded, also counts as unlocked.
    return !functionUnlockConfigDataDic.ContainsKey(id);
}

// Returns the first locked record of that type whose value has exactly the same text. Null means
// nothing locks the content, either because it was unlocked or because no record was ever loaded
// for it.
FunctionUnlockConfigDataPtr FunctionUnlockManager::CheckFunctionUnlockItemUnlock(
    UnlockContentType contentType, const std::string& unlockContentValue) const {
    for (const auto& [id, record] : functionUnlockConfigDataDic)
        if (record->UnlockContentType() == contentType && record->UnlockContentValue() == unlockContentValue)
            return record;
    return nullptr;
}

// Null means the button is free to use. The value is parsed to an enum rather than compared as
// text, so the caller needs no knowledge of the configured names.
FunctionUnlockConfigDataPtr FunctionUnlockManager::LockedButton(FunctionButtonType type) const {
    for (const auto& [id, record] : functionUnlockConfigDataDic) {
        if (record->UnlockContentType() != UnlockContentType::FunctionButton) continue;
        // A value that names no button is skipped.
        auto named = unlock_enums::Parse(record->UnlockContentValue(), unlock_enums::FunctionButtons());
        if (named && *named == type) return record;
    }
    return nullptr;
}

// No value means the button is not locked, while an empty string means it is locked but has no tip
// configured. Callers must keep the two apart.
std::optional<std::string> FunctionUnlockManager::GetUnlockFunctionButtonTips(FunctionButtonType type) const {
    if (auto record = LockedButton(type)) return record->UnlockTips();
    return std::nullopt;
}

// One slot is open from the start, and each unlocked row can raise the number to its own value.
// With rows for 2 and 3 unlocked and the row for 4 still locked the result is 3, the highest value
// and not a sum.
int FunctionUnlockManager::GetTeamEditCardGridUnlockNum() const {
    int slots = 1;
    // Reads the configuration table instead of the dictionary, because the rows that count here
    // are the ones whose records have already left it.
    for (const auto& row : ZRSqlite::inst().CacheQuery(kTable, "unlock_content_type", "TeamEditCardGrid")) {
        const std::string* id = row->Find("id");
        if (!id || !CheckFunctionIsUnlockById(*id)) continue;
        slots = std::max(slots, eng::cs::parse_int32((*row)["unlock_content_value"]));
    }
    return slots;
}

// ---------------------------------------------------------------- unlocking

void FunctionUnlockManager::UnlockFunctionByTask(const std::string& functionId, std::function<void()> callback) {
    const FunctionUnlockConfigDataPtr* found = functionUnlockConfigDataDic.Find(functionId);
    // Nothing is locked under this id, so the caller's wait ends at once and no request is sent.
    if (!found) {
        if (callback) callback();
        return;
    }
    // Takes its own shared pointer: the reply removes the entry from the dictionary before
    // confirmed runs, and found would then point at nothing.
    FunctionUnlockConfigDataPtr record = *found;
    // Runs after the server has accepted the report. The caller goes on first; the notice or
    // guidance follows, for a building only after the second request that adds it to the city.
    auto confirmed = [record, callback] {
        if (callback) callback();
        if (record->UnlockContentType() != UnlockContentType::MainCityBuilding) {
            Instance().QueueOrGuide(record);
            return;
        }
        Instance().UnlockMainCityBuildings({record},
                                           [record](const FunctionUnlockConfigList&) { Instance().QueueOrGuide(record); });
    };
    // A failed report still ends the caller's wait (a flow step): the record
    // stays pending and no notice is queued.
    UpdateFunctionUnlockRecord({record}, confirmed, [callback] {
        if (callback) callback();
    });
}

// With a dialog the record waits for Update to find a suitable moment; without one its guidance is
// looked up right away.
void FunctionUnlockManager::QueueOrGuide(const FunctionUnlockConfigDataPtr& record) {
    if (record->NeedShowDialog()) Enqueue(record);
    else CheckFunctionUnlockWithoutDialog({record});
}

// Groups by condition kind, since the number of waiting kinds and the kind itself decide which
// dialog is used. Within a kind the records keep their order of arrival.
void FunctionUnlockManager::Enqueue(const FunctionUnlockConfigDataPtr& record) {
    const UnlockConditinType kind = record->UnlockConditionType();
    if (FunctionUnlockConfigList* list = needShowUnlockListDic.Find(kind)) list->push_back(record);
    else needShowUnlockListDic.Add(kind, {record});
}

void FunctionUnlockManager::UnlockFunctionByTask(const eng::Json& netData) {
    FunctionUnlockConfigList records;
    if (netData.is_array())
        for (const auto& element : netData)
            if (auto record = FunctionUnlockConfigData::Parse(element)) records.push_back(record);
    // Elements without a usable configuration row were dropped above; if none is left, listeners
    // are not disturbed.
    if (records.empty()) return;
    // Must come before CheckUnlockFunction: listeners ask the manager what is unlocked and would
    // otherwise still find the old locks.
    UpdateNewFunctionUnlockRecordDic(netData);
    CheckUnlockFunction(records);
}

void FunctionUnlockManager::CheckKillMapMonsterUnlockFunction(const std::string& mapId, bool isInBattle,
                                                              const std::string& battleId, bool isBeaten,
                                                              std::function<void()> updateFinished) {
    // At most one record is handled per call, the first whose map, battle and victory flag all
    // fit.
    FunctionUnlockConfigDataPtr found;
    for (const auto& [id, record] : functionUnlockConfigDataDic) {
        // The flag has to differ from isInBattle. A record that needs a victory matches only a
        // call with isInBattle false, and one that needs none matches only a call with isInBattle
        // true. A parameter of "1203-1" is thus not triggered by the call made during battle 1203.
        if (record->UnlockConditionType() == UnlockConditinType::MapMonsterId &&
            record->UnlockConditionMapId() == mapId && record->UnlockConditionBattleId() == battleId &&
            record->UnlockConditionNeedBattleSuccess() != isInBattle) {
            found = record;
            break;
        }
    }
    // No unlock hangs on this battle, so the caller continues without waiting for a request.
    if (!found) {
        if (updateFinished) updateFinished();
        return;
    }
    // Outside the battle the match above guarantees a record that needs a victory, so a lost
    // battle leaves it locked.
    if (!isInBattle && !isBeaten) return;
    FunctionUnlockConfigList filtered{found};
    RemoveAllNotNeedShowConfig(filtered);
    if (found->UnlockContentType() == UnlockContentType::MainCityBuilding) {
        // The notice is queued and the record reported only once the server lists the building as
        // added, so no dialog announces a building that was not created.
        UnlockMainCityBuildings({found}, [updateFinished](const FunctionUnlockConfigList& added) {
            if (!added.empty()) Instance().AddDatasToNeedShowList(added, updateFinished);
        });
        return;
    }
    AddDatasToNeedShowList({found}, std::move(updateFinished));
}

// Builds a record from a hand-made server map, as Parse is the only code that fills one. This
// works for functions that left the dictionary long ago, since only the configuration row is
// needed.
void FunctionUnlockManager::ReshowFunctionUnlcok(int functionUnlockId) {
    // An id without a configuration row gives no record (Parse logs it): nothing to queue.
    auto record = FunctionUnlockConfigData::Parse(eng::Json{{"static_id", std::to_string(functionUnlockId)},
                                                             {"unlocked", false}});
    if (!record) return;
    AddDatasToNeedShowList({record}, {});
}

// Queues before it reports, so the notice does not depend on the reply: Update may show the dialog
// while the request is still under way. UnlockFunctionByTask with an id does the reverse and
// queues only after the server's answer.
void FunctionUnlockManager::AddDatasToNeedShowList(const FunctionUnlockConfigList& needShowConfigDatas,
                                                   std::function<void()> updateFinished) {
    for (const auto& record : needShowConfigDatas) Enqueue(record);
    UpdateFunctionUnlockRecord(needShowConfigDatas, std::move(updateFinished));
}

void FunctionUnlockManager::UpdateFunctionUnlockRecord(const FunctionUnlockConfigList& hasShowedFunctionUnlockConfig,
                                                       std::function<void()> updateFinished,
                                                       std::function<void()> failed) {
    // Nothing to report counts as success: updateFinished runs before this method returns, so
    // callers cannot rely on it being asynchronous.
    if (hasShowedFunctionUnlockConfig.empty()) {
        if (updateFinished) updateFinished();
        return;
    }
    // The red dots are checked here while the records may still be locked, and again after the
    // reply, when a confirmed record has left the dictionary.
    for (const auto& record : hasShowedFunctionUnlockConfig) CheckFunctionRedDot(*record);
    const std::string ids = JoinIds(hasShowedFunctionUnlockConfig);
    // The reply arrives after this call has returned, so the lambda needs its own list and cannot
    // use the reference parameter.
    FunctionUnlockConfigList records = hasShowedFunctionUnlockConfig;
    RpcClient::inst()->Rpc(
        kShowedCmd, eng::Json{{"showFunctionStaticId", ids}},
        [records, updateFinished, failed](const eng::Json& data) {
            // A reply without a newData array is handled like a failed request: no lock is lifted
            // and no listener is told.
            if (!data.is_object() || !data.contains("newData") || !data["newData"].is_array()) {
                eng::log::error(std::string(kShowedCmd) + ": the reply holds no newData list");
                if (failed) failed();
                return;
            }
            FunctionUnlockManager& self = Instance();
            // The locks are lifted first. Both updateFinished and the event's listeners may query
            // the manager and have to find the new state.
            self.UpdateNewFunctionUnlockRecordDic(data["newData"]);
            if (updateFinished) updateFinished();
            self.CheckUnlockFunction(records);
            for (const auto& record : records) self.CheckFunctionRedDot(*record);
        },
        [failed](const std::string& err) {
            eng::log::error(err);
            if (failed) failed();
        });
}

// Only lifts locks and never adds one. An element counts when the server marks it unlocked and its
// id is still held here, so a repeated list changes nothing the second time.
void FunctionUnlockManager::UpdateNewFunctionUnlockRecordDic(const eng::Json& newDataList) {
    if (!newDataList.is_array()) return;
    for (const auto& element : newDataList) {
        auto record = FunctionUnlockConfigData::Parse(element);
        if (!record || !record->Unlocked()) continue;
        const FunctionUnlockConfigDataPtr* held = functionUnlockConfigDataDic.Find(record->Id());
        if (!held) continue;
        // Read before Remove, because held points into the dictionary entry that is about to go.
        const UnlockContentType type = (*held)->UnlockContentType();
        functionUnlockConfigDataDic.Remove(record->Id());
        if (type != UnlockContentType::HeroPawn) continue;
        // Owned heroes lead soldiers from now on: every deck counts its troops again.
        for (const auto& [num, group] : CardGroupManager::inst().dicGroups())
            if (group) group->RefreshPawnCount();
    }
}

// The list only decides whether the event fires. Listeners receive no records and have to ask the
// manager for what they need.
void FunctionUnlockManager::CheckUnlockFunction(const FunctionUnlockConfigList& thisTimeUnlockConfigs) {
    if (!thisTimeUnlockConfigs.empty()) OnNewFunctionUnlocked.Call();
}

// Leaves in the caller's list only the records that have a dialog, and asks for the guidance of
// the removed ones in a single pass at the end.
void FunctionUnlockManager::RemoveAllNotNeedShowConfig(FunctionUnlockConfigList& functionUnlockDataList) {
    FunctionUnlockConfigList withoutDialog;
    // Walks backwards so that erasing does not make the loop skip an element: three records are
    // visited as 2, 1, 0. The test comes before the decrement, so an empty list never enters the
    // loop although size_t has no negative values.
    for (size_t i = functionUnlockDataList.size(); i-- > 0;) {
        // A copy of the pointer, not a reference: erase would destroy or shift the slot while the
        // record is still in use.
        FunctionUnlockConfigDataPtr record = functionUnlockDataList[i];
        if (record->NeedShowDialog()) continue;
        withoutDialog.push_back(record);
        // Removal by record equality: the first of that id.
        auto it = std::find_if(functionUnlockDataList.begin(), functionUnlockDataList.end(),
                               [&](const auto& r) { return *r == *record; });
        functionUnlockDataList.erase(it);
    }
    if (!withoutDialog.empty()) CheckFunctionUnlockWithoutDialog(withoutDialog);
}

void FunctionUnlockManager::CheckFunctionUnlockWithoutDialog(const FunctionUnlockConfigList& unlockConfigDatas) {
    for (const auto& record : unlockConfigDatas) {
        // Records with a dialog are passed over here, so a caller may hand in a mixed list.
        if (record->NeedShowDialog()) continue;
        // The id is the server's text: a cached lookup with bound values, never SQL text.
        ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_beginner_guidance", {"triggerByFunctionUnlock", "isDisable"},
                                                            {"1," + record->Id(), "0"});
        // Guidance is optional. For id "12" the row must hold "1,12" as its trigger and "0" in
        // isDisable; without such a row the record just needs no further action.
        if (!row) continue;
        GuidanceSystemManager::Instance().FunctionUnlockTriggerGuidanceWithoutDialog(
            eng::cs::parse_int32((*row)["moduleId"]));
    }
}

void FunctionUnlockManager::UnlockMainCityBuildings(const FunctionUnlockConfigList& unlockContentConfig,
                                                    CallBackFunctionConfigList unlockBuildingFinished) {
    RequestBuildings(kBuildingsCmd, unlockContentConfig, std::move(unlockBuildingFinished));
}

// Differs from UnlockMainCityBuildings only in the command sent; the reply is handled by the same
// code.
void FunctionUnlockManager::GM_UnlockMainCityBuildings(const FunctionUnlockConfigList& unlockContentConfig,
                                                       CallBackFunctionConfigList unlockBuildingFinished) {
    RequestBuildings(kGmBuildingsCmd, unlockContentConfig, std::move(unlockBuildingFinished));
}

void FunctionUnlockManager::RequestBuildings(const char* cmd, const FunctionUnlockConfigList& list,
                                             CallBackFunctionConfigList finished) {
    // An empty list sends nothing and does not call finished. A caller with work to do afterwards
    // must check first, as TestUnlockAll does.
    if (list.empty()) return;
    // Copied into a string so that the reply handler owns the text it uses in its error message.
    const std::string command = cmd;
    RpcClient::inst()->RpcWait(
        command, eng::Json{{"unlockConfigId", JoinIds(list)}},
        [command, list, finished](const eng::Json& data) {
            if (!data.is_object() || !data.contains("buildings") || !data.contains("addedBuildingTypeSequence") ||
                !data["addedBuildingTypeSequence"].is_array()) {
                eng::log::error(command + ": the reply lacks buildings or addedBuildingTypeSequence");
                return;
            }
            // The building UI exists only while the main city is shown, and its scene can be
            // missing even then. In other views the reply just reports the added buildings.
            if (CurrentCmd() == MainCityView::Command) {
                if (auto* scene = MainCityTMSceneCtrl::inst()) scene->RefreshBuildingUI(data["buildings"]);
            }
            FunctionUnlockConfigList added;
            // Translates the server's answer back into the records that were sent: a sequence with
            // the text "17,1" selects the record whose content value is "17,1". Sequences that
            // match no record are ignored.
            for (const auto& sequence : data["addedBuildingTypeSequence"]) {
                const std::string text = ZRJson::ToText(sequence);
                for (const auto& record : list) {
                    if (record->UnlockContentValue() != text) continue;
                    added.push_back(record);
                    // One sequence stands for one building, so the first matching record is
                    // enough.
                    break;
                }
            }
            // Runs after every well-formed reply, also with an empty list when nothing sent was
            // added. The receiver decides what that means.
            if (finished) finished(added);
        },
        [](const std::string& err) { eng::log::error(err); });
}

// ---------------------------------------------------------------- notices

void FunctionUnlockManager::Update() { ShowUnlockContentByTask(nullptr); }

// Called on each frame, so the cheapest test comes first. A refused call loses nothing: the
// records stay queued, and the next frame tries again until the view fits and no flow runs.
void FunctionUnlockManager::ShowUnlockContentByTask(FunctionUnlockCompleted onComplete) {
    if (needShowUnlockListDic.Count() == 0) return;
    if (!FlowManager::idle()) return;
    const std::string cmd = CurrentCmd();
    if (cmd != MainCityView::Command && cmd != AdventureView::Command) return;
    // During iOS verification the notices are held back but stay in the queue.
    if (HotAppState::IsIOSVerify()) return;
    ShowAllUnlockContentImmediately(std::move(onComplete));
}

// Opens at most one dialog per call and skips the checks of ShowUnlockContentByTask, so callers
// choose the moment themselves. Records of a single kind get the dialog of that kind; kinds not
// reached stay queued.
void FunctionUnlockManager::ShowAllUnlockContentImmediately(FunctionUnlockCompleted onComplete) {
    Queue& queue = needShowUnlockListDic;
    // Several kinds at once share one list dialog. One level unlock and two mission unlocks, for
    // example, appear together as three entries instead of as separate dialogs.
    if (queue.Count() >= 2) {
        FunctionUnlockConfigList joined;
        for (const auto& [kind, list] : queue) joined.insert(joined.end(), list.begin(), list.end());
        RemoveAllNotNeedShowConfig(joined);
        if (!joined.empty()) PlayerLevelUnlockFunctionDialogCtrl::Show(joined, std::move(onComplete));
        // Emptied even when nothing is left to show: otherwise the same records
        // would ask for their guidance again on every frame.
        queue.Clear();
        return;
    }
    if (FunctionUnlockConfigList* list = queue.Find(UnlockConditinType::PlayerLv); list && !list->empty()) {
        // Trims the queued list itself. Records whose guidance was just requested are gone from
        // it, and the emptied list fails the test above on the next frame, so the request is not
        // repeated.
        RemoveAllNotNeedShowConfig(*list);
        if (list->empty()) return;
        PlayerLevelUnlockFunctionDialogCtrl::Show(*list, std::move(onComplete));
        queue.Remove(UnlockConditinType::PlayerLv);
        return;
    }
    if (FunctionUnlockConfigList* list = queue.Find(UnlockConditinType::MapMonsterId); list && !list->empty()) {
        RemoveAllNotNeedShowConfig(*list);
        if (list->empty()) return;
        // list points into the queue, so the records must be copied before Remove destroys them.
        FunctionUnlockConfigList remained = *list;
        queue.Remove(UnlockConditinType::MapMonsterId);
        SingleFunctionUnlockDialogCtrl::Show(remained.front(), std::move(onComplete), false);
        if (remained.size() > 1) eng::log::error("出现了需要同时显示两个关卡解锁内容");
        return;
    }
    if (FunctionUnlockConfigList* list = queue.Find(UnlockConditinType::MainCityBuildingLv); list && !list->empty()) {
        RemoveAllNotNeedShowConfig(*list);
        if (list->empty()) return;
        FunctionUnlockConfigList remained = *list;
        queue.Remove(UnlockConditinType::MainCityBuildingLv);
        // The main city has its own dialog for level unlocks; in another view the general list
        // dialog takes its place.
        if (CurrentCmd() == MainCityView::Command) MainCityLvUnlockFunctionDailogCtrl::Show(remained, std::move(onComplete));
        else PlayerLevelUnlockFunctionDialogCtrl::Show(remained, nullptr);
        return;
    }
    if (FunctionUnlockConfigList* list = queue.Find(UnlockConditinType::MissionComplete); list && !list->empty()) {
        FunctionUnlockConfigList remained = *list;
        // Taken out of the queue before trimming, so this kind leaves no empty list behind when
        // none of its records has a dialog.
        queue.Remove(UnlockConditinType::MissionComplete);
        RemoveAllNotNeedShowConfig(remained);
        if (remained.size() == 1) {
            SingleFunctionUnlockDialogCtrl::Show(remained.front(), std::move(onComplete), false);
        } else if (remained.size() > 1) {
            eng::log::error("出现了需要同时显示两个任务解锁内容");
            PlayerLevelUnlockFunctionDialogCtrl::Show(remained, nullptr);
        }
    }
}

void FunctionUnlockManager::ForwardToUnlockContent(const FunctionUnlockConfigDataPtr& curConfigData,
                                                   FunctionUnlockDialogBaseCtrl* functionUnlockDialogBaseCtrl) {
    if (!curConfigData) return;
    FunctionUnlockForwardParam param;
    param.unlockConfig = curConfigData;
    const UnlockContentType type = curConfigData->UnlockContentType();
    auto in = [type](const std::vector<UnlockContentType>& types) {
        return std::find(types.begin(), types.end(), type) != types.end();
    };
    // These targets open a particular hero, so the forward parameter must be a card id, and the
    // view receives the player's own card along with the record.
    if (in(heroDetailForwardTypes()) || in(pawnDetailForwardTypes())) {
        const int32_t cardId = eng::cs::parse_int32(curConfigData->ForwardParam());
        std::shared_ptr<CardHeroModel> owned;
        for (const auto& [pcid, card] : Modules::CardModule()->dicAllCards()) {
            if (card && card->card_id == cardId) {
                owned = card;
                break;
            }
        }
        // Without the card there is nothing to open: the missing id is logged and the player stays
        // in the current view.
        if (!owned) {
            eng::log::error("当前玩家没有id为" + std::to_string(cardId) + "的卡牌无法完成跳转！");
            return;
        }
        param.hasCard = true;
        param.cardSimple = owned;
        param.lstCardSimple = {owned};
    }
    const std::string target = curConfigData->TargetSceneCommond();
    // Already in the target view, so there is no navigation and only the dialog has to make way.
    if (target == CurrentCmd()) {
        if (!functionUnlockDialogBaseCtrl) return;
        // In the main city the map focuses the unlocked item first; the dialog
        // closes when that finishes.
        if (target == MainCityView::Command) functionUnlockDialogBaseCtrl->gameObject->set_active(false);
        else functionUnlockDialogBaseCtrl->HideDialog();
        return;
    }
    // The parameter outlives this call in a shared pointer, since the forward happens two frames
    // later. It is boxed with its type so that the target view can recover it.
    auto boxed = std::make_shared<FunctionUnlockForwardParam>(std::move(param));
    ZRTimer::WaitForSeveralFrame(2, [target, boxed] {
        UIRoot::Forward(target, eng::rt::Any::boxed(boxed, eng::rt::type_of<FunctionUnlockForwardParam>()));
    });
}

// Rechecks only the red dots that depend on this record: the bounty list for the building value
// "17,1" and four function buttons. A new button with a dot of its own needs a branch here.
void FunctionUnlockManager::CheckFunctionRedDot(const FunctionUnlockConfigData& record) {
    if (record.UnlockContentType() == UnlockContentType::MainCityBuilding) {
        if (record.UnlockContentValue() == "17,1") RedDotManager::bountyList().Check();
        return;
    }
    if (record.UnlockContentType() != UnlockContentType::FunctionButton) return;
    const std::string& v = record.UnlockContentValue();
    if (v == "NanMan") RedDotManager::nanman().Check();
    else if (v == "Expedition") RedDotManager::expedtion().Check();
    else if (v == "Arena") RedDotManager::arena().Check();
    else if (v == "WorldBoss") RedDotManager::worldBoss().Check();
}

void FunctionUnlockManager::ShowFunctionUnlockTipsIcon(eng::Transform* parent) {
    if (!parent) return;
    // Clears before searching, so an old icon also disappears when no upcoming function is left.
    LogicUtils::ClearAllOldContents(*parent, true);
    FunctionUnlockConfigList upcoming;
    for (const auto& [id, record] : functionUnlockConfigDataDic)
        if (record->UnlockIndex() != 0) upcoming.push_back(record);
    if (upcoming.empty()) return;
    // The smallest index is the next function to announce: of the indices 0, 5 and 2, the 0 was
    // left out above and 2 is shown. Equal indices keep the dictionary's order, so the choice does
    // not change between calls.
    std::stable_sort(upcoming.begin(), upcoming.end(),
                     [](const auto& a, const auto& b) { return a->UnlockIndex() < b->UnlockIndex(); });
    FunctionUnlockTipsIconCtrl::Show(*parent, upcoming.front());
}

// ---------------------------------------------------------------- unlock all

void FunctionUnlockManager::QueueAllPendingAndShow() {
    // A separate list, because the reply removes entries from the dictionary while these records
    // are still being handled.
    FunctionUnlockConfigList all = functionUnlockConfigDataDic.Values();
    // Shows the notices as soon as the report succeeds, without waiting for an idle flow or a
    // certain view. Only the iOS verification check is repeated here.
    AddDatasToNeedShowList(all, [] {
        if (!HotAppState::IsIOSVerify()) Instance().ShowAllUnlockContentImmediately(nullptr);
    });
}

void FunctionUnlockManager::TestUnlockAll() {
    FunctionUnlockConfigList buildings;
    for (const auto& [id, record] : functionUnlockConfigDataDic)
        if (record->UnlockContentType() == UnlockContentType::MainCityBuilding) buildings.push_back(record);
    // Buildings have to exist on the server before their records are reported, so the rest waits
    // for that reply. Without any locked building the queue is filled at once.
    if (buildings.empty()) QueueAllPendingAndShow();
    else GM_UnlockMainCityBuildings(buildings, [](const FunctionUnlockConfigList&) { Instance().QueueAllPendingAndShow(); });

    const eng::Json building{{"buildingId", "1"}};
    RpcClient::inst()->RpcWait(
        kGmMiracleCmd, building,
        [](const eng::Json& data) {
            // Either module may be absent. The building data is reset before the miracle building
            // is set up from the reply, with an empty object standing in when the reply has no
            // "miracle".
            if (auto module = Modules::BuildingModule()) module->InitBuildingData({});
            if (auto module = Modules::MiracleBuildingModule())
                module->Init(LogicUtils::TryGetObject(data, "miracle", eng::Json::object()));
            // Lifts this one lock directly; no report is sent and the event does not fire.
            Instance().functionUnlockConfigDataDic.Remove(kMiracleId);
        },
        [](const std::string&) {});
    RpcClient::inst()->RpcWait(
        kGmNanManCmd, building, [](const eng::Json&) {},
        [](const std::string& err) { throw eng::Exception("Exception", err); });
}
