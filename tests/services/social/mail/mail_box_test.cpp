// The mail box against the real game server: the sort and the rows within
// the box's capacity, reading a mail when it is first shown, the content's
// layout and its one link, the expiry tip, taking and deleting one mail or
// all of them, and the answers that lack a key.
#include <gtest/gtest.h>

#include "engine/app_control.h"
#include "framework/OutsideLink.h"
#include "player/AwardReceiveDialog.h"
#include "services/reddot/RedDotManager.h"
#include "services/social/mail/MailBox.h"
#include "tests/player/award_items_fixture.h"
#include "tests/player/resource_fixture.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/mail_templates.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIRoot.h"

namespace card_testing {
namespace {

namespace cmd = mail_commands;

// (id, title, send time, read, taken, has awards)
struct M {
    // The defaults describe a pending mail without awards, so {"p1", "unread", 100} is enough for
    // an unread one. A row that sets `award` must also spell out the two flags before it.
    std::string id;
    std::string title;
    int64_t sent = 0;
    bool read = false, taken = false, award = false;
};

eng::Json Mails(const std::vector<M>& mails, int capacity = 100) {
    // Starts as an array so that an empty box is sent as [] and not as null.
    eng::Json list = eng::Json::array();
    for (const M& m : mails)
        list.push_back({{"mailId", m.id}, {"type", 0}, {"mailTitle", m.title}, {"sendTime", m.sent},
                        {"isRead", m.read ? 1 : 0}, {"isGet", m.taken ? 1 : 0}, {"isAward", m.award ? 1 : 0}});
    return {{"mailMaxCount", capacity}, {"mailDatas", list}};
}
// `interval` is the time left in seconds, one day by default. The awards here are only a preview;
// what was really gained comes with the State answer.
eng::Json Content(const std::string& body, int64_t interval = 86400, const std::vector<Give>& awards = {}) {
    return {{"content_head", "Dear"}, {"content_body", body}, {"content_footer", "GM"}, {"intervalTime", interval},
            {"mailAwards", Block("previewResource", awards)}};
}
// The answer to reading, taking and deleting alike. `gained` stays empty unless the operation
// hands out awards, and then no award dialog is expected.
eng::Json State(bool read, bool taken, const std::vector<Give>& gained = {}) {
    return {{"isReaded", read ? 1 : 0}, {"isGetAwards", taken ? 1 : 0}, {"AwardsForShow", Block("addResource", gained)}};
}

// Enters the mail box through the real Forward and drives it by its rows and buttons. The peer's
// standing answers let contents load and mails be read; tests replace the rest.
class MailBoxTest : public AwardItemsTest {
protected:
    void SetUp() override {
        AwardItemsTest::SetUp();
        // Texts show their key in brackets, as in "[849]". Key 858 is the exception, because its
        // placeholder must show the number of days.
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            return key == "858" ? std::string("{0} days") : "[" + key + "]";
        });
        const auto store = device_root / "Resources";
        testing_support::WriteAwardDialogTemplates(store);
        testing_support::WriteMailTemplates(store);
        peer.reply(cmd::kContent, Rule(Rule::Kind::Now, "", Content("body")));
        // Reads are confirmed with "read, not taken". A test that takes awards has to replace this
        // rule first.
        peer.reply(cmd::kState, Rule(Rule::Kind::Now, "", State(true, false)));
        log->clear();
    }
    // Null when the current view is some other one, which lets Enter use it while the Forward is
    // still under way.
    static std::shared_ptr<MailBoxView> View() { return std::dynamic_pointer_cast<MailBoxView>(UIRoot::current()); }
    // Forwards to the box with this list answer and waits for it and row 0's content.
    MailBoxSceneCtrl* Enter(const eng::Json& list) {
        peer.reply(cmd::kList, Rule(Rule::Kind::Now, "", list));
        UIRoot::Forward(MailBoxView::Command);
        // No pending call is also the state before the list has been asked for, so the first wait
        // needs the check that the request was heard as well.
        EXPECT_TRUE(pump_until_frozen([&] {
            auto v = View();
            return v && v->wrapper && !UIRoot::loading() && rpc->PendingCount() == 0 &&
                   !peer.requests_for(cmd::kList).empty();
        }));
        Settle();
        auto v = View();
        // The pointer belongs to the current view. It is null if the view never came up, so
        // callers assert it first.
        return v ? v->wrapper.get() : nullptr;
    }
    void Settle() { EXPECT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; })); }
    static std::vector<std::string> Rows(const MailBoxSceneCtrl& box) {
        std::vector<std::string> out;
        // The ids come from the data each row holds, not from the list behind them, so they show
        // what is really on screen and in which order.
        for (const auto& r : box._curMailItemList) out.push_back(r->_curData->MailID);
        return out;
    }
    std::vector<eng::Json> Requests(const std::string& c) {
        Sent();
        return peer.requests_for(c);
    }
    // The commands of the requests sent since `from`, with their data.
    std::vector<std::string> Since(size_t from) {
        std::vector<std::string> out;
        auto all = Sent();
        // `from` is an earlier Sent().size(). State requests keep their data because it tells the
        // mail and the operation; commands other than these three are left out.
        for (size_t i = from; i < all.size(); ++i) {
            const std::string c = all[i]["rpcCmd"].get<std::string>();
            if (c == cmd::kState) out.push_back(c + " " + all[i]["data"].dump());
            else if (c == cmd::kContent || c == cmd::kList) out.push_back(c);
        }
        return out;
    }
    void Press(const eng::Ref<eng::Button>& b) {
        ASSERT_TRUE(b);
        b->press();
        Settle();
    }
    // For buttons that are looked up by object name under the box. The assertion comes before the
    // use because a wrong name gives null.
    void PressNamed(MailBoxSceneCtrl& box, const char* name) {
        auto* t = box.gameObject->transform().find(name);
        ASSERT_TRUE(t) << name;
        t->owner().get<eng::Button>()->press();
        Settle();
    }
    bool Toasted(const std::string& text) { return log->has(eng::LogLevel::Info, text); }
    static size_t OpenLoadingIds() {
        AlertLoading* mask = AlertLoading::Instance();
        // A mask that was never created counts as no open id.
        return mask ? mask->OpenIds().size() : 0;
    }
    static size_t AwardDialogs() {
        size_t n = 0;
        // The registry holds weak pointers, so an entry may have expired or point at a dialog
        // whose object is already destroyed. Only dialogs that are still alive are counted.
        for (const auto& [id, d] : HotBaseDialog::GetAllDialogs())
            if (auto t = std::dynamic_pointer_cast<AwardReceiveDialog>(d.lock()); t && !IsNone(t) && !t->gameObject->destroyed())
                ++n;
        return n;
    }
};

