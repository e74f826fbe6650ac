#pragma once
// The discovery progress of the shown map group: the progress button of the
// adventure scene with its claimable box, the discovery dialog with its award
// boxes and four category buttons, the details of one category and the
// secrets (cats and museum pieces). The counting is the map module's.
//
// Award records and thresholds go by position. A threshold without its award
// record is `None`: shown, never claimable (logged); box images past the
// table take the last one.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/delegate.h"
#include "engine/ui/widgets.h"
#include "tilemap/AdvRecords.h"
#include "modes/adventure/DiscoveryAwardData.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIDialog.h"
#include "ui/widgets/UIButton.h"

namespace UIWrapper {
struct UIWrapper_DiscoveryButton;
struct UIWrapper_DiscoveryDetailsButton;
struct UIWrapper_DiscoveryDialog;
struct UIWrapper_DiscoveryDetailsDialog;
}  // namespace UIWrapper

class DiscoveryDetailsDialog;

// The progress fraction as whole percent cut toward zero: 0.999 -> "99%".
std::string DiscoveryProgressText(float progress);

// The shown group as the discovery screens read it: its t_adv_map_group row,
// the thresholds ("awardUnlockPrestigeRate", fractions joined by "#") and the
// map state's award records. Built anew on every read.
struct DiscoveryGroupInfo {
    ZRSqliteRowPtr config;
    std::string name;
    std::vector<float> thresholds;
    std::vector<std::string> awardRes;
    std::vector<std::string> awardRecords;
    float progress = 0;

    // Never throws: without a map module, a shown map or a group row it is empty.
    static DiscoveryGroupInfo Current();
    bool single() const { return thresholds.size() == 1; }
    // The award record of a threshold, none when the map state has fewer.
    std::optional<std::string> Record(size_t index) const;
};

class DiscoveryButton : public UIButton {
    ZR_CLASS(DiscoveryButton, UIButton, "DiscoveryButton")

public:
    static constexpr float kSliderSeconds = 1.0f;

    std::shared_ptr<UIWrapper::UIWrapper_DiscoveryButton> wrapper;

    // The claimable box of the highest reached threshold whose award is not
    // claimed yet, or the "all received" mark.
    void RefreshBox();
    void OnTilemapProgressChanged(float oldValue, float newValue);
    void OnDiscoveryAwardChanged(const std::string& prestigeRecord);

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnDispose() override;

private:
    void Unsubscribe();
    eng::Delegate<void(float, float)> _progressHandler;
    bool _subscribed = false;
};

// A category button of the dialog: bound with its type (1 plot, 2 event,
// 3 resource, 4 secrets); it hides itself while its category has nothing.
class DiscoveryDetailsButton : public UIButton {
    ZR_CLASS(DiscoveryDetailsButton, UIButton, "DiscoveryDetailsButton")

public:
    int _type = 0;
    std::shared_ptr<UIWrapper::UIWrapper_DiscoveryDetailsButton> wrapper;

protected:
    void OnCreate() override;
    void OnBind() override;
};

class DiscoveryDialog : public UIDialog {
    ZR_CLASS(DiscoveryDialog, UIDialog, "DiscoveryDialog")

public:
    static constexpr int kSecretsType = 4;

    std::vector<DiscoveryAwardData> datas;
    DiscoveryGroupInfo config;
    std::shared_ptr<UIWrapper::UIWrapper_DiscoveryDialog> wrapper;
    std::shared_ptr<::DiscoveryDetailsDialog> DiscoveryDetailsDialog;

    void UpdateDiscoveryAwardData(int index);
    void UpdateAllDiscoveryAwardData();
    // The tap on box `index`, by its state: preview, claim, "claimed" toast.
    void OnClickBox(int index);

protected:
    void OnCreate() override;
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnShown() override;
    void OnDispose() override;

private:
    void RenderBox(int index, UIBase* item);
    // A claim's answer: the map state's award records, then the fog for the last box.
    static void ApplyClaim(int index, const eng::Json& reply);
    void OnClaimed(int index);
    void OpenDetails(int type);
    void Close();
};

// One mission step of a discovery, read from its step JSON.
struct DiscoveryMissionStep {
    std::string id;
    int progress = 0;
};

class DiscoveryDetailsDialog : public UIDialog {
    ZR_CLASS(DiscoveryDetailsDialog, UIDialog, "DiscoveryDetailsDialog")

public:
    static constexpr const char* kAtlas = "AdvPrestige";
    static constexpr const char* kRewardKey = "获得奖励";
    static constexpr const char* kDomainKey = "占领建筑";
    static constexpr const char* kProductivityItem = "BuildOut/ScenePrefabs/Hook/ProductivityItem.prefab";
    static constexpr int kDomainFontSize = 40;

    DiscoveryDetailsDialog();

    int type = 0;
    std::vector<std::string> str;
    std::vector<DiscoveryInfo> discoveries;
    std::vector<DiscoveryMissionStep> missions;
    std::vector<DiscoveryInfo> domain_discoveries;
    std::vector<DiscoveryInfo> reward_discoveries;
    // Building type -> its records, in the order the types first occur.
    std::vector<std::pair<std::string, std::vector<DiscoveryInfo>>> dic_domain_discoveries;
    std::shared_ptr<UIWrapper::UIWrapper_DiscoveryDetailsDialog> wrapper;
    int getRewardCount = 0;

    void GetMissions();
    void Sort();
    void ShowResBox();
    void ShowDomain();
    // Whether the player's progress in the step's mission reached the step.
    static bool IsDone(const DiscoveryMissionStep& step);

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnShown() override;
    void OnHide() override;

private:
    void RenderMission(int index, UIBase* item);
};

class DiscoverySecretsDialog : public HotBaseDialog {
    ZR_CLASS(DiscoverySecretsDialog, HotBaseDialog, "DiscoverySecretsDialog")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/DiscoverySecretsDialog.prefab";

    eng::Ref<eng::Text> totalProgress, museumProgress, catProgress;

    // None when the template is missing (logged).
    static std::shared_ptr<DiscoverySecretsDialog> Show();
    void Init();
    void OnClickClose();
};
