// The records of the game session as the client handles them, through a real
// local game server: a reply (to a pending request, whose sendId replaces
// "$SENDID"), a push, or a server request, picked by the first byte. After
// each record a marker push must still arrive: no record stops the session.
// The same text is also read as an answer of the login-side HTTP RPC.
#include <memory>
#include <string>

#include "engine/runtime.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/local_session.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"
#include "net/RpcHttpClient.h"
#include "tests/support/game_server_peer.h"

namespace {
using testing_support::GameServerPeer;
using zr_fuzz::LocalSession;

GameServerPeer* peer = nullptr;
RpcClient* rpc = nullptr;
int markers = 0;

std::string with_send_id(std::string text, const std::string& sendId) {
    const std::string mark = "$SENDID";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + sendId.size()))
        text.replace(at, mark.size(), sendId);
    return text;
}
}  // namespace

void zr_fuzz::init() {
    quiet_engine();
    peer = LocalSession::open().peer;
    peer->reply("fuzz.pending", GameServerPeer::Rule(GameServerPeer::Rule::Kind::Never));
    rpc = RpcClient::inst();
    rpc->On("fuzz.marker", [](const eng::Json&) { ++markers; });
    rpc->On("fuzz.push", [](const eng::Json& data) { (void)data.dump(); });
    rpc->OnServerRequest("fuzz.ask", [](const eng::Json& data, ZRCallBackCommon answer) { answer("", data); });
}

void zr_fuzz::seeds(Seeds& out) {
    const auto seed = [&](std::string name, uint8_t kind, const eng::Json& record) {
        out.add(std::move(name), std::string(1, char(kind)) + record.dump());
    };
    seed("reply", 0, {{"sendId", "$SENDID"}, {"errmsg", ""}, {"data", {{"gold", 10}}}});
    seed("reply_error", 0, {{"sendId", "$SENDID"}, {"errmsg", "SESSION_EXPIRED"}, {"data", nullptr}});
    seed("late_reply", 0, {{"sendId", "gone"}, {"errmsg", ""}, {"data", 1}});
    seed("push", 1, {{"cmd", "fuzz.push"}, {"data", {1, "two"}}});
    seed("unheard_push", 1, {{"cmd", "nobody"}, {"data", {}}});
    seed("server_request", 2, {{"sendId", "s1"}, {"cmd", "fuzz.ask"}, {"data", {{"q", 1}}}});
    seed("unheard_request", 2, {{"sendId", 7}, {"cmd", "other"}, {"data", nullptr}});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 60000) return 0;
    std::shared_ptr<RpcRequest> pending = rpc->Rpc("fuzz.pending", eng::Json::object(), nullptr, nullptr);
    const std::string text = with_send_id(std::string(zr_fuzz::text(data + 1, size - 1)), pending ? pending->sendId : "");
    testing_support::wire::Build b;
    switch (data[0] % 3) {
        case 0: b.main = 10, b.sub = 11; break;
        case 1: b.main = 0, b.sub = 2; break;
        default: b.main = 0, b.sub = 3; break;
    }
    const RpcHttpClient::Answer answer = RpcHttpClient::Decode(text, "http://127.0.0.1:1");
    if (answer.ok != answer.error.empty()) zr_fuzz::fail("an HTTP answer both succeeded and failed");
    peer->send_frame(b, text);
    peer->send_push("fuzz.marker", nullptr);
    const int target = markers + 1;
    if (!zr_fuzz::LocalSession::pump_until([target] { return markers >= target; }))
        zr_fuzz::fail("the session stopped handling records");
    NetLog::Flush();
    return 0;
}
