#pragma once
// The change-model dialog with its role page, and the model choice, model
// score and score-up dialogs the role page opens. The settings view creates
// the dialogs once per visit. Seen roles are kept in the per-player cookie
// "UnlockRole"; replies, tweens and routines hold their dialog or page weakly,
// so nothing runs on one that is gone.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ConfigTables.h"
#include "engine/reflect.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/ZRCallBack.h"
#include "ui/core/UIDialog.h"
#include "ui/widgets/UIButton.h"

template <>
struct eng::rt::BoxedName<config_t_hero_unlock> {
    static std::string full_name() { return "config_t_hero_unlock"; }
};

template <>
struct eng::rt::BoxedName<config_t_HeadFrame> {
    static std::string full_name() { return "config_t_HeadFrame"; }
};

// The frame page's item click, with the item's row.
using SettingFrameCallback = eng::Delegate<void(const std::shared_ptr<const config_t_HeadFrame>&)>;
template <>
struct eng::rt::BoxedName<SettingFrameCallback> {
    static std::string full_name() { return "SettingFrameCallback"; }
};

class MuseumAnimalData;
class MuseumAnimalInfo;

// The pet page's item click: the animal, and whether the click unlocked it.
using SettingPetCallback = eng::Delegate<void(const std::shared_ptr<const MuseumAnimalInfo>&, bool)>;
template <>
struct eng::rt::BoxedName<SettingPetCallback> {
    static std::string full_name() { return "SettingPetCallback"; }
};

namespace UIWrapper {
struct UIWrapper_ChangeModelDialog;
struct UIWrapper_PetPage;
struct UIWrapper_PetItem;
struct UIWrapper_FramePage;
struct UIWrapper_ShowFrameItem;
struct UIWrapper_ChoseModelDialog;
struct UIWrapper_ModelScoreDialog;
struct UIWrapper_ModelScoreUpDialog;
struct UIWrapper_RolePage;
struct UIWrapper_ShowModelItem;
}  // namespace UIWrapper

// The seen lists of the change-model pages: ids joined by ",".
struct SettingSeenList {
    // The ids of the cookie; none when it is absent, or when its text holds
    // white space or control characters (logged), which no list written here does.
    static std::optional<std::vector<std::string>> Read(const std::string& key);
    static std::vector<std::string> Split(const std::string& text);
    static std::string Join(const std::vector<std::string>& ids);
    static bool Holds(const std::vector<std::string>& ids, const std::string& id);
};

// The model score level of a total: the t_modelScore row whose low <= total <
// high, walked in table order.
struct SettingModelScore {
    struct Level {
        int index = 0;
        int highScore = 0;
        // The matching row; none when the total is past every row.
        std::shared_ptr<const config_t_modelScore> row;
    };
    // "low,high" of a row; 0 for a part that is no number.
    static std::pair<int, int> Range(const config_t_modelScore& row);
    static std::vector<std::shared_ptr<const config_t_modelScore>> Rows();
    static Level Of(int totalScore);
    // The score of a role id; 0 for an id t_hero_unlock does not hold.
    static int RoleScore(const std::string& id);
};

class SettingChangeModelDialog : public UIDialog {
    ZR_CLASS(SettingChangeModelDialog, UIDialog, "SettingChangeModelDialog")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/SettingNew/ChangeModelDialog.prefab";
    static constexpr int kTitles[3] = {1070, 1071, 1072};
    static constexpr const char* kPages[3] = {"BuildOut/ScenePrefabs/SettingNew/RolePage.prefab",
                                              "BuildOut/ScenePrefabs/SettingNew/PetPage.prefab",
                                              "BuildOut/ScenePrefabs/SettingNew/FramePage.prefab"};

    // Argument 0: the settings view's refresh, run when the dialog hides.
    ZRCallBackVoid callbackRefresh;
    ZRCallBackVoid openPage;
    std::shared_ptr<UIWrapper::UIWrapper_ChangeModelDialog> wrapper;

    void OpenRolePage();
    void OpenPetPage();
    void OpenFramePage();

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnShown() override;
    void OnHide() override;

private:
    void OnEnable();
    void OnDisable();
    void Listen(bool on);
    void OnRoleNode(bool on);
    void OnPetNode(bool on);
    void OnFrameNode(bool on);
    void RenderTab(int index, UIBase* item);
    std::shared_ptr<UIBase> CreatePage(int index);
    void OnPageChanged(int index, UIBase* page);
    bool listening = false;
};

