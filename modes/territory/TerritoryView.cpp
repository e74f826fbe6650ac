/*
 * Runs the world map screen: it loads the player's territories, lists the eras that hold an owned
 * or open one and draws the selected era. TerritoryView creates the screen and hands it the view's
 * parameter. Each showing requests the data anew; the reply fills playerTerritoryInfoDic, builds
 * the era list and leads through SelectEra to ShowTerritory, whose routine applies the flags. An
 * unlock parameter adds a chain: occupation sequence, press on the next button, unlock animation,
 * jump to a map of the new era. Loading masks are held by id, and ReleaseAll drops them if the
 * chain is cut short.
 */
#include "modes/territory/TerritoryView.h"

#include <fmt/format.h>

#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/CompositeFormat.h"
#include "framework/HotBehaviourTrigger.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/adventure/AdvTrainPointLevelSelectDialogCtrl.h"
#include "modes/adventure/AdventureView.h"
#include "modes/territory/TerritorySequences.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/Player.h"
#include "player/PlayerModule.h"
#include "services/SessionManagers.h"
#include "services/guidance/GuidanceControllers.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/missions/MissionItemCtrl.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/Anim2DUI.h"

namespace seq = territory_sequences;

// Named, not anonymous: the unity build puts other files' helpers beside these.
namespace world_map {

void Toast(int lang) { AlertManager::ShowMini(HotBehaviour::LANG(lang), TerritorySceneCtrl::kToastSeconds); }

void SetActive(const eng::Ref<eng::SceneObject>& go, bool on) {
    if (go) go->set_active(on);
}
void SetActive(const eng::Ref<eng::Button>& button, bool on) {
    if (button) button->owner().set_active(on);
}

// Only the presence of the key counts, not its value; a parameter that is no JSON object has no
// keys.
bool HasKey(const eng::rt::Any& param, const char* key) {
    return param.holds<eng::Json>() && param.get<eng::Json>().is_object() && param.get<eng::Json>().contains(key);
}

// Clearing the id makes a second release harmless, so callers need not know whether a mask is
// still open.
void Release(std::string& mask) {
    if (mask.empty()) return;
    AlertManager::HideLoading(mask);
    mask.clear();
}

const std::string& Cell(const ZRSqliteRow& row, const char* column) {
    static const std::string none;
    const std::string* cell = row.Find(column);
    return cell ? *cell : none;
}

// A row's territory id; none (warned) when the cell does not read.
std::optional<int> RowId(const ZRSqliteRow& row) {
    try {
        return eng::cs::parse_int32(Cell(row, "id"));
    } catch (const std::exception&) {
        eng::log::warning("territory row \"" + Cell(row, "id") + "\" has no numeric id");
        return std::nullopt;
    }
}

eng::Transform* Anchor(const eng::Ref<eng::SceneObject>& go) { return go ? &go->transform() : nullptr; }

}  // namespace world_map

// ---------------------------------------------------------------- entering

void TerritorySceneCtrl::OnSceneForwarded() {
    // A view shown again (after a failed forward) enters afresh.
    ReleaseAll();
    // Makes the flag routine wait for this showing's reply instead of using the flags of the last
    // one.
    _replyApplied = false;
    needShowDynastyUnlockAnim = false;
    if (world_map::HasKey(ObjParam, kUnlockKey)) {
        needShowDynastyUnlockAnim = true;
        // This mask stays up through the whole occupation sequence; ShowOccupy drops it at the
        // end.
        maskId = AlertManager::ShowLoading();
    }
    // Tested for an empty id, since a second ShowLoading would overwrite the first id and leave
    // that mask with nothing to close it.
    if (GuidanceSystemManager::Instance().CheckNeedShowGuidance(kSceneName) && maskId.empty())
        maskId = AlertManager::ShowLoading();

    // The banner is made at login; a screen shown without it has no banner steps.
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(TerritoryView::Command));
        heads->ShowTeamInfo(std::string(TerritoryView::Command));
    }
    ActivityManager::ShowActivityInfo();

    dicTerritorysConfig = LogicCache::GetTerritoryConfig();
    auto players = Modules::PlayerModule();
    locationAdvMapId = players && players->data ? players->data->locationMapId : 0;
    era.clear();
    if (dicTerritorysConfig) {
        // Compared as text, so an advMapId cell that is no number just fails to match. Without a
        // match era stays empty, and InitDynasty goes on with the index it has, or with 0 when
        // that is out of range.
        const std::string location = std::to_string(locationAdvMapId);
        for (const auto& [key, row] : *dicTerritorysConfig)
            if (row && world_map::Cell(*row, "advMapId") == location) {
                era = world_map::Cell(*row, "era");
                break;
            }
    }

    // Shown by the era list once the territories are known.
    world_map::SetActive(NextDynastyBtn, false);
    world_map::SetActive(PreDynastyBtn, false);

    std::weak_ptr<TerritorySceneCtrl> weak = std::static_pointer_cast<TerritorySceneCtrl>(shared_from_this());
    // The screen can be shown more than once, and a second Wire would add the listeners again, so
    // that one click would act twice.
    if (!_wired) Wire();
    _wired = true;
    // The callbacks hold a weak pointer, so a reply that arrives after the screen is gone is
    // dropped. On an error the mask goes, but no era list or map is built.
    TerritoryHelper::GetPlayerTerritoryInfo(
        Player::LocalPlayer().PlayerID(),
        [weak](const eng::Json& reply) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnTerritoryInfo(reply);
        },
        [weak](const std::string&) {
            if (auto self = weak.lock(); self && !IsNone(self)) world_map::Release(self->maskId);
        },
        "");
}

