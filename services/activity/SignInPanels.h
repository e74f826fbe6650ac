#pragma once
// The two sign-in panels of the lobby: the seven-day sign-in (one card per
// day, the current day's award claimed once) and the month sign-in (one card
// per day of the month, today signed once). The server decides the current
// day and what was claimed.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/ui/widgets.h"
#include "services/activity/ActivityPanel.h"
#include "ui/widgets/UIButton.h"

class UIGrid;

// ---------------------------------------------------------------- seven days

struct SevenDayData {
    int32_t id = 0;
    std::string title;
    std::string award;
    bool received = false;

    static SevenDayData Parse(const eng::Json& map);
};

class SevenDaysSignItem : public UIButton {
    ZR_CLASS(SevenDaysSignItem, UIButton, "SevenDaysSignItem")

public:
    enum class ItemState : int32_t { normal = 0, selected = 1, transition = 2 };
    static constexpr const char* kAtlas = "RechargeActivity";

    eng::Ref<eng::Image> bgImg;
    eng::Ref<eng::Text> titleTxt;
    eng::Ref<eng::SceneObject> go_award, go_mask;

    const std::vector<std::string> bg01{"huodong_19", "huodong_21", "huodong_23"};
    const std::vector<std::string> bg02{"huodong_20", "huodong_22", "huodong_24"};
    std::vector<std::string> bg = bg01;
    ItemState state = ItemState::normal;
    // The animation state last played ("normal", "selected", "transition").
    std::string animState;

    void SetBGImg(int index);
    void ChangeItemState(ItemState s);
    // Turns of the background about the vertical axis and tilts of the title, in degrees.
    void Turn(float bgDegrees, float titleDegrees);
};

class SevenDaysSignCtrl : public ActivityLobbyPanel {
    ZR_CLASS(SevenDaysSignCtrl, ActivityLobbyPanel, "SevenDaysSignCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/RechargeActivity/SevenDaysSign";
    static constexpr const char* kTitlePicture = "RechargeActivity/huodong_qdlqhl.png";
    static constexpr const char* kInfoCmd = "main.logic_sevendaysignin.on_getSevenDayAwardInfo";
    static constexpr const char* kReceiveCmd = "main.logic_sevendaysignin.on_receiveSevenDayAward";
    static constexpr int kWindowText = 1240, kDays = 7;

    static std::shared_ptr<SevenDaysSignCtrl> Show(int32_t signID, eng::Transform* parent,
                                                   const std::string& startDate, const std::string& endDate);
    // "MM-dd HH:mm" of a "yyyy-MM-dd HH:mm:ss" text; "" for any other shape.
    static std::string ConvertTime(const std::string& text);

    // ---- the template's children
    eng::Ref<eng::RawImage> titleImg;
    Hot<UIGrid> go_item;
    eng::Ref<eng::SceneObject> go_award_all;
    Hot<UIButton> signBtn;
    eng::Ref<eng::SceneObject> receivedImg;
    eng::Ref<eng::Text> descTxt;

    // ---- state
    int32_t signID = 0;
    std::string startDate, endDate;
    int32_t curDay = 0;
    std::vector<SevenDayData> actData;
    std::map<int, Hot<SevenDaysSignItem>> itemDic;

    void Init(int32_t signID, const std::string& startDate, const std::string& endDate);
    void ShowAwardListAndBtn(int index);
    void RecivedSignAward(int index);

private:
    void OnInfo(const eng::Json& data);
    void RenderCard(int index, SevenDaysSignItem& card);
    void StampAnimation(bool on);
};

// ---------------------------------------------------------------- month

struct MonthData {
    int32_t id = 0;
    std::string award;

    static MonthData Parse(const eng::Json& map);
};

class ActivityMonthSignItem : public UIButton {
    ZR_CLASS(ActivityMonthSignItem, UIButton, "ActivityMonthSignItem")

public:
    eng::Ref<eng::Text> titleTxt, selectedTxt;
    eng::Ref<eng::SceneObject> go_selected, go_award, go_mask;

    void OnItemSelected();
    void OnReceived();
    void OnNotSign();
};

class ActivityMonthSignCtrl : public ActivityLobbyPanel {
    ZR_CLASS(ActivityMonthSignCtrl, ActivityLobbyPanel, "ActivityMonthSignCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/RechargeActivity/ActivityMonthSign";
    static constexpr const char* kInfoCmd = "main.logic_monthsign.on_getMonthAwardInfo";
    static constexpr const char* kReceiveCmd = "main.logic_monthsign.on_receiveMonthAward";
    static constexpr int kDayText = 1247;
    static constexpr float kSlideDistance = 600, kSlideSeconds = 0.5f;

    static std::shared_ptr<ActivityMonthSignCtrl> Show(int32_t sessionID, eng::Transform* parent);
    // The month banner's texture.
    static std::string MonthPicture(int32_t month);

    // ---- the template's children
    eng::Ref<eng::RawImage> monthImg;
    Hot<UIGrid> go_item;
    eng::Ref<eng::SceneObject> scorllView;

    // ---- state
    int32_t sessionID = 0;
    int32_t curDay = 0;
    int32_t curMonth = 0;
    bool signed_ = false;
    std::vector<MonthData> actData;

    void Init(int32_t sessionID);
    void RecivedSignAward(int index);

private:
    void OnInfo(const eng::Json& data);
    void RenderCard(int index, ActivityMonthSignItem& card);
};
