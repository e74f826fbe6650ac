/*
 * Sets up a small social world for tests: SQL rows for settings and texts, template files, and the
 * game server's answers for chat, friends, mail and private messages. Serve registers the answers,
 * some built once as it runs and others computed by handlers for each request. The handlers that
 * need memory share one State, which holds the player's role data, the unread count, the number of
 * sent messages and whether the private message was already handed out. A world message goes
 * through two steps, an empty answer and then a push with the record State makes from the request.
 */
#include "tests/support/social_world.h"

#include <chrono>

#include "services/social/chat/ChatSendRules.h"
#include "services/social/chat/ChatSystem.h"
#include "services/social/chat/MainSceneMiniChatDialog.h"
#include "services/social/chat/PrivateChannelPage.h"
#include "services/social/friends/FriendView.h"
#include "services/social/mail/MailBox.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/award_templates.h"
#include "tests/support/chat_templates.h"
#include "tests/support/friend_templates.h"
#include "tests/support/head_templates.h"
#include "tests/support/local_services.h"
#include "tests/support/mail_templates.h"

namespace testing_support::social_world {

namespace {

using Rule = GameServerPeer::Rule;

// The empty second argument is the error text, so the rule answers at once and as a success.
Rule SocialAnswer(eng::Json data) { return Rule(Rule::Kind::Now, "", std::move(data)); }

// Whole Unix seconds. Callers subtract from it to place a message or mail in the past.
int64_t SocialNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Builds one INSERT without column names, so the values must match the table's columns in number
// and order. Each value is quoted as text, even a number.
std::string SocialInsert(const std::string& table, const std::vector<std::string>& values) {
    std::string joined;
    for (const std::string& v : values) {
        // A quote inside a value is doubled so that it doesn't end the SQL string: it's becomes
        // 'it''s'. The comma goes in only once something has been joined, so the first value has
        // none before it.
        std::string q = "'";
        for (char c : v) q += c == '\'' ? std::string("''") : std::string(1, c);
        joined += (joined.empty() ? "" : ", ") + q + "'";
    }
    return "INSERT INTO " + table + " VALUES (" + joined + ");";
}

// A resource block of one entry under `key`, with its static row.
eng::Json AwardBlock(const char* key) {
    // The type and id are turned to text because indexing a null Json with a string makes it an
    // object, while an integer index would make it an array.
    const std::string t = std::to_string(kAwardType), n = std::to_string(kAwardId);
    eng::Json dynamicData, staticData;
    // The amount held equals the amount added, which fits a player who had none before. The added
    // amount is text and the held one a number.
    dynamicData[t][n] = {{"r_num", kAwardCount}, {"add_num", std::to_string(kAwardCount)}};
    // The name and picture are fixed text, so they don't follow a change of kAwardType or
    // kAwardId.
    staticData[t][n] = {{"r_type", t},   {"r_id", kAwardId}, {"name", "粮草"},  {"desc", ""},
                        {"img", "res_5_3;res_5_3"}, {"params", ""}, {"forward", ""}, {"rarity", 1}};
    return {{key, {{"common", {{"dynamic_data", dynamicData}, {"static_data", staticData}}}}}};
}

// The level, the fighting number and the flags are sent as text here, while FriendRecord sends the
// same level as a number.
eng::Json FriendRow() {
    return {{"playerId", kFriendId}, {"playerNickName", kFriendName}, {"playerLv", std::to_string(kFriendLevel)},
            {"FaceId", kFriendRole}, {"FightingNum", "12000"},        {"state", "True"},
            {"offlineTime", 0},      {"unit", 0},                     {"IsShowBox", "false"},
            {"IsShowSendBtn", "true"}};
}

}  // namespace

// The rows are plain INSERTs, so t_config and t_language_common must already exist with two
// columns each, the key first.
std::string Sql() {
    std::string sql;
    // The setting keys come from the client's own constants, so a renamed key is followed here
    // without an edit. The text keys below are literals and have to be kept in step by hand.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {ChatSendRules::kWorldLevelKey, "1"},
             {ChatSendRules::kWorldIntervalKey, "10"},
             {ChatSendRules::kPrivateLevelKey, "1"},
             {ChatSendRules::kPrivateIntervalKey, "3"},
             {FriendSceneCtrl::kMaxFriendsKey, "50"}})
        sql += SocialInsert("t_config", {key, value});
    for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>>{
             {"415", "请{0}秒后再发言"}, {"416", "请输入内容"}, {"419", "发言太快了"}, {"420", "{0}级开放"},
             {"791", "好友数量："},      {"858", "{0}天后过期"}, {"853", "获得奖励"},   {"982", "等级"}})
        sql += SocialInsert("t_language_common", {key, text});
    return sql;
}

