#pragma once
// The territory map of the starting map's era over the screen while a
// teleport moves the player between territories: on a first arrival the
// occupation and battle-flag sequences, then the face glides to the target
// territory and the map zooms out as the dialog closes. It also has an
// occupation mode (which reports the occupation) and an automatic next map.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/LogicCache.h"
#include "engine/routine.h"
#include "modes/TerritoryItemCtrl.h"
#include "ui/core/HotBaseDialog.h"

namespace eng {
class CanvasGroup;
class RawImage;
}  // namespace eng

class TerritoryAnimationDialogCtrl : public HotBaseDialog {
    ZR_CLASS(TerritoryAnimationDialogCtrl, HotBaseDialog, "TerritoryAnimationDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Territory/TerritoryAnimationDialog";
    static constexpr float kMoveSeconds = 2.0f;
    static constexpr float kAutoMoveSeconds = 1.0f;
    static constexpr float kAutoAfterSeconds = 0.6f;
    static constexpr float kZoom = 3.0f;
    static constexpr float kZoomSeconds = 0.5f;
    static constexpr float kFaceAbove = 50.0f;

    eng::Ref<eng::RawImage> TerritoryMapRawImg;
    eng::Ref<eng::SceneObject> ItemAnchor;
    eng::Ref<eng::SceneObject> TemplateAnchor;
    eng::Ref<eng::SceneObject> NetLineAnchor;
    eng::Ref<eng::SceneObject> CityAnchor;
    eng::Ref<eng::SceneObject> LockAnchor;
    eng::Ref<eng::SceneObject> CloudAnchor;
    eng::Ref<eng::CanvasGroup> ParentCanvasGroup;
    std::shared_ptr<TerritoryPlayerFaceItemCtrl> playerFaceCtrl;
    std::vector<std::shared_ptr<TerritoryItemCtrl>> lstTerritoryItemCtrl;
    std::shared_ptr<const LogicCache::RowMap> dicTerritorysConfig;
    int territoryCount = 0;
    bool showChangeMap = true;
    int targetMapId = 0;
    int curMapId = 0;
    bool autoChangeMap = false;
    std::function<void()> showFinishedCallback;
    std::string era;
    bool isFirst = false;

    std::vector<std::shared_ptr<TerritoryItemCtrl>> LstTerritoryItemCtrl() const { return lstTerritoryItemCtrl; }

    // The move from `curMapId`'s territory to `targetMapId`'s; none without
    // the template or its script.
    static std::shared_ptr<TerritoryAnimationDialogCtrl> ShowChangeMapAnmi(int curMapId, int targetMapId,
                                                                           std::function<void()> showFinishedCallback);
    void Init(bool showChangeMap, std::function<void()> showFinishedCallback, int curMapId, int targetMapId,
              bool autoChangeMap);

    // The reply's flags on every territory (None when unlisted); in occupation
    // mode the fight markers are then hidden.
    void RefreshTerritoryFlag(const eng::Json& reply);

protected:
    void OnDestroy();

private:
    void OnTerritoryInfo(const eng::Json& reply);
    void Close(bool callBackOnClose);
    eng::Routine Occupy();
    eng::Routine ShowPlayerMove();
    eng::Routine AutoChangeMap();
    // The face above the map, gliding to the target territory's city.
    void GlideFace(int mapId, float seconds, bool inOutCubic);
    void ZoomOutAndClose();
    // The era of the first territory row of `mapId`; none without a row.
    std::optional<std::string> EraOf(int mapId) const;
};
