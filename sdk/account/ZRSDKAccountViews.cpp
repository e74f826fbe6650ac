#include "sdk/account/ZRSDKAccountViews.h"

#include <climits>

#include "engine/log.h"
#include "engine/text.h"
#include "framework/ZRUtils.h"
#include "sdk/account/ZRSDK.h"
#include "sdk/account/ZRSDKHelper.h"
#include "sdk/account/ZRSDKLoginOnlineChecker.h"
#include "sdk/account/ZRSDKTextLanguage.h"
#include "sdk/account/ZRSDKUIManager.h"
#include "ui/alerts/AlertManager.h"

// ---------------------------------------------------------------- real name

void ZRSDKRealnameView::RegisterMembers(eng::rt::ClassBuilder<ZRSDKRealnameView>& c) {
    c.method("OnClickClose", &ZRSDKRealnameView::OnClickClose);
    c.method("OnClickConfirm", &ZRSDKRealnameView::OnClickConfirm);
}

void ZRSDKRealnameView::Show(const std::string& username, const std::string& tips, bool showClose,
                             ZRCallBackString callback, ZRCallBackVoid onCancel) {
    ZRSDKUIManager* m = ZRSDKViewKit::Manager("the real-name view");
    if (!m || !m->ContentRealname) return;
    m->Show(m->ContentRealname.get(), false);
    if (auto* view = m->ContentRealname->get<ZRSDKRealnameView>())
        view->Init(username, tips, showClose, std::move(callback), std::move(onCancel));
}

void ZRSDKRealnameView::Init(const std::string& username, const std::string& tips, bool showClose,
                             ZRCallBackString onFinish, ZRCallBackVoid onCancel) {
    if (btnClose) btnClose->set_active(showClose);
    _username = username;
    _callbackFinish = std::move(onFinish);
    _onCancel = std::move(onCancel);
    if (ZRSDKUIManager* m = ZRSDKUIManager::inst())
        m->AlertTips(tips.empty() ? ZRSDKTextLanguage::GetLang("REALNAME_VIEW_TIPS") : tips, false);
}

void ZRSDKRealnameView::OnClickClose() {
    // A copy: closing may end the scene with this view.
    if (const ZRCallBackVoid cb = _onCancel) cb();
}

