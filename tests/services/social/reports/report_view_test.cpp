// The battle-report screen against the real game server: the rows (duration,
// result look, sides, faces), the list's status text, the flat text form
// with its round trip and its refusals, and the share box.
#include <gtest/gtest.h>

#include "battle/setup/ReportItemData.h"
#include "data/Cookie.h"
#include "framework/HotGameObjectExt.h"
#include "services/social/reports/ReportItem.h"
#include "tests/player/award_items_fixture.h"
#include "tests/support/report_templates.h"
#include "ui/core/UIRoot.h"

namespace card_testing {
namespace {

// Builds one entry of a report's player list. The rank text is "R" plus the pid, so "p-1" shows as
// "Rp-1", and the star count is fixed at 3; the row test relies on both. The default face id is
// one that LoadFace accepts.
eng::Json Side(const std::string& pid, int result, const std::string& nick, const std::string& face = "12") {
    return {{"pid", pid}, {"realPid", "r-" + pid}, {"result", result}, {"nickname", nick}, {"FaceId", face},
            {"rankLv", "R" + pid}, {"starCount", 3}};
}
// Wraps the sides in the shape of one element of the reply's "arrDatas". Mode and date are the
// same for each report, so tests vary only the battle, the sides and the seconds.
eng::Json Report(const std::string& battle, const eng::Json& sides, int seconds = 59) {
    return {{"battleId", battle}, {"videoUrl", "http://v/" + battle}, {"mode", 3}, {"playerInfos", sides},
            {"expendTime", seconds}, {"finishDate", "2024-05-01"}};
}

// Each test gets the award fixture's client and scripted server peer, with report templates
// written to the device folder. Enter opens the screen on a chosen reply; the tests then read the
// widgets and the log directly.
class ReportViewTest : public AwardItemsTest {
protected:
    void SetUp() override {
        AwardItemsTest::SetUp();
        // Texts come out as their bracketed key, so an expectation like "[1042]" checks which text
        // was chosen, not how it is worded.
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "[" + key + "]"; });
        testing_support::WriteReportTemplates(device_root / "Resources");
        Cookie::InitCookiesPublic();
        // Cleared last, so that messages from the set-up cannot satisfy or spoil a later check of
        // the log.
        log->clear();
    }
    static std::shared_ptr<ReportView> View() { return std::dynamic_pointer_cast<ReportView>(UIRoot::current()); }
    // Scripts the reply before switching views, because opening the view sends the request. The
    // returned pointer does not own the scene: it belongs to the view's wrapper, so fetch it again
    // after another Forward. It is null when the report view did not come up.
    ReportScene* Enter(const eng::Json& reply) {
        peer.reply(ReportScene::kGetCmd, Rule(Rule::Kind::Now, "", reply));
        UIRoot::Forward(ReportView::Command);
        EXPECT_TRUE(pump_until_frozen([&] {
            auto v = View();
            // A pending count of zero also holds before the request has gone out, so the wait asks
            // for a seen request as well.
            return v && v->wrapper && !UIRoot::loading() && !peer.requests_for(ReportScene::kGetCmd).empty() &&
                   rpc->PendingCount() == 0;
        }));
        step();
        auto v = View();
        return v ? v->wrapper.get() : nullptr;
    }
    // A missing widget yields "(none)", which makes a comparison fail readably instead of
    // dereferencing null.
    static std::string TextOf(const eng::Ref<eng::Text>& t) { return t ? t->text : "(none)"; }
    // A missing object counts as hidden, and only the object's own flag is read, not its parents'.
    static bool ShownObj(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
};

TEST_F(ReportViewTest, RowsShowDurationResultAndSides) {
    struct Case {
        eng::Json sides;
        int seconds;
        std::string time, result, localNick, opponentNick;
        bool win;
    };
    // Hours appear only from 3600 seconds on: 3599 gives "59:59", 3600 gives "01:00:00". Results
    // 0, 1 and 2 pick texts 1042, 1043 and 1044; no local side, or one without a result, picks
    // 1046. With two opponents the last one's name stays. An absent side leaves "text" in its
    // label, while a present side without a nickname writes an empty string.
    const std::vector<Case> cases = {
        {eng::Json::array({Side("p-1", 0, "me"), Side("o", 1, "him")}), 59, "00:59", "[1042]", "me", "him", true},
        {eng::Json::array({Side("p-1", 1, "me"), Side("o", 0, "him")}), 3599, "59:59", "[1043]", "me", "him", false},
        {eng::Json::array({Side("p-1", 2, "me"), Side("o", 0, "a"), Side("q", 0, "b")}), 3600, "01:00:00", "[1044]",
         "me", "b", false},
        {eng::Json::array({Side("o", 0, "him")}), 0, "00:00", "[1046]", "text", "him", false},
        {eng::Json::array({{{"pid", "p-1"}}}), 0, "00:00", "[1046]", "", "text", false},
    };
    eng::Json list = eng::Json::array();
    for (size_t i = 0; i < cases.size(); ++i) list.push_back(Report("b" + std::to_string(i), cases[i].sides, cases[i].seconds));
    ReportScene* scene = Enter({{"arrDatas", list}});
    ASSERT_TRUE(scene);
    // Must stop the test on a mismatch, since the loop below indexes the rows by case number.
    ASSERT_EQ(scene->_items.size(), cases.size());
    EXPECT_FALSE(scene->textInfo->owner().active_self());
    for (size_t i = 0; i < cases.size(); ++i) {
        const ReportItem& row = *scene->_items[i];
        // The reply names no viewer, so this id is filled in by the client; it decides which side
        // is the local one.
        EXPECT_EQ(row.data.viewPlayerId, "p-1") << i;
        EXPECT_EQ(TextOf(row.textExpendTime), cases[i].time) << i;
        EXPECT_EQ(TextOf(row.textTimeAgo), "2024-05-01") << i;
        EXPECT_EQ(TextOf(row.textResult), cases[i].result) << i;
        EXPECT_EQ(TextOf(row.textLocalNick), cases[i].localNick) << i;
        EXPECT_EQ(TextOf(row.textOpponentNick), cases[i].opponentNick) << i;
        EXPECT_EQ(ShownObj(row.contentWin), cases[i].win) << i;
        // Every result other than 0 takes the lose look, including 2 and a missing result.
        EXPECT_EQ(ShownObj(row.contentLose), !cases[i].win) << i;
    }
    // A result with no look (7) leaves the row as it was and says so.
    ReportItem& first = *scene->_items[0];
    // Row 0 was built as a win, so finding "[1042]" and the win look afterwards proves that
    // nothing was overwritten.
    first.Init(ReportItemData::Parse("p-1", Report("x", eng::Json::array({Side("p-1", 7, "me")}))));
    EXPECT_EQ(TextOf(first.textResult), "[1042]");
    EXPECT_TRUE(ShownObj(first.contentWin));
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "[1045]7"));
    // Other players' names are shown as written.
    EXPECT_FALSE(first.textOpponentNick->rich_text);
    // With rich text off, markup inside a rank is drawn as plain characters.
    EXPECT_FALSE(first.textLocalRank->rich_text);
    EXPECT_EQ(TextOf(scene->_items[1]->textLocalRank), "Rp-1");
    EXPECT_EQ(TextOf(scene->_items[1]->textOpponentStarsCount), "3");
}

