#pragma once
// The big-world adventure map ("Adventure"): asks the server for the record of
// one map, hands it to the one map dialog, and once the dialog has loaded it
// shows the footer, lifts the black cover, closes a finished battle and runs
// the tutorial hooks. Other screens reach a map tile through the static
// JumpToAdvMapTile, which asks the server first whether the map is open.
#include <memory>
#include <string>
#include <vector>

#include "engine/delegate.h"
#include "engine/reflect.h"
#include "engine/routine.h"
#include "engine/tween/tween.h"
#include "player/AdvPlayerData.h"
#include "tilemap/TilemapData.h"
#include "ui/core/UIView.h"
#include "ui/bindings/generated/Adventure.h"

class DiscoveryButton;
class DiscoveryDialog;

class AdventureView : public UIView {
    ZR_CLASS(AdventureView, UIView, "AdventureView")

public:
    static constexpr const char* Command = "Adventure";
    static constexpr const char* kMapDataCmd = "main.logic_adventure.on_getAdvMapData";
    static constexpr const char* kOpenStateCmd = "main.logic_territory.on_checkAdvMapOpenState";

    // The discovery button of the scene last entered.
    static Hot<DiscoveryButton>& button();

    std::shared_ptr<::DiscoveryDialog> DiscoveryDialog;
    std::shared_ptr<UIWrapper::UIWrapper_AdventureScene> wrapper;
    std::shared_ptr<TilemapData> curMapData = std::make_shared<TilemapData>();
    int currentMapId = 0;
    std::string teleporterTileId;
    AdvPlayerData localPlayerData;
    bool enterGame = false;
    const std::vector<int> hideTaskDialogMapIdList{189, 188, 187};
    std::string maskId;
    eng::tween::TweenPtr _mapNameFadeoutTween;
    eng::Ref<eng::SceneObject> goBlackMask;

    // Shows `mapId` in the open view: the same map is shown again (then the
    // "JumpMapDialog" point), another one is asked for and the navigation
    // record rewritten. `mapLoadFinished` runs at the end of the call.
    void ShowAdventureMap(int mapId, const std::string& teleporterTargetTileId, std::function<void()> mapLoadFinished);
    // A black cover with its own canvas (order 100) over the scene until the
    // next map has loaded.
    void ShowBlackMask();

    // The map's open state first; then a walk, a cloud-covered map change or
    // a forward, or a toast saying why the map is closed.
    static void JumpToAdvMapTile(const std::string& mapId, const std::string& tileId);

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnExit(Done callback) override;
    void OnHide() override;

private:
    // `done` after a good reply; `failed` after an error or a malformed reply,
    // once the cover is gone and the error toasted.
    void GetAdvMapData(std::function<void()> done, std::function<void()> failed);
    void OnMapData(const eng::Json& reply);
    void OnMapDataFailed(const std::string& error);
    // The map dialog could not read or build the map (it logged why).
    void OnMapLoadFailed(const std::string& error);
    // No map will come: the cover goes, the mask is released, the error toasted.
    void GiveUpTheMap(const std::string& error);
    void RefreshAdvSceneUI(std::function<void()> cb);
    void OnMapLoaded();
    static eng::Routine PlayEnterEffect(std::weak_ptr<AdventureView> self);
    std::weak_ptr<AdventureView> Self();
    eng::Ref<eng::SceneObject> SceneObject() const;
    eng::Ref<eng::SceneObject> TopContainer() const;
    void FinishMask();
    // The map request of this entry failed: no map will close a mask.
    bool mapDataFailed_ = false;
    // Heard from the map dialog while the view is entered.
    using LoadFailed = eng::Delegate<void(const std::string&)>;
    LoadFailed loadFailed_;
};