void TerritorySceneCtrl::Wire() {
    std::weak_ptr<TerritorySceneCtrl> weak = std::static_pointer_cast<TerritorySceneCtrl>(shared_from_this());
    // Wraps a click body so that it runs only while the object can be locked and its scene object
    // still exists; the C++ object alone may outlive the scene.
    auto guarded = [weak](auto body) {
        return [weak, body] {
            if (auto self = weak.lock(); self && !IsNone(self)) body(*self);
        };
    };
    if (NextDynastyBtn) NextDynastyBtn->on_click.add_listener(guarded([](TerritorySceneCtrl& s) { s.OnClickNext(); }));
    if (PreDynastyBtn) PreDynastyBtn->on_click.add_listener(guarded([](TerritorySceneCtrl& s) { s.OnClickPre(); }));
    if (gesture) {
        // Each drag event leaves its delta; only the last one is judged.
        HotBehaviourTrigger::Create(*gesture, eng::EventTriggerType::Drag, [weak](eng::PointerEventData* data) {
            if (auto self = weak.lock(); self && !IsNone(self) && data) self->_lastDragDelta = data->delta;
        });
        HotBehaviourTrigger::Create(*gesture, eng::EventTriggerType::EndDrag, [weak](eng::PointerEventData*) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnSwipe(self->_lastDragDelta);
        });
    }

}

void TerritorySceneCtrl::OnTerritoryInfo(const eng::Json& reply) {
    // The reply replaces the whole table. An entry that does not parse is left out, and its
    // territory then counts as None in FlagOf.
    playerTerritoryInfoDic.clear();
    for (const eng::Json& entry : LogicUtils::TryGetListObject(reply, "playerTerritoryInfo")) {
        try {
            auto data = TerritoryDynData::Parse(entry);
            playerTerritoryInfoDic[data->id] = data;
        } catch (const std::exception& e) {
            eng::log::warning(std::string("territory entry skipped: ") + e.what());
        }
    }
    // Set before InitDynasty, which starts the flag routine that waits for it.
    _replyApplied = true;
    InitDynasty(LogicUtils::TryGetListObject(reply, "dynastyData"));
}

TerritoryFlag TerritorySceneCtrl::FlagOf(int territoryId) const {
    auto it = playerTerritoryInfoDic.find(territoryId);
    return it == playerTerritoryInfoDic.end() || !it->second ? TerritoryFlag::None : it->second->territoryFlag;
}

// ---------------------------------------------------------------- era list

