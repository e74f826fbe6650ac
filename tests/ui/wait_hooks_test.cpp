// The RPC clients' wait hooks, installed by AlertManager, against real peers.
#include <gtest/gtest.h>

#include "net/RpcClient.h"
#include "net/RpcHttpClient.h"
#include "tests/net/net_fixture.h"
#include "tests/support/game_server_peer.h"
#include "tests/support/http_peer.h"
#include "tests/support/ui_fixture.h"
#include "ui/alerts/AlertWidgets.h"

namespace {

using testing_support::HttpPeer;

class WaitHooksTest : public net_testing::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        canvas = testing_support::use_alert_canvas();
    }
    eng::Ref<eng::SceneObject> canvas;
};

TEST_F(WaitHooksTest, HttpRequestHoldsALoadingMaskUntilItsAnswer) {
    HttpPeer peer;
    peer.queue(HttpPeer::Answer::reply(200, R"({"errmsg":"","data":"fine"})", 0.2));
    RpcHttpClient* http = RpcHttpClient::inst();
    AlertManager::SetupRpcHttpWaitUI(*http);
    http->Init(ConnHttpData(peer.host(), peer.port()), "cn");
    std::string got;
    http->RpcHttpWait("logon.logic_logon.on_logon", nullptr, [&](const eng::Json& d) { got = d.get<std::string>(); },
                      [&](const std::string& e) { got = "err:" + e; });
    AlertLoading* mask = AlertLoading::Instance();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->OpenIds().size(), 1u);
    EXPECT_TRUE(mask->owner().active_self());
    ASSERT_TRUE(pump_until([&] { return !got.empty(); }));
    EXPECT_EQ(got, "fine");
    EXPECT_TRUE(mask->OpenIds().empty());
    frame();
    EXPECT_FALSE(mask->owner().active_self());
}

TEST_F(WaitHooksTest, TcpRequestOpensTheNetworkOverlayAndClosesItOnFailure) {
    RpcClient* rpc = RpcClient::inst();
    AlertManager::SetupRpcWaitUI(*rpc);
    rpc->set_IsInitSuccuss(true);
    std::string error;
    rpc->RpcWait("main.logic_player.on_enter", nullptr, nullptr, [&](const std::string& e) { error = e; });
    EXPECT_FALSE(error.empty());
    AlertWaitLoading* overlay = AlertWaitLoading::Instance();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "call AlertWaitLoading, uuid:"));
    EXPECT_EQ(overlay->OpenCount(), 0u);
    EXPECT_TRUE(overlay->owner().active_self());  // closes one frame later
    frame();
    EXPECT_FALSE(overlay->owner().active_self());
    // The double close reached the wait box too, which held nothing.
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "call HideWaitBox, uuid:"));
}

TEST_F(WaitHooksTest, ConnectingShowsTheWaitBoxWithItsTextUntilConnected) {
    testing_support::GameServerPeer peer;
    RpcClient* rpc = RpcClient::inst();
    AlertManager::SetupRpcWaitUI(*rpc);
    bool connected = false;
    rpc->CreateTcpClient(peer.host(), peer.port(), "cn", [&] { connected = true; }, nullptr);
    AlertWaitBox* box = AlertWaitBox::GetInstance();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->owner().active_self());
    EXPECT_EQ(box->tipsWaitText->text, "正在连接...");
    ASSERT_TRUE(pump_until([&] { return connected; }));
    EXPECT_FALSE(box->owner().active_self());
    EXPECT_TRUE(box->OpenRequests().empty());
}

}  // namespace
