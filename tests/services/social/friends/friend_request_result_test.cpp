// The states of a friend request's answer and their texts.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "services/social/friends/FriendRequestResult.h"

namespace {

TEST(FriendRequestResultTest, EachKnownStateHasItsTextAndOnlyTheSentOnesCountAsSent) {
    // The match is exact: "OK" and "ok " are unknown and have no text, although "ok" is known.
    // "online" counts as sent and shares text 693 with "ok". Keep "areadyOwn" spelled this way,
    // since it has to equal the server's state.
    const struct {
        std::string state;
        std::optional<int> text;
        bool sent;
    } cases[] = {
        {"ok", 693, true},          {"online", 693, true},         {"self enough", 694, false},
        {"inYourBlackList", 695, false}, {"friend enough", 696, false}, {"his black", 698, false},
        {"areadyOwn", 699, false},  {"", std::nullopt, false},      {"OK", std::nullopt, false},
        {"ok ", std::nullopt, false}, {"your black", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(FriendRequestResult::TextOf(c.state), c.text);
        EXPECT_EQ(FriendRequestResult::IsSent(c.state), c.sent);
    }
}

}  // namespace
