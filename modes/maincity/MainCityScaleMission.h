#pragma once
// The pieces of the city-level screen that show one mission or one level
// award: the mission card, the background of an empty card slot, the mission
// dialog that asks the server to complete a mission, and the level row of the
// award preview. A mission's progress and state are the server's.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/ZRSqlite.h"
#include "engine/anim_events.h"
#include "framework/HotBehaviour.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"
#include "player/AwardData.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIBase.h"
#include "ui/widgets/WireClick.h"

class ZrCommonButton;
namespace UIEffect {
class StreamerEffect;
}

// The server's kind of a mission: 0 is a fault, 10 a build mission, any
// other value a grow mission.
enum class MainCityMissionType : int32_t { err = 0, Build = 10 };

// One city-level mission as the client holds it.
struct MainCityMissionCardData {
    int32_t _missionId = 0;
    int32_t _needCount = 0;
    int32_t _ownCount = 0;
    int32_t _cityLv = 0;
    bool _isPass = false;
    bool _isCanPass = false;

    static MainCityMissionCardData Parse(int32_t missionId, int32_t needCount, int32_t ownCount, int32_t cityLv,
                                         bool isPass, bool isCanPass);
    // From a reply's mission map ("missionId", "need", "own", "isPass",
    // "isCanPass"; absent keys read 0 or false). Malformed values throw.
    static MainCityMissionCardData FromMissionMap(const eng::Json& mission, int32_t cityLv);
    // Completable: can be completed and is not done yet.
    bool IsCompletable() const { return _isCanPass && !_isPass; }
};

// The configuration rows the pieces read.
namespace main_city_scale {
inline constexpr const char* kAtlas = "MainCityScale";
inline constexpr const char* kLevelTable = "main_city_lv_mission_confs";
inline constexpr const char* kMissionTable = "main_city_mission_conf";
inline constexpr const char* kDoMissionCmd = "main.logic_main_city_scale.on_DoMission";
inline constexpr float kToastSeconds = 1.7f;
// The row of a mission or of a level; null, with a warning, when absent.
ZRSqliteRowPtr MissionRow(int32_t missionId);
ZRSqliteRowPtr LevelRow(int32_t cityLv);
// "Main/" + the level's picture name; empty without a row.
std::string LevelPicture(int32_t cityLv);
// One award item per entry, as the mission dialog and the level rows show them.
void ShowAwardItems(eng::SceneObject* parent, const AwardData::List& awards);
// The common button behind a template's button reference (the reference
// binder reaches engine components, so the fields hold the engine button).
ZrCommonButton* CommonButton(const eng::Ref<eng::Button>& button);
using ::WireClick;
}  // namespace main_city_scale

