#pragma once
// The top HUD bar across every screen outside battle: main mode (the local
// player's head, the activity strip) or common mode (return button, rule
// button, screen title), and in both the panel of small resource counters.
// One bar lives from the first login to the end of the process; HeadManager
// adds it and switches its mode on every view change.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim_events.h"
#include "engine/json.h"
#include "engine/tween/tween.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "player/ResourceType.h"

class AwardData;
class HomeActivityBtn;
class TeamInvitationsCtrl;
struct TeamInvitationData;

// The record of one counter.
class HeadBannerResMiniData {
public:
    int64_t curNum = 0;
    std::string resIconName;  // a sprite of "CommonAtlas"
};

// One counter of the bar's resource panel: an icon and a number.
class HeadBannerResMiniCtrl : public HotBehaviour {
    ZR_CLASS(HeadBannerResMiniCtrl, HotBehaviour, "HeadBannerResMiniCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Common/ResMiniItem";

    // The template under `parent`; none when it is missing.
    static std::shared_ptr<HeadBannerResMiniCtrl> Show(eng::Transform* parent, HeadBannerResMiniData data,
                                                       std::function<void()> buttonCallBack);
    // The first number after the counter is built shows at once; later ones
    // pop the icon and roll the digits when the number changed on the update
    // before.
    void SetCurNum(int64_t num);
    void AddCurNum(int64_t addNum) { SetCurNum(data.curNum + addNum); }

    // Set on the template.
    eng::Ref<eng::Image> imgResIcon;
    eng::Ref<eng::Text> txtCurNum;

    HeadBannerResMiniData data;
    float resChangeTime = 0.5f;
    int64_t lastShowCurNum = -1;
};

class HeadBannerCtrl : public HotBehaviour {
    ZR_CLASS(HeadBannerCtrl, HotBehaviour, "HeadBannerCtrl")

public:
    static constexpr const char* kNoviceCarnival = "NoviceCarnival";

    HeadBannerCtrl();

    // The bar last enabled; none before that, or once its object is gone.
    static std::shared_ptr<HeadBannerCtrl> inst();

    // ---- modes and parts
    void ShowMainHeadBanner();
    // `clickRule` none: no rule button.
    void ShowCommonHeadBanner(std::function<void()> clickRule);
    void OpenPlayerHead();
    void ClosePlayerHead();
    void ToggleCommonBar();

    // ---- player
    // The hide-others button of the head part. The head widget itself is
    // drawn by the player head subsystem.
    void UpdatePlayerInfoUI();
    void OnClickHideOthers();
    // The local player's progress through the current level, 0..1: a level
    // without a positive requirement counts as full.
    static float PlayerExpFraction();
    void RefreshTeamMemberList(const std::optional<std::string>& cmd);

    // ---- team invitations
    // Dropped while the battle view is current.
    void OnNewTeamMessage(std::shared_ptr<TeamInvitationData> data);
    // Forgets the alerts; they hide themselves when their count-down ends.
    void ClearTeamNewsAlertMsg() { AlertMsg.clear(); }
    void RemoveCertainTeamNewsAlert(const std::string& captainId);
    void OnClickCreateTeam();

    // ---- activity strip
    void OpenActMiniContent();
    void CloseActMiniContent();
    void ShowActMiniAllContent();
    void HideActMiniAllContent();
    void UpdateActMiniBtnPos();
    void OnClickActMiniBtn();
    void GetActivityInfo();
    void RefreshActivityRP();

    // ---- title, action points, clicks
    void ShowTitle(const std::optional<std::string>& title);
    void RefreshActionPoint(int64_t addNum);
    void OnClickReturn();
    void OnClickShowDetail();

    // ---- resource panel
    void ShowResMiniHeadBanner(bool isShow);
    void InitResMiniShow();
    void ShowResMiniAllContent();
    void HideResMiniAllContent();
    void UpdateResMiniBtnPos();
    void OnClickResMiniBtn();
    void ToggleResMiniContent();
    void UpdateHeadBannerData(const std::vector<std::vector<int>>& lstTypeId);
    void initRes();
    void LoadPlayerInfo() { initRes(); }
    // Lifts the bar, with only its resource panel, above the dialogs of its
    // panel; RecoverRes puts it back.
    void ShowResAboveAll();
    void RecoverRes();

    // ---- resource animations
    // The fly effect of a currency at a world position; other resources play nothing.
    void PlayGetResAnimFly(eng::Vec3 startPos, ResourceType resType, int resId);
    // A rising change label ("type,id,signed number") at a world position,
    // the bar's origin for (0, 0, 0).
    void PlayResChangeAnim(eng::Vec3 startPos, ResourceType resType, int resId, int64_t num);
    // One animation per change of a reply's resource-change record, added
    // first, then spent, half a second apart.
    void PlayMultiGetResAnimFlyForResRst(eng::Vec3 startPos, const eng::Json& dicRes);
    void PlayMultiResChangeAnimForResRst(eng::Vec3 startPos, const eng::Json& dicRes);
    // The adventure map's forms: positions on the map, seen through the
    // tile-map camera. The fly effect stands 90 above the map point.
    void PlayGetResAnimFlyInAdv(eng::Vec3 targetPos, ResourceType resType, int resId);
    // The label under the parent of `targetWorldTra`, at its local position.
    void PlayResChangeAnimInAdv(eng::Transform& targetWorldTra, ResourceType resType, int resId, int64_t num);
    void PlayMultiGetResAnimFlyForResRstInAdv(eng::Vec3 targetPos, const eng::Json& dicRes);
    // Each label is followed by the award's flight from the map point to the HUD.
    void PlayMultiResChangeAnimForResRstInAdv(eng::Transform& targetTra, const eng::Json& dicRes);

