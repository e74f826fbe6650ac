/*
 * Sorts a loaded unit's nodes and renderers into lists by name, then works on those lists to hide
 * gear, tint the model and dissolve it at death. OnArmyLoadFinish has to run first: it takes the
 * unit's object, transform and model and fills the lists, which are empty before that. Effects
 * come from a pool and are held as refs that are tested before use. Death is spread over time:
 * PlayDeathView starts a timer, the timer swaps in dissolve materials, and OnUpdate raises their
 * threshold until the object is switched off.
 */
#include "battle/units/ArmyBaseView.h"

#include "battle/ArmyBaseModel.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/PooledFx.h"
#include "data/ZRResources.h"
#include "engine/line_renderer.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ObjectPoolManager.h"
#include "framework/TransformHelper.h"
#include "presentation/render/ModelEffects.h"

namespace BattleLogic {

namespace {

bool Has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

eng::Color Times(eng::Color c, eng::Color k) { return {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a}; }

}  // namespace

ArmyBaseView::~ArmyBaseView() { ZRTimer::Cancel(_deathTimer); }

// The first match wins and case counts. A name holding both "head" and "kui" is a helmet because
// "kui" is tested first, while a node named exactly "Bip01 Head" fits no rule.
const char* ArmyBaseView::PartOf(const std::string& name) {
    using N = AnchorNameDef;
    if (Has(name, N::DUN)) return "Dun";
    if (Has(name, N::JIAN) || Has(name, N::Qiang) || Has(name, N::Chui) || Has(name, N::ChangDao) ||
        Has(name, N::Dao))
        return "Weapons";
    // A name with "gongb" is no weapon and falls through to the later rules, so "gongb_flag" ends
    // up as "Back".
    if (Has(name, N::GONG) && !Has(name, "gongb")) return "Weapons";
    if (Has(name, N::KUI)) return "HeadKui";
    if (Has(name, N::HEAD)) return "HeadOrigin";
    if (Has(name, N::FLAG)) return "Back";
    return nullptr;
}

void ArmyBaseView::SortPart(eng::Transform& node) {
    const char* part = PartOf(node.owner().name());
    if (!part) return;
    const std::string p = part;
    auto& list = p == "Dun"       ? _dun
                 : p == "Weapons" ? _weapons
                 : p == "HeadKui" ? _headKui
                 : p == "HeadOrigin" ? _headOrigin
                                     : _back;
    list.emplace_back(node.owner());
}

// Goes one level deep: the node and its direct children, not its grandchildren. An anchor that is
// also a direct child of another anchor is listed twice, which only makes the hide methods set the
// same state again.
void ArmyBaseView::SortNodeAndChildren(eng::Transform& node) {
    SortPart(node);
    for (int i = 0; i < node.child_count(); ++i) SortPart(node.child(i));
}

ArmyServiceLocator* ArmyBaseView::Army() const {
    auto army = _army.lock();
    return IsNone(army) ? nullptr : army.get();
}

void ArmyBaseView::TakeUnit(const std::shared_ptr<ArmyServiceLocator>& army) {
    gameObject = army->gameObject;
    transform = army->transform;
    _army = army;
    _model = army->modelRef();
    // Without a model the factor is 0, which shrinks the unit to nothing.
    const float k = _model ? _model->ScaleFactor : 0.f;
    transform->set_local_scale(eng::Vec3{1, 1, 1} * k);
}

void ArmyBaseView::OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& army) {
    TakeUnit(army);
    eng::SceneObject& go = *gameObject;
    _glitterFX = HotGameObjectExt::RequireHotComponent<ModelGlitter>(go);
    _shadowFX = HotGameObjectExt::GetHotComponentInChildren<ShadowCtrl>(go);

    const auto renderers = go.get_all_in_children<eng::Renderer>();
    for (auto* r : renderers) {
        const auto& mats = r->shared_materials;
        // The first material alone decides whether a renderer can be tinted. One that fails here
        // still enters _renderersCache below, so it takes part in the dissolve.
        if (!mats.empty() && mats.front() && mats.front()->has_color("_Color")) _renders.emplace_back(r);
    }

    using N = AnchorNameDef;
    eng::Transform& root = *transform;
    eng::Transform* head = TransformHelper::FindChildContainsNameRecursive(root, N::HEAD_ANCHOR);
    eng::Transform* left = TransformHelper::FindChildContainsNameRecursive(root, N::LEFT_HAND);
    eng::Transform* right = TransformHelper::FindChildContainsNameRecursive(root, N::RIGHT_HAND);
    eng::Transform* spine = TransformHelper::FindChildContainsNameRecursive(root, N::BackNodeName);
    eng::Transform* heroHead = TransformHelper::FindChildContainsNameRecursive(root, N::HERO_HEAD_ANCHOR);
    _leftHandAnchor = left;
    for (eng::Transform* node : {head, left, right, spine, heroHead})
        if (node) SortNodeAndChildren(*node);

    for (auto* r : renderers) {
        _renderersCache.emplace_back(r);
        const std::string& name = r->owner().name();
        if (name.starts_with(N::BODY_ANCHOR) || name.starts_with(N::BODY_ARMY_ANCHOR)) _body.emplace_back(r->owner());
    }
}

