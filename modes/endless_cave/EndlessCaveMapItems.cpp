/*
 * Puts the shop and award-book units of the map on screen and runs their flows. SetParams stores
 * what the unit hands over, OnShown reveals the object and places a label over its picture, and
 * Begin opens the matching screen and ends the flow in the same call. The book also listens to the
 * cave module's award event from OnInit until OnDispose. Both that event and OnShown run
 * RefreshShow, which adds or removes the badge to match the award entries.
 */
#include "modes/endless_cave/EndlessCaveMapItems.h"

#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "flow/core/Flow.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "modes/endless_cave/EndlessCaveAwardBookDialog.h"
#include "modes/endless_cave/EndlessCaveModule.h"
#include "tilemap/TileUnitItem.h"
#include "ui/bindings/generated/Tilemap.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

void EndlessCaveLabelledFlowItem::RegisterMembers(eng::rt::ClassBuilder<EndlessCaveLabelledFlowItem>& c) {
    (void)c;
    // The numbers follow the argument order of SetParams: unit, flow, index.
    UIParamAttribute::Mark(0, &EndlessCaveLabelledFlowItem::_unit, "_unit", UIParamAccess::Protected);
    UIParamAttribute::Mark(1, &EndlessCaveLabelledFlowItem::_flow, "_flow", UIParamAccess::Protected);
    UIParamAttribute::Mark(2, &EndlessCaveLabelledFlowItem::_index, "_index", UIParamAccess::Protected);
}

void EndlessCaveLabelledFlowItem::SetParams(TileUnitItem* unit, std::shared_ptr<Flow> flow, int index) {
    // shared_from_this needs a unit that a shared_ptr already owns; a null unit leaves an empty
    // handle.
    _unit = unit ? Hot<TileUnitItem>(std::static_pointer_cast<TileUnitItem>(unit->shared_from_this()))
                 : Hot<TileUnitItem>();
    _flow = std::move(flow);
    _index = index;
}

void EndlessCaveLabelledFlowItem::OnShown() {
    if (!gameObject || !transform) return;
    // The unit made its runners hidden.
    gameObject->set_active(true);
    // A later show keeps the one label.
    if (!label || IsNone(label)) label = UIUtils::CreateUIElement(transform.get(), kNameUI);
    // Set on every show, so a kept label gets its text again.
    if (label) label->set_title(LANG(LabelTextId()));
    eng::Image* image = gameObject->get_in_children<eng::Image>(true);
    if (!image) {
        eng::log::error("endless cave map item: no image under " + gameObject->name());
        return;
    }
    set_content(HotGameObjectExt::RequireHotComponent<UIBase>(image->owner()));
    eng::LayoutRect* imageRect = eng::LayoutRect::of(image->owner());
    // Half the picture's height plus 20: a picture 100 high puts the label at y 70.
    if (label && label->rectTransform() && imageRect)
        label->rectTransform()->set_anchored_position({0, imageRect->rect().height * 0.5f + 20});
}

void EndlessCaveShopFlowItem::RegisterMembers(eng::rt::ClassBuilder<EndlessCaveShopFlowItem>& c) { (void)c; }

void EndlessCaveShopFlowItem::Begin() {
    UIRoot::Forward("Shop", eng::Json{{"shopId", kShopId}});
    End();
}

void EndlessCaveBookFlowItem::RegisterMembers(eng::rt::ClassBuilder<EndlessCaveBookFlowItem>& c) { (void)c; }

void EndlessCaveBookFlowItem::OnInit() {
    // Show runs this again while there is no content: the event is listened to once.
    if (listening) return;
    auto cave = Modules::EndlessCaveModule();
    // listening stays false without a module, so a later OnInit can still register.
    if (!cave) return;
    listening = true;
    // Held weakly and remembered, so OnDispose unregisters from the very module used here without
    // keeping it alive.
    listened = cave;
    cave->OnFloorAwardUpdate.AddListener(BattleLogic::Event<>::Handler::bind(this, &EndlessCaveBookFlowItem::RefreshShow));
}

void EndlessCaveBookFlowItem::OnShown() {
    EndlessCaveLabelledFlowItem::OnShown();
    // The event tells of later changes only; the badge for the present state is set here.
    RefreshShow();
}

void EndlessCaveBookFlowItem::OnDispose() {
    if (auto cave = listened.lock())
        cave->OnFloorAwardUpdate.RemoveListener(
            BattleLogic::Event<>::Handler::bind(this, &EndlessCaveBookFlowItem::RefreshShow));
    // Clearing both lets a later OnInit register again.
    listened.reset();
    listening = false;
    EndlessCaveLabelledFlowItem::OnDispose();
}

void EndlessCaveBookFlowItem::Begin() {
    EndlessCaveAwardBookDialog::Show();
    End();
}

void EndlessCaveBookFlowItem::RefreshShow() {
    if (!transform) return;
    bool claimable = false;
    // With no module nothing is claimable, and a badge still shown is removed below.
    if (auto cave = Modules::EndlessCaveModule())
        for (const auto& entry : cave->FloorAwardDataList())
            if (entry && !entry->IsReceived() && entry->IsBossKilled()) claimable = true;
    const bool shown = missionUI && !IsNone(missionUI);
    if (claimable && !shown) {
        eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(transform.get(), kMissionUI);
        if (!go) return;
        missionUI = HotGameObjectExt::RequireHotComponent<UIBase>(*go);
        auto wrapper = UIWrapper::UIWrapper_MissionUI::BindValue(*go);
        eng::LayoutRect* own = eng::LayoutRect::of(*gameObject);
        // With a unit 100 high the badge sits at y 130; without a layout rect it sits at 80.
        if (eng::LayoutRect* r = missionUI->rectTransform())
            r->set_anchored_position({0, (own ? own->rect().height * 0.5f : 0) + 80});
        if (wrapper && wrapper->icon != nullptr && wrapper->icon->transform)
            eng::tween::move_local_y(*wrapper->icon->transform, 20, 1)->set_loops(-1);
    } else if (!claimable && shown) {
        if (missionUI->gameObject) eng::destroy(*missionUI->gameObject);
        // Cleared so that the next claimable award makes a new badge.
        missionUI = nullptr;
    }
}
