#pragma once
// The game-master dialog that the settings view embeds in builds that show the
// game-master entry: test grants and resets asked of the game server, test
// battles, and the entries of the other developer tools.
#include <memory>

#include "engine/json.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "ui/core/UIDialog.h"

namespace UIWrapper {
class UIWrapper_GMDialog;
}

class GMDialog : public UIDialog {
    ZR_CLASS(GMDialog, UIDialog, "GMDialog")

public:
    static constexpr const char* kGetCardHero = "main.logic_test.gmtTool_getCardHero";
    static constexpr const char* kResetActivity = "main.logic_activity.gmtTool_resetAllActivity";
    static constexpr const char* kGainResource = "main.logic_res.gmtTool_gainResource";
    static constexpr const char* kNetTest = "main.logic_test.NetTest";
    static constexpr int kNetTestRequests = 100;
    static constexpr float kNetTestGap = 0.02f;

    std::shared_ptr<UIWrapper::UIWrapper_GMDialog> wrapper;
    // Not used.
    eng::Ref<eng::SceneObject> goTest;

    // Whether test commands are open: only in the Debug and ReleaseWithGM
    // build types, read at run time.
    static bool GetIsOpenTestBtn();
    // The body every GM command carries.
    static eng::Json GMBody();

    void OnClickTestGetAllCard();
    void OnClickTestAddResource();
    void OnClickFastBattle();
    void OnClickTestBattle();
    void OnClickResetActivity();
    void OnClickUnlockAll();
    void OnClickSuperMan();
    void OnclickNetTest();
    void OnClickTestPKBattle();
    void OnClickTestCapture();
    void OnClickTestBO5Battle();
    void OnClickTestShop();

    // The list of the add-resource grant, in its order.
    static eng::Json AddResourceList();

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;

private:
    eng::Routine NetTest();
};
