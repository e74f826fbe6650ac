/*
 * Drives the settings view in the test's own process with scripted server answers. SetUp layers
 * templates, hooks, a login platform and a player record over the award fixture; a test then sets
 * the next answers, enters the view and settles until no request is pending. Results are read from
 * three places: the widgets, the log, where toasts appear as Info entries, and the requests the
 * peer received. Hooks, platform and dialogs are global state, so TearDown resets them before the
 * base tears down.
 */
#pragma once
// The settings screen against the real game server: the award widget fixture
// with the settings, award dialog, mask and marquee templates, language texts
// "[N]", the player at level 10 with 500 experience, the role, frame and level
// tables, the rename cost, and a login platform that counts its logouts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/login/LogonBase.h"
#include "app/state/LoginHooks.h"
#include "data/Cookie.h"
#include "player/PlayerModule.h"
#include "player/setting/SettingView.h"
#include "tests/player/award_items_fixture.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/flow_templates.h"
#include "tests/support/notice_templates.h"
#include "tests/support/setting_templates.h"
#include "ui/Dialogs.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/UILabel.h"

namespace card_testing {

// Stands in for the login platform, so that a logout from the screen is counted instead of carried
// out.
class LogoutCountingPlatform : public LogonBase {
public:
    void LogOut3rd() override { ++logouts; }
    int logouts = 0;
};

class SettingTest : public AwardItemsTest {
protected:
    static constexpr int kExp = 500;

