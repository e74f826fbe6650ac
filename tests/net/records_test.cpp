// Request records, the signature, RpcCommon, and the redaction of network logs.
#include <gtest/gtest.h>

#include <set>

#include "engine/crypto.h"
#include "engine/log.h"
#include "net/NetLog.h"
#include "net/NetTick.h"
#include "net/RpcRequest.h"
#include "tests/support/guid_form.h"
#include "tests/net/net_fixture.h"

namespace {

using net_testing::NetTest;

class RecordsTest : public NetTest {};

RpcRequest Make(const std::string& uid, const std::string& token, bool needBack,
                std::optional<eng::Json> options = std::nullopt) {
    return RpcRequest("cn", uid, token, needBack, "main.logic_player.on_enter", eng::Json{{"x", 1}}, "", options,
                      nullptr, nullptr);
}

TEST_F(RecordsTest, SerializedKeysInWireOrder) {
    const RpcRequest r = Make("u1", "t1", true);
    const std::string text = eng::json::dump(r.serialize());
    const std::string expected = "{\"language\":\"cn\",\"sendId\":\"" + r.sendId + "\",\"uid\":\"u1\",\"sign\":\"" +
                                 r.sign + "\",\"needBack\":\"1\",\"rpcCmd\":\"main.logic_player.on_enter\"," +
                                 "\"data\":{\"x\":1},\"options\":null}";
    EXPECT_EQ(text, expected);
}

TEST_F(RecordsTest, TextFormIsTheTreeWritten) {
    // The text written straight from the fields is the text of the tree, for
    // every form of the fields.
    const RpcRequest cases[] = {
        Make("u1", "t1", true),
        Make("", "", false, eng::Json{{"timeoutMS", 30000}}),
        RpcRequest("tw", "u\"2", "t", true, "a.b.c", eng::json::parse(R"([1,2.5,null,"\u0001 中 😀",{"k":[]}])"), "",
                   std::nullopt, nullptr, nullptr),
        RpcRequest("cn", "", "", true, "a.b.c", nullptr, "", eng::Json::object(), nullptr, nullptr),
    };
    for (const auto& r : cases) EXPECT_EQ(r.serializeText(), eng::json::dump(r.serialize()));
    // Text that is not UTF-8 fails the same way.
    const RpcRequest bad("cn", "", "", true, "a.b.c", eng::Json(std::string("\xFF")), "", std::nullopt, nullptr,
                         nullptr);
    EXPECT_ANY_THROW(bad.serializeText());
}

TEST_F(RecordsTest, NeedBackAndOptionsForms) {
    EXPECT_EQ(Make("", "", false).serialize()["needBack"], "0");
    EXPECT_EQ(Make("", "", true).serialize()["needBack"], "1");
    EXPECT_TRUE(Make("", "", true).serialize()["options"].is_null());
    EXPECT_EQ(eng::json::dump(Make("", "", true, eng::Json{{"timeoutMS", 30000}}).serialize()["options"]),
              "{\"timeoutMS\":30000}");
}

TEST_F(RecordsTest, SignatureCoversSendIdUidAndTokenOnly) {
    // MD5("abc"), the RFC 1321 test vector.
    EXPECT_EQ(RpcRequest::Sign("a", "b", "c"), "900150983cd24fb0d6963f7d28e17f72");
    const RpcRequest before = Make("", "", true);
    EXPECT_EQ(before.serialize()["uid"], "");
    EXPECT_EQ(before.sign, eng::crypto::hex(eng::crypto::md5(eng::as_bytes(before.sendId))));
    const RpcRequest after = Make("10086", "secret-token-value", true);
    EXPECT_EQ(after.sign, RpcRequest::Sign(after.sendId, "10086", "secret-token-value"));
    EXPECT_EQ(eng::json::dump(after.serialize()).find("secret-token-value"), std::string::npos);
}

TEST_F(RecordsTest, SendIdsAreDistinctGuids) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const RpcRequest r = Make("", "", true);
        ASSERT_TRUE(testing_support::is_guid_text(r.sendId)) << r.sendId;
        seen.insert(r.sendId);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST_F(RecordsTest, KQEncryptIsDesCbcWithTheConfiguredKey) {
    // openssl enc -des-cbc, key = IV = the default key setting.
    const eng::Bytes plain = eng::to_bytes("hello");
    const eng::Bytes cipher = RpcCommon::KQEncrypt(plain);
    EXPECT_EQ(eng::crypto::hex(cipher), "a813750364b87d1a");
    EXPECT_EQ(RpcCommon::KQDecrypt(cipher), plain);
}

TEST_F(RecordsTest, WriteToFileReportsFailure) {
    const auto path = (persistent_root() / "out.bin").string();
    EXPECT_EQ(RpcCommon::WriteToFile(path, eng::to_bytes("abc")), "");
    const std::string missing = (persistent_root() / "no" / "such" / "dir.bin").string();
    EXPECT_FALSE(RpcCommon::WriteToFile(missing, eng::to_bytes("abc")).empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "WriteToFile Exception : "));
}

