/*
 * Runs the rename dialog, from asking the server whether a rename is free to sending the new name.
 * Init sends the free check, and its reply decides between the free tip and a list of cost items
 * read from the configuration table. The random button only fills the input field; nothing is
 * renamed until the player confirms. The confirm handler checks the name locally, sends it, and
 * turns the state in the reply into either a refusal toast or a nickname refresh. Replies reach
 * the dialog through a weak pointer, as it may be closed before they arrive.
 */
#include "player/setting/SettingChangeNameAlertCtrl.h"

#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/TransformHelper.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/Player.h"
#include "player/ResCostItem.h"
#include "player/ResourceData.h"
#include "tilemap/TilemapDialog.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/EffectUtils.h"

namespace {
constexpr int kRenameEmptyName = 1064, kRenameSameName = 1065, kRenameNameUsed = 1066, kRenameNameTooLong = 1067, kRenameNoRes = 1068;
constexpr int kRenameToastedError = 1069;
constexpr float kRenameToastSeconds = 1.7f;
constexpr const char* kRenameNoFree = "nofree";

// Checks the shape of the reply before reading it, so a reply that is no object, or whose state is
// missing or not a string, takes the fallback instead of raising a JSON error. Both callers can
// then simply compare strings.
std::string RenameStateOf(const eng::Json& reply) {
    if (!reply.is_object() || !reply.contains("state") || !reply["state"].is_string()) return "";
    return reply["state"].get<std::string>();
}
}  // namespace

void SettingChangeNameAlertCtrl::RegisterMembers(eng::rt::ClassBuilder<SettingChangeNameAlertCtrl>& c) {
    c.field("Bg", &SettingChangeNameAlertCtrl::Bg);
    c.field("InputText", &SettingChangeNameAlertCtrl::InputText);
    c.field("CostResGo", &SettingChangeNameAlertCtrl::CostResGo);
    c.field("FreeTips", &SettingChangeNameAlertCtrl::FreeTips);
    c.method("OnClickRandomName", &SettingChangeNameAlertCtrl::OnClickRandomName);
    c.method("onClickSureForChangeName", &SettingChangeNameAlertCtrl::onClickSureForChangeName);
    c.method("OnClickClose", &SettingChangeNameAlertCtrl::OnClickClose);
}

std::weak_ptr<SettingChangeNameAlertCtrl> SettingChangeNameAlertCtrl::Self() {
    return std::static_pointer_cast<SettingChangeNameAlertCtrl>(shared_from_this());
}

std::shared_ptr<SettingChangeNameAlertCtrl> SettingChangeNameAlertCtrl::Show() {
    auto dialog = LogicUtils::AddHotChild<SettingChangeNameAlertCtrl>(UIRootCtrl::DefaultPanel(), PATH);
    if (dialog) dialog->Init();
    else eng::log::error(std::string("SettingChangeNameAlertCtrl: no template ") + PATH);
    return dialog;
}

// The dialog is shown before the free check is answered, and ShowCost runs only from that reply.
// If the check fails, the tip and the cost area stay as the template has them.
void SettingChangeNameAlertCtrl::Init() {
    ShowDialog();
    if (Bg) EffectUtils::ShowBlurEffect(gameObject.get(), Bg.get());
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    const auto weak = Self();
    rpc->RpcWait(
        kFreeCmd, eng::Json(), ZRCallBackobject([weak](const eng::Json& reply) {
            // Only the exact state "nofree" leads to the cost; a reply with any other state string
            // is shown as free.
            if (auto self = weak.lock(); self && !IsNone(self)) self->ShowCost(RenameStateOf(reply) != kRenameNoFree);
        }),
        ZRCallBackString([](const std::string& error) { eng::log::error("rename free check: " + error); }));
}