class MainCityMissionCardCtrl : public UIBase {
    ZR_CLASS(MainCityMissionCardCtrl, UIBase, "MainCityMissionCardCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MainCityScale/MainCityMissionCard";
    static constexpr const char* kTurnState = "missionCardTrue";
    using UpdateCallback = std::function<void(const eng::Json&)>;

    // ---- set on the template
    eng::Ref<eng::Text> missionNameText;
    eng::Ref<eng::Image> missionImg;
    eng::Ref<eng::Image> missionInfoImg;
    eng::Ref<eng::Text> needCountText;
    eng::Ref<eng::Text> ownCountTextOK;
    eng::Ref<eng::Text> ownCountTextNO;
    eng::Ref<eng::SceneObject> ownTextOk;
    eng::Ref<eng::SceneObject> ownTextNo;
    eng::Ref<eng::SceneObject> doneMissionGo;
    eng::Ref<eng::SceneObject> redPoint;
    eng::Ref<eng::SceneObject> MissionBack;
    eng::Ref<eng::Button> BgOnClick;
    eng::Ref<eng::Animator> birthAni;

    MainCityMissionCardData _data;
    UpdateCallback _setUpdateMissionDataCallBack;

    // A new card under `parent` (size reset), filled; none without the template.
    static std::shared_ptr<MainCityMissionCardCtrl> Show(eng::SceneObject& parent, const MainCityMissionCardData& data);
    void Init(const MainCityMissionCardData& data);
    // A tap opens the mission dialog for this card's record.
    void addActionToBtn();
    void RemoveMissionCardClickAction();
    // Redraws from the server's new mission map, then tells the screen. A
    // value that is not a mission map keeps the card as it was (logged).
    void RefreshByObj(const eng::Json& obj);
    void setUpdateMissionDataCallBack(UpdateCallback callObj) { _setUpdateMissionDataCallBack = std::move(callObj); }
    void turnSetting();
    void startTurning();

protected:
    void OnCreate() override {}
};

class MainCityMissionBgCtrl : public UIBase {
    ZR_CLASS(MainCityMissionBgCtrl, UIBase, "MainCityMissionBgCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MainCityScale/MainCityMissionBg";

    eng::Ref<eng::SceneObject> RawImgBg;
    eng::Ref<UIEffect::StreamerEffect> paletteEffects;

    static std::shared_ptr<MainCityMissionBgCtrl> showMissionBg(eng::SceneObject& parent);
    void init();
    void Play();

protected:
    void OnCreate() override {}
};

class MainCityScaleMissionAlartCtrl : public HotBaseDialog {
    ZR_CLASS(MainCityScaleMissionAlartCtrl, HotBaseDialog, "MainCityScaleMissionAlartCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MainCityScale/MainCityScaleMissionAlart";
    static constexpr int kAwardTitle = 853;
    using RefreshCallback = std::function<void(const eng::Json&)>;

    // ---- set on the template
    eng::Ref<eng::RawImage> Bg;
    eng::Ref<eng::SceneObject> CardGo;
    eng::Ref<eng::Text> info;
    eng::Ref<eng::Slider> slider;
    eng::Ref<eng::Text> needT;
    eng::Ref<eng::Text> ownOkT;
    eng::Ref<eng::Text> ownNoT;
    eng::Ref<eng::SceneObject> OwnOkGO;
    eng::Ref<eng::SceneObject> OwnNOGo;
    eng::Ref<eng::SceneObject> CostGo;
    eng::Ref<eng::SceneObject> AwardGo;
    eng::Ref<eng::SceneObject> BuildBtnGo;
    // Both common buttons.
    eng::Ref<eng::Button> BuildBtnCtrl;
    eng::Ref<eng::SceneObject> GetAwardBtnGo;
    eng::Ref<eng::Button> GetAwardBtnCtrl;
    eng::Ref<eng::SceneObject> GetMission;
    // The close control.
    eng::Ref<eng::Button> CloseBtn;

    MainCityMissionCardData _data;
    RefreshCallback RefreshCardCallObj;
    // The copy of the card shown in CardGo.
    std::shared_ptr<MainCityMissionCardCtrl> cardCopy;

    // A new dialog on the default panel, filled; none without the template.
    static std::shared_ptr<MainCityScaleMissionAlartCtrl> Show(const MainCityMissionCardData& data);
    void Init(const MainCityMissionCardData& data);
    void setCallBack(RefreshCallback callObj) { RefreshCardCallObj = std::move(callObj); }
    // Sends the completion of a completable mission; anything else sends nothing.
    void OnClickDoMission();
    void OnClickClose();

private:
    void OnDoMissionReply(const eng::Json& reply);
};

class MainCityScaleAwardItemCtrl : public UIBase {
    ZR_CLASS(MainCityScaleAwardItemCtrl, UIBase, "MainCityScaleAwardItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MainCityScale/MainCityScaleAwardItem";

    eng::Ref<eng::RawImage> MainCityImg;
    eng::Ref<eng::Text> CityName;
    eng::Ref<eng::SceneObject> AwardGo;

    static std::shared_ptr<MainCityScaleAwardItemCtrl> Show(eng::SceneObject& parent, int32_t cityLv,
                                                            const std::string& cityName, const AwardData::List& awardList);
    void Init(int32_t cityLv, const std::string& cityName, const AwardData::List& awardList);

protected:
    void OnCreate() override {}
};
