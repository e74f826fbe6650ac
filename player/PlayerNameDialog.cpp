/*
 * Lets a player submit a nickname or fetch a random one, and reports the outcome once through
 * onComplete. A confirm sends the text to the server, and the reply's "state" decides between a
 * toast that leaves the dialog open and the success path. On success the callback is taken out,
 * the dialog is hidden, the map player is renamed and the local record is updated, after which the
 * head banner is redrawn and the callback gets true. The hide hook reports false if the callback
 * is still there, so taking it out first is what keeps the two outcomes apart.
 */
#include "player/PlayerNameDialog.h"

#include <utility>

#include "data/ZRResources.h"
#include "engine/error.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "player/Player.h"
#include "player/PlayerMapHooks.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/Dialog.h"

namespace {
constexpr float kToastSeconds = 1.7f;

void Toast(const std::string& text) { AlertManager::ShowMini(text, kToastSeconds); }
}  // namespace

void PlayerNameDialog::RegisterMembers(eng::rt::ClassBuilder<PlayerNameDialog>& c) {
    UIParamAttribute::Mark(0, &PlayerNameDialog::onComplete, "onComplete");
    c.method("OnClickConfirm", &PlayerNameDialog::OnClickConfirm);
    c.method("OnClickRandom", &PlayerNameDialog::OnClickRandom);
}

// The loaded object is dropped, since just its presence matters here. The path is the one the
// generated wrapper declares.
void PlayerNameDialog::CheckTemplate() {
    const char* path = UIWrapper::UIWrapper_PlayerNameDialog::PATH;
    if (!ZRResources::Load<eng::SceneObject>(path, true))
        throw eng::InvalidOperationError(std::string("PlayerNameDialog: no template ") + path);
}

void PlayerNameDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_PlayerNameDialog::CreateWrapper();
    set_content(wrapper->gameObject.get());
    // The button listeners hold the dialog weakly, so they neither keep it alive nor touch it once
    // it is gone. The IsNone test covers an object that still has owners but has been destroyed.
    std::weak_ptr<PlayerNameDialog> weak = std::static_pointer_cast<PlayerNameDialog>(shared_from_this());
    if (wrapper->Btn_confirm)
        wrapper->Btn_confirm->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickConfirm();
        });
    if (wrapper->Btn_random)
        wrapper->Btn_random->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickRandom();
        });
}

void PlayerNameDialog::OnHide() {
    // Closed before a name was taken: the step that showed it fails rather than wait for ever.
    if (ZRCallBackBool unnamed = std::exchange(onComplete, {})) unnamed(false);
    Dispose();
}

void PlayerNameDialog::OnClickConfirm() {
    if (!wrapper || !wrapper->InputField_name) return;
    const std::string name = wrapper->InputField_name->text();
    // An empty name ends here without a request or a toast.
    if (name.empty()) return;
    std::weak_ptr<PlayerNameDialog> weak = std::static_pointer_cast<PlayerNameDialog>(shared_from_this());
    RpcClient::inst()->RpcWait(
        kRename, eng::Json{{"newNikeName", name}},
        ZRCallBackobject([weak, name](const eng::Json& rst) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnRenameReply(rst, name);
        }),
        ZRCallBackString([](const std::string& error) { Toast(error); }));
}

void PlayerNameDialog::OnRenameReply(const eng::Json& rst, const std::string& name) {
    const std::string state = LogicUtils::TryGetString(rst, "state", "");
    if (state == "Used") {
        Toast(LANG(195));
    } else if (state == "OverLength") {
        Toast(LANG(196));
    } else if (state == "Ok") {
        // The dialog goes with the hide; what follows keeps its own copies.
        ZRCallBackBool complete = std::exchange(onComplete, {});
        // By now onComplete is empty, so OnHide finds nothing to call and cannot report false for
        // a name that was accepted.
        Hide();
        PlayerMapHooks::RenameMapPlayer(name);
        Player::LocalPlayer().UpdatePlayerData(
            [complete] {
                if (auto bar = HeadBannerCtrl::inst()) bar->UpdatePlayerInfoUI();
                if (complete) complete(true);
            },
            {});
    }
}

void PlayerNameDialog::OnClickRandom() {
    std::weak_ptr<PlayerNameDialog> weak = std::static_pointer_cast<PlayerNameDialog>(shared_from_this());
    RpcClient::inst()->RpcWait(
        kRandomName, eng::Json::object(),
        ZRCallBackobject([weak](const eng::Json& rst) {
            auto self = weak.lock();
            // The reply can arrive after the dialog was closed, so the dialog, its wrapper and the
            // input field are all tested again before the text is set.
            if (!self || IsNone(self) || !self->wrapper || !self->wrapper->InputField_name) return;
            self->wrapper->InputField_name->set_text(LogicUtils::TryGetString(rst, "name", ""));
        }),
        ZRCallBackString([](const std::string& error) { Toast(error); }));
}
