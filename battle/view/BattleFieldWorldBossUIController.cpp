/*
 * Turns the damage dealt to the boss into a filling bar and award boxes. Each hit on the stored
 * boss id goes through the damage listener into SetDamageBar, which completes a step of the award
 * table, drops a box into the battle world and moves on to the next step. A tap, an overfull
 * waiting list or the end of the battle opens a box, which sends an award image to the counter and
 * frees the box's slot. Init must have read the table and SetBossBid must have named the boss
 * before hits can move the bar. Flying images and coin effects are kept in queues and used again.
 */
#include "battle/view/BattleFieldWorldBossUIController.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "battle/ArmyBaseModel.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/core/BattleFieldController.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/view/BFGestureListener.h"
#include "battle/view/BattleFieldWorldBossBoxCtrl.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/anim_events.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/perspective_camera.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/camera.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/ZRTimer.h"
#include "framework/ZRUtils.h"
#include "player/AwardData.h"
#include "player/ResourceData.h"
#include "ui/alerts/TipBoxes.h"
#include "ui/core/UIRoot.h"

namespace BattleLogic {

namespace {

const std::string* WorldBossHudCell(const ZRSqliteRow& row, const char* column) { return row.Find(column); }

eng::LayoutRect* WorldBossHudRectOf(const eng::Ref<eng::Image>& image) {
    return image ? image->owner().get<eng::LayoutRect>() : nullptr;
}

// Returns the entry at the index, or the last entry when the index is out of range: with three
// steps, index 5 gives the third. The list must not be empty because back() needs an element, so
// callers test for that first.
template <class T>
const T& WorldBossHudEntry(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : list.back();
}

}  // namespace

void BattleFieldWorldBossUIController::RegisterMembers(eng::rt::ClassBuilder<BattleFieldWorldBossUIController>& c) {
    c.method("OnBuffIconClick", &BattleFieldWorldBossUIController::OnBuffIconClick);
// The macro builds the registered name and the member pointer from one word, so the two cannot
// drift apart.
#define ZR_FIELD(name) c.field(#name, &BattleFieldWorldBossUIController::name)
    ZR_FIELD(bloodBarBG);
    ZR_FIELD(bloodBar);
    ZR_FIELD(BoxIcon);
    ZR_FIELD(BuffIcon);
    ZR_FIELD(BoxCount);
    ZR_FIELD(Damage);
    ZR_FIELD(BuffCount);
    ZR_FIELD(BoxAnim);
#undef ZR_FIELD
}

BattleFieldWorldBossUIController::BattleFieldWorldBossUIController() = default;
BattleFieldWorldBossUIController::~BattleFieldWorldBossUIController() = default;

// ------------------------------------------------------------------ bus and gestures

void BattleFieldWorldBossUIController::OnEnable() {
    BattleFieldUIController::OnEnable();
    // The flag keeps a repeated enable from subscribing twice, which would count each hit twice.
    // It is raised after the owner is known, so an enable without an owner can be tried again
    // later.
    if (_bossListening) return;
    auto owner = Owner();
    if (!owner) return;
    _bossListening = true;
    auto& bus = BGame::EventSystem();
    bus.AddEventListener(BEventID::AfterArmyDmg, ENG_METHOD(this, BattleFieldWorldBossUIController::OnSomeoneDamaged),
                         owner);
    bus.AddEventListener(BEventID::IssueSkill, ENG_METHOD(this, BattleFieldWorldBossUIController::OnBossIssueSkill),
                         owner);
    BFGestureListener::OnFingerUp().add(ENG_METHOD(this, BattleFieldWorldBossUIController::OnClick));
}

void BattleFieldWorldBossUIController::OnDisable() {
    // The base takes every bus listener of this HUD away, ours included.
    BattleFieldUIController::OnDisable();
    if (!_bossListening) return;
    _bossListening = false;
    // The finger-up event is not on the battle bus, so the base's clean-up does not reach it and
    // it has to be removed here.
    BFGestureListener::OnFingerUp().remove(ENG_METHOD(this, BattleFieldWorldBossUIController::OnClick));
}

// ------------------------------------------------------------------ Init

void BattleFieldWorldBossUIController::Init() {
    BattleFieldUIController::Init();
    _barRect = eng::Ref<eng::LayoutRect>(WorldBossHudRectOf(bloodBar));
    _barBGRect = eng::Ref<eng::LayoutRect>(WorldBossHudRectOf(bloodBarBG));
    // Only the height is taken from the template. The width of _size is worked out from the damage
    // in SetDamageBar.
    if (_barBGRect) _size.y = _barBGRect->size_delta().y;
    if (ReadAwardSteps()) {
        _bloodBarMaxDamage = _damageArr.front();
    } else {
        // A read that fails halfway leaves the rows before the bad one in the arrays. Emptying
        // them and zeroing both limits makes SetDamageBar return at once, while the total damage
        // is still summed.
        _damageArr.clear();
        _boxMoneyArr.clear();
        _awardArr.clear();
        _boxIconArr.clear();
        _boxMaxCount = 0;
        _bloodBarMaxDamage = 0;
    }
    UpdateDamage();
    ShowBoxIcon();
    if (BoxCount) BoxCount->set_text("0");
}

// Fills four parallel arrays, one entry per table row, so one index gives the damage, money, award
// and icon of the same step. A false result can leave them partly filled, and Init clears them
// then.
bool BattleFieldWorldBossUIController::ReadAwardSteps() {
    ZRSqliteTable rows;
    try {
        rows = ZRSqlite::inst().CacheQuery(kAwardTable);
    } catch (const std::exception& e) {
        eng::log::error(std::string(kAwardTable) + " cannot be read, the damage bar stays inert: " + e.what());
        return false;
    }
    if (!rows || rows->empty()) {
        eng::log::error(std::string(kAwardTable) + " has no rows, the damage bar stays inert");
        return false;
    }
    for (const auto& row : *rows) {
        // A null row leaves the step at 0 and is rejected below, so the later reads of *row never
        // see a null pointer.
        const std::string* damage = row ? WorldBossHudCell(*row, "damage") : nullptr;
        int step = 0;
        try {
            if (damage) step = eng::cs::parse_int32(*damage);
        } catch (const std::exception&) {
            step = 0;
        }
        // A step of no damage would complete on every hit, and divide the bar by zero.
        if (step <= 0) {
            // Rows are pushed only once accepted, so the array size plus one is the number of the
            // row being read.
            eng::log::error(std::string(kAwardTable) + " row " + std::to_string(_damageArr.size() + 1) +
                            ": \"damage\" must be a positive whole number, not \"" + (damage ? *damage : "") +
                            "\"; the damage bar stays inert");
            return false;
        }
        // Unlike damage, a missing or unreadable money value does not stop the table: the step is
        // kept with 0 money.
        int money = 0;
        const std::string* moneyText = WorldBossHudCell(*row, "money");
        try {
            if (moneyText) money = eng::cs::parse_int32(*moneyText);
        } catch (const std::exception&) {
            eng::log::error(std::string(kAwardTable) + " row " + std::to_string(_damageArr.size() + 1) +
                            ": \"money\" is not a whole number: " + *moneyText);
        }
        const std::string* award = WorldBossHudCell(*row, "award");
        const std::string* icon = WorldBossHudCell(*row, "icon");
        _damageArr.push_back(step);
        _boxMoneyArr.push_back(money);
        _awardArr.push_back(award ? *award : std::string());
        _boxIconArr.push_back(icon ? *icon : std::string());
    }
    _boxMaxCount = static_cast<int>(_damageArr.size());
    return true;
}

// ------------------------------------------------------------------ the boss

void BattleFieldWorldBossUIController::SetBossBid(int bid) {
    // The id is stored before the army is looked up, so damage is counted even if the boss has no
    // model. The coin anchor and the buff text are then left as they were.
    _bossBid = bid;
    ArmyRef boss = ArmyManager::Inst().GetArmy(bid);
    ArmyBaseModel* model = boss ? boss->model() : nullptr;
    if (!model) return;
    _bossCoinAnchorTransForm = eng::Ref<eng::Transform>(model->BuffBodyAnchor());
    if (!model->PassiveSkills.empty() && model->PassiveSkills.front() && model->PassiveSkills.front()->skBase)
        buffDesc = model->PassiveSkills.front()->skBase->Desc;
}

eng::Json BattleFieldWorldBossUIController::GetAwardsInfo() const {
    // A sum past the int range (a broken damage figure) stays at its edge.
    constexpr float kMaxTotal = 2147483520.f;  // the largest float below 2^31
    // The lower bound reports a negative sum as 0.
    const float total = std::clamp(_totalDamage, 0.f, kMaxTotal);
    return {{"boxCount", _boxCount},
            {"damageArr", _damageArr},
            {"awardArr", _awardArr},
            {"boxIconArr", _boxIconArr},
            {"boxMoneyArr", _boxMoneyArr},
            {"totalDamage", static_cast<int>(total)}};
}

// Filters the hits of the whole battle down to those on the boss. An id of 0 means no boss has
// been set, so earlier hits are ignored. The total grows here rather than in SetDamageBar, which
// returns early when no steps are loaded and takes finished steps off its own figure.
void BattleFieldWorldBossUIController::OnSomeoneDamaged(IParam* param) {
    auto* hit = dynamic_cast<AfterArmyDmgEvtParam*>(param);
    if (!hit || _bossBid == 0 || hit->victimBID != _bossBid) return;
    _totalDamage += hit->damage;
    SetDamageBar(hit->damage);
}

void BattleFieldWorldBossUIController::OnBossIssueSkill(IParam* param) {
    auto* skill = dynamic_cast<IssueSkillEvtParam*>(param);
    if (!skill || _bossBid == 0 || skill->casterBID != _bossBid || skill->skID != kBuffSkillId) return;
    ++_buffCount;
    if (BuffCount) BuffCount->set_text(std::to_string(_buffCount));
}

void BattleFieldWorldBossUIController::OnBuffIconClick() {
    auto tip = AutoSizeTipBoxCtrl::GetAutoSizeTipBox();
    if (!tip) return;
    tip->Show(WorldBossHudRectOf(BuffIcon), "", buffDesc.empty() ? LANG(1149) : buffDesc, nullptr, PosType::Down,
              {0, 0}, true, true);
}

// ------------------------------------------------------------------ the bar

int BattleFieldWorldBossUIController::GetCurrentMaxDamage() const {
    // _boxCount is the number of finished steps and so also the index of the current one. Past the
    // end of the table the last step repeats, so boxes keep coming at its damage figure.
    return _damageArr.empty() ? 0 : WorldBossHudEntry(_damageArr, _boxCount);
}

const std::string& BattleFieldWorldBossUIController::GetBoxIconName() const {
    // The function returns a reference, so the empty result must outlive the call; a static string
    // does.
    static const std::string none;
    return _boxIconArr.empty() ? none : WorldBossHudEntry(_boxIconArr, _boxCount);
}

const std::string& BattleFieldWorldBossUIController::AwardOf(int index) const {
    static const std::string none;
    return _awardArr.empty() ? none : WorldBossHudEntry(_awardArr, index);
}

// Adds a hit to the current step and redraws the bar. With 900 of 1000 filled, a hit of 250 makes
// 1150: one box drops, 150 carries over, and if the next step is 2000 the bar's width becomes 150
// / 2000, or 7.5 percent, of _originWidth.
void BattleFieldWorldBossUIController::SetDamageBar(float damage) {
    if (_boxMaxCount == 0 || _bloodBarMaxDamage <= 0) return;
    _currentDamage += damage;
    if (_currentDamage >= static_cast<float>(_bloodBarMaxDamage)) {
        _currentDamage -= static_cast<float>(_bloodBarMaxDamage);
        // ShowBox runs before the count goes up because it reads the icon through _boxCount, and
        // the box must show the finished step's icon. After the increment, the limit and the HUD
        // icon come from the next step.
        ShowBox(_boxCount);
        ++_boxCount;
        _bloodBarMaxDamage = GetCurrentMaxDamage();
        ShowBoxIcon();
        // The running tween is stopped before the bar is emptied, or it would go on writing the
        // old step's width. The new tween then grows from zero.
        if (_damageBarAnim) _damageBarAnim->kill();
        _damageBarAnim = nullptr;
        if (_barRect) _barRect->set_size_delta({0, 0});
    }
    _size.x = _originWidth * _currentDamage / static_cast<float>(_bloodBarMaxDamage);
    // The background jumps to the new size at once while the bar itself follows by tween.
    if (_barBGRect) _barBGRect->set_size_delta(_size);
    DamageBarAnim(_size);
    UpdateDamage();
    ShowDamageEffect();
}

void BattleFieldWorldBossUIController::DamageBarAnim(eng::Vec2 size) {
    if (_damageBarAnim) _damageBarAnim->kill();
    _damageBarAnim = nullptr;
    if (!_barRect) return;
    // The tween's callbacks hold a copy of the rect reference and test it on each use, so they
    // depend on neither the HUD pointer nor the rect still being there.
    eng::Ref<eng::LayoutRect> rect = _barRect;
    _damageBarAnim = eng::tween::to(
        [rect] { return rect ? rect->size_delta() : eng::Vec2{0, 0}; },
        [rect](eng::Vec2 v) {
            if (rect) rect->set_size_delta(v);
        },
        size, kBarTweenTime);
    _damageBarAnim->set_target(rect->owner());
}

void BattleFieldWorldBossUIController::UpdateDamage() {
    _stringBuild.clear();
    _stringBuild += zr_numtext::Float(_currentDamage);
    _stringBuild += '/';
    _stringBuild += std::to_string(_bloodBarMaxDamage);
    if (Damage) Damage->set_text(_stringBuild);
}

void BattleFieldWorldBossUIController::ShowBoxIcon() {
    if (BoxIcon && !_boxIconArr.empty()) ZRResourcesHelper::LoadSpriteToImage(BoxIcon.get(), kBoxAtlas, GetBoxIconName());
    if (BoxAnim) BoxAnim->play(kBoxAnimState);
}

// ------------------------------------------------------------------ boxes

float BattleFieldWorldBossUIController::GetBoxShowPos() {
    // Slots given back by opened boxes are used first, oldest first. A new slot is made only when
    // none is free, each 22 units further along: index 0 gives x = 40, index 1 gives 18 and index
    // 2 gives -4.
    if (_boxPosQueue.empty()) {
        _boxPosQueue.push_back(40.f - 22.f * static_cast<float>(_boxPosIndex));
        ++_boxPosIndex;
    }
    const float x = _boxPosQueue.front();
    _boxPosQueue.pop_front();
    return x;
}

void BattleFieldWorldBossUIController::ShowBox(int boxIndex) {
    // Opening the waiting boxes first returns their slots, so the new box can take one of them.
    // The check comes before the new box is added, so up to kMaxWaitingBoxes + 1 can wait at once.
    if (static_cast<int>(_notClickBoxDic.size()) > kMaxWaitingBoxes) CollectNotClickBox();
    auto field = BattleFieldController::inst();
    eng::Transform* world = field && field->WorldSpace ? &field->WorldSpace->transform() : nullptr;
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(world, kBoxPath, -1, "", false);
    if (!go) return;
    std::shared_ptr<BattleFieldWorldBossBoxCtrl> box = HotGameObjectExt::GetHotComponent<BattleFieldWorldBossBoxCtrl>(*go);
    if (!box || IsNone(box)) box = HotGameObjectExt::AddHotComponent<BattleFieldWorldBossBoxCtrl>(*go);
    eng::Vec3 target = _boxStartPos;
    target.x = GetBoxShowPos();
    go->transform().set_local_scale({1, 1, 1});
    // Without the boss's anchor the box appears at its slot.
    go->transform().set_position(_bossCoinAnchorTransForm ? _bossCoinAnchorTransForm->position() : target);
    box->Init(boxIndex, target, GetBoxIconName());
    _notClickBoxDic[boxIndex] = box;
}

// Starts the award flight, gives the slot back and destroys the box. The index, position and slot
// are read before the destroy. The box is not taken out of _notClickBoxDic here; callers do that
// first.
void BattleFieldWorldBossUIController::OpenBox(const std::shared_ptr<BattleFieldWorldBossBoxCtrl>& box) {
    if (!box || !box->gameObject) return;
    ShowBoxAward(box->GetBoxIndex(), box->gameObject->transform().position());
    _boxPosQueue.push_back(box->GetFlyTarget());
    eng::destroy(*box->gameObject);
}

void BattleFieldWorldBossUIController::CollectNotClickBox() {
    // The map is moved out before the loop, so OpenBox never runs while the live map is being
    // walked. The clear() is needed because a moved-from container has no guaranteed content.
    auto waiting = std::move(_notClickBoxDic);
    _notClickBoxDic.clear();
    for (const auto& [index, box] : waiting) OpenBox(box);
}

void BattleFieldWorldBossUIController::OnClick(eng::PointerEventData* data) {
    if (!data || _notClickBoxDic.empty()) return;
    auto field = BattleFieldController::inst();
    eng::Camera* camera = field ? field->BattleCamera() : nullptr;
    auto* lens = camera ? camera->owner().get<eng::PerspectiveCamera>() : nullptr;
    if (!lens) return;
    // The ray starts from where the finger went down, not where it was lifted, and tests all
    // layers at any distance. Colliders without the box tag are skipped, so something else along
    // the ray does not block the tap.
    const int n = eng::raycast_into(lens->screen_point_to_ray(data->press_position), _allHit,
                                    std::numeric_limits<float>::infinity(), ~0);
    for (int i = 0; i < n; ++i) {
        eng::Collider* collider = _allHit[static_cast<size_t>(i)].collider;
        if (!collider || !collider->owner().compare_tag(BattleFieldWorldBossBoxCtrl::kTag)) continue;
        auto box = HotGameObjectExt::GetHotComponent<BattleFieldWorldBossBoxCtrl>(collider->owner());
        if (!box || IsNone(box)) return;
        auto it = _notClickBoxDic.find(box->GetBoxIndex());
        // The index and the object must both match the waiting entry. A box that was already
        // opened is no longer in the map and so cannot pay out twice.
        if (it == _notClickBoxDic.end() || it->second != box) return;
        _notClickBoxDic.erase(it);
        OpenBox(box);
        return;
    }
}

// ------------------------------------------------------------------ award flights and coins

void BattleFieldWorldBossUIController::ShowBoxAward(int index, eng::Vec3 worldPos) {
    // Sends an award image from the box to the counter. The number shown goes up when the image
    // lands, so _clickBoxCount can lag behind _boxCount, which counts finished steps. Where no
    // image can fly, the count goes up at once.
    auto self = std::static_pointer_cast<BattleFieldWorldBossUIController>(weak_from_this().lock());
    auto count = [](BattleFieldWorldBossUIController& hud) {
        ++hud._clickBoxCount;
        if (hud.BoxCount) hud.BoxCount->set_text(std::to_string(hud._clickBoxCount));
    };
    if (!gameObject) {
        count(*this);
        return;
    }
    eng::Transform& hud = gameObject->transform();
    auto field = BattleFieldController::inst();
    eng::Camera* camera = field ? field->BattleCamera() : nullptr;
    auto root = UIRootCtrl::inst();
    eng::Vec2 from{0, 0};
    if (camera)
        if (auto* rect = gameObject->get<eng::LayoutRect>()) {
            // The box lives in the battle world and the image in the HUD, so the point goes from
            // world to screen through the battle camera, then from screen to HUD coordinates
            // through the UI camera. If that fails the flight starts at the HUD's origin.
            const eng::Vec3 screen = camera->world_to_screen_point(worldPos);
            if (!eng::ui::screen_point_to_local_point_in_rectangle(*rect, {screen.x, screen.y},
                                                                   root ? root->defaultCamera.get() : nullptr, from))
                from = {0, 0};
        }
    const eng::Vec3 to = BoxCount ? hud.inverse_transform_point(BoxCount->owner().transform().position()) : eng::Vec3{};

    eng::Ref<eng::Image> image;
    // Queued images may have been destroyed meanwhile, so empty references are dropped until a
    // live one turns up or the queue runs out.
    while (!_flyAwardEff.empty() && !image) {
        image = _flyAwardEff.front();
        _flyAwardEff.pop_front();
    }
    if (!image) {
        eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(&hud, kAwardPath, -1, "", false);
        if (go) {
            go->transform().set_local_position(_awardHidePos);
            image = eng::Ref<eng::Image>(go->get<eng::Image>());
        }
    }
    if (!image) {
        // No image to fly: the box counts at once.
        count(*this);
        return;
    }
    try {
        if (auto awards = UtilResManager::PreviewAwardByAwardStr(AwardOf(index)); awards && !awards->empty() && awards->front()) {
            const std::string path = awards->front()->ImgPath.value_or("");
            // Only the part before the first semicolon is the sprite name: "a;b" gives "a".
            // Without a semicolon find returns npos and substr keeps the whole text.
            ZRResourcesHelper::LoadSpriteToImage(image.get(), kAwardAtlas, path.substr(0, path.find(';')));
        }
    } catch (const std::exception& e) {
        // A broken award text still lets the box fly to the counter.
        eng::log::error(std::string(kAwardTable) + " award of box " + std::to_string(index) + ": " + e.what());
    }
    eng::Transform& t = image->owner().transform();
    t.set_local_position({from.x, from.y, 0});
    // The weak pointer keeps a flight from holding the HUD alive. If the HUD is gone when the
    // image lands, nothing is counted or queued.
    std::weak_ptr<BattleFieldWorldBossUIController> weak = self;
    eng::tween::move_local(t, to, kAwardFlightTime)->on_complete([weak, image, count] {
        auto hudSelf = weak.lock();
        if (!hudSelf || IsNone(hudSelf)) return;
        if (image) {
            image->owner().transform().set_local_position(hudSelf->_awardHidePos);
            hudSelf->_flyAwardEff.push_back(image);
        }
        count(*hudSelf);
    });
}

void BattleFieldWorldBossUIController::ShowDamageEffect() {
    // Limits the coin effect to one hit in four. After a play the counter is 1; the next three
    // hits raise it to 4 without an effect, and the fourth finds 4 % 4 == 0 and plays again.
    if (_showEffCount % 4 != 0) {
        ++_showEffCount;
        return;
    }
    _showEffCount = 1;
    if (!_effParent) {
        _effParent = eng::SceneObject::create(kEffectParentName);
        _effParent->transform().set_position({0, 0, 0});
    }
    eng::Ref<eng::ParticleSystem> effect;
    while (!_effQueue.empty() && !effect) {
        effect = _effQueue.front();
        _effQueue.pop_front();
    }
    if (!effect) {
        eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(&_effParent->transform(), kCoinEffectPath);
        if (!go) return;
        // The particle child of this copy (the path starts at the copy itself).
        std::string_view path = kCoinParticlePath;
        const std::string_view root = path.substr(0, path.find('/'));
        // The path may begin with the copy's own name, and a search from the copy looks below it.
        // For a path "A/B" on a copy named "A" the search is for "B"; if that finds nothing, the
        // full path is tried.
        eng::Transform* particle = root == go->name() ? go->transform().find(path.substr(root.size() + 1)) : nullptr;
        if (!particle) particle = go->transform().find(path);
        auto* system = particle ? particle->owner().get<eng::ParticleSystem>() : nullptr;
        if (!system) {
            eng::log::error(std::string(kCoinEffectPath) + " has no particle effect at " + kCoinParticlePath);
            // The copy is useless without its particle system, so it is destroyed rather than left
            // under the effect parent.
            eng::destroy(*go);
            return;
        }
        effect = eng::Ref<eng::ParticleSystem>(system);
        effect->owner().transform().set_position(_awardHidePos);
    }
    effect->owner().transform().set_position(_bossCoinAnchorTransForm ? _bossCoinAnchorTransForm->position()
                                                                      : eng::Vec3{0, 0, 0});
    effect->play();
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // The effect returns to the queue only after its time is up, so a later hit cannot pull it
    // away mid-play; overlapping effects get copies of their own.
    ZRTimer::Delay(kCoinEffectTime, [weak, effect] {
        auto self = std::static_pointer_cast<BattleFieldWorldBossUIController>(weak.lock());
        if (!self || IsNone(self) || !effect) return;
        effect->owner().transform().set_position(self->_awardHidePos);
        self->_effQueue.push_back(effect);
    });
}

// ------------------------------------------------------------------ phases

void BattleFieldWorldBossUIController::PlayPrepareAnim() {
    BattleFieldUIController::PlayPrepareAnim();
    if (!bloodBar) return;
    // The bar's parent is moved, not the bar, so whatever else sits under that holder slides in
    // with it.
    eng::Transform* holder = bloodBar->owner().transform().parent();
    if (holder) eng::tween::move_local_y(*holder, 0, kBarSlideTime)->set_ease(eng::tween::Ease::OutBounce);
}

void BattleFieldWorldBossUIController::OnDispose() {
    if (_damageBarAnim) _damageBarAnim->kill();
    _damageBarAnim = nullptr;
    // Boxes and the effect parent are not created under the HUD, so they are destroyed here
    // explicitly. These boxes are dropped without an award flight, unlike in CollectNotClickBox.
    for (const auto& [index, box] : _notClickBoxDic)
        if (box && box->gameObject) eng::destroy(*box->gameObject);
    _notClickBoxDic.clear();
    if (_effParent) eng::destroy(*_effParent);
    _effParent = nullptr;
    _effQueue.clear();
    _flyAwardEff.clear();
}

void BattleFieldWorldBossUIController::OnBattleFinish(IParam* param) {
    // Boxes still waiting are opened for the player before the base handles the end of the battle.
    CollectNotClickBox();
    BattleFieldUIController::OnBattleFinish(param);
}

}  // namespace BattleLogic
