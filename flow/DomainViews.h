#pragma once
// The domain views the map flows put over a unit: the content view of domain
// flows, the badge, the popup and the occupation progress. The territory
// screens give them their look; these forms keep what they are given and the
// progress view's timing, which the occupation step relies on.
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/tween/tween.h"
#include "modes/modules/DomainModule.h"
#include "player/ResRecord.h"
#include "framework/CallRecord.h"
#include "tilemap/TileElement.h"
#include "ui/core/UIBase.h"

namespace eng {
class Animator;
class Button;
class Camera;
class Slider;
class Text;
}
class ResourceModel;
class ResourceModule;
namespace UIWrapper {
struct UIWrapper_DomainUI;
struct UIWrapper_DomainProgressUI;
}  // namespace UIWrapper

// The idle-reward widget (the HUD footer's "DomainGhrryUI", also on the
// domain details panel): how long the shared store has been filling, on the
// server's clock and at most 12 h, and a tap that collects it. Hidden while
// no store fills, in the expedition and arena map views and on some maps.
class DomainGhrryCtrl : public UIBase {
    ZR_CLASS(DomainGhrryCtrl, UIBase, "DomainGhrryCtrl")

public:
    static constexpr const char* kClickClip = "BuildOut/Sounds/UI/ui_click.asset";
    static constexpr int64_t kMaxSeconds = DomainModule::MAX_TIME;

    // Set in the template: the picture, the slider and the text.
    eng::Ref<eng::SceneObject> uiRender;
    eng::Ref<eng::SceneObject> sliderGo;
    eng::Ref<eng::SceneObject> textGo;
    eng::Ref<eng::Slider> slider;
    eng::Ref<eng::Text> text;
    // The button on the widget's own object; none on a widget without one.
    eng::Ref<eng::Button> btn;
    bool active = false;
    int frame = 0;
    std::vector<std::string> notShowViewCmdList{"Expedition", "ArenaMap"};
    std::vector<std::string> notShowAdvMapIdList{"189", "188", "187", "1002", "198"};

    // Each map the map dialog shows: hidden on the listed maps.
    void onTilemapShown();
    void OnClickGhrry();
    void OnEnable();

    // Server seconds since the store began to fill; a server clock before
    // the start reads 0, never a negative time.
    static int64_t Elapsed();
    // "hh:mm:ss", stopping at 12:00:00.
    static std::string TimeText(int64_t elapsed);
    static float SliderValue(int64_t elapsed);

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnUpdate(float deltaTime) override;
    void OnDispose() override;

private:
    void ShowParts(bool on);
    void SetClickable(bool on);
    eng::Delegate<void()> _mapShown;
};

// The cargo picture inside the widget: one of four stages by the elapsed
// time, and its animators' integer "state": resting (1) and moving (2) by
// turns on random draws, full (3) past 12 h.
class DomainGhrryEff : public UIBase {
    ZR_CLASS(DomainGhrryEff, UIBase, "DomainGhrryEff")

public:
    static constexpr const char* kState = "state";
    static constexpr float kMoveSeconds = 3.73f;

    std::vector<eng::Ref<eng::SceneObject>> cargoes;
    std::vector<eng::Ref<eng::SceneObject>> effects;
    int TimeState = 0;
    std::vector<eng::Ref<eng::Animator>> anim;
    float timer = 0;
    float nextTime = 0;
    int animState = 1;

    // 0 below 60 s, 1 to 299 s, 2 to 1799 s, 3 from 1800 s.
    static int GetState();

protected:
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;

private:
    void SetAnimState(int state);
    void ShowStage(int stage, bool on);
};

// The look of a domain building: its idle or working look and its level-up
// badge, for the template's own domain type. It follows that type's changes
// and, for the badge, the resources of the level's cost.
class Domain : public TileElement {
    ZR_CLASS(Domain, TileElement, "Domain")

public:
    // Set in the template.
    int type = 0;
    eng::Ref<eng::SceneObject> idle;
    eng::Ref<eng::SceneObject> work;
    eng::Ref<eng::SceneObject> reddot;
    // The resources of the current level's "res" condition.
    std::vector<ResRecord> records;
    std::shared_ptr<DomainData> domain;
    std::shared_ptr<DomainInfo> config;

