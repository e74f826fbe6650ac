#pragma once
// The growth fund panel of the lobby: each award row has a base award, taken
// once the row is unlocked, and an upgrade award that needs the fund bought.
// The fund is bought through the one order flow with delivery polling on the
// panel's own object; a delivery loads the panel's state again.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/json.h"
#include "engine/ui/widgets.h"
#include "services/activity/ActivityPanel.h"
#include "ui/core/UIBase.h"
#include "ui/widgets/UIButton.h"

class UIGrid;

// One configured award row of t_activity_fundaward_info.
struct FundAwardData {
    std::string id;
    std::string desc;
    std::string condition;
    std::string baseReward;
    std::string upgradeReward;
};

// The server state of one row.
struct FundAwardInfo {
    std::string id;
    bool isUnlock = false;
    bool received_base = false;
    bool received_up = false;

    static FundAwardInfo Parse(const eng::Json& map);
};

class FundAwardItemCtrl : public UIBase {
    ZR_CLASS(FundAwardItemCtrl, UIBase, "FundAwardItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Activity/Growfund/FundAwardItem.prefab";
    static constexpr float kMarkSeconds = 0.5f;

    eng::Ref<eng::Text> questDesc;
    Hot<UIButton> baseAwardBtn, upgradeAwardBtn;
    eng::Ref<eng::SceneObject> GO_baseAward, GO_upgradeAward;
    eng::Ref<eng::Image> lockImg_base, lockImg_upgrade, maskImg_base, maskImg_upgrade;

    // Shows the taken mark at three times its scale over a transparent row,
    // then scales it back while the row fades in.
    void PlayReceivedAnim(const eng::Ref<eng::Image>& mark);
};

class ActivityGrowFundCtrl : public ActivityLobbyPanel {
    ZR_CLASS(ActivityGrowFundCtrl, ActivityLobbyPanel, "ActivityGrowFundCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Activity/Growfund/ActivityGrowFund";
    static constexpr const char* kTitlePicture = "RechargeActivity/chengzhangjijin.png";
    static constexpr const char* kInfoCmd = "main.logic_fundaward.on_getFundInfo";
    static constexpr const char* kReceiveCmd = "main.logic_fundaward.on_receiveFundAward";
    static constexpr const char* kAwardTable = "t_activity_fundaward_info";
    static constexpr const char* kGoodsTable = "t_recharge_shop";
    static constexpr int kLockedTip = 1201, kWindowText = 1214, kConfirmText = 1248;
    static constexpr float kSlideDistance = 600, kSlideSeconds = 0.75f;

    static std::shared_ptr<ActivityGrowFundCtrl> Show(int32_t fundID, const std::string& goodsID,
                                                      const std::string& desc, eng::Transform* parent,
                                                      const std::string& startDate, const std::string& endDate);

    // ---- the template's children
    eng::Ref<eng::RawImage> titleImg;
    Hot<UIGrid> awardGrids;
    Hot<UIButton> purchaseBtn, desc_upgrade_lock;
    eng::Ref<eng::Text> timeText, descText, countDownTxt;
    eng::Ref<eng::SceneObject> desc_upgrade, scrollView;

    // ---- state
    int32_t curFundID = 0;
    std::string goodsID, desc, startDate, endDate;
    std::vector<FundAwardData> fundDatas;
    std::map<std::string, FundAwardInfo> fundInfos;
    bool hasBuy = false;
    ZRSqliteRowPtr rechargeInfo;
    int32_t canRcvCount_base = 0, canRcvCount_up = 0;

    void Init(int32_t fundID, const std::string& goodsID, const std::string& desc, const std::string& startDate,
              const std::string& endDate);
    void GetFundInfos();
    void Purchase();
    void ReceiveAward(int index, const std::string& type);

private:
    void OnFundInfo(const eng::Json& data);
    void RenderRow(int index, FundAwardItemCtrl& item);
    void Buy();
    // The states of the order's entry points: none works without a goods row.
    void ArmPurchase();
};