// The face id becomes part of a file path, so separators, dots and colons are refused, as are an
// empty id and one over 32 characters. Exactly one of the two log messages must appear for each
// id.
TEST_F(ReportViewTest, OnlyPlainFaceIdsLoadAPicture) {
    struct Case {
        std::string face;
        bool loads;
    };
    const std::vector<Case> cases = {{"12", true},      {"a_b", true},  {std::string(32, 'z'), true}, {"../x", false},
                                     {"a/b", false},    {"", false},    {std::string(33, 'z'), false}, {"a\\b", false},
                                     {"C:x", false},    {"a.b", false}};
    for (const Case& c : cases) {
        log->clear();
        auto& raw = eng::SceneObject::create("Face", &panel->transform())->add<eng::RawImage>();
        ReportItem::LoadFace(eng::Ref<eng::RawImage>(&raw), c.face);
        // The log is read after a frame, so a load that finishes later than the call is still
        // noticed.
        step();
        // No picture is shipped: a load that was tried fails naming its path.
        EXPECT_EQ(log->has(eng::LogLevel::Error, "load texture failed, path:LordFigures/king_hs_" + c.face + ".jpg"),
                  c.loads)
            << c.face;
        EXPECT_EQ(log->has(eng::LogLevel::Warning, "battle report: the face id \"" + c.face + "\" is no picture name; no face loaded"),
                  !c.loads)
            << c.face;
    }
}

