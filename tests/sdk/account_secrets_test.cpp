// Secrets through the account views: the password the service sends with a
// guest's bind, a new password, the real name and the identity number reach
// no log line and no byte of the preferences' file; the bind's password is
// kept only in the protected store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/prefs.h"
#include "sdk/account/ZRSDKAccountViews.h"
#include "sdk/account/ZRSDKLoginAlerts.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "tests/sdk/account_fixture.h"
#include "tests/sdk/account_views.h"

namespace {

using account_testing::AccountTest;
using account_views::ShownView;
using testing_support::AccountService;

// Distinctive texts, so that a match in the log or in the file's bytes can only come from these
// tests.
constexpr const char* kBindPassword = "Bind-pw-5d3a9c";
constexpr const char* kNewPassword = "New-pw-77e0b4";
constexpr const char* kRealName = "标记姓名甲乙";
constexpr const char* kIdNumber = "110101200701019318";

// Each test runs a whole flow with marked secrets, first makes sure that the service really
// received or stored them, and then searches the places where they must not appear.
// ExpectKeptSecret does that search over the log, the tips line, the banner and the raw bytes of
// the preferences. The flows need the kept login of the guest g1, who still has to bind and to
// give a real name, and the account alice for the change of password. Searching again after a flow
// has ended also covers what its end writes.
class AccountSecretsTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        InitSdk();
        service.add_account({.username = "g1", .needRealname = true, .isGuest = true, .isRealnamePattern = true,
                             .needBind = true});
        service.add_account({.username = "alice", .password = "old-pw"});
        LoginResultData rst;
        rst.username = "g1";
        rst.isGuest = rst.isRealnamePattern = rst.needCheckRealname = rst.needBind = true;
        ZRSDK::lastLoginRst() = rst;
        // The file exists from the start, so its bytes are read in every case.
        eng::Prefs::set_int("secrets_test_probe", 1);
        eng::Prefs::save();
    }
    // For buttons that send a request: it waits for one more answer than before the click, then
    // takes one more step so that the view's reaction can be read.
    void ClickAndWait(const std::string& button) {
        const size_t before = service.count();
        account_views::ClickShown(button);
        ASSERT_TRUE(until_answered(before + 1));
        step();
    }
    std::string PrefsBytes() const {
        std::string all;
        // SQLite may hold recent writes in the write-ahead log or the journal beside the main
        // file, so all three are read. One that doesn't exist simply adds nothing.
        for (const char* f : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-journal"}) {
            std::ifstream in(persistent_root() / f, std::ios::binary);
            all += std::string((std::istreambuf_iterator<char>(in)), {});
        }
        return all;
    }
    // The text in no log line, no shown tips line or banner, and no byte of
    // the preferences.
    void ExpectKeptSecret(const std::string& text) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(log_contains_anywhere(text));
        // Writes out what is still pending, so that the search sees the current values.
        eng::Prefs::save();
        const std::string prefs = PrefsBytes();
        // An empty read would make the search below pass without having looked at anything.
        EXPECT_FALSE(prefs.empty());
        EXPECT_EQ(prefs.find(text), std::string::npos);
        // The manager and the banner may be gone once a flow has ended, so each is searched only
        // while it exists.
        if (ZRSDKUIManager::inst()) {
            EXPECT_EQ(account_views::TipsText().find(text), std::string::npos);
        }
        if (ZRSDKLoginAlertInfo* b = ZRSDKLoginAlertInfo::inst()) {
            EXPECT_EQ(b->textInfo->text.find(text), std::string::npos);
        }
    }
    // Runs a flow to its end.
    void Finish(ZRSDKFinishType type) {
        ZRSDKUIHelper::FinishWithSafeCallback(type, "");
        ASSERT_TRUE(pump_until([] { return !ZRSDKUIHelper::IsBusy(); }));
    }
};