void TerritorySceneCtrl::InitDynasty(const eng::Json& dynastyDataObject) {
    dynastyDataDic.clear();
    if (dynastyDataObject.is_array())
        for (const eng::Json& entry : dynastyDataObject) {
            if (!entry.is_object() || !entry.contains("dynastyId")) {
                eng::log::warning("era entry without \"dynastyId\" skipped: " + entry.dump());
                continue;
            }
            auto data = std::make_shared<DynastyData>(entry);
            dynastyDataDic[data->Id()] = data;
        }

    dynastyIds.clear();
    for (const auto& ctrl : _dynastyCtrlList)
        if (ctrl && !IsNone(ctrl) && ctrl->gameObject) eng::destroy_now(*ctrl->gameObject);
    _dynastyCtrlList.clear();
    ZRSqliteTable eras;
    try {
        eras = ZRSqlite::inst().CacheQuery("t_dynasty_info");
    } catch (const std::exception& e) {
        eng::log::error(e.what());
    }
    std::weak_ptr<TerritorySceneCtrl> weak = std::static_pointer_cast<TerritorySceneCtrl>(shared_from_this());
    if (eras)
        for (const auto& row : *eras) {
            if (!row) continue;
            const std::string& id = world_map::Cell(*row, "id");
            // An era is listed when at least one of its territories is Own or Open; the first hit
            // settles it.
            bool held = false;
            if (dicTerritorysConfig)
                for (const auto& [key, territory] : *dicTerritorysConfig) {
                    if (!territory || world_map::Cell(*territory, "era") != id) continue;
                    const std::optional<int> tid = world_map::RowId(*territory);
                    const TerritoryFlag flag = tid ? FlagOf(*tid) : TerritoryFlag::None;
                    if (flag == TerritoryFlag::Own || flag == TerritoryFlag::Open) {
                        held = true;
                        break;
                    }
                }
            if (!held) continue;
            // The index counts listed eras, not table rows: with eras 1, 2 and 3, of which 2 is
            // not held, era 3 gets index 1.
            const int i = static_cast<int>(dynastyIds.size());
            dynastyIds.push_back(id);
            if (id == era) _currentIndex = i;
            auto entry = MissionItemCtrl::Create(DynastyListParent ? &DynastyListParent->owner().transform() : nullptr);
            if (!entry) {
                eng::log::error("territory: no era entry template");
                continue;
            }
            _dynastyCtrlList.push_back(entry);
            // Choosing from the list passes false, so it does not start the unlock animation.
            entry->Init(std::to_string(i), world_map::Cell(*row, "name"),
                        [weak, i](const std::string&) {
                            if (auto self = weak.lock(); self && !IsNone(self)) self->SelectEra(i, false);
                        },
                        "0");
        }

    if (dynastyIds.empty()) {
        // Nothing to switch on: an empty map, and the screen is not held.
        eng::log::warning("territory: no era holds an owned or open territory");
        world_map::SetActive(NextDynastyBtn, false);
        world_map::SetActive(PreDynastyBtn, false);
        ClearMap();
        // The flag routine, which otherwise drops the mask or hands it to ShowOccupy, is not
        // started on this path.
        world_map::Release(maskId);
        return;
    }
    // The index can stem from an earlier showing, and the new list may be shorter.
    if (_currentIndex >= static_cast<int>(dynastyIds.size())) _currentIndex = 0;
    world_map::SetActive(NextDynastyBtn, dynastyIds.size() > 1);
    const int index = _currentIndex;
    // Turning the toggle on selects the era through the entry's callback. When there is no toggle,
    // or it has no group, SelectEra is called directly as well.
    eng::Toggle* toggle = index < static_cast<int>(_dynastyCtrlList.size()) && _dynastyCtrlList[index]
                              ? _dynastyCtrlList[index]->ItemToggle.get()
                              : nullptr;
    // A toggle that is on already says nothing: the era is shown directly.
    if (toggle && !toggle->is_on() && toggle->group()) toggle->set_is_on(true);
    else SelectEra(index, false);
}

// Keeps _currentIndex and era in step and ignores an index outside the list. changeDynasty is true
// only from OnClickNext and lets a pending unlock animation play.
void TerritorySceneCtrl::SelectEra(int index, bool changeDynasty) {
    if (index < 0 || index >= static_cast<int>(dynastyIds.size())) return;
    _currentIndex = index;
    era = dynastyIds[index];
    ShowTerritory(changeDynasty);
}

// ---------------------------------------------------------------- one era

void TerritorySceneCtrl::ClearMap() {
    // Stopped first, because the routine walks the list that is cleared next.
    if (_flagRoutine.valid()) StopCoroutine(_flagRoutine);
    _flagRoutine = {};
    lstTerritoryItemCtrl.clear();
    _playerFaceCtrl.reset();
    territoryCount = 0;
    for (const auto* anchor : {&ItemAnchor, &TemplateAnchor, &NetLineAnchor, &CityAnchor, &LockAnchor, &CloudAnchor}) {
        if (!*anchor) continue;
        eng::Transform& t = (*anchor)->transform();
        // Counted down because destroy_now removes a child at once and shifts the ones after it.
        for (int i = t.child_count(); i-- > 0;) eng::destroy_now(t.child(i).owner());
    }
}

