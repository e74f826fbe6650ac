#include "sdk/account/ZRSDKLoginViews.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "framework/ZRJson.h"
#include "framework/ZRUtilPlatform.h"
#include "sdk/account/ZRSDK.h"
#include "sdk/account/ZRSDKAccountViews.h"
#include "sdk/account/ZRSDKHelper.h"
#include "sdk/account/ZRSDKLoginAlertService.h"
#include "sdk/account/ZRSDKLoginAlerts.h"
#include "sdk/account/ZRSDKPrefabs.h"
#include "sdk/account/ZRSDKTextLanguage.h"
#include "sdk/account/ZRSDKUIManager.h"
#include "ui/lists/LayoutHelpers.h"

std::string ZRSDKViewKit::FieldText(const eng::Ref<eng::InputField>& field) { return field ? field->text() : ""; }

void ZRSDKViewKit::SetFieldText(const eng::Ref<eng::InputField>& field, const std::string& text) {
    if (field) field->set_text(text);
}

ZRSDKUIManager* ZRSDKViewKit::Manager(const char* who) {
    ZRSDKUIManager* m = ZRSDKUIManager::inst();
    if (!m) eng::log::error(std::string("ZRSDK: ") + who + " without the account scene");
    return m;
}

ZRCallBackCommon ZRSDKViewKit::OnSuccess(std::function<void(const eng::Json&)> then) {
    return [then = std::move(then)](const std::string& err, const eng::Json& data) {
        if (!err.empty()) {
            if (ZRSDKUIManager* m = ZRSDKUIManager::inst()) m->AlertTips(err, true);
            return;
        }
        if (then) then(data);
    };
}

void ZRSDKViewKit::ShowVerifyCodeAnswer(const std::string& err, const eng::Json& data) {
    ZRSDKUIManager* m = ZRSDKUIManager::inst();
    if (!m) return;
    if (!err.empty()) {
        m->AlertTips(err, true);
        return;
    }
    const std::string backError = ZRSDKHelper::TextOf(data, "backError");
    m->AlertTips(backError.empty() ? ZRSDKHelper::TextOf(data, "backMsg") : backError, !backError.empty());
}

std::string ZRSDKViewKit::DataText(const eng::Json& data) {
    return data.is_string() ? data.get<std::string>() : ZRJson::ToText(data);
}

void ZRSDKViewKit::FillLoginName(const eng::Ref<eng::InputField>& field) {
    const auto& rst = ZRSDK::lastLoginRst();
    if (field && field->text().empty() && rst) field->set_text(rst->username);
}

void ZRSDKViewKit::Return(bool isWithoutLogin, const ZRCallBackVoid& onFinish) {
    // A copy: the callback may end the scene with the view that holds it.
    const ZRCallBackVoid cb = onFinish;
    if (!isWithoutLogin) ZRSDKLoginView::Show();
    if (cb) cb();
}

namespace {

std::string TextOf(const eng::Ref<eng::InputField>& field) { return ZRSDKViewKit::FieldText(field); }
void SetText(const eng::Ref<eng::InputField>& field, const std::string& text) { ZRSDKViewKit::SetFieldText(field, text); }
ZRSDKUIManager* Manager(const char* who) { return ZRSDKViewKit::Manager(who); }

// A login's or a registration's success: the account is stored, then the
// login completes. An error shows unchanged in the tips line, nothing stored;
// so does an answer that names no account, which would store the typed
// password under no name and complete the login of nobody.
ZRCallBackCommon StoreThenComplete(bool isGuest, std::string password, bool isWithoutBind) {
    return [isGuest, password = std::move(password), isWithoutBind](const std::string& err, const eng::Json& data) {
        ZRSDKUIManager* m = ZRSDKUIManager::inst();
        if (!m) return;
        if (!err.empty()) {
            m->AlertTips(err, true);
            return;
        }
        const std::string username = ZRSDKHelper::TextOf(data, "username");
        if (ZRSDKHelper::Trim(username).empty()) {
            eng::log::error("ZRSDK: the answer names no account");
            m->AlertTips(ZRSDKViewKit::kNoUsername, true);
            return;
        }
        ZRSDKUIManager::SaveLoginCookie(isGuest, username, password);
        m->DoLoginComplete(username, false, isWithoutBind);
    };
}

}  // namespace

