/*
 * Runs the activity lobby, its panels and the home buttons against a scripted server peer. Answers
 * are set first, then a test enters the lobby or opens a single panel, lets the screen settle and
 * reads the result through the lookup helpers, which give null or a marker value when something is
 * absent. The tables, the area and the default daily answer prepared here fit one another, so a
 * change to one of them usually needs a change to the others. Requests count from the start of a
 * test, which is why waiting is done against a count taken beforehand.
 */
#pragma once
// The activity lobby and its panels against the real game server: the
// recharge fixture (its order flow, recording platform, server zone +8 and
// language texts "[N]") with the lobby's and panels' templates, the award
// rows of the panels' tables, the fund's goods row, the login's area "7" and
// a home lobby button whose badge shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "player/HomeActivityBtn.h"
#include "services/activity/ActivityFirstRechargeCtrl.h"
#include "services/activity/ActivityGrowFundCtrl.h"
#include "services/activity/ActivityLobbyCtrl.h"
#include "services/activity/CumulativeRechargeCtrl.h"
#include "services/activity/KaifuDashCtrl.h"
#include "services/activity/SignInPanels.h"
#include "tests/player/resource_fixture.h"
#include "tests/player/shop/recharge_fixture.h"
#include "tests/support/activity_templates.h"

namespace card_testing {

// A derived fixture that overrides SetUp has to call this one first, because it sets up the peer,
// the log and the platform that the helpers use.
class ActivityTest : public RechargeTest {
protected:
    static constexpr const char* kLobby = ActivityLobbyCtrl::kLobbyCmd;
    static constexpr const char* kDaily = ActivityLobbyCtrl::kDailyCmd;