TEST_F(MailBoxTest, PendingMailsSortFirstAndOnlyTheBoxsCapacityGetsRows) {
    // Finished mails are newer than the pending ones, yet sort after them.
    MailBoxSceneCtrl* box = Enter(Mails({{"f1", "read", 900, true},
                                         {"f2", "taken", 950, true, true, true},
                                         {"p1", "unread", 100},
                                         {"p2", "award", 100, true, false, true},
                                         {"p3", "newer", 200},
                                         {"f3", "old read", 10, true},
                                         {"f4", "same", 900, true}},
                                        5));
    ASSERT_TRUE(box);
    // Pending means unread, or with awards not yet taken. These come first, newest first: p3
    // (200), then p1 and p2 (both 100). The finished ones follow by time: f2 (950), f1 and f4
    // (900), f3 (10). The capacity of 5 cuts the order after f1.
    EXPECT_EQ(Rows(*box), (std::vector<std::string>{"p3", "p1", "p2", "f2", "f1"})) << "ties keep the server's order";
    // The count is held at the capacity although seven mails came, and the data list below still
    // keeps all seven.
    EXPECT_EQ(box->MailCountTipLabel->text, "5/5");
    EXPECT_EQ(box->_curMailDataList.size(), 7u);
    EXPECT_EQ(box->_curMailItemList[0]->gameObject->name(), "0");
    EXPECT_TRUE(box->_curMailItemList[0]->SelectedImg->active_self());
    EXPECT_FALSE(box->_curMailItemList[1]->SelectedImg->active_self());
    EXPECT_EQ(box->TipLabel->text, "[849]");

    // Row 0 was unread: its content, then the read; a read row only its content.
    const auto read = Requests(cmd::kState);
    ASSERT_EQ(read.size(), 1u);
    // Operation 0 marks a mail as read. The later tests show 1 for taking its awards and 2 for
    // deleting it.
    EXPECT_EQ(read[0]["data"], (eng::Json{{"mailId", "p3"}, {"mailOperateState", 0}}));
    EXPECT_TRUE(box->_curMailItemList[0]->ClickedImg->active_self());
    const size_t before = Sent().size();
    // Row 4 is f1, which was already read, so no state request may follow its content.
    box->_curMailItemList[4]->btnClickMask->press();
    Settle();
    EXPECT_EQ(Since(before), std::vector<std::string>{cmd::kContent});

    // Get-all and delete-all see only the mails that have a row.
    peer.reply(cmd::kGetAll, Rule(Rule::Kind::Now, "", eng::Json{{"mailIdsDic", eng::Json::object()},
                                                                  {"awardsGainForShow", Block("addResource", {})}}));
    PressNamed(*box, "GetAll");
    EXPECT_EQ(Requests(cmd::kGetAll).at(0)["data"]["mailIdsList"], eng::Json::array({"p2"}));
    peer.reply(cmd::kDeleteAll, Rule(Rule::Kind::Now, "", eng::Json::object()));
    PressNamed(*box, "DeleteAll");
    // Shown at row 0, p3 and then p1 were read: p3 now sorts out of the box.
    EXPECT_EQ(Requests(cmd::kDeleteAll).at(0)["data"]["mailIdsList"], (eng::Json::array({"p1", "f2", "f1", "f4"})));
}