// ---------------------------------------------------------------- login view

void ZRSDKLoginView::RegisterMembers(eng::rt::ClassBuilder<ZRSDKLoginView>& c) {
    c.method("OnClickLogin", &ZRSDKLoginView::OnClickLogin);
    c.method("OnClickLoginGuest", &ZRSDKLoginView::OnClickLoginGuest);
    c.method("Debug_OnClickLoginQuick", &ZRSDKLoginView::Debug_OnClickLoginQuick);
    c.method("OnClickLastUsers", &ZRSDKLoginView::OnClickLastUsers);
    c.method("OnClickRegister", &ZRSDKLoginView::OnClickRegister);
    c.method("OnClickModify", &ZRSDKLoginView::OnClickModify);
    c.method("OnClickForget", &ZRSDKLoginView::OnClickForget);
}

void ZRSDKLoginView::remap(const CloneMap& m) {
    inputUser = m.remap(inputUser);
    inputPass = m.remap(inputPass);
    debugQuickLoginBtn = m.remap(debugQuickLoginBtn);
}

ZRSDKLoginLastUserDialog* ZRSDKLoginView::lastUserDialog() const { return _lastUserDialog.get(); }

void ZRSDKLoginView::Show() {
    ZRSDKUIManager* m = Manager("the login view");
    if (!m || !m->ContentLogin) return;
    m->Show(m->ContentLogin.get(), false);
    if (auto* view = m->ContentLogin->get<ZRSDKLoginView>()) view->Init();
}

void ZRSDKLoginView::Init() {
    if (debugQuickLoginBtn) debugQuickLoginBtn->set_active(ZRUtilPlatform::IsEditor());
    const ZRSDKUIManager::LoginCookie stored = ZRSDKUIManager::GetLoginCookie(false);
    if (!stored.usernames.empty()) {
        SetText(inputUser, stored.usernames.back());
        if (!stored.passwords.back().empty()) SetText(inputPass, stored.passwords.back());
    }
    ZRSDKUIManager* m = Manager("the login view");
    if (!m) return;
    eng::Ref<ZRSDKLoginView> self(this);
    m->RequestLastUsersByDevice([self](const std::string& err, const eng::Json& data) {
        ZRSDKLoginView* v = self.get();
        if (!v) return;
        if (!err.empty()) {
            eng::log::error("ZRSDK: getLastLoginUser: " + err);
            return;
        }
        v->_lstUsernameRecords.clear();
        if (data.is_object() && data.contains("usernameRecords") && data["usernameRecords"].is_array())
            for (const eng::Json& name : data["usernameRecords"])
                v->_lstUsernameRecords.push_back(name.is_string() ? name.get<std::string>() : name.dump());
        const std::string autoName = ZRSDKHelper::TextOf(data, "usernameAutoLogin");
        if (ZRSDKHelper::Trim(TextOf(v->inputUser)).empty() && !autoName.empty()) v->fillByServerUsername(autoName);
    });
}

void ZRSDKLoginView::fillByServerUsername(const std::string& serverUsername) {
    ZRSDKUIManager::LoginCookie all = ZRSDKUIManager::GetLoginCookie(false);
    const ZRSDKUIManager::LoginCookie guests = ZRSDKUIManager::GetLoginCookie(true);
    all.usernames.insert(all.usernames.end(), guests.usernames.begin(), guests.usernames.end());
    all.passwords.insert(all.passwords.end(), guests.passwords.begin(), guests.passwords.end());
    SetText(inputUser, serverUsername);
    const auto at = std::find(all.usernames.begin(), all.usernames.end(), serverUsername);
    const size_t i = static_cast<size_t>(at - all.usernames.begin());
    SetText(inputPass, i < all.passwords.size() ? all.passwords[i] : "");
}

void ZRSDKLoginView::OnClickLogin() { Login(false, false); }
void ZRSDKLoginView::OnClickLoginGuest() { Login(true, false); }

