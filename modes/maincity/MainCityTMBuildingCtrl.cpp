/*
 * Draws one building on the city map and keeps it in step with its record and with the badge of
 * its feature. Show stores the record first, then Init subscribes to the badge and UpdateUI draws
 * the picture or effect, the size, the place and the name. On a refresh the scene swaps `data` and
 * calls UpdateUI again, while the badge subscription stays as it was made. Badge changes go to the
 * red point, or on the main building to a shaking award marker. OnDispose ends the subscription,
 * which is bound to the raw object.
 */
#include "modes/maincity/MainCityTMBuildingCtrl.h"

#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "framework/LogicUtils.h"
#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "presentation/render/ModelEffects.h"
#include "services/reddot/RedDotManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/UIEffect.h"

namespace {
constexpr eng::Vec2 kMainNamePlate{-32, 40};
}  // namespace

void MainCityTMBuildingCtrl::RegisterMembers(eng::rt::ClassBuilder<MainCityTMBuildingCtrl>& c) {
    c.field("MainCityScaleAward", &MainCityTMBuildingCtrl::MainCityScaleAward);
    c.field("imgBg", &MainCityTMBuildingCtrl::imgBg);
    c.field("BuildAnchor", &MainCityTMBuildingCtrl::BuildAnchor);
    c.field("goSelectFlagAnchor", &MainCityTMBuildingCtrl::goSelectFlagAnchor);
    c.field("txtName", &MainCityTMBuildingCtrl::txtName);
    c.field("btnBuilding", &MainCityTMBuildingCtrl::btnBuilding);
    c.field("goNameInfo", &MainCityTMBuildingCtrl::goNameInfo);
    c.field("RedPointImg", &MainCityTMBuildingCtrl::RedPointImg);
    c.method("OnClickBuilding", &MainCityTMBuildingCtrl::OnClickBuilding);
}

void MainCityTMBuildingCtrl::OnCreate() {
    // Stored clicks reach engine objects only, so the press is wired here.
    if (!btnBuilding) return;
    // The button's listener holds a weak reference, so it does not keep the item alive, and a
    // press on a destroyed item does nothing.
    std::weak_ptr<MainCityTMBuildingCtrl> self = std::static_pointer_cast<MainCityTMBuildingCtrl>(shared_from_this());
    btnBuilding->on_click.add_listener([self] {
        if (auto item = self.lock(); item && !IsNone(item)) item->OnClickBuilding();
    });
}

eng::LayoutRect* MainCityTMBuildingCtrl::rect() const {
    return gameObject ? gameObject->get<eng::LayoutRect>() : nullptr;
}

std::shared_ptr<MainCityTMBuildingCtrl> MainCityTMBuildingCtrl::Show(eng::SceneObject& parent,
                                                                     std::shared_ptr<MainCityBuildingData> data,
                                                                     const std::shared_ptr<MainCityTMSceneCtrl>& scene) {
    auto item = LogicUtils::AddHotChild<MainCityTMBuildingCtrl>(&parent.transform(), kPath, false);
    if (!item) return nullptr;
    item->data = std::move(data);
    // `data` must be set before this call: InitRedDot picks the badge node by the record's type
    // and returns at once without a record.
    item->Init(scene);
    item->UpdateUI();
    return item;
}

void MainCityTMBuildingCtrl::Init(const std::shared_ptr<MainCityTMSceneCtrl>& scene) {
    mainCityTmSceneCtrl = scene;
    // Both marks start hidden, so a type without a badge node shows neither. InitRedDot then shows
    // the one that applies if its flag is set.
    if (RedPointImg) RedPointImg->owner().set_active(false);
    if (MainCityScaleAward) MainCityScaleAward->set_active(false);
    InitRedDot();
}

