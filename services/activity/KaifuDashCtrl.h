#pragma once
// The opening-server race: up to three races (combat power, discovery
// progress, arena) of a new server, each with its end time, its ranked list
// with each rank's award and the player's own rank; and the preview of every
// rank's award of every race. The awards by rank come from the configuration.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "modes/rank/RankBases.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIBase.h"
#include "ui/widgets/UIButton.h"

class UIGrid;

class KaifuDashItem : public UIBase {
    ZR_CLASS(KaifuDashItem, UIBase, "KaifuDashItem")

public:
    eng::Ref<eng::Image> imgBG, imgRank, playerHeadBG;
    eng::Ref<eng::RawImage> playerHead;
    eng::Ref<eng::Text> rankTxt, lvTxt, playerName, playerTitle, score;
    eng::Ref<eng::SceneObject> go_award;

    // The medal of ranks 1 to 3, none for the others.
    void ShowMedal(int rank);
    // Every award of the text at 0.75 of its size.
    void ShowAwards(const std::string& award);
};

class KaifuDashToggle : public UIBase {
    ZR_CLASS(KaifuDashToggle, UIBase, "KaifuDashToggle")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/RechargeActivity/kaifuDashToggle";

    eng::Ref<eng::Toggle> toggle;
    eng::Ref<eng::Text> descTxt;

    static std::shared_ptr<KaifuDashToggle> Show(eng::Transform* parent, const std::string& desc);
    void Init(eng::Transform* parent, const std::string& desc);
};

class KaifuDashPreviewToggle : public KaifuDashToggle {
    ZR_CLASS(KaifuDashPreviewToggle, KaifuDashToggle, "KaifuDashPreviewToggle")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/RechargeActivity/KaifuDashPreviewToggle";

    std::string normalColor = "#704F26ff";
    std::string selectedColor = "#995331ff";

    static std::shared_ptr<KaifuDashPreviewToggle> Show(eng::Transform* parent, const std::string& desc);
    void IsSelectedItem(bool on);
};

// What the race dialog and its preview share: the award lists by race, the
// tabs, the paging of the list and the open and close animations.
class KaifuDashBase : public HotBaseDialog {
    ZR_CLASS(KaifuDashBase, HotBaseDialog, "KaifuDashBase")

public:
    static constexpr const char* kAwardSql = "select * from t_activity_kaifuchongci order by type,rank";
    static constexpr int kPage = 10;
    static constexpr float kPagingDistance = 30;

    eng::Ref<eng::SceneObject> contents, toggleParent, rect;
    Hot<UIButton> btn_close;
    Hot<UIGrid> rankGrid;
    eng::Ref<eng::ScrollRect> scrollRect;

    RankType curRankType = RankType::None;
    std::vector<std::string> fightAwardList, arenaAwardList, discoveryAwardList;

    // The rows the list holds in all.
    virtual int ListCount() const { return 0; }
    void ScrollValueChanged(eng::Vec2 position);
    void OnClickClose();
    std::vector<std::string>& AwardsOf(RankType type);

protected:
    // The three award lists from the configuration, by race, in rank order.
    void ReadAwards();
    void ShowAnim(std::function<void()> loaded);
    // Binds the close button, the rows and the paging, then opens; the loading
    // step runs when the opening has grown.
    void Open();
    virtual void Load() {}
    virtual void RenderRow(int index, KaifuDashItem& item) { (void)index, (void)item; }
    // Shows the first min(10, rows) rows from the top.
    void ShowFirstPage();
    eng::CanvasGroup& Group();
};

class KaifuDashCtrl : public KaifuDashBase {
    ZR_CLASS(KaifuDashCtrl, KaifuDashBase, "KaifuDashCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/RechargeActivity/KaifuDash";
    static constexpr const char* kTitlePicture = "RechargeActivity/kaifuchongci.png";
    static constexpr const char* kDateCmd = "main.logic_xinfu.on_getServiceDate";
    static constexpr const char* kFightingCmd = "main.logic_rank.on_getFightingRank";
    static constexpr const char* kDiscoveryCmd = "main.logic_rank.on_getDiscoveryProgressRank";
    static constexpr const char* kArenaCmd = "main.logic_rank.on_getArenaRank";

    static std::shared_ptr<KaifuDashCtrl> Show();
    // Month-day hour:minute of a Unix time in the device's zone.
    static std::string ConvertTime(int64_t unixSeconds);
    static int GetMaxRankCountByType(RankType type);

    eng::Ref<eng::RawImage> titleImg;
    Hot<UIButton> btn_preview;
    eng::Ref<eng::Text> selfRank, selfScore, timeTxt, descTxt, titleTxt;
    eng::Ref<eng::SceneObject> go_award, endPic, selfAnchor;

    std::vector<std::shared_ptr<BaseRankInfoData>> curRankList, fightingRankList, arenaRankList, discoveryRankList;
    int64_t startDate = 0;
    std::map<std::string, int64_t> endDate;
    std::map<std::string, std::string> desc;

    void Init();
    void GetRankAwardData();
    void LoadToggles();
    void ShowRankInfo(RankType type, bool on);
    void ShowSelfRankInfo(int rank, const std::string& score, const std::string& award, int maxRank);
    void PreviewAward();
    int ListCount() const override { return static_cast<int>(curRankList.size()); }

protected:
    void Load() override { GetRankAwardData(); }
    void RenderRow(int index, KaifuDashItem& item) override;

private:
    void OnRank(RankType type, const eng::Json& reply);
};

class KaifuDashPreview : public KaifuDashBase {
    ZR_CLASS(KaifuDashPreview, KaifuDashBase, "KaifuDashPreview")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/RechargeActivity/KaifuDashPreview";

    static std::shared_ptr<KaifuDashPreview> Show();

    std::vector<std::string> curList;

    void Init();
    void GetAwardInfo();
    void ShowRankInfo(RankType type, bool on);
    int ListCount() const override { return static_cast<int>(curList.size()); }

protected:
    void Load() override { GetAwardInfo(); }
    void RenderRow(int index, KaifuDashItem& item) override;
};
