// The older private chat's stored map read back: any text gives a map and
// conversations without failing, and each conversation writes a text that
// reads back to the same messages.
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "framework/ZRJson.h"
#include "services/social/chat/PrivateDataTools.h"

namespace {
PrivateChatEntity SeedEntity(const std::string& content, bool self, std::optional<std::string> pk) {
    PrivateChatEntity e;
    e.isWin = pk ? 1 : -1;
    e.msgType = pk ? PrivateMsgType::VSMsg : PrivateMsgType::TextMsg;
    e.msgTime = "1700000000";
    e.content = content;
    e.self = self;
    e.pkId = std::move(pk);
    return e;
}
}  // namespace

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    eng::Json map = eng::Json::object();
    map["f1"] = PrivateDataTools::ListPriDataToStr({SeedEntity("你好", false, std::nullopt), SeedEntity("\"hi\"\n", true, "pk1")});
    map["f2"] = "[]";
    out.add("two", std::string_view(ZRJson::Serialize(map)));
    out.add("short", std::string_view(R"({"f1":"[{\"content\":\"a\"},7]","f2":5})"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(zr_fuzz::text(data, size));
    const eng::Json map = PrivateChatOldStore::Read(text, "fuzz");
    for (const auto& [friendId, value] : map.items()) {
        const auto list = PrivateChatOldStore::Conversation(map, friendId);
        const std::string written = PrivateDataTools::ListPriDataToStr(list);
        if (PrivateDataTools::StrDataToListData(written, friendId) != list)
            zr_fuzz::fail("a conversation changes when written and read again");
    }
    return 0;
}
