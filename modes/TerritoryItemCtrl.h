#pragma once
// One territory of a territory map and its parts. The territory's object sits
// under the map's item anchor; each part (region, border line, city, cloud)
// sits under the anchor of its layer, so all parts of one kind stack together
// whatever the order of the territories. A click on any part reaches the
// territory's OnClick.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/HotBehaviour.h"
#include "modes/TerritoryHelper.h"
#include "modes/territory/TerritoryData.h"

namespace eng {
class Image;
class RawImage;
class Text;
class CanvasGroup;
}  // namespace eng

// What every part control shares: its template under the part's anchor and
// the click the template's button sends to OnClick.
class TerritoryPartCtrl : public HotBehaviour {
    ZR_CLASS(TerritoryPartCtrl, HotBehaviour, "TerritoryPartCtrl")

public:
    using Click = std::function<void()>;
    void Init(Click clickCallBack) { _clickBack = std::move(clickCallBack); }
    void OnClick() {
        if (_clickBack) _clickBack();
    }

protected:
    // An instance of `path` under `parent` (zero size and place, unit scale)
    // and its T, initialised with the click; none when either is missing.
    template <class T>
    static std::shared_ptr<T> ShowPart(eng::Transform* parent, const std::string& path, Click click);
    // The part's own rectangle stretched over the normalised rectangle "x,y;x,y".
    void Stretch(const std::string& minPoint, const std::string& maxPoint);
    // The part's anchors both at the normalised point "x,y".
    void Pin(const std::string& point);
    Click _clickBack;
};

