/*
 * Prepares the scene, configuration and server clock that the queue and marquee tests share, and
 * gives them helpers to feed the queue and read it. Load answers a list request through the peer
 * and returns once the client has dealt with it; Next then takes texts from the same shared queue.
 * Frames moves time on in equal steps, for tests that measure movement.
 */
#pragma once
// The roll notices against the real game server: the UI root with the
// marquee's and the board's templates, a t_config with the roll speed and the
// hidden-view table, at the client's 45 frames a second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ZRClientLanguage.h"
#include "data/ZRSqlite.h"
#include "engine/prefs.h"
#include "engine/ui/canvas.h"
#include "framework/HotBehaviour.h"
#include "services/notice/AnnounceSystem.h"
#include "services/notice/RollNoticeCtrl.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/config_db.h"
#include "tests/support/notice_templates.h"
#include "tests/support/server_clock.h"
#include "tests/support/ui_root.h"
#include "ui/alerts/AlertManager.h"

namespace notice_testing {

using Rule = testing_support::GameServerPeer::Rule;
using testing_support::ConfigTable;

constexpr float kFrame = 1.0f / 45;
// The server's time in every test; notice windows are written relative to it.
constexpr int64_t kNow = 1'766'000'000;

class NoticeTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        auto alerts = eng::SceneObject::create("AlertCanvas");
        alerts->add<eng::LayoutRect>();
        AlertManager::set_DefaultCanvas(&alerts->add<eng::Canvas>());
        testing_support::WriteNoticeTemplates(store);
        // Tables is virtual, so a derived fixture can supply other tables. The common module is
        // loaded after the database it reads is open.
        testing_support::OpenConfigDb(device_root / "notice.db", Tables());
        testing_support::LoadCommonModule();
        Connect();
        // The clock is set through the peer, so the connection has to be up first.
        ASSERT_TRUE(testing_support::set_server_clock(peer, kNow));
        // Drops what the setup itself logged, so a test's log checks match only its own lines.
        log->clear();
    }
    void TearDown() override {
        ZRSqlite::inst().Destroy();
        RpcTest::TearDown();
    }
    virtual std::vector<ConfigTable> Tables() const {
        return {testing_support::CommonConfig({{"roll_notice_speed", "24.5"}}),
                {"t_NoShowRollNoticeSences", {"route", "isShow"}, {{"Divination", "0"}, {"MainCity", "1"}}}};
    }
    void use_language(Language lang) {
        // Initialize has to follow, since it takes up the stored preference; tw is stored as "1"
        // and any other language as "0".
        eng::Prefs::set_text(ZRClientLanguage::kPrefKey, lang == Language::tw ? "1" : "0");
        ZRClientLanguage::Initialize();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) frame(kFrame);
    }
    static eng::Json Notice(const std::string& text, int type = 1, int64_t began = 0, int64_t end = 0) {
        return {{"type", type}, {"content", text}, {"beganTime", began}, {"endTime", end}};
    }
    // Queues `list` as the reply under the current version and waits for it.
    void Load(const eng::Json& list) {
        auto queue = AnnounceSystem::Instance();
        peer.reply_once(notice_commands::kRollNoticeList,
                        Rule(Rule::Kind::Now, "", eng::Json{{std::to_string(queue->_RollDataBugVersion), list}}));
        const size_t before = peer.requests_for(notice_commands::kRollNoticeList).size();
        queue->getData();
        ASSERT_TRUE(pump_until_frozen([&] {
            // No pending calls alone could also be true before the request has gone out, so the
            // peer must have counted a new one as well.
            return peer.requests_for(notice_commands::kRollNoticeList).size() > before && rpc->PendingCount() == 0;
        }));
    }
    // The next `n` texts the queue gives.
    static std::vector<std::string> Next(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(AnnounceSystem::Instance()->GetNextNotice());
        return out;
    }

    std::filesystem::path store;
    testing_support::UiRootScene ui;
};

}  // namespace notice_testing
