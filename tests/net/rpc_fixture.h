#pragma once
// RpcClient against the real peer, with wait-box hooks that count every box.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/RpcClient.h"
#include "tests/net/net_fixture.h"
#include "tests/support/game_server_peer.h"

namespace net_testing {

class RpcTest : public NetTest {
protected:
    testing_support::GameServerPeer peer;
    RpcClient* rpc = nullptr;
    std::vector<std::string> events;              // callbacks, in order
    std::vector<std::pair<std::string, std::string>> boxes;  // id, text
    std::map<std::string, int> hidden;            // id -> times hidden
    int connects = 0;

    void SetUp() override {
        NetTest::SetUp();
        rpc = RpcClient::inst();
        rpc->SetupWaitUI(
            [this](const std::string& text) {
                std::string id = "box-" + std::to_string(boxes.size());
                boxes.emplace_back(id, text);
                return id;
            },
            [this](const std::string& id) { ++hidden[id]; });
    }

    void Connect(const std::string& lang = "cn") {
        const int before = peer.accepted();
        const int done = connects;
        rpc->CreateTcpClient(peer.host(), peer.port(), lang, [this] { ++connects; },
                             [this](const std::string& e) { events.push_back("create error:" + e); });
        ASSERT_TRUE(pump_until([&] { return connects > done; }));
        ASSERT_TRUE(peer.wait_accepted(before + 1, 5));
    }

    ZRCallBackobject Ok(const std::string& tag = "ok") {
        return [this, tag](const eng::Json& d) { events.push_back(tag + ":" + d.dump()); };
    }
    ZRCallBackString Err(const std::string& tag = "err") {
        return [this, tag](const std::string& e) { events.push_back(tag + ":" + e); };
    }
    void ListenAll() {
        rpc->OnRpcBackWithObjData += [this](const eng::Json& d) { events.push_back("all:" + d.dump()); };
        rpc->OnSpecialError += [this](const std::string& code, const std::string& text) {
            events.push_back("special:" + code + "|" + text);
        };
    }

    // Every request the client sent before this call, as the peer got them: a
    // marker goes last and is waited for with the frames standing still.
    std::vector<eng::Json> Sent() {
        const size_t markers = peer.requests_for("test.marker").size();
        rpc->RpcWithoutBack("test.marker", eng::Json::object());
        EXPECT_TRUE(pump_until_frozen([&] { return peer.requests_for("test.marker").size() > markers; }));
        std::vector<eng::Json> sent;
        for (auto& r : peer.requests())
            if (r["rpcCmd"] != "test.marker") sent.push_back(std::move(r));
        return sent;
    }
    // Every request sent before this call that the server answers at once has
    // had its answer handled: one sent now is answered after them, on the same
    // connection. The clock stands still meanwhile.
    bool Answered() {
        auto back = std::make_shared<bool>(false);
        rpc->Rpc("test.marker", eng::Json::object(), [back](const eng::Json&) { *back = true; },
                 [back](const std::string&) { *back = true; });
        return pump_until_frozen([back] { return *back; });
    }
    std::vector<eng::Json> SentOf(const std::string& command) {
        Sent();
        return peer.requests_for(command);
    }
    std::vector<std::string> Commands() {
        std::vector<std::string> out;
        for (const auto& r : Sent()) out.push_back(r["rpcCmd"].get<std::string>());
        return out;
    }

    // Boxes still open, and boxes hidden other than exactly once.
    int OpenBoxes() const {
        int open = 0;
        for (const auto& [id, text] : boxes)
            if (!hidden.count(id)) ++open;
        return open;
    }
    bool EveryBoxHiddenOnce() const {
        for (const auto& [id, text] : boxes) {
            auto it = hidden.find(id);
            if (it == hidden.end() || it->second != 1) return false;
        }
        return hidden.size() == boxes.size();
    }
    int BoxesWithText(const std::string& text) const {
        int n = 0;
        for (const auto& b : boxes) n += b.second == text;
        return n;
    }
};

}  // namespace net_testing