    void OnDomainDataChanged(int changed);
    void OnResourceChanged(const ResourceModel& model);
    // False without a domain or a level row, at the highest level, with the
    // battle not passed or the cost not held.
    bool CheckLevelupConditions() const;
    // A label rising over the element with the change of production.
    void OnProductChanged(float old, float current);

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnDispose() override;

private:
    void ShowBadge();
    BattleLogic::Event<int>::Handler domainHandler_;
    std::weak_ptr<DomainModule> domains_;
    std::weak_ptr<ResourceModule> resources_;
    // A "res" condition that is no list of triples: the badge stays off.
    bool badCost_ = false;
};

// The overlay over a domain building: (type, the rectangle it stands over,
// show progress, play fly). It shows the produce, the prompt to dispatch
// heroes while none work, and while they work a bar that fills once per
// production cycle, counted on the device clock from the idle-reward start.
class DomainUI : public UIBase {
    ZR_CLASS(DomainUI, UIBase, "DomainUI")

public:
    static constexpr const char* kPath = "BuildOut/Tilemap/Prefabs/DomainUI.prefab";
    // The bar stops short of full; the produce effect stays on this long.
    static constexpr float kFillTo = 0.96f;
    static constexpr float kEffectSeconds = 0.7f;
    // One flying produce icon; four fly after each cycle, 0.1 s apart, 1 s each.
    static constexpr const char* Path = "BuildOut/ScenePrefabs/Award/ResItem.prefab";
    static constexpr int kFlyIcons = 4;
    static constexpr float kFlyGap = 0.1f;
    static constexpr float kFlySeconds = 1.0f;
    static constexpr int kFlySortingOrder = 2;
    int type = 0;
    std::shared_ptr<UIBase> contentRT;
    bool showPrgress = false;
    bool playFly = false;
    // Set in the template: the name label instead of the normal look.
    bool on = false;
    std::shared_ptr<UIWrapper::UIWrapper_DomainUI> wrapper;
    std::shared_ptr<DomainData> domain;
    std::shared_ptr<DomainInfo> info;
    DomainState state = DomainState::Ruins;
    // No progress cycle runs.
    bool completed0 = false;
    std::string imgPath;
    // The tile map's camera, taken when icons fly.
    eng::Camera* camera = nullptr;

    void OnDomainDataChanged(int changed);
    // The progress cycle, every frame.
    void ShowTopInfo();
    // The produce icons fly from the effect towards the bottom of the screen,
    // when the map has a camera and the overlay is on screen.
    eng::Routine IconFly();

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnUpdate(float deltaTime) override;
    void OnDispose() override;

private:
    void Play(const char* animState);
    BattleLogic::Event<int>::Handler domainHandler_;
    std::weak_ptr<DomainModule> domains_;
    eng::tween::SequencePtr cycle_;
    bool intervalLogged_ = false;
};

// The domain's popup with its dispatch and upgrade buttons: (type). Disposed when closed.
class DomainPopupUI : public UIBase {
    ZR_CLASS(DomainPopupUI, UIBase, "DomainPopupUI")

public:
    static constexpr const char* kPath = "BuildOut/Tilemap/Prefabs/DomainPopupUI.prefab";
    int type = 0;
    void Close() { Dispose(); }
    // Each shows its dialog blurred with the type, then closes the popup.
    void OnDispatch();
    void OnUpgrade();

protected:
    void OnCreate() override;
};

// The occupation progress: (type). It holds a loading mask, fills for 2 s,
// plays the burst and the star fly, waits 1 s more, and closes itself (and
// its mask) once that is over and it has been told Finished. A view destroyed
// before then closes its mask too.
class DomainProgressUI : public UIBase {
    ZR_CLASS(DomainProgressUI, UIBase, "DomainProgressUI")

public:
    static constexpr const char* kPath = "BuildOut/Tilemap/Prefabs/DomainProgressUI.prefab";
    static constexpr const char* kBurst = "BuildOut/Art/EffectUI_q41/ef_ui_guajzl.prefab";
    static constexpr const char* kStar = "BuildOut/ScenePrefabs/Adventure/OccupyPointStar";
    static constexpr int kStars = 3;
    static constexpr float kFillSeconds = 2.0f;
    static constexpr float kAfterSeconds = 1.0f;
    int type = 0;
    std::string uuid;
    bool finished = false;
    bool animationOver = false;

    void Finished();

    std::shared_ptr<UIWrapper::UIWrapper_DomainProgressUI> wrapper;

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnDispose() override;

private:
    void TryClose();
    // The stars fly from the overlay to the occupation point of the HUD.
    void FlyStars();
    eng::tween::SequencePtr sequence_;
    bool closing_ = false;
};

void RegisterDomainViewClasses();