TEST_F(MailBoxTest, RowTitlesCutAfterEightUnitsWithoutSplittingAPair) {
    struct Case {
        std::string title, row;
    };
    // The limit counts UTF-16 units, not bytes: eight three-byte characters stay whole. Nine units
    // are cut to six and the dots. In the third title units six and seven form one character, so a
    // cut at six would split it and the row stops at five.
    for (const Case& c : {Case{"12345678", "12345678"}, Case{"123456789", "123456..."},
                          Case{"abcde\xF0\x9F\x98\x80xyz", "abcde..."}, Case{"", ""},
                          Case{"\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94\xE5\x85\xAD\xE4\xB8\x83\xE5\x85\xAB",
                               "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94\xE5\x85\xAD\xE4\xB8\x83\xE5\x85\xAB"}})
        EXPECT_EQ(MailItemCtrl::RowTitle(c.title), c.row) << c.title;
    MailBoxSceneCtrl* box = Enter(Mails({{"m", "a title of many units", 5, true}}));
    ASSERT_TRUE(box);
    // The first six units are "a titl", the space included.
    EXPECT_EQ(box->_curMailItemList[0]->MailTitle->text, "a titl...");
    EXPECT_EQ(box->pageCtrl->MailTitle->text, "a title of many units") << "the page shows it whole";
}

TEST_F(MailBoxTest, TheFooterAndDateLinesArePaddedWithIdeographicSpaces) {
    const auto sp = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += MailContentPageCtrl::kIdeographicSpace;
        return s;
    };
    struct Case {
        float width, space, footer, date;
        int footerPad, datePad;
    };
    // In the first case 27 spaces of 20 and the footer's 40 make 580; one more would fill the 600
    // exactly. For the date, 20 spaces and 190 make 590. A line wider than the page gets no
    // padding, and neither does a space width of 0 or less. In the last case only the footer has
    // room, for one space.
    for (const Case& c : {Case{600, 20, 40, 190, 27, 20}, Case{30, 20, 40, 190, 0, 0}, Case{600, 0, 40, 190, 0, 0},
                          Case{600, -5, 40, 190, 0, 0}, Case{60, 20, 20, 61, 1, 0}})
        EXPECT_EQ(MailContentPageCtrl::Compose("H", "B", "F", "D", c.width, c.space, c.footer, c.date),
                  "H\n\n" + sp(1) + "B\n\n" + sp(c.footerPad) + "F\n" + sp(c.datePad) + "D")
            << c.width << " " << c.space;

    MailBoxSceneCtrl* box = Enter(Mails({{"m", "t", 5, true}}));
    ASSERT_TRUE(box);
    const std::string shown = box->pageCtrl->MailContent->text;
    // rfind with position 0 only matches at the start, so this is a prefix check. The padding
    // further on depends on the widths handed to Compose, so only the footer's line end is checked
    // after it.
    EXPECT_EQ(shown.rfind("Dear\n\n" + sp(1) + "body\n\n", 0), 0u) << shown;
    EXPECT_NE(shown.find("GM\n"), std::string::npos);
}

