#pragma once
// A stub template of the other-player box with the parts its script binds,
// written into a built-in store folder.
#include <filesystem>

#include "tests/support/award_templates.h"

namespace testing_support {

namespace friend_templates {

using award_templates::Json;
using award_templates::Label;
using award_templates::Node;
using award_templates::Plain;
using award_templates::Rect;
using award_templates::Ref;
using award_templates::Script;
using award_templates::Type;

inline Json PlayerHeadBox() {
    Json refs = Json::object();
    for (const char* part : {"PlayerHeadGo", "CardGroupFightting", "FriendHandleLabel", "PlayerInfoBtnLabel",
                             "BattleInviteBtnLabel", "FriendBlackLabel", "FriendTalk", "InviteTeam", "PlayerName",
                             "PlayerLv", "PlayerFightNumber", "CardsParent", "SelectUI"})
        refs[part] = Ref(part);
    Json children = Json::array();
    children.push_back(Node("SelectUI", {Rect(400, 300), Type("Image"), Type("Button")}, {}, "SelectUI"));
    for (const char* plain : {"PlayerHeadGo", "CardsParent"}) children.push_back(Plain(plain, plain));
    for (const char* text : {"CardGroupFightting", "FriendHandleLabel", "PlayerInfoBtnLabel", "BattleInviteBtnLabel",
                             "FriendBlackLabel", "FriendTalk", "InviteTeam", "PlayerName", "PlayerLv",
                             "PlayerFightNumber"})
        children.push_back(Label(text, text));
    return Node("PlayerHeadBox", {Rect(400, 300), Script("PlayerHeadBoxCtrl", std::move(refs))}, std::move(children),
                "root");
}

}  // namespace friend_templates

inline void WriteFriendTemplates(const std::filesystem::path& store) {
    award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/Friend/PlayerHeadBox.prefab",
                                   friend_templates::PlayerHeadBox());
}

}  // namespace testing_support
