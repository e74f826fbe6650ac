#pragma once
// Stub templates of the roll-notice marquee (a mask 800 wide, the text's
// background 400 wide starting at x 0, a run speed of 200 a second), the login
// notice board (its mask, close button, tab column and three texts) and its
// title tab (clicking it calls OnClickItem).
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/award_templates.h"

namespace testing_support {
namespace notice_templates {

using award_templates::Json;
using award_templates::Label;
using award_templates::Node;
using award_templates::Plain;
using award_templates::Rect;
using award_templates::Ref;
using award_templates::Script;
using award_templates::Type;

inline Json RollNotice(float runSpeed = 200) {
    Json script = Script("RollNoticeCtrl", {{"StartPos", Ref("start")},
                                            {"ShowMask", Ref("mask")},
                                            {"TextBg", Ref("bg")},
                                            {"lbText", Ref("text")}});
    script["_referencesCommon"] = {{"runSpeed", eng::Json(runSpeed).dump()}};
    // The marquee takes no pointer: what lies under it stays clickable.
    Json text = Label("lbText", "text");
    for (Json& c : text["components"])
        if (c.value("type", "") == "Text") c["raycast_target"] = false;
    return Node("RollNotice", {Rect(800, 40), script},
                {Plain("StartPos", "start"),
                 Node("ShowMask", {Rect(800, 40)},
                      {Node("TextBg", {Rect(400, 40), {{"type", "Image"}, {"raycast_target", false}}}, {text}, "bg")},
                      "mask")},
                "root");
}

inline Json Notice() {
    return Node("Notice",
                {Rect(1200, 800), Script("NoticeCtrl", {{"goMask", Ref("mask")},
                                                        {"imgClose", Ref("close")},
                                                        {"goNoticeListAnchor", Ref("list")},
                                                        {"txtTitle", Ref("title")},
                                                        {"txtContent", Ref("content")},
                                                        {"txtFooter", Ref("footer")}})},
                {Node("Mask", {Rect(1920, 1080), Type("Image")}, {}, "mask"),
                 Node("Close", {Rect(60, 60), Type("Image")}, {}, "close"),
                 Node("List", {Rect(120, 700), {{"type", "VerticalLayoutGroup"}}}, {}, "list"),
                 Label("Title", "title"), Label("Content", "content"), Label("Footer", "footer")},
                "root");
}

inline Json NoticeTitleItem() {
    return Node("NoticeTitleItem",
                {Rect(80, 80), Type("Image"), award_templates::ScriptClick("OnClickItem"),
                 Script("NoticeTitleItemCtrl", {{"imgFlag", Ref("flag")}, {"title", Ref("title")}, {"BgImage", Ref("root")}})},
                {Node("Flag", {Rect(20, 20), Type("Image")}, {}, "flag"), Label("Title", "title")}, "root");
}

// The three templates.
inline std::vector<std::pair<std::string, std::string>> NoticeFiles() {
    const std::string common = "BuildOut/ScenePrefabs/Common/";
    return {{common + "RollNotice.prefab", award_templates::TemplateText(RollNotice())},
            {common + "Notice.prefab", award_templates::TemplateText(Notice())},
            {common + "NoticeTitleItem.prefab", award_templates::TemplateText(NoticeTitleItem())}};
}

}  // namespace notice_templates

// The templates and the atlas the tabs take their backgrounds from.
inline void WriteNoticeTemplates(const std::filesystem::path& store) {
    for (const auto& [path, text] : notice_templates::NoticeFiles()) award_templates::WriteFile(store / path, text);
    award_templates::WriteFile(store / "BuildOut/SpriteAtlas/CommonAtlas.spriteatlas", R"({"any_name":true})");
}

}  // namespace testing_support
