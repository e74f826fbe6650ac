/*
 * Keeps the badges and backgrounds of museum elements on a map in step with the museum module.
 * Each element subscribes to the module's events in its creation hook through weak handles, keeps
 * a weak pointer to the module it subscribed to, and unsubscribes from that one at disposal. An
 * event only triggers a new reading of the module's state; its arguments are not used. The item
 * element stays blank until the flow runner above it binds an id found from the picture's name,
 * while the master element also polls on a timer.
 */
#include "modes/collection/museum/screens/MuseumMapElements.h"

#include <fmt/format.h>

#include <optional>

#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "flow/FlowItem.h"
#include "flow/core/Flow.h"
#include "framework/HotGameObjectExt.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"
#include "framework/ZRTimer.h"
#include "modes/collection/museum/screens/MuseumAnimalScreens.h"
#include "modes/collection/museum/screens/MuseumDialog.h"
#include "modes/collection/museum/screens/MuseumItemScreens.h"
#include "tilemap/TileUnitItem.h"

namespace {

// The picture's "{0}_{1}_{2}"; none with fewer parts.
std::optional<std::string> MuseumMapPictureKey(const std::string& pictureName) {
    // "a_b_c_d" gives "a_b_c", while "a_b" has only two parts and gives none.
    const auto parts = HotHelper::Split(pictureName, '_');
    if (parts.size() < 3) return std::nullopt;
    return fmt::format("{}_{}_{}", parts[0], parts[1], parts[2]);
}

// A template without a badge is accepted. Hiding it here matters because some later paths leave
// the badge untouched.
void MuseumMapBadgeSetUp(const eng::Ref<eng::SceneObject>& badge, float scale) {
    if (!badge) return;
    badge->transform().set_local_scale({scale, scale, scale});
    badge->set_active(false);
}

}  // namespace

// ---------------------------------------------------------------- Museum

void Museum::RegisterMembers(eng::rt::ClassBuilder<Museum>& c) {
    c.field("bg", &Museum::bg);
    c.field("redPoint", &Museum::redPoint);
    // The first bind argument lands in `id`, so Bind has to run before Refresh can find an item.
    UIParamAttribute::Mark(0, &Museum::id, "id");
}

// A linear search through the module's list. A name with too few parts, or no loaded module, also
// ends in "", which Refresh treats as not bound.
std::string Museum::ItemOfPicture(const std::string& pictureName) {
    const auto key = MuseumMapPictureKey(pictureName);
    const auto module = museum_screens::Module();
    if (!key || !module) return {};
    for (const auto& info : module->GetStaticMuseumInfoList())
        if (info->icon == *key) return info->id;
    return {};
}

void Museum::OnCreate() {
    TileElement::OnCreate();
    MuseumMapBadgeSetUp(redPoint, kBadgeScale);
    // The module's event can outlive this element, so the handler holds it weakly. The IsNone test
    // covers an object that is already destroyed while a shared pointer still keeps its memory.
    auto weak = museum_screens::WeakOf(this);
    upgrade_ = decltype(upgrade_)([weak](const MuseumItemData& data, const MuseumInfo& info) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->Upgrade(data, info);
    });
    if (auto module = museum_screens::Module()) {
        module->museumItemUpgrade += upgrade_;
        // Remembered so that OnDispose unsubscribes from this very module instead of looking one
        // up again.
        museum_ = module;
    }
    std::string found;
    // The second child carries the picture, and its object name is the only link to the item; with
    // fewer children `found` stays empty.
    if (transform && transform->child_count() > 1) found = ItemOfPicture(transform->child(1).owner().name());
    auto runner = gameObject ? HotGameObjectExt::GetHotComponentInParent<FlowItem>(*gameObject, false) : nullptr;
    if (!runner) return;
    std::weak_ptr<FlowItem> weakRunner = runner;
    // The runner stores this callback, so capturing it strongly would make it own itself. The id
    // is copied, and the bind goes to whatever content the runner has when the state changes.
    runner->onMuseumStateChange = [weakRunner, found] {
        auto r = weakRunner.lock();
        if (!r || IsNone(r)) return;
        if (UIBase* content = r->content()) content->Bind(eng::rt::Args{found});
    };
}

