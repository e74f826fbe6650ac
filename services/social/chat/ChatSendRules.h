#pragma once
// The checks a chat page runs before it sends: line breaks stripped, the
// level limit and the least interval between two sends, each limit read from
// t_config at each check. Each page keeps its own last-send time.
#include <cstdint>
#include <optional>
#include <string>

// The language texts of chat.
namespace chat_texts {
inline constexpr int kWaitSeconds = 415, kEmptyText = 416, kEmptyPrivate = 423, kNoMoreMessages = 424;
}  // namespace chat_texts

class ChatSendRules {
public:
    enum class Kind { Public, Private };

    static constexpr const char* kWorldLevelKey = "chat_WorldChannel_LevelLimit";
    static constexpr const char* kWorldIntervalKey = "chat_WorldChannel_TimeInterval";
    static constexpr const char* kPrivateLevelKey = "chat_PrivateChannel_LevelLimit";
    static constexpr const char* kPrivateIntervalKey = "chat_PrivateChannel_TimeInterval";

    // The input without any "\n" or "\r".
    static std::string StripLineBreaks(const std::string& input);
    // The stripped input; none, with the toast 416, when nothing is left.
    static std::optional<std::string> CheckContent(const std::string& input);
    // Whether the local player's level reaches the limit. A limit missing from
    // t_config or no integer refuses, with an error log.
    static bool CheckLevel(Kind kind);
    // The interval rule against the server time; a passing check sets
    // lastSendTime to now. A refusal toasts 415 with the seconds left.
    static bool CheckInterval(Kind kind, int64_t& lastSendTime);
    static bool CheckInterval(Kind kind, int64_t& lastSendTime, int64_t now);
    // A limit of t_config; none, with an error log, when it is missing or no integer.
    static std::optional<int32_t> ConfigInt(const char* key);
};