TEST_F(MailBoxTest, OneLinkPerMailOpensOnlyWhenItIsAnAbsoluteWebAddress) {
    struct Link {
        std::string text, shown, url;
    };
    // The markers never reach the shown text, even when they are in the wrong order or lack their
    // partner, and then there is no link. In "<url<urlEnd>Start>x" removing one marker forms
    // another, which has to go too. With two links both texts are shown and the first is the one
    // kept.
    for (const Link& l : {Link{"go <urlStart>https://example.org/a<urlEnd> now", "go https://example.org/a now",
                               "https://example.org/a"},
                          Link{"<urlEnd>a<urlStart>", "a", ""}, Link{"a<urlStart>b", "ab", ""},
                          Link{"<url<urlEnd>Start>x", "x", ""}, Link{"plain", "plain", ""},
                          Link{"<urlStart>a<urlEnd><urlStart>b<urlEnd>", "ab", "a"}}) {
        const auto [shown, url] = MailContentPageCtrl::SplitLink(l.text);
        EXPECT_EQ(shown, l.shown) << l.text;
        EXPECT_EQ(url, l.url) << l.text;
    }
    struct Url {
        std::string url;
        bool opens;
    };
    for (const Url& u : {Url{"https://example.org/a", true}, Url{"HTTP://x.org", true}, Url{"javascript:x", false},
                         Url{"file:///x", false}, Url{"intent://x", false}, Url{"https://a b", false},
                         Url{"https://x.org/" + std::string(2049 - 14, 'a'), false},
                         Url{"https://x.org/" + std::string(2048 - 14, 'a'), true}, Url{"/relative", false},
                         Url{"http:x.org", false}, Url{"https://x.org/\n", false}})
        EXPECT_EQ(OutsideLink::Allowed(u.url), u.opens) << u.url.substr(0, 40);

    // Only the first content answer has this link. Row 1 later gets the standing "body", which has
    // none.
    peer.reply_once(cmd::kContent, Rule(Rule::Kind::Now, "", Content("see <urlStart>https://example.org/a<urlEnd>")));
    MailBoxSceneCtrl* box = Enter(Mails({{"a", "t", 5, true}, {"b", "t", 4, true}, {"c", "t", 3, true}}));
    ASSERT_TRUE(box);
    auto* page = box->pageCtrl.get();
    EXPECT_NE(page->MailContent->text.find("see https://example.org/a"), std::string::npos);
    page->OnClickUrlGoBtn();
    EXPECT_EQ(eng::app::opened_urls(), std::vector<std::string>{"https://example.org/a"});

    box->_curMailItemList[1]->btnClickMask->press();
    Settle();
    EXPECT_EQ(page->_urlToGo, "") << "the next mail has no link of its own";
    // Pressing without a link opens nothing. Had the first mail's address been kept, the count
    // would become 2.
    page->OnClickUrlGoBtn();
    EXPECT_EQ(eng::app::opened_urls().size(), 1u);

    peer.reply_once(cmd::kContent, Rule(Rule::Kind::Now, "", Content("<urlStart>javascript:alert(1)<urlEnd>")));
    box->_curMailItemList[2]->btnClickMask->press();
    Settle();
    // The refusal comes when the button is pressed, and the warning names the scheme. The count of
    // opened addresses still stands at 1.
    page->OnClickUrlGoBtn();
    EXPECT_EQ(eng::app::opened_urls().size(), 1u);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "outside link refused: the scheme \"javascript\""));
}

TEST_F(MailBoxTest, ExpiryDaysRoundUpAndTheButtonsFollowTheMailsState) {
    MailBoxSceneCtrl* box = Enter(Mails({{"m", "t", 5, true}}));
    ASSERT_TRUE(box);
    auto* page = box->pageCtrl.get();
    // A started day counts as a whole one: 86400 seconds are 1 day and 86401 are already 2. A time
    // that has run out shows 0 and never a negative number.
    for (auto [seconds, tip] : std::vector<std::pair<int64_t, std::string>>{
             {86400, "1 days"}, {86401, "2 days"}, {0, "0 days"}, {-5, "0 days"}}) {
        page->ShowMailTimeTip(seconds);
        EXPECT_EQ(page->TimeTip->text, tip) << seconds;
    }
    struct Case {
        M mail;
        bool del, receive, sign;
    };
    // A finished mail can be deleted and one with awards still to take can only be received, so
    // the two buttons exclude each other. The sign appears only when there were awards and they
    // were taken.
    for (const Case& c : {Case{{"r", "t", 1, true}, true, false, false},
                          Case{{"p", "t", 1, true, false, true}, false, true, false},
                          Case{{"g", "t", 1, true, true, true}, true, false, true}}) {
        Enter(Mails({c.mail}));
        // Entering again may replace the view, so the box and the page are fetched anew and the
        // earlier pointers are not used.
        box = View()->wrapper.get();
        page = box->pageCtrl.get();
        EXPECT_EQ(page->DeleteBtn->owner().active_self(), c.del) << c.mail.id;
        EXPECT_EQ(page->ReceiveBtn->owner().active_self(), c.receive) << c.mail.id;
        EXPECT_EQ(page->AlreadyGetAwardSign->active_self(), c.sign) << c.mail.id;
        // The award area follows the mail having awards at all, so it stays visible after they are
        // taken.
        EXPECT_EQ(page->AwardParentObj->active_self(), c.mail.award) << c.mail.id;
    }
}