void SettingChangeNameAlertCtrl::ShowCost(bool free) {
    UIUtils::SetShown(FreeTips, free);
    if (free || !CostResGo) return;
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_config", "key", kCostKey);
    // A missing row, a row without a value and a value that can't be read as awards all end in the
    // one warning below, and the dialog stays open without cost items. Otherwise each award in the
    // list gets its own item, so a cost of two resources shows two.
    const std::string* value = row ? row->Find("value") : nullptr;
    const auto awards = value ? UtilResManager::PreviewAwardByAwardStr(*value) : std::nullopt;
    if (!awards) {
        eng::log::warning(std::string("rename: no cost in t_config ") + kCostKey);
        return;
    }
    for (const auto& award : *awards)
        if (award) ResCostItem::Show(&CostResGo->transform(), *award, false, true, true, true);
}

void SettingChangeNameAlertCtrl::OnClickRandomName() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    const auto weak = Self();
    rpc->RpcWait(
        kRandomCmd, eng::Json::object(), ZRCallBackobject([weak](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || IsNone(self) || !self->InputText) return;
            const bool named = reply.is_object() && reply.contains("name") && reply["name"].is_string();
            self->InputText->set_text(named ? reply["name"].get<std::string>() : "erro");
        }),
        ZRCallBackString([](const std::string& error) { eng::log::error("random name: " + error); }));
}

void SettingChangeNameAlertCtrl::onClickSureForChangeName() {
    // The name is copied here and captured by the reply callback, so the refresh uses the name
    // that was sent even if the field is edited while waiting.
    const std::string name = InputText ? InputText->text() : "";
    if (name.empty()) {
        AlertManager::ShowMini(LANG(kRenameEmptyName), kRenameToastSeconds);
        return;
    }
    if (name == Player::LocalPlayer().PlayerNickname()) {
        AlertManager::ShowMini(LANG(kRenameSameName), kRenameToastSeconds);
        return;
    }
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    const std::optional<std::string> mapId = TilemapDialog::Current_Map_ID();
    // The mapId key is sent in either case, with JSON null as its value when there is no current
    // map.
    const eng::Json args{{"new_name", name}, {"mapId", mapId ? eng::Json(*mapId) : eng::Json()}};
    const auto weak = Self();
    rpc->RpcWait(
        kRenameCmd, args, ZRCallBackobject([weak, name](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            const std::string state = RenameStateOf(reply);
            // Maps the refusal states to text ids: "Used" gives 1066, "OverLength" 1067 and
            // "NoRes" 1068. Any other state gives 0, which stands for no refusal, so no refusal
            // text may have the id 0. A refusal returns before anything is changed and leaves the
            // dialog open for another name.
            const int refusal = state == "Used" ? kRenameNameUsed : state == "OverLength" ? kRenameNameTooLong : state == "NoRes" ? kRenameNoRes : 0;
            if (refusal) {
                AlertManager::ShowMini(self->LANG(refusal), kRenameToastSeconds);
                return;
            }
            // subRes is optional in the reply and is parsed only when it is an object. This comes
            // before the player data is requested.
            if (reply.is_object() && reply.contains("subRes") && reply["subRes"].is_object())
                AwardData::Parse(reply["subRes"], "subResource");
            // The reload is not waited for: the nickname below is refreshed straight away from the
            // name sent, and a failed reload is only logged.
            Player::LocalPlayer().UpdatePlayerData(
                [] {}, [](const std::string& error) { eng::log::error("rename: player data: " + error); });
            // Hiding is tied to the refresh action, so whoever opens the dialog has to set one
            // through SetRefreshNickNameCallBackVoid for it to close after a rename.
            if (self->_RefreshNickName) {
                self->_RefreshNickName(name);
                self->HideDialog();
            }
        }),
        ZRCallBackString([weak](const std::string& error) {
            eng::log::error("rename: " + error);
            // The error is recognised by its text, which must equal the localised text 1069
            // exactly. Other errors go to the log without a toast.
            if (auto self = weak.lock(); self && !IsNone(self) && error == self->LANG(kRenameToastedError))
                AlertManager::ShowMini(error, kRenameToastSeconds);
        }));
}