void Museum::OnBind() { Refresh(); }

void Museum::OnEnable() {
    // The first enabling comes before the binding: nothing to show yet.
    Refresh();
}

void Museum::OnDispose() {
    if (auto module = museum_.lock()) module->museumItemUpgrade -= upgrade_;
    museum_.reset();
}

void Museum::Refresh() {
    // OnEnable can come here before any binding, so an empty id is normal and is not logged,
    // unlike an id without a row.
    if (id.empty()) return;
    const auto module = museum_screens::Module();
    const auto info = module ? module->GetMuseum(id) : nullptr;
    if (!info) {
        eng::log::warning("Museum: no museum item " + id);
        return;
    }
    // The rarity picks the sprite by suffix: rarity 3 loads "collection_icon_map_bg3".
    if (bg) ZRResourcesHelper::LoadSpriteToImage(bg.get(), kAtlas, kBackground + std::to_string(info->rarity));
    ShowBadge();
}

void Museum::ShowBadge() {
    const auto module = museum_screens::Module();
    if (!redPoint || !module) return;
    const auto data = module->GetData(id);
    const auto info = module->GetMuseum(id);
    // A not-activated item keeps the badge as it is: hidden since creation.
    if (!data || !info) return;
    // At the top level the first test already fails, so level 5 of 5 hides the badge without
    // asking the module.
    redPoint->set_active(data->level < info->maxlevel && module->CheckRedPoint(data.get(), *info));
}

// The event may concern another item; the badge is still tested for this element's own id.
void Museum::Upgrade(const MuseumItemData&, const MuseumInfo&) {
    if (id.empty()) return;
    ShowBadge();
}

// ---------------------------------------------------------------- MuseumMaster

void MuseumMaster::RegisterMembers(eng::rt::ClassBuilder<MuseumMaster>& c) { c.field("redPoint", &MuseumMaster::redPoint); }

void MuseumMaster::OnCreate() {
    TileElement::OnCreate();
    MuseumMapBadgeSetUp(redPoint, kBadgeScale);
    auto weak = museum_screens::WeakOf(this);
    upgrade_ = decltype(upgrade_)([weak](const MuseumItemData& data, const MuseumInfo& info) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->Upgrade(data, info);
    });
    // Items and animals have separate events with different argument types, so each needs its own
    // handler, and OnDispose must remove both.
    animalUpgrade_ = decltype(animalUpgrade_)([weak](const MuseumAnimalData& data, const MuseumAnimalInfo& info) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->animalUpgrade(data, info);
    });
    if (auto module = museum_screens::Module()) {
        module->museumItemUpgrade += upgrade_;
        module->animalUpgrade += animalUpgrade_;
        museum_ = module;
    }
    // Sets the badge at once instead of leaving it hidden until the first delay has passed.
    RefreshRedPoint();
}

void MuseumMaster::OnUpdate(float) {
    // `running` allows one pending delay at a time; without it every frame would start another
    // timer.
    if (running) return;
    running = true;
    auto weak = museum_screens::WeakOf(this);
    // Bound to the element: it ends with it.
    ZRTimer::Delay(
        kRefreshSeconds,
        [weak] {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            self->RefreshRedPoint();
            // Reopens the gate: the next update starts the next delay, which is what makes the
            // one-shot timer repeat.
            self->running = false;
        },
        false, this);
}

void MuseumMaster::OnDispose() {
    if (auto module = museum_.lock()) {
        module->museumItemUpgrade -= upgrade_;
        module->animalUpgrade -= animalUpgrade_;
    }
    museum_.reset();
}