TEST(Ticks, DifferencesAcrossTheWrap) {
    EXPECT_EQ(NetTick::Elapsed(INT32_MIN + 5, INT32_MAX - 4), 10);
    EXPECT_EQ(NetTick::Elapsed(100, 40), 60);
    EXPECT_EQ(NetTick::Elapsed(40, 100), -60);
    EXPECT_EQ(NetTick::Minus(INT32_MIN, 1), INT32_MAX);
}

TEST(Redaction, MasksSecretValues) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {R"({"uid":"7","token":"abc123","x":1})", R"({"uid":"7","token":"***","x":1})"},
        {R"({"sign":"d41d8cd98f","needBack":"1"})", R"({"sign":"***","needBack":"1"})"},
        {R"({"Password" : "p\"w", "pwd":1234})", R"({"Password" : "***", "pwd":***})"},
        {R"({"accessToken":"a","idToken":"b","client_secret":"c"})",
         R"({"accessToken":"***","idToken":"***","client_secret":"***"})"},
        // A JSON text carried inside a JSON text (a shard) keeps its escapes.
        {R"({"shard":"{\"token\":\"abc\",\"n\":2}"})", R"({"shard":"{\"token\":\"***\",\"n\":2}"})"},
        {"url?uid=1&token=xyz&pwd=p1 tail", "url?uid=1&token=***&pwd=*** tail"},
        {R"({"tokens":[1,2],"design":"ok","data":"token"})", R"({"tokens":***,"design":"ok","data":"token"})"},
        // Store receipts, alone or inside the goods record sent for delivery.
        {R"({"goodsInfo":"{\"orderid\":\"o-1\",\"receipt\":\"r\"}","n":1})", R"({"goodsInfo":"***","n":1})"},
        {R"({"receipt":"r-1","orderid":"o-1"})", R"({"receipt":"***","orderid":"o-1"})"},
        // The device id, and a guest's account made of it.
        {R"({"device_unique_id":"d-1","accountId":"d-1","accountName":"d-1","device_model":"m"})",
         R"({"device_unique_id":"***","accountId":"***","accountName":"***","device_model":"m"})"},
        // An order request: the device id and its system text, by exact name.
        {R"({"goodsId":"t1","device_id":"d/1","device_os":"Android OS 13","device_osx":"v"})",
         R"({"goodsId":"t1","device_id":"***","device_os":"***","device_osx":"v"})"},
        // A redeem code as typed.
        {R"({"cdkeyCode":"GIFT-2024","cdkeyCodes":1})", R"({"cdkeyCode":"***","cdkeyCodes":1})"},
        // The account service's pages and requests name it deviceId.
        {"rpc/zrsdk.logic_login.login?appId=1035&deviceId=d%26v&isSwitch=0",
         "rpc/zrsdk.logic_login.login?appId=1035&deviceId=***&isSwitch=0"},
        {R"({"appId":"1035","deviceId":"d-1"})", R"({"appId":"1035","deviceId":"***"})"},
        {"no secrets here: 数据内容：{\"a\":\"b\"}", "no secrets here: 数据内容：{\"a\":\"b\"}"},
        // The guest binding's third-party account id, with its cookie's prefix or
        // alone, and the social network's; the game's own uid stays readable.
        {R"({"LogonOversea_uid3rd":"g-123","LogonOversea_logonType":"OVERSEA_GOOGLE"})",
         R"({"LogonOversea_uid3rd":"***","LogonOversea_logonType":"OVERSEA_GOOGLE"})"},
        {R"(2`0`{"uid3rd":"u-77","uid":"9","muid3rd":"m"})", R"(2`0`{"uid3rd":"***","uid":"9","muid3rd":"m"})"},
        {R"({"user_id":"fb-1","userId":"u1"})", R"({"user_id":"***","userId":"u1"})"},
        {"u?uid3rd=g-1&user_id=fb-2&uid=7", "u?uid3rd=***&user_id=***&uid=7"},
        // Addresses carried percent-encoded inside an address, once or twice.
        {"u?next=cb%3Ftoken%3Dxyz%26n%3D1 tail", "u?next=cb%3Ftoken%3D***%26n%3D1 tail"},
        {"u?next=cb%3fAccountId%3dd-1%26n%3d1", "u?next=cb%3fAccountId%3d***%26n%3d1"},
        {"u?r=cb%253Fsign%253Dabc%2526n%253D1", "u?r=cb%253Fsign%253D***%2526n%253D1"},
        {"u?next=cb%3Fdesign%3Dok%26abc%3D1", "u?next=cb%3Fdesign%3Dok%26abc%3D1"},
    };
    for (const auto& c : cases) EXPECT_EQ(NetLog::Redact(c.in), c.out) << c.in;
}

