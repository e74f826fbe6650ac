#pragma once
// The cumulative recharge and cumulative spending panels of the lobby: award
// rows whose target total the player's recharge (or spending) in the period
// has reached can be taken once. The server keeps the total and what was
// taken; the client decides only what the rows look like.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/ui/widgets.h"
#include "services/activity/ActivityPanel.h"
#include "ui/core/UIBase.h"
#include "ui/widgets/UIButton.h"

class UIGrid;

// One configured award row.
struct CumulativeAwardData {
    std::string id;
    int32_t aimCount = 0;
    std::string reward;
};

// The server state of one row.
struct CumulativeRechargeInfo {
    std::string id;
    bool received = false;

    static CumulativeRechargeInfo Parse(const eng::Json& map);
};
using CumulativeUsedInfo = CumulativeRechargeInfo;

// One row widget of both panels.
class CumulativeRechargeItem : public UIBase {
    ZR_CLASS(CumulativeRechargeItem, UIBase, "CumulativeRechargeItem")

public:
    Hot<CommonButton> btn_receive;
    eng::Ref<eng::Image> progressImg;
    eng::Ref<eng::Text> progressTxt, descTxt;
    eng::Ref<eng::SceneObject> rewards, GO_got;

    // Gray and disabled when true, normal and enabled otherwise.
    void SetBtnGray(bool flag);
    void ShowGot();
};

class CumulativeRechargeCtrl : public ActivityLobbyPanel {
    ZR_CLASS(CumulativeRechargeCtrl, ActivityLobbyPanel, "CumulativeRechargeCtrl")

public:
    // What tells the two panels apart.
    struct Kind {
        const char* path;
        const char* titlePicture;
        const char* awardTable;
        const char* stateCmd;
        const char* takeCmd;
        int rowText;
        // The "startDate" argument in milliseconds (else seconds).
        bool startInMs;
        // A failed state request toasts (else it is logged).
        bool stateErrorToast;
    };
    static const Kind kRecharge;
    static constexpr int kWindowText = 1244, kEndedText = 25;
    static constexpr float kSlideDistance = 600, kSlideSeconds = 0.5f;

    static std::shared_ptr<CumulativeRechargeCtrl> Show(int32_t sessionID, const std::string& desc,
                                                        eng::Transform* parent, bool isDayRefresh,
                                                        const std::string& startDate, const std::string& endDate);

    // ---- the template's children
    eng::Ref<eng::RawImage> titleImg;
    eng::Ref<eng::Text> timeText, descText;
    Hot<UIGrid> awards;
    eng::Ref<eng::SceneObject> scrollView, content;

    // ---- state
    int32_t sessionID = 0;
    std::string desc, startDate, endDate;
    bool isDayRefresh = false;
    std::vector<CumulativeAwardData> cumulativeAwardData;
    std::map<std::string, CumulativeRechargeInfo> cumulativeRechargeInfo;
    int32_t curCount = 0;
    int32_t canRcvCount = 0;
    float scaleRate = 0.3f;

    void Init(int32_t sessionID, const std::string& desc, bool isDayRefresh, const std::string& startDate,
              const std::string& endDate);
    void ReceiveAward(int index);
    virtual const Kind& kind() const { return kRecharge; }

protected:
    template <class T>
    static std::shared_ptr<T> ShowAs(const Kind& kind, int32_t sessionID, const std::string& desc,
                                     eng::Transform* parent, bool isDayRefresh, const std::string& startDate,
                                     const std::string& endDate) {
        auto panel = Place<T>(parent, kind.path);
        if (panel) panel->Init(sessionID, desc, isDayRefresh, startDate, endDate);
        return panel;
    }

private:
    void OnState(const eng::Json& data);
    void RenderRow(int index, CumulativeRechargeItem& item);
};

class CumulativeUsedCtrl : public CumulativeRechargeCtrl {
    ZR_CLASS(CumulativeUsedCtrl, CumulativeRechargeCtrl, "CumulativeUsedCtrl")

public:
    static const Kind kUsed;

    static std::shared_ptr<CumulativeUsedCtrl> Show(int32_t sessionID, const std::string& desc, eng::Transform* parent,
                                                    bool isDayRefresh, const std::string& startDate,
                                                    const std::string& endDate);
    const Kind& kind() const override { return kUsed; }
};