void ZRSDKLoginView::Debug_OnClickLoginQuick() {
    // Its request makes accounts: never outside the editor.
    if (!ZRUtilPlatform::IsEditor()) return;
    Login(false, true);
}

void ZRSDKLoginView::OnClickLastUsers() {
    if (!_lastUserDialog) {
        _lastUserDialog =
            eng::Ref<ZRSDKLoginLastUserDialog>(ZRSDKLoginLastUserDialog::Create(owner().transform(), _lstUsernameRecords));
    }
    ZRSDKLoginLastUserDialog* dialog = _lastUserDialog.get();
    if (!dialog) return;
    eng::Ref<ZRSDKLoginView> self(this);
    dialog->Init(_lstUsernameRecords, [self](const std::string& name) {
        ZRSDKLoginView* v = self.get();
        if (!v) return;
        if (ZRSDKHelper::Trim(TextOf(v->inputUser)) != name) v->fillByServerUsername(name);
        if (ZRSDKLoginLastUserDialog* d = v->_lastUserDialog.get()) d->Close();
        v->_lastUserDialog = {};
    });
}

void ZRSDKLoginView::OnClickRegister() { ZRSDKRegisterView::Show(true, false); }
void ZRSDKLoginView::OnClickModify() { ZRSDKModifyView::Show(false, nullptr); }
void ZRSDKLoginView::OnClickForget() { ZRSDKForgetView::Show(false, nullptr); }

void ZRSDKLoginView::Login(bool isGuest, bool isDebugQuickNew) {
    ZRSDKUIManager* m = Manager("a login");
    if (!m) return;
    const bool typed = !isGuest && !isDebugQuickNew;
    const std::string username = typed ? ZRSDKHelper::Trim(TextOf(inputUser)) : "";
    const std::string password = typed ? ZRSDKHelper::Trim(TextOf(inputPass)) : "";
    eng::Json body{{"appId", m->appId()},
                   {"deviceId", ZRSDKUIManager::deviceId()},
                   {"username", username},
                   {"password", password},
                   {"isDebugQuickNew", isDebugQuickNew ? 1 : 0}};
    m->Request(isGuest ? kLoginGuestCmd : kLoginCmd, std::move(body), StoreThenComplete(isGuest, password, false));
}

// ---------------------------------------------------------------- registration

void ZRSDKRegisterServiceContent::RegisterMembers(eng::rt::ClassBuilder<ZRSDKRegisterServiceContent>& c) {
    c.method("OnClickServiceInfo", &ZRSDKRegisterServiceContent::OnClickServiceInfo);
    c.method("OnClickPrivicy", &ZRSDKRegisterServiceContent::OnClickPrivicy);
}

void ZRSDKRegisterServiceContent::remap(const CloneMap& m) {
    toggleService = m.remap(toggleService);
    togglePrivacy = m.remap(togglePrivacy);
}

bool ZRSDKRegisterServiceContent::CheckSelected() {
    if (toggleService && toggleService->is_on() && togglePrivacy && togglePrivacy->is_on()) return true;
    ZRSDKLoginAlertInfo::Show(ZRSDKTextLanguage::GetLang("LOGIN_SERVICE_CHECK_TIPS"), nullptr);
    return false;
}

void ZRSDKRegisterServiceContent::OnClickServiceInfo() {
    ZRSDKLoginAlertService::Show(ZRSDKLoginAlertServiceType::ServiceInfo, true, [](bool) {});
}

void ZRSDKRegisterServiceContent::OnClickPrivicy() {
    ZRSDKLoginAlertService::Show(ZRSDKLoginAlertServiceType::Privacy, true, [](bool) {});
}

void ZRSDKRegisterView::RegisterMembers(eng::rt::ClassBuilder<ZRSDKRegisterView>& c) {
    c.method("OnClickReturn", &ZRSDKRegisterView::OnClickReturn);
    c.method("OnClickSwitchRegister", &ZRSDKRegisterView::OnClickSwitchRegister);
    c.method("OnClickGetVerifyCode", &ZRSDKRegisterView::OnClickGetVerifyCode);
    c.method("OnClickConfirm", &ZRSDKRegisterView::OnClickConfirm);
}