    // The base fills the tables first; the rows here are appended to them.
    void Catalogue() override {
        AwardItemsTest::Catalogue();
        // These are ids of type 5. Id 4 is the experience, the others appear in the screen's
        // resource row together with (9, 201) below.
        for (const char* id : {"1", "3", "4", "9", "109"})
            resourceRows.push_back({"5", id, "1", std::string("r") + id, "d", std::string("big;icon") + id, ""});
        resourceRows.push_back({"9", "201", "1", "r201", "d", "big;icon201", ""});
        // Level n needs 10n; level 12 needs nothing.
        std::vector<std::vector<std::string>> levels;
        // The player's level 10 therefore needs 100, and level 11 needs 110; the "0" in the last
        // row marks the top level.
        for (int l = 1; l <= 12; ++l)
            levels.push_back({std::to_string(l), std::to_string(l), l == 12 ? "0" : std::to_string(10 * l), ""});
        config.extra.push_back({"t_player_level", {"id", "player_level", "next_exp", "upgrade_award"}, levels});
        // "r1" is the role that SetPlayer gives the player. The row "bad" has a relative path in
        // its head column where a plain name such as "h1" is usual.
        config.extra.push_back(
            {"t_hero_unlock",
             {"id", "sort_id", "name", "score", "describe", "unlockCondition", "model", "model_role", "head"},
             {{"r1", "1", "role", "0", "", "0", "m1", "", "h1"}, {"bad", "2", "role", "0", "", "0", "m2", "", "../x"}}});
        config.extra.push_back({"t_modelScore", {"id", "name", "score", "addtion", "image"}, {}});
        config.extra.push_back({"t_HeadFrame", {"id", "name", "describe", "unlockCondition", "image"},
                                {{"2", "f", "", "0", "frame2"}}});
        config.extra.push_back({"t_condition", {"id", "rule", "param", "desc"}, {}});
        // Two triples of type, id and amount: 10 of (5, 2) and 1 of (7, 3).
        config.common = hero_db::WithCells(config.common, {{"setting_change_name_cost", "5,2,10,7,3,1"}});
        config.extra.push_back({"t_NoShowRollNoticeSences", {"route", "isShow"}, {}});
    }
    void SetUp() override {
        AwardItemsTest::SetUp();
        // Texts come back as their key in brackets, so tests can name the exact text without a
        // language table.
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "[" + key + "]"; });
        const auto store = device_root / "Resources";
        testing_support::WriteAwardDialogTemplates(store);
        testing_support::WriteMaskTemplate(store);
        testing_support::WriteNoticeTemplates(store);
        testing_support::WriteSettingTemplates(store);
        Dialogs::Init();
        Cookie::InitCookiesPublic();
        // Copied before the hooks are changed. The new ones capture this fixture, so they must be
        // replaced before it is destroyed, which TearDown does.
        savedHooks = LoginHooks::inst();
        LoginHooks::inst().isTarnik.Set([this] { return tarnik; });
        LoginHooks::inst().needShowGMView.Set([this] { return gm; });
        platform = std::make_shared<LogoutCountingPlatform>();
        LogonBase::SetInst(platform);
        players = testing_support::LoadModule<PlayerModule>();
        // The module is entered before the first record is fed to it through SetPlayer.
        players->OnEnter();
        SetPlayer({});
        Own(5, 4, kExp);
        Resources({});
        // Cleared last, so that the log checks see only what the test itself causes.
        log->clear();
    }
    void TearDown() override {
        LogonBase::SetInst(nullptr);
        LoginHooks::inst() = savedHooks;
        SettingView::showDebugOptions = nullptr;
        Dialogs::Clear();
        AwardItemsTest::TearDown();
    }

    // The player record: level 10 of "r1", frame 2, with the given changes.
    void SetPlayer(const eng::Json& changes) {
        eng::Json row = {{"uid", "10001@s1"},  {"player_nickname", "Ann"}, {"player_level", 10},
                         {"role_id", "r1"},    {"frame_id", 2},            {"signature", ""},
                         {"total_fighting", 77}, {"today_online_time", 0}, {"petId", ""}};
        // The changes go over the defaults of this call, not over the previous record: after a
        // call with a signature alone the name is "Ann" again. The row is then fed in like one
        // from a server answer.
        for (const auto& [k, v] : changes.items()) row[k] = v;
        players->ProcessDefaultRespond({{"t_player", row}});
    }
    // The next resource answers: these amounts of the six row pairs.
    void Resources(const std::vector<int64_t>& amounts) {
        peer.reply(kGetPlayerRes, Rule(Rule::Kind::Now, "", testing_support::SettingResAnswer(amounts)));
    }

    static std::shared_ptr<SettingView> View() { return std::dynamic_pointer_cast<SettingView>(UIRoot::current()); }
    // Waits until the view has its wrapper, loading is over and its first requests are answered.
    // The returned pointer does not own the view, so it must not be used after leaving it; it is
    // null if the view never came.
    SettingView* Enter() {
        UIRoot::Forward(SettingView::Command);
        EXPECT_TRUE(pump_until_frozen([&] {
            auto v = View();
            return v && v->wrapper && !UIRoot::loading() && rpc->PendingCount() == 0;
        })) << Logs();
        return View().get();
    }
    void Settle() { EXPECT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; })) << Logs(); }
    static std::string LabelOf(const Hot<UILabel>& label) {
        auto l = label.lock();
        return l ? l->content() : "";
    }
    // Looks at the object's own flag only, so a widget under a hidden parent still counts as
    // shown.
    template <class B>
    static bool ShownHot(const Hot<B>& b) {
        auto p = b.lock();
        return p && p->gameObject->active_self();
    }
    bool Toasted(const std::string& text) { return log->has(eng::LogLevel::Info, text); }
    bool Logged(const std::string& text) const {
        for (const auto& e : log->entries())
            if (e.text.find(text) != std::string::npos) return true;
        return false;
    }
    // Counts matching warnings, so a test can also demand that one is given just once.
    size_t Warnings(const std::string& part) const {
        size_t n = 0;
        for (const auto& e : log->entries())
            if (e.level == eng::LogLevel::Warning && e.text.find(part) != std::string::npos) ++n;
        return n;
    }
    std::string Logs() const {
        std::string out;
        for (const auto& e : log->entries()) out += e.text + "\n";
        return out;
    }
    // Sent runs before the peer's list is read; its result is not needed here.
    std::vector<eng::Json> Requests(const std::string& cmd) {
        Sent();
        return peer.requests_for(cmd);
    }

    std::shared_ptr<PlayerModule> players;
    std::shared_ptr<LogoutCountingPlatform> platform;
    LoginHooks savedHooks;
    // The hooks read both flags when they are asked, so a test can change them after SetUp.
    bool tarnik = false;
    bool gm = false;
};

}  // namespace card_testing