    // The base runs first because the loop below extends the shop table that must already be in
    // the list.
    void Catalogue() override {
        RechargeTest::Catalogue();
        using testing_support::ConfigTable;
        for (auto& table : config.extra)
            if (table.name == "t_recharge_shop") {
                table.columns.push_back("currency");
                // The old rows get their value for the new column before the fund row is added.
                // The fund row brings its own currency, so adding it first would leave it one cell
                // too wide.
                for (auto& row : table.rows) row.push_back("¥");
                table.rows.push_back({"g9", "基金", "fund", "98", "fi", "¥"});
            }
        // Three rows belong to session 3 and one to session 4, so a panel that fails to filter by
        // session shows four. The second row's reward holds six numbers, two rewards of three
        // numbers each.
        config.extra.push_back(ConfigTable{"t_activity_cumulative_info",
                                           {"id", "sessionID", "condition", "reward"},
                                           {{"r1", "3", "100", "5,2,10"},
                                            {"r2", "3", "500", "5,2,20,7,3,1"},
                                            {"r3", "3", "600", "5,2,30"},
                                            {"r9", "4", "1", "5,2,1"}}});
        // Same session as above but another id, so a panel that reads the wrong one of the two
        // tables is found out by its rows.
        config.extra.push_back(ConfigTable{"t_activity_cumulative_used_info",
                                           {"id", "sessionID", "condition", "reward"},
                                           {{"u1", "3", "50", "5,2,5"}}});
        // The odd rows are deliberate: one has an empty condition, one an empty upgradeReward, and
        // the last belongs to fund 8 and must not appear among those of fund 9.
        config.extra.push_back(ConfigTable{"t_activity_fundaward_info",
                                           {"id", "fundID", "desc", "condition", "baseReward", "upgradeReward"},
                                           {{"f1", "9", "level 10", "10", "5,2,100", "5,2,300"},
                                            {"f0", "9", "no condition", "", "5,2,1", "5,2,1"},
                                            {"f2", "9", "level 20", "20", "5,2,200", ""},
                                            {"f3", "9", "level 30", "30", "5,2,300", "5,2,900"},
                                            {"f4", "9", "level 40", "40", "5,2,400", "5,2,1200"},
                                            {"x1", "8", "other fund", "10", "5,2,1", "5,2,1"}}});
    }
    void SetUp() override {
        RechargeTest::SetUp();
        // Texts that take arguments keep their placeholders, so a test can see the values put in:
        // "1244" filled with 1 and 5 reads "[1244]1~5". Any other key gives just its number in
        // brackets.
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            if (key == "1244" || key == "1240") return "[" + key + "]{0}~{1}";
            if (key == "1214" || key == "1247") return "[" + key + "]{0}";
            if (key == "1242" || key == "1243") return "[" + key + "]{0}:{1}";
            return "[" + key + "]";
        });
        const auto store = device_root / "Resources";
        testing_support::WriteActivityTemplates(store);
        // Matches the default area of Entry, so a plain entry passes the lobby's area filter.
        platform->succussData.areaId = "7";
        // An empty status drops no entry. Tests that want one dropped replace this answer before
        // they enter.
        peer.reply(kDaily, Rule(Rule::Kind::Now, "", eng::Json{{"status", eng::Json::object()}}));
        log->clear();
    }

    // ---- answers
    static eng::Json Entry(const std::string& actType, const std::string& param, bool limit = false, bool dot = false,
                           const std::string& area = "7") {
        eng::Json e = {{"title", "t-" + actType + "-" + param}, {"desc", "d"},        {"actType", actType},
                       {"param", param},                      {"isLimit", limit}, {"showDot", dot},
                       {"startDate", ""},                     {"endDate", ""}};
        // An empty area leaves the key out altogether, which is a different case from an area that
        // does not match; the lobby drops both.
        if (!area.empty()) e["areaID"] = area;
        return e;
    }
    // Must be called before the lobby is entered, since the list is asked for on entering.
    void LobbyList(const std::vector<eng::Json>& entries) {
        peer.reply(kLobby, Rule(Rule::Kind::Now, "", eng::Json{{"lobbyAct", entries}}));
    }

    // ---- the lobby
    static std::shared_ptr<ActivityLobbyCtrl> LobbyView() {
        // Null while some other screen is current, which tests also use to show that the lobby did
        // not open.
        return std::dynamic_pointer_cast<ActivityLobbyCtrl>(UIRoot::current());
    }
    std::shared_ptr<ActivityLobbyCtrl> EnterLobby(std::shared_ptr<HomeActivityBtn> button = nullptr) {
        // The wait below is for one more daily request than this. In a test that enters twice, the
        // first entry's request would otherwise end the second wait at once.
        const size_t dailies = peer.requests_for(kDaily).size();
        eng::rt::Any param;
        // Without a button the parameter stays empty, and the lobby then has no home badge to
        // hide.
        if (button) {
            auto boxed = std::make_shared<ActivityLobbyParam>();
            boxed->homeBtn = button;
            param = eng::rt::Any::boxed(boxed, eng::rt::type_of<ActivityLobbyParam>());
        }
        UIRoot::Forward(ActivityLobbyCtrl::Command, param);
        EXPECT_TRUE(pump_until_frozen([&] { return peer.requests_for(kDaily).size() > dailies; })) << Logs();
        Settle();
        auto v = LobbyView();
        // The tests work on the object behind the screen's lobby member. The result is null when
        // the screen did not open or that object is gone, so callers assert it.
        return v ? v->lobby.lock() : nullptr;
    }
    std::shared_ptr<HomeActivityBtn> HomeButton() {
        // Shown with its badge on, so that a test can watch the lobby turn it off.
        auto button = HomeActivityBtn::Show(&panel->transform(), "lobby", "icon", "ActLobby", true);
        EXPECT_TRUE(button && button->go_rp && button->go_rp->active_self());
        return button;
    }
    // The one panel of the content area, of its class; none otherwise.
    template <class T>
    static std::shared_ptr<T> PanelOf(ActivityLobbyCtrl& lobby) {
        if (!lobby.GO_panel) return nullptr;
        std::shared_ptr<T> found;
        // Counts all children, also those of other classes. If the old panel were left beside the
        // new one, the result would be null and the test would fail instead of finding the right
        // panel by luck.
        int live = 0;
        for (int i = 0; i < lobby.GO_panel->transform().child_count(); ++i) {
            eng::SceneObject& go = lobby.GO_panel->transform().child(i).owner();
            ++live;
            if (auto p = HotGameObjectExt::GetHotComponent<T>(go)) found = p;
        }
        return live == 1 ? found : nullptr;
    }
    static int PanelCount(ActivityLobbyCtrl& lobby) {
        return lobby.GO_panel ? lobby.GO_panel->transform().child_count() : 0;
    }
    // A panel placed alone under the UI panel, for the panels' own cases.
    template <class T, class F>
    std::shared_ptr<T> Open(F&& show) {
        // The caller's function gets the parent and returns the panel it made, so panels with
        // different parameters share this one path.
        std::shared_ptr<T> p = show(&panel->transform());
        EXPECT_TRUE(p) << Logs();
        Settle();
        return p;
    }
    // A missing text reads as "", the same as an empty one; a test that must tell them apart has
    // to check the reference itself.
    static std::string TextOf(const eng::Ref<eng::Text>& text) { return text ? text->text : ""; }
    template <class T>
    static T* Row(const Hot<UIGrid>& grid, int index) {
        // Null when the grid is gone or the item is of another class, so a wrong row type fails
        // the caller's assertion.
        auto g = grid.lock();
        return g ? dynamic_cast<T*>(g->GetItemByIndex(index)) : nullptr;
    }
    static int Count(const Hot<UIGrid>& grid) {
        auto g = grid.lock();
        // -1 stands for a grid that is gone, so it cannot pass for an empty one, which gives 0.
        return g ? g->Count() : -1;
    }
    // Counts the false and true raises of a panel's badge event.
    struct Dots {
        int falses = 0, trues = 0;
    };
    static std::shared_ptr<Dots> Watch(ActivityLobbyPanel& p) {
        // The listener holds the counter by shared ownership, so raises that arrive after the test
        // let go of it still write to live memory.
        auto dots = std::make_shared<Dots>();
        p.hideDotAction.AddListener([dots](bool flag) { ++(flag ? dots->trues : dots->falses); });
        return dots;
    }
    // A server answer granting 5, 2, 10, the same numbers as the reward of row "r1".
    static eng::Json Gained() { return {{"addres", Block("addResource", {{5, 2, 10}})}}; }
    static size_t AwardDialogs() {
        size_t n = 0;
        for (const auto& [id, d] : HotBaseDialog::GetAllDialogs())
            if (std::dynamic_pointer_cast<AwardReceiveDialog>(d.lock())) ++n;
        // Only dialogs still alive are counted: an expired entry locks to null and fails the cast.
        return n;
    }
};

}  // namespace card_testing