// The animals are only tested when no item already calls for the badge.
void MuseumMaster::RefreshRedPoint() {
    if (redPoint)
        redPoint->set_active(MuseumDialog::CheckMuseumRedPoint() || MuseumDialog::CheckMuseumAnimalRedPoint());
}

void MuseumMaster::Upgrade(const MuseumItemData&, const MuseumInfo&) { RefreshRedPoint(); }

void MuseumMaster::animalUpgrade(const MuseumAnimalData&, const MuseumAnimalInfo&) { RefreshRedPoint(); }

// ---------------------------------------------------------------- Animal

void Animal::RegisterMembers(eng::rt::ClassBuilder<Animal>& c) { c.field("RedPoint", &Animal::RedPoint); }

// Listens to two sources, the module's upgrade event and the static activation event of the animal
// entries; both end in Check.
void Animal::OnCreate() {
    auto weak = museum_screens::WeakOf(this);
    animalUpgrade_ = decltype(animalUpgrade_)([weak](const MuseumAnimalData& data, const MuseumAnimalInfo& info) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->CheckAnimalUpgrade(data, info);
    });
    activation_ = BattleLogic::Event<>::Handler([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->CheckAnimalActivition();
    });
    if (auto module = museum_screens::Module()) {
        module->animalUpgrade += animalUpgrade_;
        museum_ = module;
    }
    // This event does not belong to the module, so it is joined even when no module is loaded, and
    // OnDispose leaves it regardless of the module.
    MuseumAnimalItemCtrl::onAnmialActivition().AddListener(activation_);
}

void Animal::OnBind() { Check(); }

void Animal::OnDispose() {
    if (auto module = museum_.lock()) module->animalUpgrade -= animalUpgrade_;
    museum_.reset();
    MuseumAnimalItemCtrl::onAnmialActivition().RemoveListener(activation_);
}

void Animal::Check() {
    const auto module = museum_screens::Module();
    // Without a module the badge is hidden rather than left as it was.
    if (RedPoint) RedPoint->set_active(module && module->AnimalRedPoint());
}

void Animal::CheckAnimalUpgrade(const MuseumAnimalData&, const MuseumAnimalInfo&) { Check(); }

void Animal::CheckAnimalActivition() { Check(); }

// ---------------------------------------------------------------- MuseumFlowItem

void MuseumFlowItem::RegisterMembers(eng::rt::ClassBuilder<MuseumFlowItem>&) {
    // The positions match the parameter order of SetParams, so binding with (unit, flow, index)
    // fills the same three fields.
    UIParamAttribute::Mark(0, &MuseumFlowItem::_unit, "_unit", UIParamAccess::Protected);
    UIParamAttribute::Mark(1, &MuseumFlowItem::_flow, "_flow", UIParamAccess::Protected);
    UIParamAttribute::Mark(2, &MuseumFlowItem::_index, "_index", UIParamAccess::Protected);
}

void MuseumFlowItem::SetParams(TileUnitItem* unit, std::shared_ptr<Flow> flow, int index) {
    // The raw pointer is turned into a handle through the unit's own shared ownership, so the unit
    // must already be held by a shared pointer. A null unit gives an empty handle.
    _unit = unit ? Hot<TileUnitItem>(std::static_pointer_cast<TileUnitItem>(unit->shared_from_this())) : Hot<TileUnitItem>();
    _flow = std::move(flow);
    _index = index;
}

// Reads `_flow`, so the parameters must be set first; without a flow or an "id" entry the id is
// empty.
void MuseumFlowItem::OnInit() { id = _flow ? LogicUtils::TryGetString(_flow->extra, "id", "") : std::string(); }

void RegisterMuseumMapClasses() {
    eng::rt::register_class<Museum>();
    eng::rt::register_class<MuseumMaster>();
    eng::rt::register_class<Animal>();
    eng::rt::register_class<MuseumFlowItem>();
}
