#pragma once
// One mail of the mail box list, as the server lists it; the server owns the
// mails and every change of their state.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/json.h"

// The list filter sent to the server; the screen always asks for All.
enum class MailType : int32_t { System = 0, PVP = 1, Friend = 2, ShiLi = 3, All = 4 };
// The change asked of one mail.
enum class MailOperateState : int32_t { ReadMail = 0, ReceiveMailAward = 1, DeleteMail = 2, ReceiveAndDelMail = 3 };

class MailItemData {
public:
    int OriginalSortId = 0;
    std::string MailID = "0";
    ::MailType MailType = ::MailType::System;
    std::string MailTitle;
    int64_t MailSendTime = 0;
    bool IsReaded = false;
    bool IsGetAward = false;
    bool IsAward = false;

    // Element `index` of the list; a key the object lacks keeps its default.
    static std::shared_ptr<MailItemData> Parse(int index, const eng::Json& mail);
    // The same mail: the other exists and has the same id.
    bool Equals(const MailItemData* other) const { return other && other->MailID == MailID; }
    // Awards taken, or read when it has none.
    bool Finished() const { return IsAward ? IsGetAward : IsReaded; }
    bool AwardPending() const { return IsAward && !IsGetAward; }
};

// Pending before finished, then newest first, then the server's order.
int CompareEmailData(const MailItemData& a, const MailItemData& b);
