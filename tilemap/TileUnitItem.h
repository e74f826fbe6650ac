#pragma once
// The view of one map unit on the shown map: the engine sprite that places it,
// one flow runner per flow of the unit, and the runner that is current (shown,
// stepped every frame, handed the unit's triggers). Every view chooses its
// current runner again after each flow ended anywhere on the map.
//
// Its sprite's clicks reach DoClick. The path finder's entry of the unit's tile
// follows the current runner's trigger. Overlays (MapItemUICtrl kinds) are
// created under the current runner's object and found again while active.
// A mission-tracking marker bobs over the unit when the mission footer names it.
#include <memory>
#include <string>
#include <vector>

#include "engine/delegate.h"
#include "engine/scene.h"
#include "flow/core/FlowBaseItem.h"
#include "flow/core/FlowTrigger.h"
#include "framework/HotGameObjectExt.h"
#include "tilemap/MapItemUICtrl.h"
#include "ui/core/UIBase.h"

class Flow;
struct TileUnit;
class ZRTMSprite;
class ZRTMSpriteImpl;

class TileUnitItem : public UIBase {
    ZR_CLASS(TileUnitItem, UIBase, "TileUnitItem")

public:
    const std::shared_ptr<TileUnit>& data() const { return _data; }
    // Empty, or -1 for the location, before a unit is bound.
    std::string uid() const;
    std::string ItemId() const;
    int location() const;
    ZRTMSpriteImpl* tmSprite() const;
    const std::vector<std::shared_ptr<FlowBaseItem>>& items() const { return items_; }
    // None while no runner's conditions hold.
    FlowBaseItem* current() const;
    FlowTrigger trigger() const;
    // The scene object of the current runner; none without one.
    eng::SceneObject* sprite() const;
    // The scene object of the current runner's content; none without one.
    eng::SceneObject* content() const;

    // Binds `unit` to this view: the sprite's draw order and tile, one runner
    // per flow from the flow's own template (handed this view, the flow and
    // its position), then Refresh.
    void BindTileUnit(std::shared_ptr<TileUnit> unit);
    // The first runner whose conditions hold becomes current (shown); Auto and
    // AutoOnce runners are handed their flow again. A view whose object is
    // gone or being torn down does nothing.
    void Refresh();
    // Starts the current runner's flow; nothing without one.
    void DoHandler();
    // A Click runner's flow starts; any other unit has the local player's
    // avatar walk to its tile (nothing without one). Either way the click is
    // reported to the analytics service ("click_NPC_or_building").
    void DoClick();
    // A runner for `flow` from the plain runner template, appended last; it
    // competes for current only at the next Refresh. None when the template
    // gives no runner (logged).
    std::shared_ptr<FlowBaseItem> AddFlow(std::shared_ptr<Flow> flow);

    // With this unit's uid: a new tracking marker, gone after 10 s; another
    // uid leaves the marker alone. Listens to TILEMAP_ON_UNIT_SELECTED while
    // the view's object is enabled.
    void Toggle(const std::string* uid);
    // Shows the tracking marker, made once and kept.
    void Select();
    void Deselect();
    // The tracking marker; none before one was made, or after it went.
    UIBase* check() const;

    // The first active overlay of kind T on the view or below it, or null.
    template <class T>
    std::shared_ptr<T> GetUI() const {
        return std::dynamic_pointer_cast<T>(FindUI(T::StaticClass()));
    }
    // Shows overlay T over the current runner, in front of its content,
    // creating it from `path` when none is active; null without a current
    // runner or when the template cannot be loaded.
    template <class T>
    std::shared_ptr<T> ShowUI(const std::string& path, eng::rt::Args data) {
        return std::dynamic_pointer_cast<T>(PlaceUI(T::StaticClass(), path, std::move(data), false));
    }
    // Like ShowUI, behind the runner's content.
    template <class T>
    void ShowBG(const std::string& path, eng::rt::Args data) {
        PlaceUI(T::StaticClass(), path, std::move(data), true);
    }
    // Hides and deactivates overlay T; the next ShowUI makes a fresh one.
    template <class T>
    void HideUI() {
        HideUI(T::StaticClass());
    }

    // The view is being torn down (its map goes): no runner shows again.
    bool Disposing() const;

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnUpdate(float deltaTime) override;
    void OnDispose() override;

private:
    void OnSpriteClick(ZRTMSprite* sprite);
    void OnEnable();
    void OnDisable();
    void BuildRunners();
    void MakeMarker();
    void SetPathFinderTrigger(FlowTrigger trigger) const;
    std::shared_ptr<MapItemUICtrl> FindUI(const eng::rt::TypeInfo& kind) const;
    std::shared_ptr<MapItemUICtrl> PlaceUI(const eng::rt::TypeInfo& kind, const std::string& path, eng::rt::Args data,
                                           bool behind);
    void HideUI(const eng::rt::TypeInfo& kind);

    std::shared_ptr<TileUnit> _data;
    std::vector<std::shared_ptr<FlowBaseItem>> items_;
    std::weak_ptr<FlowBaseItem> current_;
    eng::Delegate<void()> onCompleted_;
    std::weak_ptr<UIBase> check_;
    bool disposing_ = false;
};
