#pragma once
// The leaderboard's bases: the kinds, the row records, the row view base, the
// screen's script and a tab with its paging. A tab asks for page 0 when it is
// selected, then for the next page each time the shared list reaches its end
// while no request runs, the list has not ended and no error is pending; an
// error blocks loading for `resetRequestTime` seconds of real time. The rows,
// the own row and the page counters stay with the tab while it is off; only
// the tab that is on binds the shared list and the own row.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "player/PlayerModel.h"
#include "ui/core/UIBase.h"

class UIWarpContent_V2;
class ZrLableToggle;
namespace eng {
class Text;
class Image;
class ToggleGroup;
}  // namespace eng

enum class RankType : int32_t { None = 0, Fighting = 1, Arena = 2, DiscoveryProgress = 3 };

// One leaderboard row: its kind and rank (1 is the best; -1 is outside the
// ranked range of the combat-power kind).
class BaseRankInfoData {
public:
    BaseRankInfoData(::RankType rankType, int rank) : RankType(rankType), Rank(rank) {}
    virtual ~BaseRankInfoData() = default;

    ::RankType RankType;
    int Rank;
};

// A row of a player ranked by a value of its player record.
class FightRankInfoData : public BaseRankInfoData {
public:
    FightRankInfoData(::RankType rankType, int rank, ::PlayerModel model)
        : BaseRankInfoData(rankType, rank), PlayerModel(std::move(model)) {}

    ::PlayerModel PlayerModel;
    // The row of the local player (by player id).
    bool IsLocalPlayer() const;
};

class BaseRankInfoItemCtrl : public UIBase {
    ZR_CLASS(BaseRankInfoItemCtrl, UIBase, "BaseRankInfoItemCtrl")

public:
    static constexpr const char* kBadgeAtlas = "DrillGround";

    // A new row view of the kind's template under `parent`; none (logged) for
    // a kind without one or a missing template.
    static std::shared_ptr<BaseRankInfoItemCtrl> Create(eng::Transform* parent, RankType rankType);
    static const char* TemplateOf(RankType rankType);

    // `isBottomSelfInfo`: the pinned own row, not a row of the list.
    virtual void Refreah(const std::shared_ptr<BaseRankInfoData>& baseData, bool isBottomSelfInfo) = 0;

    // The t_fighting_title title of a power: none up to the first threshold,
    // the row whose threshold is passed while the next one is not, the last
    // row's past the last threshold.
    static std::string GetRankName(int power);

protected:
    // The role whose head the row shows.
    std::string shownRole;
    // The rank number: `unranked` shows text 1033; ranks 1 to 3 add their
    // medal, any other hides it.
    static void ShowRankNumber(const eng::Ref<eng::Text>& number, const eng::Ref<eng::Image>& medal, int rank,
                               bool unranked);
};

// The leaderboard screen's script: the shared list, the own row's anchor, the
// list's content and the tab buttons' group.
class RankCtrl : public UIBase {
    ZR_CLASS(RankCtrl, UIBase, "RankCtrl")

public:
    static constexpr int PAGE_DATA_COUNT = 10;

    eng::Ref<UIWarpContent_V2> DragPanel;
    eng::Ref<eng::SceneObject> selfAnchor;
    eng::Ref<eng::SceneObject> RankContent;
    eng::Ref<eng::ToggleGroup> RankLableToggleGroup;
};