    // The counter of a resource id; none before the panel is built.
    std::shared_ptr<HeadBannerResMiniCtrl> ResMiniCounter(int id) const;
    // The local player's head widget under PlayerHeadGo; none without one.
    eng::Transform* PlayerHeadTransform() const;

    // Drops the per-login content: counters, activity buttons and lists.
    void OnRelogon();

    // ---- set on the template
    eng::Ref<eng::SceneObject> CommonContainer, TeamInvitationContainerGo, goReturn, BtnRule, goTitleContent,
        FunctionUnlockTipsContainer;
    eng::Ref<eng::Text> labelTitle;
    eng::Ref<eng::LayoutRect> TitleBg;
    float TitleBgDefaultWidth = 0;
    eng::Ref<eng::SceneObject> PlayerHeadGo;
    // The local player's head widget; the client reset drops it.
    std::shared_ptr<void> selfCtrl;
    eng::Ref<eng::SceneObject> goResMiniContent;
    eng::Ref<eng::GridLayoutGroup> goResMiniLayout;
    eng::Ref<eng::LayoutRect> goResMiniLayoutRect, goResMiniLayoutBG;
    eng::Ref<eng::SceneObject> goResMiniBtn, goResMiniDirectBg;
    eng::Ref<eng::Animator> ShowAnimation;
    eng::Ref<eng::Button> HideOthersBtn;
    eng::Ref<eng::SceneObject> goActMiniBtn;
    eng::Ref<eng::LayoutRect> goActMiniLayoutRect;
    eng::Ref<eng::HorizontalLayoutGroup> topActGropu;
    eng::Ref<eng::VerticalLayoutGroup> rightActGroup;
    bool _isBackToMainScene = false;

    // ---- state
    std::optional<std::map<int, Hot<HeadBannerResMiniCtrl>>> dicResMini;
    bool _isShowAllResMini = false;
    float _showResMiniHeight = 0, _hideResMiniHeight = 0, _resMiniAniSpeed = 0.3f;
    eng::Vec3 _ogrignalResBtnPos{};
    std::shared_ptr<eng::tween::Sequence> _resMiniTweenSequence;
    bool ResMiniContentIsShow = true;
    int headBannerIndex = 0;
    bool commonContainerActive = false, playerHeadActive = false;

    std::function<void()> _clickRule;
    std::vector<std::string> ShowPlayerHeadViewCmdList;
    // Kept whole, so an alert that hid itself still names its captain.
    std::vector<std::shared_ptr<TeamInvitationsCtrl>> AlertMsg;
    bool commonBarIsShow = true;

    bool _isShowActMini = false, _isShowActMini_onChange = false;
    std::optional<std::vector<eng::Json>> topActList, rightActList;
    float _showActMiniWidth = 0, _hideActMiniWidth = -1, _actMiniAniSpeed = 0.3f;
    eng::Vec3 _ogrignalActBtnPos{};
    std::optional<std::map<std::string, Hot<HomeActivityBtn>>> ActivityBtnDic;

    // The six counters, in build order, as (type, id).
    static const std::vector<std::vector<int>>& ResMiniPairs();
    // The resources of the full refresh.
    static const std::vector<std::vector<int>>& InitResPairs();
    // Fly effect codes by common resource id.
    static const std::map<int, std::string>& dicResAnimFlyName();

private:
    void OnEnable();
    void OnDisable();
    void RefreshFunctionUnlockTips();
    void ReplayShowAnimation();
    void AnimateActMiniWidth(float to);
    void AnimateResMiniHeight(float to);
    void LoadHideOthersImage();
    void OnActivityInfo(const eng::Json& obj);
    int ResMiniColumns() const;
    // The effect of a currency code; "" for a resource that flies nothing.
    static std::string FlyEffectPath(ResourceType resType, int resId);
    eng::Routine FlyRoutine(std::string path, eng::Vec3 pos, bool local);
    // A rising change label at `pos` (world, or local with `local`) under `parent`.
    static void RiseChangeLabel(eng::Transform& parent, ResourceType resType, int resId, int64_t num,
                                std::optional<eng::Vec3> world, eng::Vec3 local);
    // Schedules `play(entry, sign)` for each change of the record, i x 0.5 s later.
    void ScheduleChanges(const eng::Json& dicRes,
                         std::function<void(HeadBannerCtrl&, const AwardData&, int sign)> play);
};