class SettingShowModelItem;

class SettingRolePage : public UIBase {
    ZR_CLASS(SettingRolePage, UIBase, "SettingRolePage")

public:
    static constexpr const char* kCheckCmd = "main.logic_player_information.on_checkRoleUnlock";
    static constexpr const char* kCookie = "UnlockRole";
    static constexpr float kSlideX = 1200, kSlideSeconds = 0.5f;

    // Argument 0: the dialog's OpenRolePage.
    ZRCallBackVoid openRolePage;
    ZRCallBackVoid OnRoleChange;
    std::vector<std::string> unlockRoleIds;
    std::vector<std::string> unlockCookies;
    std::map<std::string, std::shared_ptr<SettingShowModelItem>> unlockCache, lockCache;
    std::shared_ptr<SettingShowModelItem> usingItem;
    std::shared_ptr<UIWrapper::UIWrapper_RolePage> wrapper;

    void RefreshPage();
    void RoleChange();
    // Writes the score widgets for the seen roles when a level matches.
    void ShowScoreLeve(int& index, int& totalScore, int& highScore);

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::weak_ptr<SettingRolePage> Self();
    void OnRoles(const eng::Json& reply);
};

class SettingShowModelItem : public UIButton {
    ZR_CLASS(SettingShowModelItem, UIButton, "SettingShowModelItem")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/SettingNew/ShowModelItem.prefab";
    static constexpr int kSeen = 1, kNew = 2, kLocked = 3;

    // Arguments: the role's row, its state, the page's RoleChange.
    std::shared_ptr<const config_t_hero_unlock> info;
    int state = 0;
    ZRCallBackVoid OnRoleChange;
    std::shared_ptr<UIWrapper::UIWrapper_ShowModelItem> wrapper;
    eng::Ref<eng::SceneObject> model;

    void OnClickItem();

protected:
    void OnCreate() override;
    void OnBind() override;
};

class SettingChoseModelDialog : public UIDialog {
    ZR_CLASS(SettingChoseModelDialog, UIDialog, "SettingChoseModelDialog")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/SettingNew/ChoseModelDialog.prefab";
    static constexpr const char* kUpdateCmd = "main.logic_player_information.on_updateRole";
    static constexpr int kInUse = 0;
    static constexpr float kModelScale = 1.5f, kStepSeconds = 2;

    std::shared_ptr<const config_t_hero_unlock> info;
    int state = 0;
    ZRCallBackVoid OnClick;
    eng::RoutineHandle playAnim;
    std::shared_ptr<UIWrapper::UIWrapper_ChoseModelDialog> wrapper;
    eng::Ref<eng::SceneObject> model;

    void OnClickOK();
    // Whether adding the last seen role crossed a level's high: its row, the
    // totals before and after.
    static bool CheckLevelUp(int& index, int& totle, int& newTotle);
    eng::Routine PlayAnim(eng::Ref<eng::SceneObject> target);

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnShown() override;
    void OnHide() override;

private:
    std::weak_ptr<SettingChoseModelDialog> Self();
    void ShowUseButton();
    void ShowCondition();
    void Unlocked();
};

class SettingModelScoreDialog : public UIDialog {
    ZR_CLASS(SettingModelScoreDialog, UIDialog, "SettingModelScoreDialog")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/SettingNew/ModelScoreDialog.prefab";
    static constexpr const char* kItemPath = "BuildOut/ScenePrefabs/SettingNew/ModelScoreItem.prefab";

    int index = 0, totalScore = 0, highScore = 0;
    std::shared_ptr<UIWrapper::UIWrapper_ModelScoreDialog> wrapper;

    // The scroll position of level `index` of `rows`.
    static float ScrollOf(int index, int rows);

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnShown() override;
};

class SettingModelScoreUpDialog : public UIDialog {
    ZR_CLASS(SettingModelScoreUpDialog, UIDialog, "SettingModelScoreUpDialog")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/SettingNew/ModelScoreUpDialog.prefab";

    int totle = 0, newTotle = 0, index = 0;
    std::shared_ptr<UIWrapper::UIWrapper_ModelScoreUpDialog> wrapper;
    eng::RoutineHandle countUp;

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnHide() override;

private:
    eng::Routine CountUp();
    void Write(int value, int of);
};

