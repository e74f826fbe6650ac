/*
 * Builds the team news screens as JSON node trees, one function for each template, and writes them
 * with their atlas into a store folder. In a tree, a script's references name ids, and the child
 * meant carries the same id as an argument after its components and children. The builders share
 * no state and return a fresh tree, so a caller can take one, such as the invitation pop-up, and
 * alter it before writing it elsewhere.
 */
#pragma once
// The team news templates with the children their scripts bind: the
// invitation pop-up, the news dialog and its row, the member head and the
// count-down alert.
#include <filesystem>
#include <string>

#include "tests/support/award_templates.h"

namespace testing_support::team_news_templates {

namespace tpl = award_templates;

// Its stored clicks call the two answers, as the HUD's pop-up is clicked.
inline tpl::Json TeamInvitations() {
    using namespace tpl;
    // Field names and ids differ here: AcceptBtn refers to the id "accept", which the node
    // AcceptBtn carries. Change an id on both sides, or the reference has no node to match. The
    // spellings "Lable" and "PlayeHeadIMG" are keys as well as node names, so they have to stay
    // the same in both places.
    return Node("TeamInvitations",
                {Rect(600, 188),
                 Script("TeamInvitationsCtrl",
                        {{"AcceptBtn", Ref("accept")},
                         {"RefuseBtn", Ref("refuse")},
                         {"InviterName", Ref("name")},
                         {"InviterFightingNumber", Ref("fight")},
                         {"Lable", Ref("kind")},
                         {"PlayeHeadIMG", Ref("head")}})},
                {Node("AcceptBtn", {Rect(200, 80), Type("Image"), Type("Button")}, {}, "accept"),
                 Node("RefuseBtn", {Rect(200, 80), Type("Image"), Type("Button")}, {}, "refuse"),
                 Label("InviterName", "name"), Label("InviterFightingNumber", "fight"), Label("Lable", "kind"),
                 Raw("PlayeHeadIMG", "head")},
                "root");
}

// A news row whose script gets no references, unlike the pop-up's: its children carry names but no
// ids.
inline tpl::Json TeamInformation() {
    using namespace tpl;
    // Both labels sit one level down, InviterName under PlayerName and InviterFightingNumber under
    // Fighting, so the path to them matters. The child "Label" starts inactive.
    return Node("TeamInformation", {Rect(600, 188), Script("TeamInformationCtrl")},
                {Node("PlayerName", {Rect()}, {Label("InviterName")}),
                 Node("Fighting", {Rect()}, {Label("InviterFightingNumber")}), Image("NewsStateImg"),
                 Plain("Label", nullptr, false)},
                "root");
}

// The news dialog, whose script takes one reference for each name in the list below.
inline tpl::Json TeamNewsDialog() {
    using namespace tpl;
    tpl::Json refs = tpl::Json::object();
    // Here the field name doubles as the id, so one loop fills the table. A name added to this
    // list also needs a node with that id in the tree below.
    for (const char* name : {"RawBg", "NoItemImg", "InviteActionBeSelected", "InviteNewsBeSelected", "LeftBtnText",
                             "RightBtnText", "InviteActionRedPoint", "InviteActionRedPointText", "InviteNewsRedPoint",
                             "InviteNewsRedPointText", "RefuseAcceptInvite", "RefuseAcceptInviteText", "content"})
        refs[name] = Ref(name);
    // Both red points hold a child named just "Text"; only the ids InviteActionRedPointText and
    // InviteNewsRedPointText tell the two apart.
    return Node("TeamNewsDialog", {Rect(1200, 800), Script("TeamNewsDialogCtrl", refs)},
                {Node("RawBg", {Rect(1920, 1080), Type("RawImage")}, {}, "RawBg"), Plain("NoItemImg", "NoItemImg"),
                 Plain("InviteActionBeSelected", "InviteActionBeSelected"),
                 Plain("InviteNewsBeSelected", "InviteNewsBeSelected"), Label("LeftBtnText", "LeftBtnText"),
                 Label("RightBtnText", "RightBtnText"),
                 Node("InviteActionRedPoint", {Rect()}, {Label("Text", "InviteActionRedPointText")},
                      "InviteActionRedPoint"),
                 Node("InviteNewsRedPoint", {Rect()}, {Label("Text", "InviteNewsRedPointText")}, "InviteNewsRedPoint"),
                 Plain("RefuseAcceptInvite", "RefuseAcceptInvite"), Label("RefuseAcceptInviteText", "RefuseAcceptInviteText"),
                 Plain("content", "content")},
                "root");
}

// A member's head: the face is a raw image, while the leader and teammate tags are two separate
// images, so the script can address each by itself.
inline tpl::Json TeamHead() {
    using namespace tpl;
    return Node("TeamHead",
                {Rect(100, 100), Script("TeamHeadCtrl", {{"faceImage", Ref("face")},
                                                         {"playerLevel", Ref("level")},
                                                         {"teamLeaderTag", Ref("leader")},
                                                         {"teammateTag", Ref("mate")}})},
                {Raw("faceImage", "face"), Label("playerLevel", "level"), Image("teamLeaderTag", "leader"),
                 Image("teammateTag", "mate")},
                "root");
}

// The count-down alert is a single label on a box the size of the invitation pop-up, 600 by 188.
inline tpl::Json TeamAlertBoxCountDown() {
    using namespace tpl;
    return Node("TeamAlertBoxCountDown",
                {Rect(600, 188), Script("TeamAlertBoxCountDown", {{"labelText", Ref("label")}})},
                {Label("labelText", "label")}, "root");
}

// Writes all five templates; the paths are relative to the store folder.
inline void WriteTeamNewsTemplates(const std::filesystem::path& store) {
    const std::string news = "BuildOut/ScenePrefabs/TeamNews/";
    tpl::WriteTemplate(store, news + "TeamInvitations.prefab", TeamInvitations());
    tpl::WriteTemplate(store, news + "TeamInformation.prefab", TeamInformation());
    tpl::WriteTemplate(store, news + "TeamNewsDialog.prefab", TeamNewsDialog());
    tpl::WriteTemplate(store, news + "TeamAlertBoxCountDown.prefab", TeamAlertBoxCountDown());
    // The head belongs to another folder than the news templates, so its path is spelled out
    // without the shared prefix.
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/FinallyDialog/TeamHead.prefab", TeamHead());
    // The state pictures' atlas, answering any sprite name.
    tpl::WriteFile(store / "BuildOut/SpriteAtlas/TeamNews.spriteatlas", R"({"any_name": true})");
}

}  // namespace testing_support::team_news_templates
