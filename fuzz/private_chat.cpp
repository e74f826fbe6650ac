// The private chat's stored history read back: any text gives a cache
// without failing, and what it gives writes a text that reads back to the
// same cache.
#include "fuzz/fuzz_support.h"
#include "services/social/chat/PrivateChatCookie.h"

namespace {
// The own flag picks the sender, chat type and nickname together, so one helper builds both sides
// of a conversation.
ChatBaseData SeedMessage(const std::string& id, const std::string& content, bool own) {
    ChatBaseData m;
    m.id = id;
    m.pidSender = own ? "p-1" : "f1";
    m.chatType = own ? ChatDataType::Normal : ChatDataType::Private;
    m.channel = ChatChannel::CHANNEL_PRIVATE;
    m.content = content;
    m.createTime = 1700000100;
    // Set only on received messages; an own message keeps the field's default, so the seeds hold
    // both forms.
    if (!own) m.sendPlayerTittle = "";
    m.sendPlayerFaceId = "3";
    m.sendPlayerNickName = own ? "Me" : "乙";
    return m;
}
}  // namespace

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    out.add("empty", std::string_view(PrivateChatCookie::Write({})));
    // The quotes and line break in m2 need escaping in JSON, and f2 is a friend with no messages.
    out.add("two", std::string_view(PrivateChatCookie::Write(
                       {{"f1", {SeedMessage("m1", "你好", false), SeedMessage("m2", "\"hi\"\n", true)}}, {"f2", {}}})));
    out.add("escaped", std::string_view(R"({"f1":[{"chatType":1,"channel":"CHANNEL_PRIVATE","content":"\u4f60","createTime":5}]})"));
    out.add("no array", std::string_view(R"({"f1":"x","f2":[7,{"content":"a"}]})"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(zr_fuzz::text(data, size));
    // No flag is asked for here, since arbitrary input may be unreadable; only text from Write
    // must read back cleanly.
    const PrivateChatCookie::Cache cache = PrivateChatCookie::Read(text, "fuzz");
    const std::string written = PrivateChatCookie::Write(cache);
    bool unreadable = false;
    const PrivateChatCookie::Cache again = PrivateChatCookie::Read(written, "fuzz", &unreadable);
    if (unreadable) zr_fuzz::fail("the history's own text does not read back");
    // Comparing the two written texts covers what Write puts out, without comparing caches field
    // by field.
    if (PrivateChatCookie::Write(again) != written) zr_fuzz::fail("a history changes when written and read again");
    return 0;
}