RedDotNode* MainCityTMBuildingCtrl::BadgeNode(MainCityBuildingType type) {
    switch (type) {
        case MainCityBuildingType::MAIN_POOL: return &RedDotManager::mainCityScale();
        case MainCityBuildingType::CHOUKA: return &RedDotManager::chouka();
        case MainCityBuildingType::Handbook: return &RedDotManager::handbook();
        case MainCityBuildingType::PostHouse: return &RedDotManager::postView();
        case MainCityBuildingType::Expedition: return &RedDotManager::expedtion();
        case MainCityBuildingType::Arena: return &RedDotManager::arena();
        case MainCityBuildingType::BountyList: return &RedDotManager::bountyList();
        case MainCityBuildingType::Museum: return &RedDotManager::museumUpgrade();
        default: return nullptr;
    }
}

void MainCityTMBuildingCtrl::InitRedDot() {
    // A node already held means the handler is already added. Going on would subscribe twice, and
    // OnDispose removes the handler once.
    if (!data || _badge) return;
    _badge = BadgeNode(data->type);
    if (!_badge) return;
    if (data->type == MainCityBuildingType::MAIN_POOL) {
        _badge->Check();
        // The current flag is applied by hand, because the subscription below reports later
        // changes and not the state at this moment.
        OnMainCityScaleNodeChanged(_badge->flag());
        _badgeHandler = NetEvent<bool>::Handler::bind(this, &MainCityTMBuildingCtrl::OnMainCityScaleNodeChanged);
    } else {
        if (RedPointImg) RedPointImg->owner().set_active(_badge->flag());
        _badgeHandler = NetEvent<bool>::Handler::bind(this, &MainCityTMBuildingCtrl::OnRedDotChanged);
    }
    _badge->onChanged += _badgeHandler;
}

void MainCityTMBuildingCtrl::OnDispose() {
    // The node comes from the shared badge manager and is not owned here. Its event would go on
    // calling a handler bound to this object unless it is removed.
    if (_badge) _badge->onChanged -= _badgeHandler;
    _badge = nullptr;
}

void MainCityTMBuildingCtrl::OnRedDotChanged(bool flag) {
    if (!gameObject || !RedPointImg) return;
    RedPointImg->owner().set_active(flag);
}

void MainCityTMBuildingCtrl::OnMainCityScaleNodeChanged(bool flag) {
    if (!MainCityScaleAward) return;
    if (_awardShake) _awardShake->kill(true);  // back to the rotation it began at
    _awardShake.reset();
    MainCityScaleAward->set_active(flag);
    if (!flag) return;
    // The engine has no incremental loops; a shake ends where it began, so
    // restarting loops swing the same way.
    _awardShake = eng::tween::shake_rotation(MainCityScaleAward->transform(), 1, {5, 6, 7}, 20, 45, false);
    _awardShake->set_loops(-1, eng::tween::LoopType::Restart);
    // The marker keeps its streamer component between flag changes, so a second `true` restarts
    // the existing one instead of adding another.
    auto* streamer = MainCityScaleAward->get<UIEffect::StreamerEffect>();
    if (!streamer) streamer = &MainCityScaleAward->add<UIEffect::StreamerEffect>();
    streamer->loopType = UIEffect::LoopType::Loop;
    streamer->Play();
}

void MainCityTMBuildingCtrl::SetSize() {
    if (auto* r = rect()) r->set_size_delta({data->width, data->height});
    if (data->type == MainCityBuildingType::MAIN_POOL && goNameInfo)
        if (auto* plate = goNameInfo->get<eng::LayoutRect>()) plate->set_anchored_position(kMainNamePlate);
}

void MainCityTMBuildingCtrl::UpdateUI() {
    if (!data) return;
    if (data->buildEffect.empty()) {
        std::weak_ptr<MainCityTMBuildingCtrl> self = std::static_pointer_cast<MainCityTMBuildingCtrl>(shared_from_this());
        // The record may have been replaced by the time the texture arrives, so the callback takes
        // no copy of it and reads `item->data` again for the size.
        ZRResourcesHelper::LoadTextureToRawImage(imgBg.get(), data->bgPath, [self](eng::Ref<eng::Texture2D>) {
            auto item = self.lock();
            if (!item || IsNone(item) || !item->data) return;
            if (item->imgBg) Q41ShaderHelper::SetUIOutlineState(*item->imgBg, false);
            item->SetSize();
        });
    } else {
        if (BuildAnchor) {
            // A refresh replaces the effect instead of stacking another one.
            LogicUtils::ClearAllOldContents(BuildAnchor->transform(), true);
            LogicUtils::AddGameObjectChild(&BuildAnchor->transform(), kEffectDir + data->buildEffect);
        }
        SetSize();
    }
    if (auto* r = rect()) r->set_anchored_position(data->localPosition);
    UpdateNameUI();
}