// Redraws the map for the current era: the image, the two era buttons, then one control for each
// territory row that reads. The flags follow in RefreshTerritoryFlag, once the controls and the
// reply are there.
void TerritorySceneCtrl::ShowTerritory(bool changeDynasty) {
    auto it = dynastyDataDic.find(era);
    std::shared_ptr<DynastyData> dynasty = it == dynastyDataDic.end() ? nullptr : it->second;
    if (!dynasty) eng::log::warning("territory: the server reports no era \"" + era + "\": no map image");
    if (MapRawImg) {
        // Cleared first, so an era without an image does not keep showing the previous one.
        MapRawImg->texture = {};
        // Loaded through the resource stores, which refuse a path leaving their folder.
        if (dynasty && !dynasty->MapImg().empty())
            ZRResourcesHelper::LoadTextureToRawImage(MapRawImg.get(), "TerritoryMaps/" + dynasty->MapImg() + ".jpg");
    }

    if (needShowDynastyUnlockAnim && changeDynasty) {
        // ShowOccupy still holds maskId when its button press leads here, so this mask needs an id
        // of its own.
        _unlockMaskId = AlertManager::ShowLoading();
        TerritoryHelper::ChangeDynastyData(era);
        eng::Ref<eng::Animator> animator =
            Anim2DUI::Show(world_map::Anchor(gesture), kUnlockAnim, {kUnlockScale, kUnlockScale, kUnlockScale}, {1920, 1080});
        // Cleared before the flag routine below starts; otherwise the new era would hide its fight
        // markers and run ShowOccupy again.
        needShowDynastyUnlockAnim = false;
        // The step gets its own copy of the era and runs even when no animation object was made,
        // so the jump follows either way.
        StartCoroutine(UnlockStep(animator ? eng::Ref<eng::SceneObject>(animator->owner()) : eng::Ref<eng::SceneObject>(),
                                  era));
    }

    // With three eras, index 0 shows only the next button, index 1 both and index 2 only the
    // previous one.
    world_map::SetActive(NextDynastyBtn, _currentIndex + 1 < static_cast<int>(dynastyIds.size()));
    world_map::SetActive(PreDynastyBtn, _currentIndex != 0);

    ClearMap();
    std::weak_ptr<TerritorySceneCtrl> weak = std::static_pointer_cast<TerritorySceneCtrl>(shared_from_this());
    if (dicTerritorysConfig)
        for (const auto& [key, row] : *dicTerritorysConfig) {
            if (!row || world_map::Cell(*row, "era") != era) continue;
            auto data = TerritoryItemData::FromRow(*row);
            if (!data) continue;
            auto ctrl = TerritoryItemCtrl::Create(world_map::Anchor(ItemAnchor), world_map::Anchor(TemplateAnchor), world_map::Anchor(NetLineAnchor),
                                                  world_map::Anchor(CityAnchor), world_map::Anchor(LockAnchor), world_map::Anchor(CloudAnchor));
            if (!ctrl) continue;
            lstTerritoryItemCtrl.push_back(ctrl);
            ctrl->RefreshUI(data);
            // Counted along with the list, as the flag routine waits until both agree.
            ++territoryCount;
        }
    _flagRoutine = StartCoroutine(RefreshTerritoryFlag());
}