class SettingFrameItem;

// The head-frame tab: every t_HeadFrame row, unlocked, newly unlocked (a
// shaking lock) or locked, and the detail of the selected one with its use
// button. Seen frames are kept in "FrameUnlock".
class SettingFramePage : public UIBase {
    ZR_CLASS(SettingFramePage, UIBase, "SettingFramePage")

public:
    static constexpr const char* kCheckCmd = "main.logic_player_information.on_checkFrameUnlock";
    static constexpr const char* kUseCmd = "main.logic_player_information.on_updateHeadFrameIcon";
    static constexpr const char* kCookie = "FrameUnlock";

    // Argument 0: the dialog's OpenFramePage.
    ZRCallBackVoid openFramePage;
    SettingFrameCallback callback;
    std::map<std::string, std::shared_ptr<SettingFrameItem>> cache;
    std::vector<std::string> unlockFrames;
    std::vector<std::string> unlockCookies;
    // The selected item, kept across pages; a destroyed one counts as none.
    static inline std::weak_ptr<SettingFrameItem> onChose;
    std::shared_ptr<UIWrapper::UIWrapper_FramePage> wrapper;

    void RefreFrame();
    void OnClickFrame(const std::shared_ptr<const config_t_HeadFrame>& info);
    // The selected item while it lives.
    static std::shared_ptr<SettingFrameItem> Chosen();

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::weak_ptr<SettingFramePage> Self();
    void OnFrames(const eng::Json& reply);
    void ShowDetail(const config_t_HeadFrame& frame);
    void UseFrame(int frameId);
    void Rebuild();
};

class SettingFrameItem : public UIButton {
    ZR_CLASS(SettingFrameItem, UIButton, "SettingFrameItem")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/SettingNew/ShowFrameItem.prefab";

    // Arguments: the frame's row, whether the server lists it, the page's click.
    std::shared_ptr<const config_t_HeadFrame> info;
    bool canUnlock = false;
    SettingFrameCallback callback;
    std::shared_ptr<const config_t_HeadFrame> pubInfo;
    eng::Ref<eng::SceneObject> choseFrame;
    // Seen: unlocked and in the seen list, or unlocked by its first click.
    bool open = false;
    std::shared_ptr<UIWrapper::UIWrapper_ShowFrameItem> wrapper;

    void OnClickItem();

protected:
    void OnCreate() override;
    void OnBind() override;
};

class SettingPetItem;

// The pet tab: the player's museum animals, complete ones first (the unseen
// with a shaking lock), and the detail of the selected one with the button
// that takes it as the pet or takes the pet off. Seen animals are kept in
// "PetUnlock".
class SettingPetPage : public UIBase {
    ZR_CLASS(SettingPetPage, UIBase, "SettingPetPage")

public:
    static constexpr const char* kChangeCmd = "main.logic_player_information.on_changePet";
    static constexpr const char* kCookie = "PetUnlock";

    // Argument 0: the dialog's OpenPetPage.
    ZRCallBackVoid openPetPage;
    SettingPetCallback callback;
    std::map<std::string, std::shared_ptr<SettingPetItem>> cache;
    static inline std::weak_ptr<SettingPetItem> onChose;
    std::shared_ptr<UIWrapper::UIWrapper_PetPage> wrapper;

    void RefreshPage();
    void OnClickPet(const std::shared_ptr<const MuseumAnimalInfo>& info, bool isRefresh);
    static std::shared_ptr<SettingPetItem> Chosen();

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::weak_ptr<SettingPetPage> Self();
    void Rebuild();
};

class SettingPetItem : public UIButton {
    ZR_CLASS(SettingPetItem, UIButton, "SettingPetItem")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/SettingNew/PetItem.prefab";

    // Set by the page before its bind (the configuration travels as itself).
    std::shared_ptr<const MuseumAnimalInfo> info;
    // Arguments 1 and 2: the player's record of the animal, the page's click.
    std::shared_ptr<MuseumAnimalData> data;
    SettingPetCallback CallBack;
    std::string id;
    bool canUnlock = false;
    eng::Ref<eng::SceneObject> choseFrame;
    eng::Ref<eng::SceneObject> model;
    std::shared_ptr<UIWrapper::UIWrapper_PetItem> wrapper;

    void OnClickItem();

protected:
    void OnCreate() override;
    void OnBind() override;
};
