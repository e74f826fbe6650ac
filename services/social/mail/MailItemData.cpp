/*
 * Turns list entries from the server into mail objects and orders them for display, with the index
 * given at parsing as the last tie-breaker.
 */
#include "services/social/mail/MailItemData.h"

#include "framework/LogicUtils.h"
#include "framework/ZRJson.h"

namespace {
bool IsOne(const eng::Json& mail, const char* key) { return LogicUtils::TryGetInt(mail, key, 0) == 1; }
}  // namespace

std::shared_ptr<MailItemData> MailItemData::Parse(int index, const eng::Json& mail) {
    auto data = std::make_shared<MailItemData>();
    data->OriginalSortId = index;
    // A malformed entry still yields a mail with default values, so the list keeps one element per
    // entry.
    if (!mail.is_object()) return data;
    if (auto id = mail.find("mailId"); id != mail.end() && !id->is_null()) data->MailID = ZRJson::ToText(*id);
    data->MailType = static_cast<::MailType>(LogicUtils::TryGetInt(mail, "type", 0));
    data->MailTitle = LogicUtils::TryGetString(mail, "mailTitle", "");
    data->MailSendTime = LogicUtils::TryGetLong(mail, "sendTime", 0);
    data->IsReaded = IsOne(mail, "isRead");
    data->IsGetAward = IsOne(mail, "isGet");
    data->IsAward = IsOne(mail, "isAward");
    return data;
}

int CompareEmailData(const MailItemData& a, const MailItemData& b) {
    // Finished outranks time: a pending mail sent at 100 precedes a finished one sent at 200.
    if (a.Finished() != b.Finished()) return a.Finished() ? 1 : -1;
    if (a.MailSendTime != b.MailSendTime) return a.MailSendTime > b.MailSendTime ? -1 : 1;
    if (a.OriginalSortId != b.OriginalSortId) return a.OriginalSortId < b.OriginalSortId ? -1 : 1;
    return 0;
}
