// The bug-report view against the account service: its checks in order on
// the banner, the report sent as typed with the chosen question type, and the
// flow's end.
#include <gtest/gtest.h>

#include "sdk/account/ZRSDKAccountViews.h"
#include "sdk/account/ZRSDKTextLanguage.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "tests/sdk/account_fixture.h"
#include "tests/sdk/account_views.h"

namespace {

using account_testing::AccountTest;
using account_views::TipsText;
using testing_support::AccountService;

// The report view is opened for alice in SetUp, so each test begins with it on screen and with
// known texts for its labels and banners. Submit types a text, clicks the button and tells what
// the banner says and whether the service got a request, which separates the view's own checks
// from the service's answer. A test reads the sent body from the service and the flow's end from
// the vector that the callback fills.
class AccountReportTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        InitSdk();
        // The texts are set before the view opens, and the tests compare its options and banners
        // with them. Each "#" stands for the least length: with 5, the too-short text becomes
        // 至少5个字（5字以上）, both places filled.
        ZRSDKTextLanguage::Init({{"BUG_REPORT_VIEW_Q1", "卡顿"},
                                 {"BUG_REPORT_VIEW_Q2", "闪退"},
                                 {"BUG_REPORT_VIEW_Q3", "充值"},
                                 {"BUG_REPORT_VIEW_Q4", "账号"},
                                 {"BUG_REPORT_VIEW_Q5", "其他"},
                                 {"BUG_REPORT_VIEW_SUBMIT_EMPTY", "请输入内容"},
                                 {"BUG_REPORT_VIEW_SUBMIT_TOOSHORT", "至少#个字（#字以上）"},
                                 {"BUG_REPORT_VIEW_SUBMIT_REPEAT", "请勿重复提交"},
                                 {"BUG_REPORT_VIEW_BUTTON_SUBMIT_SUCCESS", "提交成功"}});
        service.add_account({.username = "alice"});
        ZRSDKUIHelper::BeginWithReportBug(service.url(), kAppId, "alice", [this](const std::string& e) { ends.push_back(e); });
        ASSERT_TRUE(pump_until([] { return View() != nullptr; }));
    }
    // Null while the view isn't shown, which is what lets SetUp wait on it.
    static ZRSDKReportBugView* View() {
        return account_views::ShownView<ZRSDKReportBugView>(&ZRSDKUIManager::ContentReportBug);
    }
    // Submits the text; the banner's text after it ("" for none) and whether
    // it was sent.
    std::pair<std::string, bool> Submit(const std::string& text) {
        // Empties the banner first, so that a text left by the previous submission isn't taken for
        // the outcome of this one.
        ZRSDKLoginAlertInfo::Show("", nullptr);
        View()->inputContent->set_text(text);
        const size_t before = service.count();
        account_views::ClickShown("BtnSubmit");
        // Read straight after the click, before a frame is pumped: a text the view rejects itself
        // starts no request, and waiting for an answer then would only time out.
        const bool sent = eng::http::in_flight() > 0;
        if (sent) {
            EXPECT_TRUE(until_answered(before + 1));
        }
        step();
        ZRSDKLoginAlertInfo* b = ZRSDKLoginAlertInfo::inst();
        return {b ? b->textInfo->text : "", service.count() > before};
    }
    std::vector<std::string> ends;
};

TEST_F(AccountReportTest, TheChecksInOrderAndARepeatAfterAFailedSending) {
    service.fail(AccountService::kReportCmd, "提交失败");
    // The rows share one view and their order matters: the fifth is a repeat only because the
    // fourth was sent just before it. That one was typed with blanks around it, so repeats are
    // compared after trimming. Length is counted in characters and not bytes: 一二三四 is four, though
    // it takes twelve bytes in UTF-8.
    const struct {
        const char* text;
        std::string banner;  // "" when sent
        const char* why;
    } cases[] = {
        {"   ", "请输入内容", "empty once trimmed"},
        {"abcd", "至少5个字（5字以上）", "four characters"},
        {"  一二三四 \t", "至少5个字（5字以上）", "four after trimming"},
        {" 一二三四五 ", "", "five are sent"},
        {"一二三四五", "请勿重复提交", "the text sent last, though it failed"},
        {"一二三四六", "", "one character changed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto [banner, sent] = Submit(c.text);
        EXPECT_EQ(sent, c.banner.empty());
        EXPECT_EQ(banner, c.banner);
        if (sent) {
            EXPECT_EQ(TipsText(), "提交失败");
        }
    }
    EXPECT_EQ(View()->lastContent(), "一二三四六");
    EXPECT_TRUE(ends.empty());  // the view stays after a failure
}

TEST_F(AccountReportTest, SentAsTypedWithTheChosenTypesText) {
    eng::Dropdown& types = *View()->selectorType;
    std::vector<std::string> options;
    for (const auto& o : types.options) options.push_back(o.text);
    EXPECT_EQ(options, (std::vector<std::string>{"卡顿", "闪退", "充值", "账号", "其他"}));
    // The index counts from 0, so 2 picks the third option, 充值. The body carries that option's
    // text and not its index.
    types.set_value(2);
    // Trimming serves the checks only; the outer blanks have to reach the service as typed.
    const auto [banner, sent] = Submit("  充值后没有到账  ");
    ASSERT_TRUE(sent);
    EXPECT_EQ(service.bodies_for(AccountService::kReportCmd).back(),
              (eng::Json{{"appId", kAppId},
                         {"username", "alice"},
                         {"questionType", "充值"},
                         {"questionContent", "  充值后没有到账  "},
                         {"__forceLanguage", "tw"}}));
    EXPECT_EQ(banner, "提交成功");
    ASSERT_TRUE(pump_until([&] { return !ends.empty() && !ZRSDKUIHelper::IsBusy(); }));
    EXPECT_EQ(ends, std::vector<std::string>{""});
}

TEST_F(AccountReportTest, CloseEndsTheFlowWithNothingSent) {
    account_views::ClickShown("BtnCloseReport");
    ASSERT_TRUE(pump_until([&] { return !ends.empty() && !ZRSDKUIHelper::IsBusy(); }));
    EXPECT_EQ(ends, std::vector<std::string>{""});
    // Closing reports the same "" as a successful report, so the service's empty list is what
    // shows that nothing was sent.
    EXPECT_TRUE(service.bodies_for(AccountService::kReportCmd).empty());
}

}  // namespace