TEST_F(ReportViewTest, TheListSaysWhenThereIsNoReportOrTheAnswerFails) {
    ReportScene* scene = Enter({{"arrDatas", eng::Json::array()}});
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->_items.empty());
    EXPECT_EQ(TextOf(scene->textInfo), "[1047]");
    EXPECT_EQ(peer.requests_for(ReportScene::kGetCmd)[0]["data"], nullptr) << "no argument map";

    // A list that is not a list reads as none; a second Show replaces the rows.
    scene = Enter({{"arrDatas", "nope"}});
    ASSERT_TRUE(scene);
    EXPECT_EQ(TextOf(scene->textInfo), "[1047]");
    // Two calls without a frame between them: the rows of the first must not survive beside the
    // row of the second.
    scene->Show({ReportItemData::Parse("p-1", Report("a", eng::Json::array())),
                 ReportItemData::Parse("p-1", Report("b", eng::Json::array()))});
    scene->Show({ReportItemData::Parse("p-1", Report("c", eng::Json::array()))});
    step();
    ASSERT_EQ(scene->_items.size(), 1u);
    // Checks the scene objects too, since a cleared row list alone could still leave old rows
    // under the grid.
    EXPECT_EQ(scene->grid->owner().transform().child_count(), 1);

    // An error answer: a box with the text, the status stays "Loading...".
    peer.reply(ReportScene::kGetCmd, Rule(Rule::Kind::Now, "BUSY"));
    // Enter scripts only successful answers, so the failing one is set up and awaited here by
    // hand.
    UIRoot::Forward(ReportView::Command);
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0 && View() && View()->wrapper && !UIRoot::loading(); }));
    step();
    // A failed answer must not read as "[1047]", which would claim that there are no reports.
    EXPECT_EQ(TextOf(View()->wrapper->textInfo), "Loading...");
    EXPECT_TRUE(View()->wrapper->_items.empty());
}

// The text form has seven fields split by backticks: viewer, battle, video, mode, players,
// seconds, date. Players are split by "!" and each player's seven values by commas.
TEST_F(ReportViewTest, TheTextFormIsExactAndReadsBackOrNotAtAll) {
    ReportItemData r = ReportItemData::Parse(
        "p1", {{"battleId", "b9"}, {"videoUrl", "http://v"}, {"mode", 3},
               {"playerInfos", eng::Json::array({{{"pid", "p1"}, {"realPid", "r1"}, {"result", 0}, {"nickname", "甲"},
                                                  {"FaceId", "11"}, {"rankLv", "5"}, {"starCount", 3}},
                                                 {{"pid", "p2"}, {"realPid", "r2"}, {"result", 1}, {"nickname", "乙"},
                                                  {"FaceId", "12"}, {"rankLv", "4"}, {"starCount", 1}}})},
               {"expendTime", 125}, {"finishDate", "2024-05-01"}});
    const std::string text = "p1`b9`http://v`3`p1,r1,0,甲,11,5,3!p2,r2,1,乙,12,4,1`125`2024-05-01";
    EXPECT_EQ(r.Serialize(), text);
    ASSERT_EQ(ReportItemData::DeSerialize(text), r);
    ReportItemData none = ReportItemData::Parse("p1", eng::Json::object());
    // Missing numbers are written as 0 and missing texts as nothing, but all six backticks remain,
    // so the field count still holds on reading.
    EXPECT_EQ(none.Serialize(), "p1```0``0`");
    EXPECT_EQ(ReportItemData::DeSerialize(none.Serialize()), none);
    // The default cannot be 0, because 0 means a win.
    EXPECT_EQ(ReportPlayerData::Parse(eng::Json::object()).result, -1);
    EXPECT_TRUE(log->texts(eng::LogLevel::Warning).empty());

    // In order: six fields, eight fields, a mode that is no number, fractional seconds, seconds
    // too large, a player with six values, a trailing "!" that leaves an empty player, a word as
    // result, a space before the mode, and an empty text.
    for (const std::string bad : {"a`b`c`3`p1,r1,0,n,f,5,3`125", "a`b`c`3`p1,r1,0,n,f,5,3`125`d`e", "a`b`c`x``125`d",
                                  "a`b`c`3``1.5`d", "a`b`c`3``99999999999`d", "a`b`c`3`p1,r1,0,n,f,5`125`d",
                                  "a`b`c`3`p1,r1,0,n,f,5,3!`125`d", "a`b`c`3`p1,r1,zero,n,f,5,3`125`d",
                                  "a`b`c` 3``125`d", ""}) {
        log->clear();
        EXPECT_EQ(ReportItemData::DeSerialize(bad), std::nullopt) << bad;
        EXPECT_FALSE(log->texts(eng::LogLevel::Warning).empty()) << bad;
    }
    // A separator in a text is written as given, with a warning.
    log->clear();
    // Read back, the "!" would cut this player into "p1,r1,0,a" and "b,11,5,3", neither of which
    // has seven values.
    r.playerDatas[0].nickname = "a!b";
    EXPECT_EQ(r.Serialize(), "p1`b9`http://v`3`p1,r1,0,a!b,11,5,3!p2,r2,1,乙,12,4,1`125`2024-05-01");
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "battle report: the nickname \"a!b\" holds a separator; its text form will not read back"));
}

