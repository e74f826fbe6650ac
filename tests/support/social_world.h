#pragma once
// The social answers of the development world: the mini chat's start (the
// world channel, one line from p2, p2 a friend and p9 black-listed), the world
// send pushed back as the server's record of it, the friends list with p2 and
// his box, the mail box with one award mail, and the private conversation
// with p2; the chat limits and texts those screens read, and their templates.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "tests/support/game_server_peer.h"

namespace testing_support::social_world {

inline constexpr const char* kFriendId = "p2";
inline constexpr const char* kFriendName = "乙";
inline constexpr int kFriendLevel = 12;
inline constexpr const char* kFriendRole = "r1";  // a t_hero_unlock row of the world
inline constexpr const char* kFriendLine = "你好";
inline constexpr const char* kBlockedId = "p9";
inline constexpr const char* kMailId = "m1";
inline constexpr const char* kMailTitle = "补偿";
// The mail's award: 30 of resource (5, 3).
inline constexpr int kAwardType = 5, kAwardId = 3, kAwardCount = 30;
// The message of p2 in the private conversation, fetched once.
inline constexpr const char* kPrivateLine = "在吗";

// The limits, texts and rows, run after the world's own tables exist.
std::string Sql();
// The chat, friends and mail templates as pack entries (path, text), written
// through the tests' writers in `scratch` (emptied afterwards); the mini chat's
// own templates are left to the world's mini-chat entries.
std::vector<std::pair<std::string, std::string>> Files(const std::filesystem::path& scratch);

// The mail's content answer with `body` between its head and footer.
eng::Json MailContent(const std::string& body);
inline constexpr const char* kMailBody = "这是补偿。";

// What the answers count: the private fetches and the ids of the sent messages.
class State {
public:
    explicit State(const eng::Json& enterAnswer);
    // The server's record of a world message the player sent.
    eng::Json SentRecord(const eng::Json& request);
    // The private messages waiting: one the first time, none after.
    eng::Json PrivateMessages();
    // p2's world line the history answers.
    static eng::Json FriendRecord();
    // The unread private count the mini chat's start answers (0 unless set).
    void SetUnread(int count);
    int Unread() const { return unread_.load(); }

private:
    eng::Json role_;
    std::mutex m_;
    int sent_ = 0;
    bool fetched_ = false;
    std::atomic<int> unread_{0};
};

// Sets the answers on the world's game server, replacing the mini chat's
// empty start; the deck p2's box shows is the enter answer's current deck.
void Serve(GameServerPeer& game, const std::shared_ptr<State>& state, const eng::Json& enterAnswer);

}  // namespace testing_support::social_world
