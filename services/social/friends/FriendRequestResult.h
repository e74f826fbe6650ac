#pragma once
// The states of a friend request's answer ("main.logic_friend.on_makeFriend")
// and their language texts, shared by the friends screen and the other-player
// box.
#include <optional>
#include <string_view>

class FriendRequestResult {
public:
    static constexpr int kSent = 693;

    // The text of a state; none for a state outside the table.
    static std::optional<int> TextOf(std::string_view state) {
        struct Row {
            std::string_view state;
            int text;
        };
        static constexpr Row kRows[] = {{"ok", 693},          {"online", 693},    {"self enough", 694},
                                        {"inYourBlackList", 695}, {"friend enough", 696}, {"his black", 698},
                                        {"areadyOwn", 699}};
        for (const Row& r : kRows)
            if (r.state == state) return r.text;
        return std::nullopt;
    }
    // Whether the request went out: "ok" and "online" only.
    static bool IsSent(std::string_view state) { return TextOf(state) == kSent; }
};