std::optional<int> ZRSDKRealnameView::AgeOf(const eng::Json& value) {
    if (value.is_number_integer()) {
        const auto n = value.get<long long>();
        if (n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
        return std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    const std::string t = value.get<std::string>();
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoi(t);
}

void ZRSDKRealnameView::OnClickConfirm() {
    ZRSDKUIManager* m = ZRSDKViewKit::Manager("a real-name check");
    if (!m) return;
    eng::Json body{{"appId", m->appId()},
                   {"deviceId", ZRSDKUIManager::deviceId()},
                   {"username", _username},
                   {"realname", ZRSDKHelper::Trim(ZRSDKViewKit::FieldText(inputName))},
                   {"idnumber", ZRSDKHelper::Trim(ZRSDKViewKit::FieldText(inputId))}};
    eng::Ref<ZRSDKRealnameView> self(this);
    m->Request(kSubmitCmd, std::move(body), ZRSDKViewKit::OnSuccess([self](const eng::Json& data) {
                   const eng::Json age = data.is_object() && data.contains("realNameAge") ? data["realNameAge"] : eng::Json();
                   const std::optional<int> realNameAge = AgeOf(age);
                   if (!realNameAge) {
                       // An answer that cannot be read fails like an error: nothing is set.
                       eng::log::error(kBadAge);
                       if (ZRSDKUIManager* mm = ZRSDKUIManager::inst()) mm->AlertTips(kBadAge, true);
                       return;
                   }
                   if (auto& rst = ZRSDK::lastLoginRst()) {
                       rst->realNameAge = *realNameAge;
                       rst->needCheckRealname = false;
                   }
                   ZRSDKUIManager::InitNonageMaxPayPrice(false, *realNameAge);
                   ZRSDKLoginOnlineChecker::StopCheckGuest();
                   ZRSDKRealnameView* v = self.get();
                   if (!v) return;
                   if (const ZRCallBackString cb = v->_callbackFinish) cb("");
               }));
}

void ZRSDKRealnameView::ShowExistedTips() {
    const auto age = [] {
        const auto& rst = ZRSDK::lastLoginRst();
        return rst ? rst->realNameAge : 0;
    };
    if (age() >= 18) {
        AlertManager::ShowModalWithOnlyOk(kAdultNotice, nullptr);
        return;
    }
    AlertManager::ShowModalWithOnlyOk(kMinorNotice, [age] {
        // Read again: the age may have changed while the notice was up.
        if (age() < 18) AlertManager::ShowModalWithOnlyOk(kMinorRulesNotice, nullptr);
    });
}

// ---------------------------------------------------------------- bind contact

void ZRSDKBindView::RegisterMembers(eng::rt::ClassBuilder<ZRSDKBindView>& c) {
    c.method("OnClickNotBind", &ZRSDKBindView::OnClickNotBind);
    c.method("OnClickGetVerifyCode", &ZRSDKBindView::OnClickGetVerifyCode);
    c.method("OnClickConfirm", &ZRSDKBindView::OnClickConfirm);
}

void ZRSDKBindView::Show(const std::string& username, bool isGuest, ZRCallBackString onFinish,
                         ZRCallBackVoid onCancel) {
    ZRSDKUIManager* m = ZRSDKViewKit::Manager("the bind view");
    if (!m || !m->ContentBind) return;
    m->Show(m->ContentBind.get(), false);
    if (auto* view = m->ContentBind->get<ZRSDKBindView>())
        view->Init(username, isGuest, std::move(onFinish), std::move(onCancel));
}

void ZRSDKBindView::Init(const std::string& username, bool isGuest, ZRCallBackString onFinish,
                         ZRCallBackVoid onCancel) {
    _username = username;
    _isGuest = isGuest;
    _callbackFinish = std::move(onFinish);
    _onCancel = std::move(onCancel);
    ZRSDKViewKit::SetFieldText(inputUser, username);
    if (inputGuestNewPassword) inputGuestNewPassword->owner().set_active(isGuest);
    if (textGuestNewPassword) textGuestNewPassword->set_active(isGuest);
    if (ZRSDKUIManager* m = ZRSDKUIManager::inst()) m->AlertTips(ZRSDKTextLanguage::GetLang("BIND_VIEW_TIPS"), false);
}

void ZRSDKBindView::OnClickNotBind() {
    if (_username.empty()) {
        if (ZRSDKUIManager* m = ZRSDKUIManager::inst()) m->AlertTips(kNoUsername, true);
        return;
    }
    if (const ZRCallBackVoid cb = _onCancel) cb();
}

void ZRSDKBindView::OnClickGetVerifyCode() {
    ZRSDKUIManager* m = ZRSDKViewKit::Manager("a verify code");
    if (!m) return;
    m->RequestGetVerifyCode(ZRSDKHelper::Trim(ZRSDKViewKit::FieldText(inputAddress)), _username, kVerifyType,
                            &ZRSDKViewKit::ShowVerifyCodeAnswer);
}

void ZRSDKBindView::OnClickConfirm() {
    ZRSDKUIManager* m = ZRSDKViewKit::Manager("a bind");
    if (!m) return;
    eng::Json body{{"appId", m->appId()},
                   {"deviceId", ZRSDKUIManager::deviceId()},
                   {"username", _username},
                   {"destAddress", ZRSDKHelper::Trim(ZRSDKViewKit::FieldText(inputAddress))},
                   {"verifyCode", ZRSDKHelper::Trim(ZRSDKViewKit::FieldText(inputVerifyCode))},
                   {"isGuest", _isGuest ? 1 : 0},
                   {"guestNewPassword", ZRSDKHelper::Trim(ZRSDKViewKit::FieldText(inputGuestNewPassword))}};
    eng::Ref<ZRSDKBindView> self(this);
    const bool isGuest = _isGuest;
    m->Request(kBindCmd, std::move(body), ZRSDKViewKit::OnSuccess([self, isGuest](const eng::Json& data) {
                   if (auto& rst = ZRSDK::lastLoginRst()) {
                       rst->bindedPhone = ZRSDKHelper::TextOf(data, "bindedPhone");
                       rst->bindedEmail = ZRSDKHelper::TextOf(data, "bindedEmail");
                       rst->needBind = false;
                   }
                   if (isGuest) {
                       const std::string newUsername = ZRSDKHelper::TextOf(data, "newUsername");
                       // The password is a credential: the protected store only.
                       if (!newUsername.empty())
                           ZRSDKUIManager::SaveLoginCookie(false, newUsername, ZRSDKHelper::TextOf(data, "newPassword"));
                       else eng::log::error("ZRSDK: the bind answer names no new account; nothing stored");
                   }
                   ZRSDKBindView* v = self.get();
                   if (!v) return;
                   if (const ZRCallBackString cb = v->_callbackFinish) cb("");
               }));
}

// ---------------------------------------------------------------- delete account

void ZRSDKDeleteUserView::RegisterMembers(eng::rt::ClassBuilder<ZRSDKDeleteUserView>& c) {
    c.method("OnClickGetVerifyCode", &ZRSDKDeleteUserView::OnClickGetVerifyCode);
    c.method("OnClickConfirmDelete", &ZRSDKDeleteUserView::OnClickConfirmDelete);
    c.method("OnClickClose", &ZRSDKDeleteUserView::OnClickClose);
}

void ZRSDKDeleteUserView::Show(const std::string& username, const std::string& bindedAddress,
                               ZRCallBackVoid onSuccess, ZRCallBackVoid onCancel) {
    ZRSDKUIManager* m = ZRSDKViewKit::Manager("the delete view");
    if (!m || !m->ContentDeleteUser) return;
    m->Show(m->ContentDeleteUser.get(), false);
    if (auto* view = m->ContentDeleteUser->get<ZRSDKDeleteUserView>())
        view->Init(username, bindedAddress, std::move(onSuccess), std::move(onCancel));
}

void ZRSDKDeleteUserView::Init(const std::string& username, const std::string& bindedAddress,
                               ZRCallBackVoid onSuccess, ZRCallBackVoid onCancel) {
    _username = username;
    _bindedAddress = bindedAddress;
    _onSucess = std::move(onSuccess);
    _onCancel = std::move(onCancel);
    ZRSDKViewKit::SetFieldText(inputUser, username);
    ZRSDKViewKit::SetFieldText(inputAddress, bindedAddress.find('@') != std::string::npos
                                                 ? bindedAddress
                                                 : ZRSDKUIManager::GetHidedPhone(bindedAddress));
    checkAdress();
}

bool ZRSDKDeleteUserView::checkAdress() {
    if (!_bindedAddress.empty()) return true;
    if (ZRSDKUIManager* m = ZRSDKUIManager::inst())
        m->AlertTips(ZRSDKTextLanguage::GetLang("DELETE_USER_FAIL_NOTBIND"), true);
    return false;
}

void ZRSDKDeleteUserView::OnClickGetVerifyCode() {
    if (!checkAdress()) return;
    ZRSDKUIManager* m = ZRSDKViewKit::Manager("a verify code");
    if (!m) return;
    m->RequestGetVerifyCode(_bindedAddress, _username, kVerifyType, &ZRSDKViewKit::ShowVerifyCodeAnswer);
}

void ZRSDKDeleteUserView::OnClickConfirmDelete() {
    if (!checkAdress()) return;
    ZRSDKUIManager* m = ZRSDKViewKit::Manager("a deletion");
    if (!m) return;
    eng::Json body{{"appId", ZRSDK::appId()},
                   {"username", _username},
                   {"password", ZRSDKHelper::Trim(ZRSDKViewKit::FieldText(inputPassword))},
                   {"destAddress", _bindedAddress},
                   {"verifyCode", ZRSDKHelper::Trim(ZRSDKViewKit::FieldText(inputVerifyCode))}};
    eng::Ref<ZRSDKDeleteUserView> self(this);
    m->Request(kDeleteCmd, std::move(body), ZRSDKViewKit::OnSuccess([self](const eng::Json&) {
                   ZRSDKDeleteUserView* v = self.get();
                   if (!v) return;
                   if (const ZRCallBackVoid cb = v->_onSucess) cb();
               }));
}

void ZRSDKDeleteUserView::OnClickClose() {
    if (const ZRCallBackVoid cb = _onCancel) cb();
}

// ---------------------------------------------------------------- pay

void ZRSDKPayView::RegisterMembers(eng::rt::ClassBuilder<ZRSDKPayView>& c) {
    c.method("OnClickWechatPay", &ZRSDKPayView::OnClickWechatPay);
    c.method("OnClickAlipay", &ZRSDKPayView::OnClickAlipay);
}

void ZRSDKPayView::Show(const std::string& goodsTitle, double goodsPrice,
                        ZRSDKCallbackSelectPayType callbackSelectPayType) {
    ZRSDKUIManager* m = ZRSDKUIManager::inst();
    if (!m || !m->ContentPay) {
        eng::log::error("ZRSDK: the pay view without the account scene");
        if (callbackSelectPayType) callbackSelectPayType("ZRSDK: no pay view", ZRSDKPayType::None);
        return;
    }
    m->Show(m->ContentPay.get(), true);
    if (auto* view = m->ContentPay->get<ZRSDKPayView>()) view->Init(goodsTitle, goodsPrice, std::move(callbackSelectPayType));
}

void ZRSDKPayView::Init(const std::string& goodsTitle, double goodsPrice,
                        ZRSDKCallbackSelectPayType callbackSelectPayType) {
    if (eng::Text* t = textGoodsTitle.get()) t->set_text(goodsTitle);
    if (eng::Text* t = textGoodsPrice.get()) t->set_text(zr_numtext::Double(goodsPrice));
    _cbSelectPayType = std::move(callbackSelectPayType);
}

void ZRSDKPayView::OnClickWechatPay() {
    // A copy: the choice ends the scene with this view.
    if (const ZRSDKCallbackSelectPayType cb = _cbSelectPayType) cb("", ZRSDKPayType::Wechat);
}

void ZRSDKPayView::OnClickAlipay() {
    if (const ZRSDKCallbackSelectPayType cb = _cbSelectPayType) cb("", ZRSDKPayType::Alipay);
}

// ---------------------------------------------------------------- modify password

void ZRSDKModifyView::RegisterMembers(eng::rt::ClassBuilder<ZRSDKModifyView>& c) {
    c.method("OnClickReturn", &ZRSDKModifyView::OnClickReturn);
    c.method("OnClickConfirm", &ZRSDKModifyView::OnClickConfirm);
}

void ZRSDKModifyView::Show(bool isWithoutLogin, ZRCallBackVoid onFinish) {
    ZRSDKUIManager* m = ZRSDKViewKit::Manager("the modify view");
    if (!m || !m->ContentModify) return;
    m->Show(m->ContentModify.get(), false);
    if (auto* view = m->ContentModify->get<ZRSDKModifyView>()) view->Init(isWithoutLogin, std::move(onFinish));
}

void ZRSDKModifyView::Init(bool isWithoutLogin, ZRCallBackVoid onFinish) {
    _isWithoutLogin = isWithoutLogin;
    _onFinish = std::move(onFinish);
    ZRSDKViewKit::FillLoginName(inputUser);
}

void ZRSDKModifyView::OnClickReturn() { Return(); }
void ZRSDKModifyView::Return() { ZRSDKViewKit::Return(_isWithoutLogin, _onFinish); }

void ZRSDKModifyView::OnClickConfirm() {
    ZRSDKUIManager* m = ZRSDKViewKit::Manager("a password change");
    if (!m) return;
    const std::string username = ZRSDKHelper::Trim(ZRSDKViewKit::FieldText(inputUser));
    eng::Json body{{"appId", m->appId()},
                   {"deviceId", ZRSDKUIManager::deviceId()},
                   {"username", username},
                   {"password", ZRSDKHelper::Trim(ZRSDKViewKit::FieldText(inputPass))},
                   {"password_repeat1", ZRSDKHelper::Trim(ZRSDKViewKit::FieldText(inputPassNew1))},
                   {"password_repeat2", ZRSDKHelper::Trim(ZRSDKViewKit::FieldText(inputPassNew2))}};
    eng::Ref<ZRSDKModifyView> self(this);
    m->Request(kModifyCmd, std::move(body), ZRSDKViewKit::OnSuccess([self, username](const eng::Json& data) {
                   // The old password is no longer offered.
                   ZRSDKUIManager::SaveLoginCookie(false, username, "");
                   ZRSDKModifyView* v = self.get();
                   if (!v) return;
                   for (const auto* field : {&v->inputPass, &v->inputPassNew1, &v->inputPassNew2})
                       ZRSDKViewKit::SetFieldText(*field, "");
                   ZRSDKLoginAlertInfo::Show(ZRSDKViewKit::DataText(data), nullptr);
                   v->Return();
               }));
}

// ---------------------------------------------------------------- forget password

void ZRSDKForgetView::RegisterMembers(eng::rt::ClassBuilder<ZRSDKForgetView>& c) {
    c.method("OnClickReturn", &ZRSDKForgetView::OnClickReturn);
    c.method("OnClickGetVerifyCode", &ZRSDKForgetView::OnClickGetVerifyCode);
    c.method("OnClickConfirm", &ZRSDKForgetView::OnClickConfirm);
}

void ZRSDKForgetView::Show(bool isWithoutLogin, ZRCallBackVoid onFinish) {
    ZRSDKUIManager* m = ZRSDKViewKit::Manager("the forget view");
    if (!m || !m->ContentForget) return;
    m->Show(m->ContentForget.get(), false);
    if (auto* view = m->ContentForget->get<ZRSDKForgetView>()) view->Init(isWithoutLogin, std::move(onFinish));
}

void ZRSDKForgetView::Init(bool isWithoutLogin, ZRCallBackVoid onFinish) {
    _isWithoutLogin = isWithoutLogin;
    _onFinish = std::move(onFinish);
    ZRSDKViewKit::FillLoginName(inputUser);
}

void ZRSDKForgetView::OnClickReturn() { Return(); }
void ZRSDKForgetView::Return() { ZRSDKViewKit::Return(_isWithoutLogin, _onFinish); }

void ZRSDKForgetView::OnClickGetVerifyCode() {
    ZRSDKUIManager* m = ZRSDKViewKit::Manager("a verify code");
    if (!m) return;
    const std::string username = ZRSDKHelper::Trim(ZRSDKViewKit::FieldText(inputUser));
    m->Request(kBindInfoCmd, {{"appId", m->appId()}, {"username", username}},
               ZRSDKViewKit::OnSuccess([username](const eng::Json& data) {
                   if (ZRSDKUIManager* mm = ZRSDKUIManager::inst())
                       mm->RequestGetVerifyCode(ZRSDKHelper::TextOf(data, "destAddress"), username, kVerifyType,
                                                &ZRSDKViewKit::ShowVerifyCodeAnswer);
               }));
}

void ZRSDKForgetView::OnClickConfirm() {
    ZRSDKUIManager* m = ZRSDKViewKit::Manager("a new password");
    if (!m) return;
    // Taken at the click: the answers may come after the fields changed.
    const std::string username = ZRSDKHelper::Trim(ZRSDKViewKit::FieldText(inputUser));
    const std::string password = ZRSDKHelper::Trim(ZRSDKViewKit::FieldText(inputPass));
    const std::string verifyCode = ZRSDKHelper::Trim(ZRSDKViewKit::FieldText(inputVerifyCode));
    eng::Ref<ZRSDKForgetView> self(this);
    m->Request(kBindInfoCmd, {{"appId", m->appId()}, {"username", username}},
               ZRSDKViewKit::OnSuccess([self, username, password, verifyCode](const eng::Json& info) {
                   ZRSDKUIManager* mm = ZRSDKUIManager::inst();
                   if (!mm) return;
                   eng::Json body{{"appId", mm->appId()},
                                  {"deviceId", ZRSDKUIManager::deviceId()},
                                  {"username", username},
                                  {"destAddress", ZRSDKHelper::TextOf(info, "destAddress")},
                                  {"verifyType", kVerifyType},
                                  {"verifyCode", verifyCode},
                                  {"password_new", password}};
                   mm->Request(kModifyCmd, std::move(body), ZRSDKViewKit::OnSuccess([self, username](const eng::Json& data) {
                                   ZRSDKUIManager::SaveLoginCookie(false, username, "");
                                   ZRSDKLoginAlertInfo::Show(ZRSDKViewKit::DataText(data), nullptr);
                                   if (ZRSDKForgetView* v = self.get()) v->Return();
                               }));
               }));
}

// ---------------------------------------------------------------- bug report

void ZRSDKReportBugView::RegisterMembers(eng::rt::ClassBuilder<ZRSDKReportBugView>& c) {
    c.method("OnClickSubmit", &ZRSDKReportBugView::OnClickSubmit);
    c.method("OnClickClose", &ZRSDKReportBugView::OnClickClose);
}

void ZRSDKReportBugView::Show(const std::string& username, ZRCallBackVoid onFinish) {
    ZRSDKUIManager* m = ZRSDKViewKit::Manager("the report view");
    if (!m || !m->ContentReportBug) return;
    m->Show(m->ContentReportBug.get(), false);
    if (auto* view = m->ContentReportBug->get<ZRSDKReportBugView>()) view->Init(username, std::move(onFinish));
}

void ZRSDKReportBugView::Init(const std::string& username, ZRCallBackVoid onFinish) {
    _username = username;
    _onFinish = std::move(onFinish);
    eng::Dropdown* d = selectorType.get();
    if (!d) return;
    d->clear_options();
    d->add_options({ZRSDKTextLanguage::GetLang("BUG_REPORT_VIEW_Q1"), ZRSDKTextLanguage::GetLang("BUG_REPORT_VIEW_Q2"),
                    ZRSDKTextLanguage::GetLang("BUG_REPORT_VIEW_Q3"), ZRSDKTextLanguage::GetLang("BUG_REPORT_VIEW_Q4"),
                    ZRSDKTextLanguage::GetLang("BUG_REPORT_VIEW_Q5")});
    d->refresh_shown_value();
}

void ZRSDKReportBugView::OnClickSubmit() {
    const std::string content = ZRSDKViewKit::FieldText(inputContent);
    const std::string trimmed = ZRSDKHelper::Trim(content);
    if (trimmed.empty()) {
        ZRSDKLoginAlertInfo::Show(ZRSDKTextLanguage::GetLang("BUG_REPORT_VIEW_SUBMIT_EMPTY"), nullptr);
        return;
    }
    if (eng::text::to_u16(trimmed).size() < kMinLength) {
        ZRSDKLoginAlertInfo::Show(ZRSDKTextLanguage::GetLang("BUG_REPORT_VIEW_SUBMIT_TOOSHORT", kMinLength), nullptr);
        return;
    }
    if (trimmed == _lastContent) {
        ZRSDKLoginAlertInfo::Show(ZRSDKTextLanguage::GetLang("BUG_REPORT_VIEW_SUBMIT_REPEAT"), nullptr);
        return;
    }
    ZRSDKUIManager* m = ZRSDKViewKit::Manager("a bug report");
    if (!m) return;
    // Kept before the answer: a failed sending counts as sent.
    _lastContent = trimmed;
    std::string questionType;
    if (const eng::Dropdown* d = selectorType.get())
        if (d->value() >= 0 && static_cast<size_t>(d->value()) < d->options.size())
            questionType = d->options[static_cast<size_t>(d->value())].text;
    eng::Json body{{"appId", ZRSDK::appId()},
                   {"username", _username},
                   {"questionType", questionType},
                   {"questionContent", content}};
    eng::Ref<ZRSDKReportBugView> self(this);
    m->Request(kSubmitCmd, std::move(body), ZRSDKViewKit::OnSuccess([self](const eng::Json&) {
                   ZRSDKLoginAlertInfo::Show(ZRSDKTextLanguage::GetLang("BUG_REPORT_VIEW_BUTTON_SUBMIT_SUCCESS"), nullptr);
                   ZRSDKReportBugView* v = self.get();
                   if (!v) return;
                   if (const ZRCallBackVoid cb = v->_onFinish) cb();
               }));
}

void ZRSDKReportBugView::OnClickClose() {
    if (const ZRCallBackVoid cb = _onFinish) cb();
}