eng::Routine TerritorySceneCtrl::RefreshTerritoryFlag() {
    while (static_cast<int>(lstTerritoryItemCtrl.size()) != territoryCount || !_replyApplied) co_await eng::end_of_frame();
    for (const auto& ctrl : lstTerritoryItemCtrl) {
        if (!ctrl || IsNone(ctrl)) continue;
        ctrl->RefreshFlag(FlagOf(ctrl->id()));
        const auto& city = ctrl->CityCtrl();
        // Hidden with alpha 0, so that ShowBattleFlagAni can fade the Open ones in at the end of
        // the sequence.
        if (needShowDynastyUnlockAnim && city)
            if (eng::CanvasGroup* group = city->FightGroup()) group->alpha = 0;
        // The face sits on the city whose map the player is on and passes its click on to that
        // territory, which it holds weakly because the map can be rebuilt.
        if (ctrl->advMapId() == locationAdvMapId && city && city->gameObject) {
            std::weak_ptr<TerritoryItemCtrl> here = ctrl;
            _playerFaceCtrl = TerritoryPlayerFaceItemCtrl::Show(&city->gameObject->transform(), [here] {
                if (auto h = here.lock(); h && !IsNone(h)) h->OnClick();
            });
            if (_playerFaceCtrl) _playerFaceCtrl->gameObject->transform().set_as_first_sibling();
        }
    }
    for (const auto& ctrl : lstTerritoryItemCtrl) {
        if (!ctrl || IsNone(ctrl)) continue;
        auto it = playerTerritoryInfoDic.find(ctrl->id());
        ctrl->RefreshPrestigeBadge(it != playerTerritoryInfoDic.end() && it->second && it->second->HasConquested);
    }
    if (world_map::HasKey(ObjParam, kNanmanKey)) AdvTrainPointLevelSelectDialogCtrl::Show(TerritoryItemCtrl::kTrainPointId);
    // During an unlock the mask stays, no guidance is started and ShowOccupy takes over. Otherwise
    // the mask goes first and then the guidance is shown.
    if (needShowDynastyUnlockAnim) {
        StartCoroutine(ShowOccupy());
    } else {
        world_map::Release(maskId);
        GuidanceSystemManager::Instance().ShowGuidance(kSceneName);
    }
}

// ---------------------------------------------------------------- era unlock

eng::Routine TerritorySceneCtrl::ShowOccupy() {
    // A copy of the list keeps the control objects alive over the waits, even when ClearMap
    // empties the member.
    const seq::Controls controls = lstTerritoryItemCtrl;
    if (seq::ByMap(controls, locationAdvMapId)) {
        co_await seq::ShowOccupy(controls, locationAdvMapId, {eng::Ref<eng::Transform>(world_map::Anchor(CityAnchor)), kFireworksScale});
    } else {
        // The sequences have no target; the era still moves on.
        eng::log::error(LANG(1124));
        // There is no marker to fade out here, but the Open ones hidden by RefreshTerritoryFlag
        // still have to come back.
        co_await seq::ShowBattleFlagAni(controls, locationAdvMapId);
    }
    co_await eng::wait_seconds(1.0f);
    // The press goes through OnClickNext, the one caller that passes changeDynasty as true, and so
    // starts the unlock animation. On the last era the button is hidden and the chain ends here.
    if (NextDynastyBtn && NextDynastyBtn->owner().active_self()) NextDynastyBtn->press();
    world_map::Release(maskId);
}

// Runs on a fixed time, not on a signal from the animation. The model is tested after the wait,
// since its object may be gone by then.
eng::Routine TerritorySceneCtrl::UnlockStep(eng::Ref<eng::SceneObject> model, std::string newDynastyId) {
    co_await eng::wait_seconds(kUnlockSeconds);
    if (model) eng::destroy(*model);
    world_map::Release(_unlockMaskId);
    JumpToNewDynastyTargetMap(newDynastyId);
}

// Picks the map to open in the new era: the last row whose territory is Own or Open and whose
// advMapId parses, since the loop does not stop at a hit. The flags are those of this showing's
// reply; no new request is made.
void TerritorySceneCtrl::JumpToNewDynastyTargetMap(const std::string& newDynastyId) {
    int target = 0;
    bool found = false;
    try {
        for (const auto& row : ZRSqlite::inst().CacheQuery("t_territory_info", "era", newDynastyId)) {
            if (!row) continue;
            const std::optional<int> id = world_map::RowId(*row);
            auto it = id ? playerTerritoryInfoDic.find(*id) : playerTerritoryInfoDic.end();
            if (it == playerTerritoryInfoDic.end() || !it->second) continue;
            const TerritoryFlag flag = it->second->territoryFlag;
            if (flag != TerritoryFlag::Own && flag != TerritoryFlag::Open) continue;
            try {
                target = eng::cs::parse_int32(world_map::Cell(*row, "advMapId"));
                found = true;
            } catch (const std::exception&) {
                eng::log::warning("territory " + std::to_string(*id) + " has no numeric map");
            }
        }
    } catch (const std::exception& e) {
        eng::log::error(e.what());
    }
    if (!found) eng::log::warning("territory: era \"" + newDynastyId + "\" holds no owned or open territory to go to");
    // An id still held would be lost by the assignment below, and its mask with it.
    world_map::Release(_jumpMaskId);
    _jumpMaskId = AlertManager::ShowLoading();
    // 0 stands for no target: Jump still waits and drops the mask, but the screen stays.
    StartCoroutine(Jump(found ? target : 0));
}

