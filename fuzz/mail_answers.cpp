// The mail box's answers: the list reply's mails read one by one (a mail
// that does not read is the system's error, never another failure), the
// list sorts in its order, every row title fits its row, and a claim's award
// list reads or is refused.
#include <algorithm>

#include "engine/text.h"
#include "framework/ZRJson.h"
#include "fuzz/fuzz_support.h"
#include "player/AwardData.h"
#include "services/social/mail/MailBox.h"
#include "services/social/mail/MailItemData.h"

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    out.add("list", std::string_view(R"({"mailMaxCount":50,"mailDatas":[
        {"mailId":"m1","type":0,"mailTitle":"系统邮件标题很长很长","sendTime":1700000000,"isRead":false,"isGet":0,"isAward":1},
        {"mailId":2,"type":"2","mailTitle":"hi","sendTime":"1700000005","isRead":"True"},
        {"mailTitle":"😀😀😀😀😀"},7,null],
        "addResource":{"5":{"1":100}}})"));
    out.add("kinds", std::string_view(R"({"mailDatas":[{"mailId":[1],"sendTime":1e30,"isRead":3}],"addResource":[1]})"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<eng::Json> parsed = zr_fuzz::json(zr_fuzz::text(data, size));
    if (!parsed || !parsed->is_object()) return 0;
    const eng::Json& reply = *parsed;
    std::vector<std::shared_ptr<MailItemData>> mails;
    if (auto it = reply.find("mailDatas"); it != reply.end() && it->is_array())
        for (size_t i = 0; i < it->size() && i < 200; ++i)
            zr_fuzz::guarded([&] { mails.push_back(MailItemData::Parse(static_cast<int>(i), (*it)[i])); });
    std::stable_sort(mails.begin(), mails.end(), [](const auto& a, const auto& b) { return CompareEmailData(*a, *b) < 0; });
    for (size_t i = 1; i < mails.size(); ++i)
        if (CompareEmailData(*mails[i], *mails[i - 1]) < 0) zr_fuzz::fail("the mail list is out of its order");
    for (const auto& mail : mails) {
        const size_t units = eng::text::u16_len(MailItemCtrl::RowTitle(mail->MailTitle));
        if (units > std::max(MailItemCtrl::kTitleUnits, MailItemCtrl::kTitleCut + 3))
            zr_fuzz::fail("a row title is longer than its row");
    }
    zr_fuzz::guarded([&] { (void)AwardData::Parse(reply, "addResource"); });
    return 0;
}
