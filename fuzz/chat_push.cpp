// A chat push from another player: the record reads or is refused without
// failing, and its text and sender's name show as written: on a label with
// rich text off every character draws, and inside our own markup (with the
// word joiner after each "<") the rich-text reader finds no tag in it.
#include "engine/ui/widgets.h"
#include "framework/ZRJson.h"
#include "fuzz/fuzz_support.h"
#include "services/social/chat/ChatBaseData.h"
#include "ui/text/OutsideText.h"

namespace {

// Quads that draw something: a tag the reader took draws nothing.
size_t DrawnQuads(const std::string& text, bool rich) {
    eng::Text label;
    label.rich_text = rich;
    label.vertical_overflow = eng::Text::VerticalOverflow::Overflow;
    label.text = text;
    const eng::TextLayout layout = label.generate();
    size_t drawn = 0;
    for (size_t q = 0; q + 3 < layout.vertices.size(); q += 4)
        if (layout.vertices[q + 1].position.x != layout.vertices[q].position.x) ++drawn;
    return drawn;
}

void ShownAsWritten(const std::string& text, const char* what) {
    if (text.size() > 4096) return;
    const size_t plain = DrawnQuads(text, false);
    if (DrawnQuads(OutsideText::Literal(text), true) != plain)
        zr_fuzz::fail(std::string("another player's ") + what + " is read as markup");
}

}  // namespace

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    const auto seed = [&](std::string name, const std::string& content, const std::string& nick) {
        out.add(std::move(name), ZRJson::Serialize(eng::Json{{"id", "m1"}, {"pidSender", "p9"}, {"chatType", 1},
                                                              {"channel", "CHANNEL_WORLD"}, {"content", content},
                                                              {"createTime", 1700000000}, {"sendPlyerNickName", nick},
                                                              {"sendPlayerFaceId", "3"}, {"playerLv", 5}}));
    };
    seed("plain", "hello", "乙");
    seed("markup", "<color=#ff0000>red</color> <b>bold</b> <size=40>big</size>", "<i>name</i>");
    seed("quad", "<quad material=1 size=20 x=0 y=0 width=1 height=1 /> x<", "a<<b>>");
    seed("unclosed", "<b><i>a</b></i><color=red", "\n<size=9>");
    out.add("missing", std::string_view(R"({"pidSender":"p9","content":"x"})"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<eng::Json> record = zr_fuzz::json(zr_fuzz::text(data, size));
    if (!record) return 0;
    ChatBaseData message;
    if (!message.InitData(*record)) return 0;
    ShownAsWritten(message.content, "message");
    ShownAsWritten(message.sendPlayerNickName, "name");
    return 0;
}