eng::Routine TerritorySceneCtrl::Jump(int targetMapId) {
    co_await eng::wait_seconds(kJumpSeconds);
    world_map::Release(_jumpMaskId);
    if (targetMapId != 0) UIRoot::Forward(AdventureView::Command, eng::Json{{"mapId", std::to_string(targetMapId)}});
}

// ---------------------------------------------------------------- switching

void TerritorySceneCtrl::OnClickNext() {
    if (_currentIndex + 1 < static_cast<int>(dynastyIds.size())) SelectEra(_currentIndex + 1, true);
    else world_map::Toast(1122);
}

void TerritorySceneCtrl::OnClickPre() {
    if (_currentIndex > 0) SelectEra(_currentIndex - 1, false);
    else world_map::Toast(1123);
}

void TerritorySceneCtrl::OnSwipe(eng::Vec2 lastDelta) {
    // The drag must exceed the minimum sideways and be at least as wide as it is high: (-30, 40)
    // is ignored whatever the minimum. A negative x, a drag to the left, goes to the next era.
    if (std::abs(lastDelta.x) <= kSwipeMin || std::abs(lastDelta.y) > std::abs(lastDelta.x)) return;
    // With a single era a swipe stays silent, while the buttons show their toast at either end.
    const bool one = dynastyIds.size() <= 1;
    if (lastDelta.x < 0) {
        if (_currentIndex + 1 < static_cast<int>(dynastyIds.size())) SelectEra(_currentIndex + 1, false);
        else if (!one) world_map::Toast(1122);
    } else {
        if (_currentIndex > 0) SelectEra(_currentIndex - 1, false);
        else if (!one) world_map::Toast(1123);
    }
}

// ---------------------------------------------------------------- drop-down

void TerritorySceneCtrl::Roll(float fromHeight, float toHeight, std::function<void()> done) {
    eng::LayoutRect* rect = DropDownInfo ? eng::LayoutRect::of(*DropDownInfo) : nullptr;
    // Without a rectangle there is nothing to animate, so the follow-up runs right away and
    // _isRolling is not touched.
    if (!rect) {
        if (done) done();
        return;
    }
    // The tween outlives this call, so its getter and setter test the reference each time they
    // run.
    eng::Ref<eng::LayoutRect> r(*rect);
    // The start height is set by hand, because the tween runs from whatever size the getter reads.
    r->set_size_delta({kDropDownWidth, fromHeight});
    _isRolling = true;
    std::weak_ptr<TerritorySceneCtrl> weak = std::static_pointer_cast<TerritorySceneCtrl>(shared_from_this());
    auto tween = eng::tween::to<eng::Vec2>([r] { return r ? r->size_delta() : eng::Vec2{}; },
                                           [r](eng::Vec2 v) {
                                               if (r) r->set_size_delta(v);
                                           },
                                           eng::Vec2{kDropDownWidth, toHeight}, kRollSeconds);
    tween->set_target(*rect);
    tween->on_complete([weak, done = std::move(done)] {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        // Reset before the follow-up, so that a follow-up may start another roll.
        self->_isRolling = false;
        if (done) done();
    });
}

void TerritorySceneCtrl::DropDownOpen() {
    if (_isRolling) return;
    // Buttons and swipes change the era without touching the toggles, so the marks are brought up
    // to date here. Doing it without notify avoids a SelectEra and with it a rebuild of the map.
    for (size_t i = 0; i < _dynastyCtrlList.size(); ++i)
        if (_dynastyCtrlList[i] && _dynastyCtrlList[i]->ItemToggle)
            _dynastyCtrlList[i]->ItemToggle->set_is_on_without_notify(static_cast<int>(i) == _currentIndex);
    world_map::SetActive(DropDownBg, false);
    world_map::SetActive(DropDownInfo, true);
    eng::Transform* parent = DropDownInfo ? DropDownInfo->transform().parent() : nullptr;
    if (eng::Image* catcher = parent ? parent->owner().get<eng::Image>() : nullptr) catcher->raycast_target = true;
    eng::Ref<eng::ToggleGroup> list = DynastyListParent;
    Roll(0, kDropDownHeight, [list] {
        if (list) list->owner().set_active(true);
    });
}

