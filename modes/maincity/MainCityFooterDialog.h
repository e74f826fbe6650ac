#pragma once
// The HUD footer: the strip of function buttons at the bottom of the main city
// and of the map scenes, with its fold, the function panel and its blocker,
// the badges, the team-news count and the mission mini bar. One long-lived
// dialog (Dialogs::MainCityFooterDialog); each scene shows it with its type
// and hides it when its own view hides.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "flow/core/commands.h"
#include "tilemap/MissionModule.h"
#include "ui/bindings/generated/MainCityScene.h"
#include "ui/core/UIDialog.h"

// The footer's look per scene.
enum class FooterToolType { Hook = 0, MAIN_CITY = 1, ADVENTURE_MAP = 2, ENDLESS_CAVE = 3, MIRACLEBUILDING = 4 };

class RedDotNode;
class UIBase;

class MainCityFooterDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(MainCityFooterDialog, UIDialog, "MainCityFooterDialog")

public:
    // The login asks the same question after entering the game.
    static constexpr const char* kLastMapCmd = flow_commands::get_last_map_id::kCommand;
    static constexpr const char* kNotIdle = "!FlowManager.idle";
    static constexpr int kNoDomainRewards = 875;
    static constexpr int kOnBeginnersMap = 876;
    static constexpr int kAlreadyOnMap = 877;
    static constexpr int kMissionOnOtherMap = 873;
    static constexpr int kMissionWithoutNpc = 874;
    static constexpr int kBeginnersMap = 195;
    static constexpr float kToastSeconds = 1.7f;

    std::shared_ptr<UIWrapper::UIWrapper_MainCityFooter> wrapper;
    FooterToolType type = FooterToolType::Hook;
    bool curIsFold = false;
    bool expandPanleIsHide = true;
    eng::Ref<eng::SceneObject> foldBlockerGo;
    // 0 before the first show, 1 while the tutorial runs, 2 once it ended.
    int state = 0;
    // The bag button, where awards without a HUD counter fly.
    eng::Ref<eng::Transform> bag_TF;

    // ---- the mission mini bar
    std::vector<Mission> missions;
    std::optional<Mission> current;
    std::optional<Mission> newMission;
    bool missionChange = false;
    bool _isFolded = true;
    eng::Vec3 pos{86, 50.5f, 0};
    eng::Vec3 folderPos{-280, 50.5f, 0};
    eng::Vec3 BtnUnfoldedPos{174, 198, 0};
    eng::Vec3 BtnFoldedPos{135, 198, 0};

    // Shows the footer for a scene: the type, the dialog (initialised on the
    // first show, refreshed on every show), the mission bar, the domain
    // widget, then the fold. `parent` is the caller's anchor and not used.
    using UIDialog::Show;
    void Show(bool isFold, const eng::Ref<eng::SceneObject>& parent, FooterToolType type, bool showTaskMini);
    using UIDialog::Hide;
    void Fold(bool isFold);
    void OnClickBtnFold() { Fold(!curIsFold); }
    void CheckFunctionButtonUnlock();
    void ShowInvitationMsgs(int count);

    void UpdateMission();
    // The first mission of `newMissions` whose title no shown mission has.
    bool CheckMissionChange(const std::vector<Mission>& newMissions, std::optional<Mission>& mission) const;
    void OnClickFold();

    // An invisible, clickable "Blocker" that covers the default panel, moved
    // under `parent` as its first child; a click destroys it, then `onClick`.
    static eng::Ref<eng::SceneObject> CreateBlocker(eng::Transform& parent, std::function<void()> onClick);
    // How many shows have refreshed a footer since start-up; an engine reset forgets.
    static int ShowCount();

protected:
    void OnInit() override;
    void OnShown() override;
    void OnUpdate(float deltaTime) override;
    void OnDispose() override;

private:
    // The node is asked for again when leaving, so a node made anew meanwhile is never touched.
    struct DotLink {
        RedDotNode& (*node)();
        eng::Delegate<void(bool)> handler;
    };
    std::weak_ptr<MainCityFooterDialog> Weak();
    // The handler runs only while idle.
    void OnIdleClick(const eng::Ref<eng::Button>& button, std::function<void()> action, bool logNotIdle = false);
    void ForwardUnlessLocked(const char* buttonType, const char* command);
    void OnClickAdventure();
    void OnLastMap(const eng::Json& reply);
    void OnClickExpandFunction();
    void SetMainCityDot();
    void SetMissionDot();
    void RenderMission(int index, UIBase* item);
    void ClickMission(int index);
    void UnfoldDetails();
    eng::Routine PlayEff(std::weak_ptr<UIBase> item);

    std::vector<DotLink> dots;
    eng::Delegate<void()> onUnlocked;
    eng::Delegate<void()> onFlowCompleted;
};