void ArmyBaseView::HideShield() {
    for (auto& o : _dun)
        if (o) o->set_active(false);
}

void ArmyBaseView::HideWeapon() {
    for (auto& o : _weapons)
        if (o) o->set_active(false);
}

// Swaps two lists in one go, so the bare head appears as the helmet disappears.
void ArmyBaseView::HideHelmet() {
    for (auto& o : _headKui)
        if (o) o->set_active(false);
    for (auto& o : _headOrigin)
        if (o) o->set_active(true);
}

// The tint multiplies the current colour, so grey and normal calls have to alternate: 0.8 becomes
// 0.4 when greyed and 0.8 again when restored, but a second grey call would give 0.2. Alpha is
// multiplied by 1 and stays.
void ArmyBaseView::SetGrayView(bool isGray) {
    grayed = isGray;
    const eng::Color k = isGray ? grayColor : normalColor;
    for (auto& r : _renders) {
        auto* renderer = r.get();
        if (!renderer) continue;
        for (auto* m : renderer->materials()) m->set_color("_Color", Times(m->get_color("_Color"), k));
    }
}

void ArmyBaseView::PlayGlitterFx() {
    if (!IsNone(_glitterFX)) _glitterFX->Play();
}

eng::Transform* ArmyBaseView::FootAnchor() const {
    return _model ? _model->BuffFootAnchor() : transform.get();
}

// The flag turns repeated calls into no-ops until HideChongfengFX clears it. The pooled object is
// kept while hidden, so a later call only reactivates it and resets its rotation.
void ArmyBaseView::PlayChongfengFx() {
    if (_hasChongfengFx) return;
    _hasChongfengFx = true;
    if (auto* fx = _chongfengFX.get()) {
        fx->set_active(true);
        fx->transform().set_local_rotation(eng::Quat{});
        return;
    }
    _chongfengFX = PooledFx(kChongfengFx);
    if (auto* fx = _chongfengFX.get()) PlaceFxUnder(*fx, FootAnchor(), {0, 1, 0.6f}, {1, 1, 1});
}

void ArmyBaseView::HideChongfengFX() {
    _hasChongfengFx = false;
    if (auto* fx = _chongfengFX.get()) fx->set_active(false);
}

// The ref is overwritten here, so RecycleFlashFX belongs between two flashes to return the earlier
// object to the pool.
void ArmyBaseView::CreateFlashFX(eng::Vec3 start, eng::Vec3 end) {
    _flashFX = PooledFx(kFlashFx);
    auto* fx = _flashFX.get();
    if (!fx) return;
    fx->transform().set_parent(transform.get());
    if (auto* line = fx->get_in_children<eng::LineRenderer>()) line->set_positions({start, end});
}

void ArmyBaseView::RecycleFlashFX() {
    if (_flashFX) ObjectPoolManager::DestroyPooled(_flashFX);
    // Clearing the ref makes a second recycle do nothing.
    _flashFX = {};
}

void ArmyBaseView::PlayShieldBreakFX() {
    auto fx = PooledFx(kShieldBreakFx);
    if (!fx) return;
    fx->transform().set_parent(_leftHandAnchor.get());
    fx->transform().set_local_position({0, 0, 0});
    ObjectPoolManager::DestroyPooled(fx, kShieldBreakLife);
}