void TerritorySceneCtrl::DropDownClose() {
    if (_isRolling) return;
    // The reverse of opening: the list goes first, the panel rolls up, and the closed bar comes
    // back at the end.
    if (DynastyListParent) DynastyListParent->owner().set_active(false);
    eng::Transform* parent = DropDownInfo ? DropDownInfo->transform().parent() : nullptr;
    if (eng::Image* catcher = parent ? parent->owner().get<eng::Image>() : nullptr) catcher->raycast_target = false;
    eng::Ref<eng::SceneObject> bg = DropDownBg, info = DropDownInfo;
    Roll(kDropDownHeight, 0, [bg, info] {
        world_map::SetActive(bg, true);
        world_map::SetActive(info, false);
    });
}

// ---------------------------------------------------------------- tutorial

void TerritorySceneCtrl::SceneGuidance(SpecialSceneGuidanceCtrl& guidanceBaseCtrl) {
    auto& manager = GuidanceSystemManager::Instance();
    // ShowMask gives a new token that overwrites the old one, so a mask still held is hidden
    // first.
    if (!_guidanceToken.empty()) manager.HideMask(_guidanceToken);
    _guidanceToken = manager.ShowMask();
    // Captures this directly and is used only inside this call; the click listener below can run
    // later and does its own weak check.
    auto release = [this, &manager] {
        manager.HideMask(_guidanceToken);
        _guidanceToken.clear();
    };
    try {
        const std::string content =
            guidanceBaseCtrl.GuidanceData() ? guidanceBaseCtrl.GuidanceData()->HightlightContent() : std::string();
        std::shared_ptr<TerritoryItemCtrl> target;
        try {
            const int id = eng::cs::parse_int32(content);
            for (const auto& c : lstTerritoryItemCtrl)
                if (c && !IsNone(c) && c->id() == id) {
                    target = c;
                    break;
                }
        } catch (const eng::FormatError&) {
            target = nullptr;
        }
        if (!target || !target->CityCtrl() || !target->CityCtrl()->gameObject) {
            // Without a city to highlight the step could not be completed by a click, so the mask
            // goes and the guidance module is ended.
            eng::log::error(CompositeFormat::Format(LANG(1125), {content}));
            release();
            manager.ForceFinishCurModuleGuidance();
            return;
        }
        guidanceBaseCtrl.FocusOnUiItem(target->CityCtrl()->gameObject->transform());
        std::weak_ptr<TerritorySceneCtrl> weak = std::static_pointer_cast<TerritorySceneCtrl>(shared_from_this());
        std::weak_ptr<TerritoryItemCtrl> weakTarget = target;
        // GuidanceData is present here, since a target is found only through its content.
        const int stepId = guidanceBaseCtrl.GuidanceData()->Id();
        auto finished = guidanceBaseCtrl.OnGuidanceFinished;
        // The territory's own click comes first, then the mask goes, then the step is reported as
        // finished. The report goes out even when the screen or the territory is gone.
        guidanceBaseCtrl.OnClickHighlightArea.AddListener(eng::Delegate<void()>([weak, weakTarget, stepId, finished] {
            if (auto t = weakTarget.lock(); t && !IsNone(t)) t->OnClick();
            if (auto self = weak.lock(); self && !IsNone(self)) {
                GuidanceSystemManager::Instance().HideMask(self->_guidanceToken);
                self->_guidanceToken.clear();
            }
            if (finished) finished(stepId);
        }));
    } catch (const std::exception& e) {
        release();
        manager.ForceFinishCurModuleGuidance();
        eng::log::error(std::string("territory guidance: ") + e.what());
        throw;
    }
}

// ---------------------------------------------------------------- leaving

void TerritorySceneCtrl::ReleaseAll() {
    if (_flagRoutine.valid()) StopCoroutine(_flagRoutine);
    _flagRoutine = {};
    // UnlockStep and Jump drop their masks only after a wait, which a stopped routine does not
    // finish, so the masks are released by hand below.
    StopAllCoroutines();
    world_map::Release(maskId);
    world_map::Release(_unlockMaskId);
    world_map::Release(_jumpMaskId);
    if (!_guidanceToken.empty()) GuidanceSystemManager::Instance().HideMask(_guidanceToken);
    _guidanceToken.clear();
}