TEST_F(MailBoxTest, TakingOneMailsAwardsAndDeletingAMailReloadTheirParts) {
    peer.reply(cmd::kContent, Rule(Rule::Kind::Now, "", Content("b", 86400, {{5, 2, 10}})));
    MailBoxSceneCtrl* box = Enter(Mails({{"a", "award", 9, true, false, true}, {"b", "read", 5, true}}));
    ASSERT_TRUE(box);
    auto* page = box->pageCtrl.get();
    EXPECT_EQ(page->AwardContainer->transform().child_count(), 1);

    // The gained awards in this answer are what opens the award dialog checked below.
    peer.reply(cmd::kState, Rule(Rule::Kind::Now, "", State(true, true, {{5, 2, 10}})));
    Press(page->ReceiveBtn);
    EXPECT_EQ(Requests(cmd::kState).back()["data"], (eng::Json{{"mailId", "a"}, {"mailOperateState", 1}}));
    EXPECT_EQ(AwardDialogs(), 1u);
    EXPECT_TRUE(page->DeleteBtn->owner().active_self());
    EXPECT_FALSE(page->ReceiveBtn->owner().active_self());
    EXPECT_FALSE(box->_curMailItemList[0]->isGetAward->active_self());
    // The data behind the row must change with the buttons, because sorting, get-all and
    // delete-all go by it.
    EXPECT_TRUE(box->_curMailDataList[0]->Finished());

    // Taken again answers nothing new: no second dialog.
    const size_t states = Requests(cmd::kState).size();
    Press(page->ReceiveBtn);
    EXPECT_EQ(Requests(cmd::kState).size(), states) << "already taken";

    // A delete uses the same command as the taking. With nothing gained in the answer it must not
    // open a second dialog.
    peer.reply(cmd::kState, Rule(Rule::Kind::Now, "", State(true, true)));
    // The list after the delete is set beforehand, because the box asks for it again on its own.
    peer.reply(cmd::kList, Rule(Rule::Kind::Now, "", Mails({{"b", "read", 5, true}})));
    const size_t lists = Requests(cmd::kList).size();
    Press(page->DeleteBtn);
    EXPECT_EQ(Requests(cmd::kState).back()["data"], (eng::Json{{"mailId", "a"}, {"mailOperateState", 2}}));
    EXPECT_EQ(Requests(cmd::kList).size(), lists + 1);
    EXPECT_EQ(Rows(*box), std::vector<std::string>{"b"});
    EXPECT_EQ(page->_curMailData->MailID, "b") << "row 0 opened again";
    // The one dialog is still that of the taking above.
    EXPECT_EQ(AwardDialogs(), 1u) << "no awards gained by the delete";
}