// Army1 gets the blue ring; other factions, and a unit without a model, get the red one.
void ArmyBaseView::CreateIndicator() {
    const bool blue = _model && _model->Faction == CardFaction::Army1;
    auto tpl = ZRResources::Load<eng::SceneObject>(blue ? kBlueIndicator : kRedIndicator);
    if (!tpl) return;
    auto ind = eng::instantiate(*tpl, FootAnchor());
    if (!ind) return;
    ind->transform().set_local_position({0, 0, 0});
    ind->transform().set_local_scale({1, 1, 1});
}

void ArmyBaseView::PlayDeathView() {
    ArmyServiceLocator* army = Army();
    if (!gameObject || !gameObject->active_in_hierarchy()) return;
    if (!IsNone(_shadowFX)) _shadowFX->Hide();
    // The callback holds a weak reference, so the timer does not keep the view alive; the
    // destructor also cancels it.
    std::weak_ptr<ArmyBaseView> weak = weak_from_this();
    _deathTimer = ZRTimer::Delay(
        kDeathWait,
        [weak] {
            if (auto self = weak.lock()) self->StartDissolve();
        },
        false, army);
}

void ArmyBaseView::StartDissolve() {
    auto dead = ZRResources::Load<eng::Material>(kDeadMaterial);
    // If the material cannot be loaded the list stays empty, yet the flag is still set, so
    // OnUpdate runs its course and switches the object off.
    _deadMats = dead ? ChangeDeadMaterial(*dead) : std::vector<std::shared_ptr<eng::Material>>{};
    _isPlayDeadEffect = true;
}

std::vector<std::shared_ptr<eng::Material>> ArmyBaseView::ChangeDeadMaterial(const eng::Material& deadMaterial) {
    std::vector<std::shared_ptr<eng::Material>> copies;
    for (auto& ref : _renderersCache) {
        auto* r = ref.get();
        if (!r) continue;
        // One copy per renderer, because each has to carry that renderer's own main texture.
        auto copy = std::make_shared<eng::Material>(deadMaterial);
        const auto& own = r->shared_materials;
        if (!own.empty() && own.front()) copy->main_texture = own.front()->main_texture;
        // Every slot gets the same copy, and a renderer with no materials gets one slot. The slots
        // hold plain refs, so the returned list must outlive their use.
        r->shared_materials.assign(own.size() ? own.size() : 1, eng::Ref<eng::Material>(copy.get()));
        copies.push_back(std::move(copy));
    }
    return copies;
}

void ArmyBaseView::OnUpdate(float dt) {
    if (!_isPlayDeadEffect) return;
    if (_threshold < 1) {
        // The threshold rises by 2 a second, so the dissolve takes about half a second. With dt
        // 0.25 it reaches 0.5, then 1, and the third update switches the object off.
        _threshold += 2 * dt;
        for (auto& m : _deadMats) m->set_float("_Threshold", _threshold);
        return;
    }
    _isPlayDeadEffect = false;
    if (gameObject) gameObject->set_active(false);
    // Released after the object is off, since the renderers still refer to these copies.
    _deadMats.clear();
}

// The path without timer or dissolve: the unit is sunk by 5 and switched off within the call.
void ArmyBaseView::PlayDeathViewImmediately() {
    if (!gameObject || !gameObject->active_in_hierarchy()) return;
    if (!IsNone(_shadowFX)) _shadowFX->Hide();
    eng::Vec3 p = transform->position();
    p.y -= 5;
    transform->set_position(p);
    HideShield();
    HideWeapon();
    gameObject->set_active(false);
}

void ArmyBaseView::SetStealthView(bool isStealth) {
    if (IsNone(_modelRenderFX)) return;
    if (!isStealth) {
        _modelRenderFX->ChangeRenderMode(RenderType::DEFAULT);
        return;
    }
    const bool own = _model && _model->Faction == CardFaction::Army1;
    _modelRenderFX->ChangeRenderMode(own ? RenderType::STEALTH_BLUE : RenderType::STEALTH_RED);
}

void HeroView::PlayDeathView() {
    ArmyBaseView::PlayDeathView();
    auto fx = PooledFx(kDeathFx);
    if (!fx) return;
    PlaceFxUnder(*fx, FootAnchor(), {0, 4, 0}, {2, 2, 2});
    ObjectPoolManager::DestroyPooled(fx, kDeathFxLife);
}

// Skips the sorting and renderer collection of the base class, so hiding, greying and glitter find
// nothing to act on.
void MountView::OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& army) { TakeUnit(army); }

}  // namespace BattleLogic