class TerritoryTemplateItemCtrl : public TerritoryPartCtrl {
    ZR_CLASS(TerritoryTemplateItemCtrl, TerritoryPartCtrl, "TerritoryTemplateItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Territory/TerritoryTemplateItem";
    eng::Ref<eng::Image> TemplateImg;
    static std::shared_ptr<TerritoryTemplateItemCtrl> Show(eng::Transform* parent, Click clickCallBack);
    void RefreshItem(const std::string& img, const std::string& position, const std::string& color);
};

class TerritoryNetLineItemCtrl : public TerritoryPartCtrl {
    ZR_CLASS(TerritoryNetLineItemCtrl, TerritoryPartCtrl, "TerritoryNetLineItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Territory/TerritoryNetLineItem";
    eng::Ref<eng::Image> imgNetLine;
    static std::shared_ptr<TerritoryNetLineItemCtrl> Show(eng::Transform* parent, Click clickCallBack);
    void RefreshItem(const std::string& img, const std::string& position);
};

class TerritoryCityItemCtrl : public TerritoryPartCtrl {
    ZR_CLASS(TerritoryCityItemCtrl, TerritoryPartCtrl, "TerritoryCityItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Territory/TerritoryCityItem";
    static constexpr const char* kJiaoZhan = "ef_ui_jiaozhan";
    eng::Ref<eng::Image> CityImg;
    // The fight marker; its canvas group's alpha is what the screens fade.
    eng::Ref<eng::Image> FightImg;
    eng::Ref<eng::Text> TerritoryName;
    eng::Ref<eng::Image> TrainPointMarkImg;
    eng::Ref<eng::Image> MainLineArrowImg;
    std::shared_ptr<TerritoryItemData> territoryItemData;
    bool _showedJZ = false;

    static std::shared_ptr<TerritoryCityItemCtrl> Show(eng::Transform* parent, Click clickCallBack);
    void RefreshItem(const std::shared_ptr<TerritoryItemData>& data);
    // The crossed swords over the fight marker, once.
    void ShowJiaoZhan();
    // The conquered badge has no look of its own.
    void RefreshBadge(bool) {}
    eng::CanvasGroup* FightGroup() const;
};

class TerritoryCloudItemCtrl : public TerritoryPartCtrl {
    ZR_CLASS(TerritoryCloudItemCtrl, TerritoryPartCtrl, "TerritoryCloudItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Territory/TerritoryCloudItem";
    eng::Ref<eng::RawImage> imgCloud;
    static std::shared_ptr<TerritoryCloudItemCtrl> Show(eng::Transform* parent, Click clickCallBack);
    void RefreshItem(const std::string& img, const std::string& position, const std::string& size);
    // Off when there is no cloud image; otherwise left as it is.
    void SetVisible(const std::string& imgName);
};

class TerritoryPlayerFaceItemCtrl : public TerritoryPartCtrl {
    ZR_CLASS(TerritoryPlayerFaceItemCtrl, TerritoryPartCtrl, "TerritoryPlayerFaceItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Territory/TerritoryPlayerFaceItem";
    static constexpr float kRaise = 50;
    eng::Ref<eng::RawImage> PlayerFace;
    // Also loads the local player's head; the face then stands 50 units up.
    static std::shared_ptr<TerritoryPlayerFaceItemCtrl> Show(eng::Transform* parent, Click clickCallBack);
};

class TerritoryLockItemCtrl : public TerritoryPartCtrl {
    ZR_CLASS(TerritoryLockItemCtrl, TerritoryPartCtrl, "TerritoryLockItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Territory/TerritoryLockItem";
    eng::Ref<eng::Image> LockImg;
    static std::shared_ptr<TerritoryLockItemCtrl> Show(eng::Transform* parent, Click clickCallBack);
    // The local position (x, y, 0) of "x,y".
    void RefreshItem(const std::string& positionInfo);
};

class TerritoryItemCtrl : public HotBehaviour {
    ZR_CLASS(TerritoryItemCtrl, HotBehaviour, "TerritoryItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Territory/TerritoryItem";
    // The adventure map of the training ground (train point "1001").
    static constexpr int32_t kTrainingGroundMapId = 1001;
    static constexpr const char* kTrainPointId = "1001";

    std::shared_ptr<TerritoryItemData> territoryData;
    TerritoryFlag Flag = TerritoryFlag::None;
    std::shared_ptr<TerritoryTemplateItemCtrl> _templateCtrl;
    std::shared_ptr<TerritoryNetLineItemCtrl> _netLineCtrl;
    std::shared_ptr<TerritoryCityItemCtrl> _cityCtrl;
    std::shared_ptr<TerritoryCloudItemCtrl> _cloudCtrl;
    const std::shared_ptr<TerritoryTemplateItemCtrl>& TemplateCtrl() const { return _templateCtrl; }
    const std::shared_ptr<TerritoryCityItemCtrl>& CityCtrl() const { return _cityCtrl; }

    // The territory's object under `anchor`, its parts under the others; none
    // when the template is missing.
    static std::shared_ptr<TerritoryItemCtrl> Create(eng::Transform* anchor, eng::Transform* templateAnchor,
                                                     eng::Transform* netLineAnchor, eng::Transform* cityAnchor,
                                                     eng::Transform* lockAnchor, eng::Transform* cloudAnchor);
    void Init(eng::Transform* templateAnchor, eng::Transform* netLineAnchor, eng::Transform* cityAnchor,
              eng::Transform* lockAnchor, eng::Transform* cloudAnchor);
    void RefreshUI(std::shared_ptr<TerritoryItemData> data);
    void RefreshFlag(TerritoryFlag territoryFlag);
    void RefreshPrestigeBadge(bool active);
    eng::Vec3 GetCityPosition() const;
    int32_t id() const { return territoryData ? territoryData->id : 0; }
    int32_t advMapId() const { return territoryData ? territoryData->advMapId : 0; }

    // Asks the server what keeps the territory closed and says it in a toast.
    void ShowTerritoryOpenTip();
    // The training ground, whatever its flag: its pending unlock's tips while
    // the "NanMan" function button is locked, else its level list. Any other
    // territory: Own or Open enter its map, None toasts 1121, Lock asks why.
    void OnClick();

    // The toast of an open-state reply; empty for none.
    static std::string OpenTipText(const TerritoryItemData& data, const eng::Json& reply);
    // The training ground is closed while the "NanMan" button's unlock is pending.
    static bool TrainingGroundOpen();
};

void RegisterTerritoryClasses();