class BaseRankSelectItemCtrl : public UIBase {
    ZR_CLASS(BaseRankSelectItemCtrl, UIBase, "BaseRankSelectItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Rank/RankSelectItem";
    static constexpr const char* kSelectSound = "BuildOut/Sounds/UI/ui_click.asset";
    static constexpr const char* kIconAtlas = "CommonAtlas";
    static constexpr float kWidth = 119, kHeight = 181;

    RankType curRankType = RankType::None;
    eng::Json curItemData;
    int curPageIndex = 0;
    int hasLoadedMaxPageIndex = -1;
    bool isDoUpdate = false;
    bool isEndUpdate = false;
    bool isRequestError = false;
    float resetRequestTime = 3;
    eng::RoutineHandle resetRequestCoroutine;
    std::shared_ptr<::RankCtrl> RankCtrl_;
    eng::Ref<UIWarpContent_V2> DragPanel;
    eng::Ref<ZrLableToggle> LableToggle;

    // A new tab of the kind from the tab template under the group's object,
    // its toggle in the group, 119 x 181, set up; none for another kind
    // ("error type: " + kind) or a missing template.
    static std::shared_ptr<BaseRankSelectItemCtrl> Create(eng::ToggleGroup* parent, RankType rankType,
                                                          std::shared_ptr<::RankCtrl> rankCtrl, const eng::Json& data);

    // Stores the values and hears the tab's toggle: on selects, off clears.
    virtual void Init(RankType rankType, const eng::Json& data, std::shared_ptr<::RankCtrl> rankCtrl);
    virtual void InitDragPanel();
    // Empties the list and the own row and ends nothing of the paging.
    virtual void ClearDradPanel();
    // The paging protocol: page `curPageIndex` unless it was asked for.
    virtual void GetRankInfo();
    // Binds the list, asks for the next page, plays the click sound, and
    // places the own row when there is one.
    virtual void OnSelect();
    virtual void OnInitializeItem(eng::SceneObject& go, int dataIndex);
    virtual void OnRefreshCurItem(eng::SceneObject& go, int dataIndex);
    void OnPointerClick();
    // The list reached its end: the next page, unless a request runs, the
    // list ended or an error is pending.
    void OnUpdateItemData();
    void OnReachEnd() { OnUpdateItemData(); }
    // Clears `isRequestError` after `resetRequestTime` seconds of real time
    // (a routine on this tab, so it ends with it; a new one replaces the old).
    void ResetRequestTime();

    // The tab button is on; a tab made without one is the only tab and counts as on.
    bool IsSelected() const;
    // "last_rank_for_fighting" for Fighting and DiscoveryProgress, 0 for the
    // others; without the value (logged) no rank is past it.
    static int GetMaxRankCountByType(RankType rankType);

    virtual size_t RowCount() const = 0;
    virtual std::shared_ptr<BaseRankInfoData> RowAt(size_t index) const = 0;
    virtual std::shared_ptr<BaseRankInfoData> SelfRow() const = 0;
    // The pinned own row view, or none.
    std::shared_ptr<BaseRankInfoItemCtrl> selfItem() const { return _selfItem.lock(); }
    // A page's reply (the request's success callback).
    void OnPage(const eng::Json& reply);

protected:
    void OnDispose() override;
    virtual const char* PageCommand() const = 0;
    // One row per entry of "rank_info", in the reply's order.
    virtual void AppendRows(const eng::Json& rankInfo) = 0;
    // Page 0's own row.
    virtual void OnFirstPage(const eng::Json& reply) = 0;
    // A reply without "rank_info".
    virtual void OnNoRows() {}
    // The own row under the anchor, replacing any earlier one; only while on.
    void PlaceSelfRow();
    // The tab label and icon.
    void SetLabel(int text, const char* icon);

private:
    void OnPageError(const std::string& err);
    void RefreshRow(eng::SceneObject& go, int dataIndex);
    eng::Routine ResetRequestRoutine(float seconds);

    std::string _mask;
    std::weak_ptr<BaseRankInfoItemCtrl> _selfItem;
    // The list's row views by their objects, found without a search of the
    // object's components while the list scrolls.
    std::vector<std::pair<const eng::SceneObject*, std::weak_ptr<BaseRankInfoItemCtrl>>> _rowViews;
};

// A tab whose rows are of type Row.
template <class Row>
class RankSelectItemCtrlOf : public BaseRankSelectItemCtrl {
public:
    std::vector<std::shared_ptr<Row>> rankInfoDataList;
    std::shared_ptr<Row> SelfRankInfoData;

    size_t RowCount() const override { return rankInfoDataList.size(); }
    std::shared_ptr<BaseRankInfoData> RowAt(size_t index) const override { return rankInfoDataList.at(index); }
    std::shared_ptr<BaseRankInfoData> SelfRow() const override { return SelfRankInfoData; }
};

// A tab of players keyed by rank in "rank_info", with "self_rank" and
// "self_info" on page 0 (combat power, discovery progress).
class FightRankSelectItemBase : public RankSelectItemCtrlOf<FightRankInfoData> {
public:
    // The own row: the local player's record replaced by "self_info"; a
    // "self_rank" that is no number, or past the ranking's length, is -1.
    std::shared_ptr<FightRankInfoData> GetSelfRankItemData(RankType rankType, const eng::Json& myRankInfo);

protected:
    void AppendRows(const eng::Json& rankInfo) override;
    void OnFirstPage(const eng::Json& reply) override;
};