TEST_F(AccountSecretsTest, TheBindsPasswordIsKeptOnlyInTheProtectedStore) {
    ZRSDKUIHelper::BeginWithBind(service.url(), kAppId, "g1", true, nullptr, nullptr);
    ASSERT_TRUE(pump_until([] { return ShownView<ZRSDKBindView>(&ZRSDKUIManager::ContentBind) != nullptr; }));
    ZRSDKBindView* view = ShownView<ZRSDKBindView>(&ZRSDKUIManager::ContentBind);
    view->inputAddress->set_text("13900139000");
    ClickAndWait("BtnGetVerifyCode");
    // The code exists only after the request above and belongs to this address and purpose, so the
    // order of these steps is fixed.
    view->inputVerifyCode->set_text(service.verify_code("13900139000", "VERIFY_TYPE_BIND"));
    // The service sends back the password the guest chose.
    view->inputGuestNewPassword->set_text(kBindPassword);
    ClickAndWait("BtnConfirm");
    ASSERT_FALSE(ZRSDK::lastLoginRst()->needBind);
    const ZRSDKUIManager::LoginCookie stored = ZRSDKUIManager::GetLoginCookie(false);
    // The password has to be readable through the cookie; otherwise its absence from the
    // preferences could just mean that it was never kept.
    ASSERT_EQ(stored.passwords, std::vector<std::string>{kBindPassword});
    ExpectKeptSecret(kBindPassword);
    ASSERT_TRUE(pump_until([] { return !ZRSDKUIHelper::IsBusy(); }));
    ExpectKeptSecret(kBindPassword);
}

TEST_F(AccountSecretsTest, TheRealNameAndIdentityNumberGoOnlyToTheService) {
    ZRSDKUIHelper::BeginWithCheckRealname(service.url(), kAppId, "g1", "", true, nullptr);
    ASSERT_TRUE(pump_until([] { return account_views::RealnameView() != nullptr; }));
    // A refusal first: its tips line does not repeat them.
    account_views::RealnameView()->inputName->set_text(kRealName);
    // Six digits are too short for an identity number, so the service refuses them and the view
    // stays open for the second try.
    account_views::RealnameView()->inputId->set_text("110101");
    ClickAndWait("BtnConfirm");
    EXPECT_EQ(account_views::TipsText(), AccountService::kBadIdNumber);
    ExpectKeptSecret(kRealName);
    account_views::RealnameView()->inputId->set_text(kIdNumber);
    ClickAndWait("BtnConfirm");
    // The last body is the accepted one; the first belongs to the refusal.
    const eng::Json sent = service.bodies_for(AccountService::kSubmitRealnameCmd).back();
    EXPECT_EQ(sent["realname"], kRealName);
    EXPECT_EQ(sent["idnumber"], kIdNumber);
    EXPECT_EQ(ZRSDK::lastLoginRst()->realNameAge, 17);
    ASSERT_TRUE(pump_until([] { return !ZRSDKUIHelper::IsBusy(); }));
    // "19318" is the tail of the identity number, so a shortened form that still shows its last
    // five digits is caught as well.
    for (const char* text : {kRealName, kIdNumber, "19318"}) ExpectKeptSecret(text);
}

TEST_F(AccountSecretsTest, ANewPasswordIsNeitherLoggedNorStored) {
    // Keeps the old password first, so that the change has a stored entry to act on.
    ZRSDKUIManager::SaveLoginCookie(false, "alice", "old-pw");
    ZRSDKUIHelper::BeginWithModifyPassword(service.url(), kAppId, nullptr);
    ASSERT_TRUE(pump_until([] { return ShownView<ZRSDKModifyView>(&ZRSDKUIManager::ContentModify) != nullptr; }));
    ZRSDKModifyView* view = ShownView<ZRSDKModifyView>(&ZRSDKUIManager::ContentModify);
    view->inputUser->set_text("alice");
    view->inputPass->set_text("old-pw");
    view->inputPassNew1->set_text(kNewPassword);
    view->inputPassNew2->set_text(kNewPassword);
    EXPECT_EQ(view->inputPassNew1->text_component->text.find(kNewPassword), std::string::npos);  // masked
    ClickAndWait("BtnConfirm");
    // Proves that the change went through, so the searches below are about a password that was
    // really used.
    EXPECT_EQ(service.account("alice")->password, kNewPassword);
    ASSERT_TRUE(pump_until([] { return !ZRSDKUIHelper::IsBusy(); }));
    // The entry stays but its password is emptied: neither the old nor the new one is kept after
    // the change.
    EXPECT_EQ(ZRSDKUIManager::GetLoginCookie(false).passwords, std::vector<std::string>{""});
    ExpectKeptSecret(kNewPassword);
    // The old password was stored at the start and typed into the view, so it has to be missing
    // from the same places.
    ExpectKeptSecret("old-pw");
}

}  // namespace
