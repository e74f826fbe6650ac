#pragma once
// A stub template of the HUD footer: the children its binding takes, each
// button 80 x 80 with a picture at its own place along the bottom so a click
// at its centre reaches it, the function panel with its fade group, and the
// mission list whose item template is a mission item with its sweep effect;
// and one of the post hub the city's post house opens.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/award_templates.h"

namespace testing_support {
namespace footer_templates {

namespace tpl = award_templates;
using eng::Json;

inline Json At(float x, float y, float w = 80, float h = 80) {
    Json r = tpl::Rect(w, h);
    r["anchored_position"] = {x, y};
    return r;
}
inline Json Button(const char* name, float x, float y, Json children = Json::array()) {
    return tpl::Node(name, {At(x, y), tpl::Type("Image"), tpl::Type("Button")}, std::move(children));
}
inline Json Dot(const char* name) { return tpl::Node(name, {tpl::Rect(20, 20)}); }

// The idle-reward widget: its click catcher and button, the picture (with
// the cargo: four stages, each picture an animator, and their effects), the
// slider and the text.
inline Json IdleRewardWidget(const char* name = "DomainGhrryUI", bool cargo = true) {
    Json children = Json::array();
    Json refs = Json::object();
    for (int i = 0; cargo && i < 4; ++i) {
        const std::string c = "cargo" + std::to_string(i), e = "fx" + std::to_string(i);
        children.push_back(tpl::Node(c.c_str(), {tpl::Rect(), tpl::Type("Animator")}));
        children.back()["id"] = c;
        refs["cargoes[" + std::to_string(i) + "]"] = tpl::Ref(c.c_str());
        refs["effects[" + std::to_string(i) + "]"] = tpl::Ref(e.c_str());
    }
    for (int i = 0; cargo && i < 4; ++i) {
        const std::string e = "fx" + std::to_string(i);
        children.push_back(tpl::Node(e.c_str(), {tpl::Rect()}));
        children.back()["id"] = e;
    }
    Json look = {tpl::Rect()};
    if (cargo) look.push_back(tpl::Script("DomainGhrryEff", refs));
    Json render = tpl::Node("uiRender", look, children, "render");
    return tpl::Node(name,
                     {tpl::Rect(120, 120), {{"type", "Empty4Raycast"}}, tpl::Type("Button"),
                      tpl::Script("DomainGhrryCtrl",
                                  {{"uiRender", tpl::Ref("render")}, {"sliderGo", tpl::Ref("slider")}, {"textGo", tpl::Ref("text")}})},
                     {render, tpl::Node("Slider", {tpl::Rect(), tpl::Type("Slider")}, {}, "slider"), tpl::Label("Text", "text")});
}

inline Json TaskMiniItem() {
    return tpl::Node("TaskMiniItem", {tpl::Rect(260, 60), tpl::Type("Image"), tpl::Script("TaskMiniItem")},
                     {tpl::ScriptLabel("title"), tpl::ScriptLabel("desc"), tpl::Plain("GO_other"),
                      tpl::Node("GO_arrow", {tpl::Rect()}, {tpl::Image("Image_arrow"), tpl::ScriptLabel("disance")}),
                      tpl::Node("ef_ui_renwu_saoguang", {tpl::Rect()}, {}, nullptr, false)},
                     "item", false);
}

inline Json MainCityFooter() {
    using tpl::Node;
    using tpl::Plain;
    Json grid = Node("Grid", {tpl::Rect(400, 100)},
                     {Button("Btn_FriendList", -300, -400, {Dot("GO_FrientRedPoint")}),
                      Button("Btn_MailBox", -200, -400, {Dot("GO_MailboxRedPoint")}),
                      Button("Btn_TeamMsg", -100, -400,
                             {Node("GO_TeamNewsRedPoint", {tpl::Rect(20, 20)}, {tpl::Label("Text_TeamNewsLable")})})});
    Json fold = Node("GO_fold", {At(0, -200, 600, 200), tpl::Type("CanvasGroup")}, {grid});
    Json container =
        Node("BtnContainer", {tpl::Rect(600, 100)},
             {Node("DomainsCushion", {tpl::Rect()},
                   {Button("Btn_Domains", 100, -480, {Dot("GO_domainsPoint")}), tpl::Label("Text_DomainsTitle")}),
              Node("TeamEditCushion", {tpl::Rect()},
                   {Button("Btn_TeamEdit", 200, -480, {Dot("GO_TeamEditRedPoint")}), tpl::Label("Text_TeamEditTitle")}),
              Node("KnapsackCushion", {tpl::Rect()},
                   {Button("Btn_Knapsack", 300, -480, {tpl::Image("Image_KnapsackRedPoint")}),
                    tpl::Label("Text_KnapsackTitle")})});
    Json list = Node("GO_BtnList", {tpl::Rect(800, 100)},
                     {fold, Button("Btn_ExpandFunction", 0, -480, {Dot("GO_ExpandFunctionRedPoint")}), container});
    Json content = Node(
        "Content", {tpl::Rect(1920, 1080)},
        {Node("BtnListContent", {tpl::Rect(1000, 100)}, {list, Button("Btn_Fold", 400, -480, {Dot("GO_FoldRedPoint")})}),
         Node("SpecialBtn", {tpl::Rect()},
              {Button("Btn_Adventure", 800, -480), Button("Btn_MainCity", 800, -480, {Dot("GO_MainCityRedPoint")})}),
         Plain("GO_TeamNewsAnchors"), Plain("GO_TeamNewsAlertAnchors")});
    Json missions = Node("missions", {tpl::Rect(260, 300), tpl::Script("UIGrid", {{"resource", tpl::Ref("item")}})},
                         {TaskMiniItem()});
    Json taskMini = Node(
        "GO_taskMini", {At(58, 0, 300, 400)},
        {Node("RT_details", {tpl::Rect(280, 300)},
              {Node("TaskScroll", {tpl::Rect()}, {Node("Viewport", {tpl::Rect()}, {missions})})}),
         Node("Toggle_lock", {tpl::Rect(), tpl::Type("Toggle")}), Plain("GO_FoldedBG"),
         Node("Btn_folder", {At(135, 198, 40, 40), tpl::Type("Image"), tpl::Type("Button")}),
         Node("missionBtn", {At(-100, 198, 60, 60), tpl::Type("Image"), tpl::Script("UIButton")}),
         Node("reddot", {tpl::Rect(20, 20), tpl::Script("UIBase")})});
    Json stretch = {{"type", "LayoutRect"}, {"anchor_min", {0, 0}}, {"anchor_max", {1, 1}}, {"size_delta", {0, 0}}};
    return Node("MainCityFooter", {stretch},
                {Node("Anchor",
                      {tpl::Rect(1920, 1080),
                       {{"type", "ZRUIAnimation"}, {"ChoseAnimationType", "BreathScale"}, {"PlayType", "Custom"}}},
                      {content}), Button("Btn_Map", 700, -480), taskMini,
                 // Without the cargo, whose draws would take the scripted ones of the footer's hosts.
                 IdleRewardWidget("DomainGhrryUI", false)});
}

// The post hub: six entries in a row, each with its name, its lock over it
// and (but the endless cave) its badge.
inline Json PostView() {
    using tpl::Node;
    Json entries = Json::array();
    float x = -750;
    for (const auto& [button, name, lock, dot] :
         std::vector<std::tuple<const char*, const char*, const char*, const char*>>{
             {"Btn_WorldBoss", "Text_WorldBossName", "Btn_WorldBossLock", "Image_WorldBossRedPoint"},
             {"Btn_EndlessCave", "Text_EndlessCaveName", "Btn_EndlessCaveLock", nullptr},
             {"Btn_MiracleBuilding", "Text_MiracleBuildingName", "Btn_MiracleBuildingLock", "Image_MiracleBuildingRedPoint"},
             {"Btn_NanMan", "Text_NanManName", "Btn_NanManLock", "Image_NanManRedPoint"},
             {"Btn_Expendition", "Text_ExpenditionName", "Btn_ExpeditionLock", "Image_ExpeditionRedPoint"},
             {"Btn_Arena", "Text_ArenaditionName", "Btn_ArenaLock", "Image_ArenaRedPoint"}}) {
        Json children = {Node("NameBg", {tpl::Rect(200, 40)}, {tpl::Label(name)}),
                         Node(lock, {tpl::Rect(200, 200), tpl::Type("Image"), tpl::Type("Button")})};
        if (dot) children.push_back(tpl::Image(dot));
        entries.push_back(Node(button, {At(x, 0, 200, 200), tpl::Type("Image"), tpl::Type("Button")}, children));
        x += 300;
    }
    Json stretch = {{"type", "LayoutRect"}, {"anchor_min", {0, 0}}, {"anchor_max", {1, 1}}, {"size_delta", {0, 0}}};
    return Node("PostView", {stretch}, {Node("MapBgRawImage", {tpl::Rect(1920, 1080), tpl::Type("RawImage")}, entries)});
}

// The footer's and the post's template files, as a pack or a built-in store carries them.
inline std::vector<std::pair<std::string, std::string>> FooterFiles() {
    return {{"BuildOut/ScenePrefabs/MainCityScene/MainCityFooter.prefab", tpl::TemplateText(MainCityFooter())},
            {"BuildOut/ScenePrefabs/Post/PostView.prefab", tpl::TemplateText(PostView())}};
}

}  // namespace footer_templates
}  // namespace testing_support