void MainCityTMBuildingCtrl::UpdateNameUI() {
    if (!data || !txtName) return;
    // Levels below 1 are left out of the label: a building named "Hall" reads "Hall" at level 0
    // and "Hall Lv3" at level 3.
    txtName->set_text(data->level < 1 ? data->name : data->name + " Lv" + std::to_string(data->level));
}

void MainCityTMBuildingCtrl::ShowUpgradeFinishAnim() {
    if (!data) return;
    // The effect is attached to whatever shows the building: the picture's object when there is no
    // building effect, otherwise the anchor that holds the effect.
    eng::SceneObject* anchor = data->buildEffect.empty() ? (imgBg ? &imgBg->owner() : nullptr) : BuildAnchor.get();
    if (!anchor) return;
    eng::Ref<eng::SceneObject> fx =
        LogicUtils::AddGameObjectChild(&anchor->transform(), std::string(kEffectDir) + kUpgradeEffect);
    if (!fx) return;
    if (auto* r = fx->get<eng::LayoutRect>()) r->set_anchored_position({0, 0});
    // The one-shot effect is removed after its 2 seconds, so repeated upgrades do not pile up
    // objects under the anchor.
    Destroy(*fx, kUpgradeEffectSeconds);
}

void MainCityTMBuildingCtrl::OnClickBuilding() {
    if (!data) return;
    if (data->type == MainCityBuildingType::MAIN_POOL) {
        // The main building opens directly and passes its build data. The scene's route for the
        // same type, used by a tap on the map, passes no parameter.
        UIRoot::Forward("MainCityScale", eng::rt::Any(MainCityTMSceneCtrl::BuildDataParam(*data)));
        return;
    }
    if (MainCityTMSceneCtrl* scene = MainCityTMSceneCtrl::inst()) scene->OnClickEnterBuilding(data->buildingId);
}

void MainCityTMBuildingCtrl::InitSelectFlag() {
    if (!data || data->selectFlag.empty() || !goSelectFlagAnchor) return;
    // The old flag goes first, so a repeated call leaves one flag under the anchor. The new one is
    // sized and placed from the outline values and stays hidden until something activates it.
    LogicUtils::ClearAllOldContents(goSelectFlagAnchor->transform(), true);
    goSelectFlag = LogicUtils::AddGameObjectChild(&goSelectFlagAnchor->transform(), kEffectDir + data->selectFlag);
    if (!goSelectFlag) return;
    if (auto* r = goSelectFlag->get<eng::LayoutRect>()) r->set_size_delta({data->outlineWidth, data->outlineHeight});
    goSelectFlag->transform().set_local_position({data->outlineX, data->outlineY, data->outlineZ});
    goSelectFlag->set_active(false);
}

bool MainCityTMBuildingCtrl::IsShowBtnUpgrade() const {
    // True when an upgrade takes at least one second and has not started, which the record shows
    // by a start time of 0.
    return data && data->upgradeNeedTimeS >= 1 && data->upgradeStartTimeS == 0;
}

bool MainCityTMBuildingCtrl::IsShowBtnPawnUpgrade() const {
    return data && data->type == MainCityBuildingType::TRAIN_CAMP;
}

bool MainCityTMBuildingCtrl::IsShowEnterBtn() const {
    if (!data) return false;
    const auto t = static_cast<int32_t>(data->type);
    // Type values 1 to 5 have no enter button: 5 gives false, while 0 and 6 give true.
    return t < 1 || t > 5;
}