void ZRSDKRegisterView::remap(const CloneMap& m) {
    inputUser = m.remap(inputUser);
    inputPass = m.remap(inputPass);
    inputVerifyCode = m.remap(inputVerifyCode);
    goBtnLogin = m.remap(goBtnLogin);
    serviceCtrl = m.remap(serviceCtrl);
}

void ZRSDKRegisterView::Show(bool isVerifyRegister, bool isRegisterWithoutLoginBind) {
    ZRSDKUIManager* m = Manager("the registration view");
    if (!m) return;
    eng::SceneObject* content = (isVerifyRegister ? m->ContentRegisterVerify : m->ContentRegister).get();
    if (!content) return;
    m->Show(content, false);
    if (auto* view = content->get<ZRSDKRegisterView>()) view->Init(isVerifyRegister, isRegisterWithoutLoginBind);
}

void ZRSDKRegisterView::Init(bool isVerifyRegister, bool isRegisterWithoutLoginBind) {
    _isVerifyRegister = isVerifyRegister;
    _isRegisterWithoutLoginBind = isRegisterWithoutLoginBind;
    if (goBtnLogin) goBtnLogin->set_active(!isRegisterWithoutLoginBind);
}

void ZRSDKRegisterView::OnClickReturn() { ZRSDKLoginView::Show(); }

void ZRSDKRegisterView::OnClickSwitchRegister() { Show(!_isVerifyRegister, _isRegisterWithoutLoginBind); }

void ZRSDKRegisterView::OnClickGetVerifyCode() {
    ZRSDKUIManager* m = Manager("a verify code");
    if (!m) return;
    const std::string dest = ZRSDKHelper::Trim(TextOf(inputUser));
    m->RequestGetVerifyCode(dest, dest, "VERIFY_TYPE_REGISTER", &ZRSDKViewKit::ShowVerifyCodeAnswer);
}

void ZRSDKRegisterView::OnClickConfirm() {
    if (!serviceCtrl) {
        eng::log::error("ZRSDK: the registration view has no service boxes");
        return;
    }
    if (!serviceCtrl->CheckSelected()) return;
    ZRSDKUIManager* m = Manager("a registration");
    if (!m) return;
    const std::string password = ZRSDKHelper::Trim(TextOf(inputPass));
    eng::Json body{{"appId", m->appId()},
                   {"deviceId", ZRSDKUIManager::deviceId()},
                   {"username", ZRSDKHelper::Trim(TextOf(inputUser))},
                   {"password", password},
                   {"isVerifyRegister", _isVerifyRegister},
                   // As typed: the service reads the code itself.
                   {"verifyCode", _isVerifyRegister ? TextOf(inputVerifyCode) : ""}};
    m->Request(kRegisterCmd, std::move(body), StoreThenComplete(false, password, _isRegisterWithoutLoginBind));
}

// ---------------------------------------------------------------- last users

void ZRSDKLoginLastUserItem::RegisterMembers(eng::rt::ClassBuilder<ZRSDKLoginLastUserItem>& c) {
    c.method("OnClickItem", &ZRSDKLoginLastUserItem::OnClickItem);
}

ZRSDKLoginLastUserItem* ZRSDKLoginLastUserItem::Show(eng::Transform& parent, const std::string& username,
                                                     ZRCallBackString onClickItem) {
    eng::Ref<eng::SceneObject> go = ZRSDKInstantiate(kTemplate, &parent);
    auto* item = go ? go->get<ZRSDKLoginLastUserItem>() : nullptr;
    if (!item) return nullptr;
    item->_username = username;
    item->_onClickItem = std::move(onClickItem);
    if (eng::Text* t = item->usernameText.get()) t->set_text(username);
    return item;
}

void ZRSDKLoginLastUserItem::OnClickItem() {
    // A copy: the click may close the list with this row.
    const ZRCallBackString cb = _onClickItem;
    const std::string name = _username;
    if (cb) cb(name);
}

