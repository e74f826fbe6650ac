// The account service's answers over real HTTP from a local peer: each
// request ends in exactly one callback; a success only for a JSON object
// whose "errmsg" is empty, with its "data"; no log line holds what the answer
// carried (it may hold a password). The web flow's close address gives a
// name only after "=".
#include <chrono>
#include <memory>
#include <thread>

#include "app/state/ProcessState.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/ZRJson.h"
#include "fuzz/fuzz_support.h"
#include "sdk/account/ZRSDKHelper.h"
#include "tests/support/http_peer.h"

namespace {

constexpr const char* kSecret = "Pw-9f8e7d";
testing_support::HttpPeer* peer = nullptr;
std::vector<std::string>* lines = nullptr;

// What the client must make of the text, read apart from its own reader.
struct Expected {
    bool success = false;
    eng::Json data;
};
Expected Expect(const std::string& text) {
    Expected e;
    const std::optional<eng::Json> parsed = zr_fuzz::json(text);
    if (!parsed || !parsed->is_object()) return e;
    const eng::Json& reply = *parsed;
    const auto it = reply.find("errmsg");
    if (it == reply.end() || it->is_null()) return e;
    e.success = it->is_string() ? it->get<std::string>().empty() : ZRJson::ToText(*it).empty();
    if (reply.contains("data")) e.data = reply["data"];
    return e;
}

struct Got {
    int calls = 0;
    std::string err;
    eng::Json data;
};

// One request whose answer is `text`, to its callback.
Got Ask(const std::string& text) {
    peer->set_default(testing_support::HttpPeer::Answer::reply(200, text));
    auto got = std::make_shared<Got>();
    // The request carries a password, and so may the answer: no line may.
    ZRSDKHelper::Request(peer->url(), "zrsdk.logic_login.ajaxLogin", {{"password", kSecret}},
                         [got](const std::string& e, const eng::Json& d) {
                             ++got->calls;
                             got->err = e;
                             got->data = d;
                         });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got->calls == 0 && std::chrono::steady_clock::now() < end) {
        eng::run_frames(1, 0.02f);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    eng::run_frames(2, 0.02f);
    return *got;
}

}  // namespace

void zr_fuzz::init() {
    quiet_engine();
    ProcessState::current().zrsdkLanguage = "cn";
    peer = new testing_support::HttpPeer();
    lines = new std::vector<std::string>();
    eng::log::add_sink([](const eng::LogEntry& e) { lines->push_back(e.text); }, eng::LogLevel::Info);
    // The HTTP client's state is made now, before the engine's last reset is
    // registered to run at exit, so it is still there when that runs.
    (void)Ask("{}");
}

void zr_fuzz::seeds(Seeds& out) {
    out.add("login", std::string_view(R"({"errmsg":"","data":{"username":"alice","token":"t-1"}})"));
    out.add("refused", std::string_view(R"({"errmsg":"密码错误","data":null})"));
    out.add("number", std::string_view(R"({"errmsg":0,"data":[1,2]})"));
    out.add("no errmsg", std::string_view(R"({"data":{"password":"Pw-9f8e7d"}})"));
    out.add("secret text", std::string_view("not json Pw-9f8e7d"));
    out.add("empty", std::string_view(""));
    out.add("close", std::string_view("\x01http://127.0.0.1/rpc/zrsdk.index.onClose?username=alice"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(zr_fuzz::text(data, size));
    if (!input.empty() && input[0] == '\x01') {
        const std::optional<std::string> name = ZRSDKHelper::CloseAddressName(input.substr(1));
        if (name && input.find('=') == std::string::npos) zr_fuzz::fail("a close address without \"=\" names an account");
        return 0;
    }
    if (input.size() > 20000) return 0;
    const std::string& text = input;
    lines->clear();
    const Got got = Ask(text);
    if (got.calls != 1) zr_fuzz::fail("an answer gave " + std::to_string(got.calls) + " callbacks");
    const Expected expected = Expect(text);
    if (got.err.empty() != expected.success) zr_fuzz::fail("an answer's success is misread: " + got.err);
    if (expected.success && got.data != expected.data) zr_fuzz::fail("a success carries other data");
    for (const std::string& line : *lines)
        if (line.find(kSecret) != std::string::npos) zr_fuzz::fail("a log line holds the password: " + line);
    return 0;
}