TEST_F(ReportViewTest, TheShareBoxKeepsTheMessageAndGoesWithTheView) {
    const eng::Json reports = eng::Json::array({Report("b1", eng::Json::array({Side("p-1", 0, "me")}))});
    ReportScene* scene = Enter({{"arrDatas", reports}});
    ASSERT_TRUE(scene && scene->_items.size() == 1);
    auto* share = scene->_items[0]->gameObject->transform().find("Share");
    ASSERT_TRUE(share);

    // Looks the box up afresh on each call and gives null when it is gone, so the same helper
    // checks both opening and closing.
    auto Box = [] {
        eng::Transform* root = UIRootCtrl::DefaultPanel();
        eng::Transform* go = root ? root->find("ReportShareBox") : nullptr;
        return go ? HotGameObjectExt::GetHotComponent<ReportShareBox>(go->owner()) : nullptr;
    };
    share->owner().get<eng::Button>()->press();
    step(3);
    auto box = Box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->input->text(), "[1049]") << "no message stored yet";
    EXPECT_EQ(TextOf(box->textInputHolder), "[1048]");

    // Empty once trimmed: refused, the stored message kept.
    Cookie::SetPublic(ReportShareBox::kCookie, "old");
    box->input->set_text("  \n ");
    box->OnClickOk();
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "[1048]"));
    EXPECT_EQ(Cookie::GetPublic(ReportShareBox::kCookie), "old");
    // The refusal comes before anything is prepared for sharing.
    EXPECT_TRUE(box->preparedShare.is_null());

    box->input->set_text("  well played ");
    box->OnClickOk();
    EXPECT_EQ(Cookie::GetPublic(ReportShareBox::kCookie), "well played");
    // The prepared data holds the battle id and the report's text form; the typed message goes
    // only to the cookie.
    EXPECT_EQ(box->preparedShare, (eng::Json{{"battleId", "b1"}, {"strReport", scene->_items[0]->data.Serialize()}}));
    EXPECT_TRUE(box->gameObject && !box->gameObject->destroyed()) << "the box stays open";
    // Confirming prepares the share but sends no request to the server.
    EXPECT_TRUE(peer.requests_for("main.logic_battle_report.on_share").empty());

    // The next box starts with the stored message; a view change destroys it.
    box->OnClickCancel();
    EXPECT_FALSE(Box());
    share->owner().get<eng::Button>()->press();
    step(3);
    box = Box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->input->text(), "well played");
    // The test's own shared pointer would keep the component alive, so only a weak one is held
    // across the view change. Afterwards either the component is freed, or something still holds
    // it but it counts as none.
    std::weak_ptr<ReportShareBox> weak = box;
    box.reset();
    UIRoot::Forward(ReportView::Command);
    ASSERT_TRUE(pump_until_frozen([&] { return !UIRoot::loading() && rpc->PendingCount() == 0; }));
    step(2);
    EXPECT_TRUE(weak.expired() || IsNone(weak.lock())) << "destroyed on the view change";

    // Watch only says replays cannot be watched.
    log->clear();
    // The view change replaced the scene, so the earlier scene and share pointers must not be used
    // from here on.
    scene = View()->wrapper.get();
    ASSERT_TRUE(scene && !scene->_items.empty());
    scene->_items[0]->gameObject->transform().find("Watch")->owner().get<eng::Button>()->press();
    EXPECT_TRUE(log->has(eng::LogLevel::Info, HotBehaviour::LANG(1133)));
}

}  // namespace
}  // namespace card_testing