// Returns pairs of store path and content. The templates are written under the scratch folder
// first, and the head picture is then added directly, as a small JSON with its width and height in
// place of image bytes.
std::vector<std::pair<std::string, std::string>> Files(const std::filesystem::path& scratch) {
    auto out = svc::written_files(scratch, [](const std::filesystem::path& folder) {
        WriteChatTemplates(folder);
        WriteFriendTemplates(folder);
        WriteMailTemplates(folder);
        WriteHeadTemplates(folder);
        WriteAwardDialogTemplates(folder);
    });
    // The head the player's own face (1) shows in the chat and the boxes.
    out.emplace_back("BuildOut/Textures/CardHead/cs1.png", R"({"width":128,"height":128})");
    return out;
}

// The award sits under "previewResource" because reading a mail only shows it. The answer to
// taking it uses the same block under "addResource".
eng::Json MailContent(const std::string& body) {
    return {{"content_head", "亲爱的主公："},
            {"content_body", body},
            {"content_footer", "开发组"},
            {"intervalTime", 86401},
            {"mailAwards", AwardBlock("previewResource")}};
}

// Keeps the role data for SentRecord, which reads the player's id, nickname and level from it, so
// the enter answer must carry a "roleData" with these.
State::State(const eng::Json& enterAnswer) : role_(enterAnswer["roleData"]) {}

eng::Json State::FriendRecord() {
    // Static, so the time is set at the first call and stays the same for the whole process. Each
    // later history request then gets an identical record, with the same id and time.
    static const int64_t at = SocialNow() - 60;
    return {{"id", "w-p2-1"},    {"pidSender", kFriendId},          {"chatType", 0},
            {"channel", "CHANNEL_WORLD"}, {"content", kFriendLine}, {"createTime", at},
            {"sendPlyerNickName", kFriendName}, {"sendPlayerFaceId", kFriendRole}, {"playerLv", kFriendLevel}};
}

// Turns the player's own send request into the record the server would broadcast. Name, id and
// level come from the role data, but the face comes from the request's senderInfo, and is empty
// text if that has no portrait.
eng::Json State::SentRecord(const eng::Json& request) {
    const eng::Json& data = request["data"];
    // Guards the counter, so that two sends can't get the same id. The first message is w-own-1,
    // the second w-own-2.
    std::lock_guard lock(m_);
    const eng::Json sender = data.value("senderInfo", eng::Json::object());
    return {{"id", "w-own-" + std::to_string(++sent_)},
            {"pidSender", role_["player_id"]},
            {"chatType", 0},
            {"channel", "CHANNEL_WORLD"},
            {"content", data.value("content", "")},
            {"createTime", SocialNow()},
            {"sendPlyerNickName", role_["player_nickname"]},
            {"sendPlayerFaceId", sender.value("portrait", eng::Json(""))},
            {"playerLv", role_["player_level"]}};
}

// Hands the message out once for each State: the first call returns it and later calls return an
// empty object. The check and the change of the flag share one lock, so two fetches at the same
// time can't both get it.
eng::Json State::PrivateMessages() {
    std::lock_guard lock(m_);
    if (fetched_) return eng::Json::object();
    fetched_ = true;
    return {{"msgData", eng::Json::array({{{"id", "pm-p2-1"},
                                           {"content", kPrivateLine},
                                           {"msgTime", SocialNow() - 30},
                                           {"playerTittle", ""}}})}};
}

void State::SetUnread(int count) { unread_ = count; }

