#pragma once
// Least form of the leaderboard bases: the row record, the row view base, a
// tab's paging base and the screen parts a tab uses. A tab asks for page 0
// when it is selected, then for the next page each time the list reaches its
// end while no request runs, the list has not ended and no error is pending;
// an error is cleared after `resetRequestTime` seconds of real time. The
// leaderboard screen itself is not built yet.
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

enum class RankType : int32_t { Fighting = 1, Arena = 2, DiscoveryProgress = 3 };

// One leaderboard row; rank -1 is outside the ranked range.
struct FightRankInfoData {
    ::RankType RankType;
    int Rank;
    ::PlayerModel PlayerModel;

    FightRankInfoData(::RankType rankType, int rank, ::PlayerModel model)
        : RankType(rankType), Rank(rank), PlayerModel(std::move(model)) {}
    // The row of the local player (by player id).
    bool IsLocalPlayer() const;
};

class BaseRankInfoItemCtrl : public UIBase {
    ZR_CLASS(BaseRankInfoItemCtrl, UIBase, "BaseRankInfoItemCtrl")

public:
    // A new row view of the type's template under `parent`; none (logged) for
    // a type without one or a missing template.
    static std::shared_ptr<BaseRankInfoItemCtrl> Create(eng::Transform* parent, RankType rankType);
    static const char* TemplateOf(RankType rankType);

    virtual void Refreah(const std::shared_ptr<FightRankInfoData>& baseData, bool isBottomSelfInfo) {
        (void)baseData;
        (void)isBottomSelfInfo;
    }
};

// The screen parts a tab uses: the anchor of the pinned own row and the list.
struct RankCtrl {
    static constexpr int PAGE_DATA_COUNT = 10;
    eng::Ref<eng::SceneObject> selfAnchor;
    eng::Ref<UIWarpContent_V2> DragPanel;
};

class BaseRankSelectItemCtrl : public UIBase {
    ZR_CLASS(BaseRankSelectItemCtrl, UIBase, "BaseRankSelectItemCtrl")

public:
    static constexpr const char* kSelectSound = "BuildOut/Sounds/UI/ui_click.asset";

    RankType curRankType = RankType::Fighting;
    std::vector<std::shared_ptr<FightRankInfoData>> rankInfoDataList;
    std::shared_ptr<FightRankInfoData> SelfRankInfoData;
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

    virtual void Init(RankType rankType, const eng::Json& data, std::shared_ptr<::RankCtrl> rankCtrl);
    virtual void InitDragPanel();
    virtual void ClearDradPanel();
    virtual void GetRankInfo() {}
    // Sets up the list, asks for the rows and plays the click sound.
    virtual void OnSelect();
    virtual void OnInitializeItem(eng::SceneObject& go, int dataIndex) {
        (void)go;
        (void)dataIndex;
    }
    virtual void OnRefreshCurItem(eng::SceneObject& go, int dataIndex) {
        (void)go;
        (void)dataIndex;
    }
    // The list reached its end: the next page, unless a request runs, the
    // list ended or an error is pending.
    void OnReachEnd();
    // Clears `isRequestError` after `resetRequestTime` seconds of real time
    // (a routine on this widget; a new one replaces the old).
    void ResetRequestTime();
    // "last_rank_for_fighting" for Fighting and DiscoveryProgress, 0 otherwise.
    static int GetMaxRankCountByType(RankType rankType);

private:
    eng::Routine ResetRequestRoutine(float seconds);
};