// A message of an outside service: its "uid" is the outside account's id too,
// as a key wherever it stands.
TEST(Redaction, AnOutsideMessageMasksItsAccountIdToo) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {R"({"key":"OnLoginSuccess","uid":"g-1"})", R"({"key":"OnLoginSuccess","uid":"***"})"},
        {R"({"data":"{\"uid\":\"g-2\"}","n":1})", R"({"data":"{\"uid\":\"***\"}","n":1})"},
        {"cb?uid=g-3&n=1", "cb?uid=***&n=1"},
        {R"({"uids":[1],"uid3rd":"g-4","key":"k"})", R"({"uids":[1],"uid3rd":"***","key":"k"})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NetLog::RedactOutside(c.in), c.out) << c.in;
        EXPECT_EQ(NetLog::RedactOutside(c.out), c.out) << "masked once: " << c.out;
    }
    EXPECT_EQ(NetLog::Redact(R"({"uid":"g-1"})"), R"({"uid":"g-1"})") << "the game's own uid";
}

TEST(NetLogSinks, LinesNobodyTakesAreNotWritten) {
    eng::log::set_default_sink(false);
    EXPECT_FALSE(NetLog::Enabled(eng::LogLevel::Info));
    EXPECT_FALSE(NetLog::Enabled(eng::LogLevel::Error));
    eng::log::set_default_sink(true);
    // The default sink takes warnings and errors only.
    EXPECT_FALSE(NetLog::Enabled(eng::LogLevel::Info));
    EXPECT_TRUE(NetLog::Enabled(eng::LogLevel::Error));
    {
        eng::LogCapture capture;
        EXPECT_TRUE(NetLog::Enabled(eng::LogLevel::Info));
        NetLog::Info(R"({"token":"abc"})");
        EXPECT_EQ(capture.texts(eng::LogLevel::Info), std::vector<std::string>{R"({"token":"***"})"});
    }
    EXPECT_FALSE(NetLog::Enabled(eng::LogLevel::Info));
    // A sink of warnings and above (the host's default) asks for no info line.
    eng::log::set_default_sink(false);
    std::vector<std::string> taken;
    const auto id = eng::log::add_sink([&](const eng::LogEntry& e) { taken.push_back(e.text); }, eng::LogLevel::Warning);
    EXPECT_FALSE(NetLog::Enabled(eng::LogLevel::Info));
    EXPECT_TRUE(NetLog::Enabled(eng::LogLevel::Warning));
    NetLog::Info("i");
    NetLog::Warning(R"({"token":"abc"})");
    EXPECT_EQ(taken, std::vector<std::string>{R"({"token":"***"})"});
    eng::log::remove_sink(id);
    EXPECT_FALSE(NetLog::Enabled(eng::LogLevel::Warning));
    eng::log::set_default_sink(true);
}

}  // namespace