TEST_F(MailBoxTest, GetAllAndDeleteAllWorkOnTheShownMailsAndCloseTheirMasks) {
    // Lights the badge first, so that the check further down can see it being looked at again.
    RedDotManager::mailBox().UpdateValue(true, 1);
    MailBoxSceneCtrl* box = Enter(Mails({{"a", "award", 9, true, false, true}, {"b", "award", 8, true, false, true},
                                         {"c", "unread", 7}}));
    ASSERT_TRUE(box);
    peer.reply(cmd::kDeleteAll, Rule(Rule::Kind::Now, "", eng::Json::object()));
    PressNamed(*box, "DeleteAll");
    // All three mails are pending at this point: a and b have awards to take and c is unread.
    EXPECT_TRUE(Toasted("[855]")) << "nothing finished";

    // The answer names only b although a was asked for too. Mails are finished by the answer and
    // not by the request, so a must stay pending.
    peer.reply(cmd::kGetAll, Rule(Rule::Kind::Now, "", eng::Json{{"mailIdsDic", {{"b", 1}}},
                                                                  {"awardsGainForShow", Block("addResource", {{5, 2, 3}})}}));
    PressNamed(*box, "GetAll");
    // c is left out because it has no awards.
    EXPECT_EQ(Requests(cmd::kGetAll).at(0)["data"]["mailIdsList"], (eng::Json::array({"a", "b"})));
    EXPECT_EQ(AwardDialogs(), 1u);
    EXPECT_EQ(Rows(*box), (std::vector<std::string>{"a", "c", "b"})) << "b taken: after the pending ones";
    EXPECT_EQ(OpenLoadingIds(), 0u);

    peer.reply(cmd::kGetAll, Rule(Rule::Kind::Now, "busy"));
    log->clear();
    PressNamed(*box, "GetAll");
    EXPECT_TRUE(Toasted("busy"));
    // The mask must also close on an error, or it would stay open over the box.
    EXPECT_EQ(OpenLoadingIds(), 0u);

    // Every mail finished with the badge lit: the badge checks itself again.
    peer.reply(cmd::kGetAll, Rule(Rule::Kind::Now, "", eng::Json{{"mailIdsDic", {{"a", 1}, {"c", 1}}}}));
    PressNamed(*box, "GetAll");
    // The new check may still be waiting or may already have run, so either a dirty badge or one
    // that has gone out is accepted.
    EXPECT_TRUE(RedDotManager::mailBox().dirty() || !RedDotManager::mailBox().flag()) << "checked";

    // Set before the press, since the delete-all is followed by a new list request and the box
    // must then find itself empty.
    peer.reply(cmd::kList, Rule(Rule::Kind::Now, "", Mails({})));
    PressNamed(*box, "DeleteAll");
    // With all three finished the order is by time alone, 9, 8 and 7, which puts b back before c.
    EXPECT_EQ(Requests(cmd::kDeleteAll).back()["data"]["mailIdsList"], (eng::Json::array({"a", "b", "c"})));
    EXPECT_TRUE(box->_curMailItemList.empty());
    EXPECT_TRUE(box->NoMailTipLabel->owner().active_self());
    EXPECT_EQ(box->NoMailTipLabel->text, "[850]");
    EXPECT_FALSE(box->pageCtrl->ContentContainer->active_self());
    EXPECT_TRUE(box->DisableItemContainer->active_self());
    log->clear();
    // With no rows left both buttons answer with a toast, and no mask may stay open.
    PressNamed(*box, "GetAll");
    EXPECT_TRUE(Toasted("[854]"));
    PressNamed(*box, "DeleteAll");
    EXPECT_TRUE(Toasted("[855]"));
    EXPECT_EQ(OpenLoadingIds(), 0u);
}

TEST_F(MailBoxTest, AnAnswerWithoutARequiredKeyChangesNothing) {
    MailBoxSceneCtrl* box = Enter(Mails({{"a", "t", 9, true}, {"b", "t", 8, true}}));
    ASSERT_TRUE(box);
    eng::Json partial = Content("x");
    // Everything else in the answer is valid, so only the absent key can cause the error.
    partial.erase("content_body");
    peer.reply(cmd::kContent, Rule(Rule::Kind::Now, "", partial));
    box->_curMailItemList[1]->btnClickMask->press();
    Settle();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, std::string(cmd::kContent) + ": the reply has no \"content_body\""));
    // The text is empty, so the first mail's content is not left standing under the second one.
    EXPECT_EQ(box->pageCtrl->MailContent->text, "");

    // The list holds a mail "z" that the box does not have. If any part of the answer were
    // applied, the rows would show it.
    eng::Json list = Mails({{"z", "t", 1}});
    list.erase("mailMaxCount");
    peer.reply(cmd::kList, Rule(Rule::Kind::Now, "", list));
    box->getInitMailsData();
    Settle();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, std::string(cmd::kList) + ": the reply has no \"mailMaxCount\""));
    // The rows from before stay as they were, and the mask opened for the request is closed in
    // spite of the error.
    EXPECT_EQ(Rows(*box), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(OpenLoadingIds(), 0u);
}

}  // namespace
}  // namespace card_testing