// Answers passed as plain values are fixed when this runs, including times such as the mail's, one
// hour before the call. What depends on the request or on State goes through a handler. The
// handlers capture the shared pointer by value, which keeps State alive as long as they exist.
void Serve(GameServerPeer& game, const std::shared_ptr<State>& state, const eng::Json& enterAnswer) {
    namespace chat = chat_commands;
    namespace pc = private_chat_commands;
    namespace fc = friend_commands;
    namespace mc = mail_commands;
    // The mini chat's start: p2 a friend, p9 black-listed, p2's line in the world history.
    game.reply(chat::kEnter, SocialAnswer({{"state", "ENTER_SUCCEED"}}));
    game.reply(chat::kExit, SocialAnswer({{"state", "EXIT_SUCCEED"}}));
    // A handler, so that a count set later through SetUnread shows in the next answer.
    game.reply(mini_chat_commands::kCount, GameServerPeer::Handler([state](const eng::Json&) {
                   return SocialAnswer({{"count", state->Unread()},
                                        {"blackList", eng::Json::array({kBlockedId})},
                                        {"friendList", eng::Json::array({kFriendId})}});
               }));
    // Only the world channel's first page, with time 0 or none given, holds the line. A request
    // with another time or channel gets an empty list.
    game.reply(chat::kHistory, GameServerPeer::Handler([](const eng::Json& data) {
                   const bool world = data.value("channel", "") == "CHANNEL_WORLD" && data.value("time", 0) == 0;
                   return SocialAnswer(
                       {{"dataList", world ? eng::Json::array({State::FriendRecord()}) : eng::Json::array()}});
               }));
    // The world send: answered, then broadcast back as the server's record.
    game.reply(chat::kSend, SocialAnswer(eng::Json::object()));
    // The message reaches the client through this push, since the answer to the send is empty. It
    // is registered to run after that answer.
    game.after_answer(chat::kSend, [state](const eng::Json& request) {
        return std::vector<GameServerPeer::Push>{{chat::kPush, state->SentRecord(request)}};
    });
    // Friends: p2 online; his box.
    game.reply(fc::kGetList, GameServerPeer::Handler([](const eng::Json& data) {
                   // Other list types, and a request without a type, get an empty list under the
                   // same "friendData" key.
                   const bool friends = data.value("type", "") == "friend";
                   return SocialAnswer(
                       {{"friendData", friends ? eng::Json::array({FriendRow()}) : eng::Json::array()}});
               }));
    game.reply(fc::kCheckAccept, SocialAnswer("ok"));
    game.reply("main.logic_friend.on_CheckPlayerHeadBox",
               SocialAnswer({{"friendState", "False"}, {"blackState", "False"}, {"hisBlackState", "False"},
                             {"isInTeam", "False"}}));
    game.reply("main.logic_player_information.on_GetPlayerInfo",
               SocialAnswer({{"player_nickname", kFriendName},
                             {"player_level", std::to_string(kFriendLevel)},
                             {"total_fighting", "12000"},
                             {"frame_id", 0},
                             {"role_id", kFriendRole}}));
    {
        // p2's deck: the enter answer's current deck and its cards.
        const eng::Json& groups = enterAnswer["myGroups"];
        // The friend is given the player's own group "1" and all of the player's cards, so the
        // enter answer must have that group in both dictionaries.
        game.reply("main.logic_card_and_group.on_getPlayerCardgroupByType",
                   SocialAnswer({{"cardGroup", groups["dicCardGroups"]["1"]},
                                 {"corpList", groups["dicCorpList"]["1"]},
                                 {"cards", enterAnswer["myCards"]}}));
    }
    // Mail: one award mail not yet read.
    game.reply(mc::kList, SocialAnswer({{"mailMaxCount", 100},
                                        {"mailDatas", eng::Json::array({{{"mailId", kMailId},
                                                                          {"type", 0},
                                                                          {"mailTitle", kMailTitle},
                                                                          {"sendTime", SocialNow() - 3600},
                                                                          {"isRead", 0},
                                                                          {"isGet", 0},
                                                                          {"isAward", 1}}})}}));
    game.reply(mc::kContent, SocialAnswer(MailContent(kMailBody)));
    // The take also answers the resource's row as now held, which the client
    // reads at the top of every answer.
    const eng::Json pid = enterAnswer["roleData"]["player_id"];
    // The player id is captured by value because the handler runs after Serve has returned, when
    // the enter answer may be gone.
    game.reply(mc::kState, GameServerPeer::Handler([pid](const eng::Json& data) {
                   // State 1 takes the award. Any other value, or none, only marks the mail read
                   // and answers an empty award object.
                   const bool take = data.value("mailOperateState", 0) == 1;
                   eng::Json answer = {{"isReaded", 1},
                                       {"isGetAwards", take ? 1 : 0},
                                       {"AwardsForShow", take ? AwardBlock("addResource") : eng::Json::object()}};
                   // Added for a take alone, with the same amount as the award block, so that the
                   // amount held and the award shown agree.
                   if (take)
                       answer["t_player_resource"] = eng::Json::array({{{"player_id", pid},
                                                                         {"r_type", kAwardType},
                                                                         {"r_id", kAwardId},
                                                                         {"r_num", kAwardCount},
                                                                         {"r_num_max", 0},
                                                                         {"s_param", ""}}});
                   return SocialAnswer(std::move(answer));
               }));
    // The private conversation with p2.
    game.reply(pc::kState, SocialAnswer(eng::Json::object()));
    // The message number of 1 matches the single message PrivateMessages hands out.
    game.reply(pc::kItems, SocialAnswer({{"privateChatItems", eng::Json::array({{{"playerId", kFriendId},
                                                                                  {"playerNickName", kFriendName},
                                                                                  {"playerLv", std::to_string(kFriendLevel)},
                                                                                  {"FaceId", kFriendRole},
                                                                                  {"msgNumber", 1}}})}}));
    // Goes through State, as the answer changes after the first fetch.
    game.reply(pc::kMessages,
               GameServerPeer::Handler([state](const eng::Json&) { return SocialAnswer(state->PrivateMessages()); }));
    game.reply(pc::kDelete, SocialAnswer(eng::Json::object()));
    game.reply(chat::kSendPrivate, SocialAnswer({{"state", "ok"}}));
}

}  // namespace testing_support::social_world
