#pragma once
// The settings screen ("Setting"): the player's profile with its resource row
// and the change-model badge, the five game switches and the account actions
// (log out, redeem code, guest binding, user centre), the entry to the
// profile dialogs, and in game-master builds the developer options, the GM
// dialog and a map jump. Replies, the model routine and the dialogs' actions
// hold the view weakly.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"
#include "engine/runtime.h"
#include "framework/ZRCallBack.h"
#include "player/AwardData.h"
#include "ui/core/UIView.h"

namespace UIWrapper {
struct UIWrapper_SettingView;
}
class CardHeroModel;
class GMDialog;
class SettingChangeModelDialog;
class SettingChangeSignatureDialog;
class SettingChoseModelDialog;
class SettingModelScoreDialog;
class SettingModelScoreUpDialog;
class UIDialog;
class config_t_player_level;

class SettingView : public UIView {
    ZR_CLASS(SettingView, UIView, "SettingView")

public:
    static constexpr const char* Command = "Setting";
    static constexpr const char* kRedeemCmd = "main.logic_redeemCode.on_getRedeemCodeAwards";
    static constexpr const char* kRedeemNetError = "net errer,wait....";
    static constexpr const char* kHeroModelRoot = "BuildOut/Maps/Sprites/Player/";
    static constexpr const char* kPetRoot = "BuildOut/ScenePrefabs/SettingNew/Pet/";
    static constexpr int kAntiAliasingOn = 4;
    static constexpr int kCaptureSize = 2048;
    static constexpr eng::Vec3 kCaptureCameraPos{0, 370, -900};
    static constexpr float kModelWaitSeconds = 0.1f;
    static constexpr float kToastSeconds = 1.7f;
    // The resource row, in order; the banner gets the same list after a rename.
    static const std::vector<std::vector<int>>& ResPairs();

    std::shared_ptr<UIWrapper::UIWrapper_SettingView> wrapper;
    ZRCallBackVoid callbackRefresh;
    std::shared_ptr<CardHeroModel> playerheroModel;
    eng::RoutineHandle modelRoutine;
    std::shared_ptr<::SettingChangeModelDialog> SettingChangeModelDialog;
    // Shared by every visit: the model dialogs reach one another through them.
    // Released at an engine reset, never at exit, when the objects they hold
    // are already gone.
    static inline std::shared_ptr<::SettingModelScoreDialog>& SettingModelScoreDialog =
        eng::reset_static<std::shared_ptr<::SettingModelScoreDialog>>();
    static inline std::shared_ptr<::SettingChoseModelDialog>& SettingChoseModelDialog =
        eng::reset_static<std::shared_ptr<::SettingChoseModelDialog>>();
    static inline std::shared_ptr<::SettingModelScoreUpDialog>& SettingModelScoreUpDialog =
        eng::reset_static<std::shared_ptr<::SettingModelScoreUpDialog>>();
    static inline std::shared_ptr<::SettingChangeSignatureDialog>& SettingChangeSignatureDialog =
        eng::reset_static<std::shared_ptr<::SettingChangeSignatureDialog>>();
    std::shared_ptr<UIDialog> guestBindDialog;
    std::shared_ptr<::GMDialog> GMDialog;

    // The developer options dialog (DebugOptionDialogCtrl::Show), set with the
    // player hooks at start-up; unset, the button only notes the click.
    static inline std::function<void()> showDebugOptions;

    void InitPersonalInfo();
    void RefreshResPart();
    void CheckRedPointState();
    void RefreshPlayerNickName(const std::string& newName);

    void ChangeModel();
    void ChangeName();
    void ChangeSignature();
    void OnBtnClickedLogout();
    void OnBtnClickCode();
    void OnGetRedeemCodeAward(const std::string& cdkeyCode);
    void showAward(AwardData::List& list, const eng::Json& reply);
    void OnGuestBind();
    void OnBtnClickUserCenter();
    void OnBtnClickServer();
    void OnBtnClickPrivacy();
    void OnBtnClickHelp();
    void OnBtnClickFeedBack();
    void OnBtnClickLanguage();
    void OnClickGoMap();
    void OnClickDebugOption();

    void OnSwitchMusic(bool on);
    void OnSwitchSound(bool on);
    void OnSwitchShadow(bool on);
    void OnSwitchEffect(bool on);
    void OnSwitchAntiAliasing(bool on);

    // "10001@s1" -> "10001"; a text without "@" whole.
    static std::string BeforeAt(const std::string& text);
    // The experience spent on the levels below `level`: next_exp summed over
    // the rows whose player_level is lower, compared as numbers.
    static int64_t ExpBelowLevel(const std::vector<std::shared_ptr<const config_t_player_level>>& rows, int level);
    // The bar of `exp` of `next`: full when next is 0 or less.
    static float ExpFill(int64_t exp, int64_t next);

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnExit(Done callback) override;

private:
    std::weak_ptr<SettingView> Self();
    void BindSections();
    void BindButtons();
    void BindSwitches();
    void CreateDialogs();
    void ShowProfileModels(const std::string& roleId, const std::string& petId);
    void Show3DModel(const std::string& roleId);
    // Renders playerheroModel under GO_PlayerModel and hands its army to the
    // drag turner; a member routine, so it stops with the view.
    eng::Routine Render3DModel();
    void ClearListeners();
};