void ZRSDKLoginLastUserDialog::RegisterMembers(eng::rt::ClassBuilder<ZRSDKLoginLastUserDialog>& c) {
    c.method("OnClickClose", &ZRSDKLoginLastUserDialog::OnClickClose);
}

ZRSDKLoginLastUserDialog* ZRSDKLoginLastUserDialog::Create(eng::Transform& parent, const std::vector<std::string>&) {
    eng::Ref<eng::SceneObject> go = ZRSDKInstantiate(kTemplate, &parent);
    return go ? go->get<ZRSDKLoginLastUserDialog>() : nullptr;
}

void ZRSDKLoginLastUserDialog::Init(const std::vector<std::string>& usernames, ZRCallBackString onClickItem) {
    eng::SceneObject* g = grid.get();
    if (!g) return;
    // A list opened again shows the names once.
    std::vector<eng::SceneObject*> old;
    for (auto& k : g->children())
        if (!k->destroyed()) old.push_back(k.get());
    for (eng::SceneObject* k : old) eng::destroy_now(*k);
    for (const std::string& name : usernames) ZRSDKLoginLastUserItem::Show(g->transform(), name, onClickItem);
    if (!_gridSetup) {
        eng::Transform* t = g->transform().parent();
        while (t && !t->owner().get<eng::ScrollRect>()) t = t->parent();
        if (t) _gridSetup = eng::Ref<ScrollGridAutoSetup>(&t->owner().add<ScrollGridAutoSetup>());
    }
    if (ScrollGridAutoSetup* setup = _gridSetup.get()) setup->RefreshGrid();
}

std::vector<ZRSDKLoginLastUserItem*> ZRSDKLoginLastUserDialog::items() const {
    std::vector<ZRSDKLoginLastUserItem*> out;
    if (eng::SceneObject* g = grid.get())
        for (auto& k : g->children())
            if (!k->destroyed())
                if (auto* item = k->get<ZRSDKLoginLastUserItem>()) out.push_back(item);
    return out;
}

void ZRSDKLoginLastUserDialog::OnClickClose() { Close(); }
void ZRSDKLoginLastUserDialog::Close() { eng::destroy(owner()); }

// ---------------------------------------------------------------- focus ring

namespace {
void CollectRing(eng::SceneObject& obj, std::vector<eng::Ref<eng::SceneObject>>& ring) {
    for (const auto& c : obj.components()) {
        auto* selectable = dynamic_cast<eng::Selectable*>(c.get());
        const bool kind = dynamic_cast<eng::Button*>(c.get()) || dynamic_cast<eng::InputField*>(c.get());
        if (!kind || !selectable->is_interactable()) continue;
        if (std::none_of(ring.begin(), ring.end(), [&](const auto& r) { return r.get() == &obj; }))
            ring.emplace_back(&obj);
    }
    for (auto& k : obj.children())
        if (!k->destroyed() && k->active_self()) CollectRing(*k, ring);
}
}  // namespace

void ZRSDKTabOperation::ResetItems(eng::SceneObject& rootObj) {
    _rootObj = eng::Ref<eng::SceneObject>(&rootObj);
    _lstObj.clear();
    _index = -1;
    CollectRing(rootObj, _lstObj);
}

void ZRSDKTabOperation::SelectObj(eng::SceneObject* obj) {
    _selectedObj = eng::Ref<eng::SceneObject>(obj);
    eng::EventSystem::current().set_selected_game_object(obj);
}

void ZRSDKTabOperation::update() {
    if (_lstObj.empty() || !eng::input::key_down(eng::input::Key::Tab)) return;
    eng::SceneObject* current = eng::EventSystem::current().current_selected_game_object();
    if (!current) {
        _index = 0;
    } else {
        int at = -1;
        for (size_t i = 0; i < _lstObj.size(); ++i)
            if (_lstObj[i].get() == current) at = static_cast<int>(i);
        _index = (at + 1) % static_cast<int>(_lstObj.size());
    }
    SelectObj(_lstObj[static_cast<size_t>(_index)].get());
}
