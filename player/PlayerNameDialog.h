#pragma once
// The naming dialog of the tutorial: the player types a nickname or asks the
// server for a random one, and submits it. Once the server accepts the name
// the dialog goes, the local player record is refreshed, and the flow step
// that showed it is told to go on; closed before that, it is told no. Network
// and server errors are toasts, and the dialog stays for another try.
#include <memory>

#include "framework/ZRCallBack.h"
#include "ui/core/UIDialog.h"

namespace UIWrapper {
class UIWrapper_PlayerNameDialog;
}

class PlayerNameDialog : public UIDialog {
    ZR_CLASS(PlayerNameDialog, UIDialog, "PlayerNameDialog")

public:
    static constexpr const char* kRename = "main.logic_guidance.on_guidenceRename";
    static constexpr const char* kRandomName = "main.logic_player_information.on_randomName";

    void OnClickConfirm();
    void OnClickRandom();
    // Throws, naming the template, when the dialog's template does not load:
    // such a dialog would show empty and never answer.
    static void CheckTemplate();

    std::shared_ptr<UIWrapper::UIWrapper_PlayerNameDialog> wrapper;

protected:
    void OnInit() override;
    // A hidden naming dialog is destroyed.
    void OnHide() override;

private:
    void OnRenameReply(const eng::Json& rst, const std::string& name);

    // The show's argument: told true once the name is accepted and the record refreshed.
    ZRCallBackBool onComplete;
};