void TerritorySceneCtrl::OnSceneWillDestroy() { ReleaseAll(); }

void TerritorySceneCtrl::OnDestroy() { ReleaseAll(); }

// The strings are the names under which the members are registered, so whatever looks a member up
// by name depends on them.
void TerritorySceneCtrl::RegisterMembers(eng::rt::ClassBuilder<TerritorySceneCtrl>& c) {
    c.field("ItemAnchor", &TerritorySceneCtrl::ItemAnchor);
    c.field("TemplateAnchor", &TerritorySceneCtrl::TemplateAnchor);
    c.field("NetLineAnchor", &TerritorySceneCtrl::NetLineAnchor);
    c.field("CityAnchor", &TerritorySceneCtrl::CityAnchor);
    c.field("LockAnchor", &TerritorySceneCtrl::LockAnchor);
    c.field("CloudAnchor", &TerritorySceneCtrl::CloudAnchor);
    c.field("PlayerFaceAnchor", &TerritorySceneCtrl::PlayerFaceAnchor);
    c.field("DynastyListParent", &TerritorySceneCtrl::DynastyListParent);
    c.field("DropDownBg", &TerritorySceneCtrl::DropDownBg);
    c.field("DropDownInfo", &TerritorySceneCtrl::DropDownInfo);
    c.field("NextDynastyBtn", &TerritorySceneCtrl::NextDynastyBtn);
    c.field("PreDynastyBtn", &TerritorySceneCtrl::PreDynastyBtn);
    c.field("gesture", &TerritorySceneCtrl::gesture);
    c.field("MapRawImg", &TerritorySceneCtrl::MapRawImg);
    c.method("DropDownOpen", &TerritorySceneCtrl::DropDownOpen);
    c.method("DropDownClose", &TerritorySceneCtrl::DropDownClose);
    c.method("OnDestroy", &TerritorySceneCtrl::OnDestroy);
}

// ---------------------------------------------------------------- the view

void TerritoryView::RegisterMembers(eng::rt::ClassBuilder<TerritoryView>& c) {
    c.static_field("Command", &TerritoryView::Command);
}

void TerritoryView::OnEnter(Done callback) {
    // A screen whose template does not load shows nothing; navigation goes on.
    eng::Ref<eng::SceneObject> scene;
    try {
        scene = UIUtils::CreateGameObject(&gameObject->transform(), TerritorySceneCtrl::kPath);
    } catch (const eng::Exception& e) {
        eng::log::error(std::string("TerritoryView: ") + e.message());
    }
    wrapper = scene ? HotGameObjectExt::GetHotComponent<TerritorySceneCtrl>(*scene) : nullptr;
    if (!wrapper || IsNone(wrapper)) {
        eng::log::error(std::string("TerritoryView: no TerritorySceneCtrl on ") + TerritorySceneCtrl::kPath);
        // The scene without its controller is removed, and the empty wrapper makes the later view
        // calls skip it.
        if (scene) eng::destroy_now(*scene);
        wrapper.reset();
    } else {
        eng::Transform& t = scene->transform();
        if (auto* rect = eng::LayoutRect::of(*scene)) {
            rect->set_size_delta({0, 0});
            rect->set_anchored_position({0, 0});
        }
        t.set_local_position({0, 0, 0});
        t.set_local_scale({1, 1, 1});
        const eng::rt::Any param = model ? model->objParam : eng::rt::Any();
        // Set before OnShown, because OnSceneForwarded reads ObjParam for the unlock key.
        wrapper->ObjParam = param;
        wrapper->sceneData = SceneData{model ? model->cmd : std::string(Command), false, param};
    }
    if (callback) callback();
}

void TerritoryView::OnShown() {
    if (wrapper) wrapper->OnSceneForwarded();
}

void TerritoryView::OnHide() {
    // Hiding already stops the routines and drops the masks, as the object may live on and be
    // shown again.
    if (wrapper) wrapper->OnSceneWillDestroy();
}

void TerritoryView::SceneGuidance(SpecialSceneGuidanceCtrl& ctrl) {
    // Without the screen there is no territory to click, so the step is ended here instead of
    // being left open.
    if (wrapper) wrapper->SceneGuidance(ctrl);
    else SpecialSceneGuidanceCtrl::EndWithoutScene(ctrl, Command);
}
