#pragma once
// The bounty board ("BountyList"): a map of nine mission places, the board
// level and its progress, today's collects against the daily maximum, the
// countdown to the daily reset, the rule and the paid refresh. Each mission is
// an item that shows its rarity, name, award and time, opens the dispatch
// dialog while open or running, and collects its award once completed.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim_events.h"
#include "engine/json.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "ui/bindings/generated/BountyList.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIView.h"

class BountyListData;
class BountyListMissionData;
class BountyListView;
class CardHeroModel;
class CommonTimerCtrl;
class MagicText;

class BountyListMissionItemCtrl : public HotBehaviour {
    ZR_CLASS(BountyListMissionItemCtrl, HotBehaviour, "BountyListMissionItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/BountyList/BountyListMissionItem";
    static constexpr const char* kAtlas = "BountyList";
    static constexpr const char* kCreateState = "ef_ui_zytc_Ani_001";
    static constexpr const char* kFanEffect = "BuildOut/Art/EffectUI_q41/ef_ui_renwusx_";

    // ---- set on the template
    eng::Ref<eng::SceneObject> AwardItemContainer;
    eng::Ref<eng::Image> MissionItemBgImg;
    eng::Ref<eng::Image> FringeImg;
    eng::Ref<eng::Text> MissionNameText;
    eng::Ref<eng::Text> TotalTimeText;
    eng::Ref<eng::Image> RemainTimeFillImg;
    eng::Ref<eng::Image> RemainTimeFillBgImg;
    eng::Ref<eng::Image> MissionCompletedMarkImg;
    eng::Ref<eng::Image> RedPointImg;
    eng::Ref<eng::Animator> FringeAnimator;
    eng::Ref<eng::CanvasGroup> MissionContentCanvasGroup;
    eng::Ref<eng::SceneObject> FanEffectGo;
    eng::Ref<eng::Button> ClickAreaBtn;
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Text> AwardNumText;
    eng::Ref<eng::SceneObject> FlashAnimGo;
    eng::Ref<eng::SceneObject> MissionBeginEffectGo;

    // A new item under the anchor, filled; none (logged) without its template.
    static std::shared_ptr<BountyListMissionItemCtrl> Show(eng::Transform* parent,
                                                           std::shared_ptr<BountyListMissionData> missionData,
                                                           const std::shared_ptr<BountyListView>& bountyListView);
    void Init(std::shared_ptr<BountyListMissionData> data, const std::shared_ptr<BountyListView>& bountyListView);
    void RefreshMissionData(std::shared_ptr<BountyListMissionData> missionData);
    void RefreshShow();
    void ShowFloatAnim();
    void OnClickMissionItem();
    void ShowCreateAnim();
    void ShowOpenFanAnim(std::function<void()> animFinished);
    void ShowFlashAnim();
    void OnTimeUp();
    // Developer aid of the dispatch dialog, Debug builds only: completed at once, nothing sent.
    void TestCompleteMissionImmediately();

    const std::shared_ptr<BountyListMissionData>& CurMissionData() const { return curMissionData; }
    const std::shared_ptr<CommonTimerCtrl>& timer() const { return timerCtrl; }
    const eng::tween::SequencePtr& floatAnim() const { return floatAnimSequence; }

    void OnDisable();
    void OnDestroy();

private:
    void StopCountDown();
    void ShowRemaining(int seconds);

    std::shared_ptr<BountyListMissionData> curMissionData;
    std::shared_ptr<CommonTimerCtrl> timerCtrl;
    std::weak_ptr<BountyListView> bountyListView;
    eng::tween::SequencePtr floatAnimSequence;
    eng::tween::TweenPtr clickScale;
    bool clickWired = false;
};

class BountyListView : public UIView {
    ZR_CLASS(BountyListView, UIView, "BountyListView")

public:
    static constexpr const char* Command = "BountyList";
    static constexpr const char* kGetCmd = "main.logic_bounty_list.on_GetBountyListData";
    static constexpr const char* kRefreshCmd = "main.logic_bounty_list.on_RefreshDailyMissionList";
    static constexpr const char* kCompleteCmd = "main.logic_bounty_list.on_CompleteMission";
    static constexpr const char* kAddBoundNumCmd = "main.logic_happy_dep.on_addBoundNum";
    static constexpr int kPlaces = 9;

    using ItemMap = std::vector<std::pair<std::string, std::shared_ptr<BountyListMissionItemCtrl>>>;

    std::shared_ptr<UIWrapper::UIWrapper_BountyListScene> wrapper;

    void ShowMissionList();
    void OnResetTimeUp() { ShowMissionList(); }
    void OnClickRefreshBtn(bool isResetTime);
    // Hands a changed record to its item; an unknown id is logged.
    void RefreshMissionItemData(const std::shared_ptr<BountyListMissionData>& missionData);
    // After a collect's award dialog: the new level record and the new list.
    void MissionCompelete(const eng::Json& newBountyListData, const eng::Json& newMissionDataListObj);
    // Merges a new list into the board: new missions get items, missing ones go.
    void RefreshMissionList(const eng::Json& missionDataObjList);
    void ShowNoMissionTipsMask();
    void ShowCatZ();

    // Removes the item of this mission (its place cleared at once).
    void RemoveMission(const std::string& mgId);

    const ItemMap& MissionItemCtrlDic() const { return missionItemCtrlDic; }
    const std::shared_ptr<BountyListData>& CurLvBountyListData() const { return curLvBountyListData; }
    // The cards away on underway missions, item by item in map order.
    std::vector<std::shared_ptr<CardHeroModel>> AllSendedCards() const;
    eng::Transform* Place(int index) const;
    const std::shared_ptr<CommonTimerCtrl>& resetCountDown() const { return resetTimer; }
    const eng::tween::SequencePtr& catLoop() const { return tweenerSequence; }
    // From OnShown to OnHide: a hidden board takes no late answer.
    bool IsShowing() const { return showing; }

protected:
    void OnShown() override;
    void OnHide() override;

private:
    void Fill(const eng::Json& reply);
    void ShowLevel();
    void StartResetCountDown();
    void StopResetCountDown();
    std::shared_ptr<BountyListMissionItemCtrl> Find(const std::string& mgId) const;
    void Register(const std::string& mgId, std::shared_ptr<BountyListMissionItemCtrl> item);
    void Unregister(const std::string& mgId);
    int ItemsNotUnreceived() const;
    std::weak_ptr<BountyListView> weakSelf();

    std::shared_ptr<BountyListData> curLvBountyListData;
    std::shared_ptr<CommonTimerCtrl> resetTimer;
    ItemMap missionItemCtrlDic;
    std::vector<eng::Ref<eng::SceneObject>> posArray;
    eng::tween::SequencePtr tweenerSequence;
    bool showing = false;
};
