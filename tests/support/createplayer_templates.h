#pragma once
// Role creation's fixtures: the book panel and the arrows overlay (the
// children their bindings take), the hero-list panel and its item, the rows
// of t_create_player, and the login's 3D scene "Map_Player" with what the
// book view looks for in it (the anchor's canvas, the desk and the paper
// animators, the main camera's animator).
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/award_templates.h"

namespace testing_support {
namespace createplayer_templates {

namespace tpl = award_templates;

// The paths and names the client looks for (the development services build
// without the client, so they are written here).
inline constexpr const char* kFolder = "BuildOut/ScenePrefabs/CreatePlayerScene/";
inline constexpr const char* kDesk = "map_player_book";
inline constexpr const char* kPaper = "map_player_paper";

inline eng::Json Button(const char* name) { return tpl::Node(name, {tpl::Rect(80, 80), tpl::Type("Image"), tpl::Type("Button")}); }

// The book panel: the page texts and the enter button on the selection.
inline eng::Json Book() {
    using tpl::Label;
    using tpl::Node;
    using tpl::Rect;
    return Node("CreatePlayer3DView", {Rect(1920, 1080)},
                {Node("Content", {Rect(1920, 1080)},
                      {Node("GO_SelectPlayer", {Rect(1920, 1080)},
                            {Label("Text_title"), Label("Text_desc1"), Label("Text_desc2"), Label("Text_desc3"),
                             Label("Text_desc4"),
                             Node("Btn_enter", {Rect(200, 80), tpl::Type("Image"), tpl::Script("UIButton")})})})});
}

// The overlay with the two arrows, at the screen's sides.
inline eng::Json Arrows() {
    using tpl::Node;
    using tpl::Rect;
    const auto at = [](eng::Json button, float x) {
        button["components"][0]["anchored_position"] = {x, 0};
        return button;
    };
    return Node("CreatePlayerView", {Rect(1920, 1080)},
                {Node("Content", {Rect(1920, 1080)},
                      {Node("GO_SelectPlayer", {Rect(1920, 1080)},
                            {at(Button("Btn_right"), 800), at(Button("Btn_left"), -800)})})});
}

// One hero of the list, 120 high; a tap selects it.
inline eng::Json HeroItem() {
    using tpl::Node;
    using tpl::Ref;
    return Node("HeroCardForChoiceItem",
                {tpl::Rect(200, 120), tpl::Type("Image"), tpl::ClickCalls("OnClick"),
                 tpl::Script("HeroCardForChoiceCtrl",
                             {{"goSelected", Ref("selected")}, {"imgFace", Ref("face")},
                              {"imgFaceSelected", Ref("faceOn")}})},
                {tpl::Image("imgFace", "face"), tpl::Image("imgFaceSelected", "faceOn"),
                 tpl::Plain("goSelected", "selected", false)},
                "root");
}

// The hero-list panel: the list (scrolled container, then the items'
// parent), the figure, the name field and its two buttons.
inline eng::Json HeroPanel() {
    using tpl::Node;
    using tpl::Rect;
    using tpl::Ref;
    eng::Json scroll = Node("srHeroes",
                            {Rect(240, 400), {{"type", "ScrollRect"}, {"horizontal", false}, {"content", Ref("list")}}},
                            {Node("Container", {Rect(240, 0)}, {Node("goHeroes", {Rect(240, 0)}, {}, "heroes")}, "list")},
                            "scroll");
    return Node("CreatePlayerScene",
                {Rect(1920, 1080),
                 tpl::Script("CreatePlayerSceneCtrl", {{"goHeroes", Ref("heroes")},
                                                       {"srHeroes", Ref("scroll")},
                                                       {"imgHeroFigure", Ref("figure")},
                                                       {"inputName", Ref("name")}})},
                {scroll, tpl::Raw("imgHeroFigure", "figure"),
                 Node("inputName", {Rect(300, 60), tpl::Type("InputField")}, {}, "name")},
                "root");
}

using Row = std::vector<std::pair<std::string, std::string>>;

// Rows of t_create_player: `count` roles, ids 11, 12, ... on hero 1001.
inline std::vector<Row> Roles(int count) {
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        rows.push_back({{"id", std::to_string(10 + i + 1)},
                        {"heroIds", "1001"},
                        {"heroImgs", "h" + n},
                        {"heroFaceIds", "cs1" + n},
                        {"default_pawn_mem_map", "1"},
                        {"sex", std::to_string(i % 2 + 1)},
                        {"title", "title" + n},
                        {"desc1", "a" + n},
                        {"desc2", "b" + n},
                        {"desc3", "c" + n},
                        {"desc4", "d" + n}});
    }
    return rows;
}

// The login's 3D scene: its roots, as the scene file lists them.
inline eng::Json MapPlayerRoots() {
    using tpl::Type;
    const auto node = [](const char* name, eng::Json components, eng::Json children = eng::Json::array()) {
        return eng::Json{{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
    };
    eng::Json camera = node("Main Camera", {Type("Camera"), Type("Animator")});
    camera["tag"] = "MainCamera";
    return eng::Json::array(
        {node("MapPlayer", eng::Json::array()), camera,
         node("book_anchor", eng::Json::array(), {node("BookCanvas", {Type("LayoutRect"), Type("Canvas"), Type("GraphicRaycaster")})}),
         node(kDesk, {Type("Animator")}), node(kPaper, {Type("Animator")})});
}

inline std::string MapPlayerScene() { return eng::Json{{"format", "zr.scene/1"}, {"roots", MapPlayerRoots()}}.dump(); }

// The book's two templates, for a store or an asset pack.
inline std::vector<std::pair<std::string, std::string>> BookTemplates() {
    return {{std::string(kFolder) + "CreatePlayer3DView.prefab", tpl::TemplateText(Book())},
            {std::string(kFolder) + "CreatePlayerView.prefab", tpl::TemplateText(Arrows())}};
}

inline void WriteBookTemplates(const std::filesystem::path& store) {
    for (const auto& [path, text] : BookTemplates()) tpl::WriteFile(store / path, text);
}

// The hero list's templates, its atlas and the figures of `count` roles.
inline void WriteHeroPanel(const std::filesystem::path& store, int count) {
    tpl::WriteTemplate(store, std::string(kFolder) + "CreatePlayerScene.prefab", HeroPanel());
    tpl::WriteTemplate(store, std::string(kFolder) + "HeroCardForChoiceItem.prefab", HeroItem());
    tpl::WriteFile(store / "BuildOut/SpriteAtlas/CreatePlayer.spriteatlas", R"({"any_name":true})");
    for (int i = 1; i <= count; ++i)
        tpl::WriteFile(store / ("BuildOut/Textures/CreatePlayer/hero_fg_h" + std::to_string(i) + ".png"),
                       R"({"width":256,"height":512})");
}

}  // namespace createplayer_templates
}  // namespace testing_support
