#pragma once
// The roll-notice queue: the server's list, reloaded when the heartbeat's two
// versions change, and the one-off pushes. One script on the persistent object
// "AnnounceSystem", made again on the first use after `clear`.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/json.h"
#include "framework/HotBehaviour.h"

namespace notice_commands {
inline constexpr const char* kRollNoticeList = "main.logic_rollNotice.on_getRollNotice";
inline constexpr const char* kOnceTimeMsg = "BROADCAST_MONITOR_ONCE_TIME_MSG";
}  // namespace notice_commands

class AnnounceSystem : public HotBehaviour {
    ZR_CLASS(AnnounceSystem, HotBehaviour, "AnnounceSystem")

public:
    enum class RollNoticeType : int32_t { Repeat = 0, Once = 1, Always = 2 };

    struct RollNoticeData {
        RollNoticeType NoticeType = RollNoticeType::Once;
        std::string NoticeContent;
        // Server seconds: the window of an Always notice's extra showings.
        int64_t beganTime = 0;
        int64_t endTime = 0;
        // None for a record that is no map or whose numbers do not read.
        static std::optional<RollNoticeData> Parse(const eng::Json& map);
    };

    static std::shared_ptr<AnnounceSystem> Instance();
    // The instance if one lives; never makes one.
    static std::shared_ptr<AnnounceSystem> Existing();

    int32_t MaxUrgencyRunningTimes = 10;
    int32_t urgencyRunningTimes = 0;
    int64_t _RollDataBugVersion = -1;
    int64_t _StaticRollDataVersion = 0;
    float RollSpeed = 16;

    void OnEnable();
    void OnDisable();

    void OnMonitorOnceTimeMsg(const eng::Json& data);
    bool HasMoreRollNotice() const { return !_noticeDataLink.empty(); }
    // The text to scroll next, the queue moved on; "" when it is empty.
    std::string GetNextNotice();
    void UPdateRollDataTime(int64_t bugVersion, int64_t staticVersion);
    void getData();
    // The list reply: the entry under the current version replaces the queue.
    void OnRollNoticeList(const eng::Json& reply);
    void getNoticeRollStaticMsg();
    // Empties the queue and destroys the object; the next Instance starts over.
    void clear();

    const std::deque<RollNoticeData>& Queue() const { return _noticeDataLink; }

private:
    std::deque<RollNoticeData> _noticeDataLink;
};
