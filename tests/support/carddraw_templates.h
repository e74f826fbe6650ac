#pragma once
// Stub templates of the card draw: the draw-button group of a pack, the pool
// preview dialog with its group widget, and the card-detail pop-up with every
// child its script binds. Written beside the award and card templates, with
// the "Divination" atlas answering every sprite name.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/award_templates.h"
#include "tests/support/deck_templates.h"

namespace testing_support {

namespace carddraw_templates {

using award_templates::Json;
using award_templates::Node;
using award_templates::Rect;
using award_templates::Ref;
using award_templates::Script;
using award_templates::ScriptClick;
using award_templates::Type;
using deck_templates::Img;
using deck_templates::Obj;
using deck_templates::Refs;
using deck_templates::Text;

inline Json Btn(const char* name) { return Node(name, {Rect(200, 80), Type("Image"), Type("Button")}, {}, name); }
inline Json RawImg(const char* name) { return Node(name, {Rect(), Type("RawImage")}, {}, name); }

// Both buttons with their tips, countdowns and cost grounds.
inline Json TurtleBtnGroup() {
    return Node("DivinationTurtleBtnGroup",
                {Rect(600, 300),
                 Script("DivinationTurtleBtnCtrl",
                        Refs({"Btn_OneTime", "Text_OneTime", "Image_OnceFreeTipsBg", "Text_OnceFreeTips",
                              "Image_OnceFreeCountDownBg", "Text_OnceFreeCountDown", "Image_OnceCostBg", "Btn_TenTime",
                              "Text_TenTime", "Image_TenFreeTipsBg", "Text_TenFreeTips", "Image_TenFreeCountDownBg",
                              "Text_TenFreeCountDown", "Image_TenCostBg"}))},
                {Btn("Btn_OneTime"), Text("Text_OneTime"),
                 Node("Image_OnceFreeTipsBg", {Rect(), Type("Image")}, {Text("Text_OnceFreeTips")}, "Image_OnceFreeTipsBg"),
                 Node("Image_OnceFreeCountDownBg", {Rect(), Type("Image")}, {Text("Text_OnceFreeCountDown")},
                      "Image_OnceFreeCountDownBg"),
                 Img("Image_OnceCostBg"), Btn("Btn_TenTime"), Text("Text_TenTime"),
                 Node("Image_TenFreeTipsBg", {Rect(), Type("Image")}, {Text("Text_TenFreeTips")}, "Image_TenFreeTipsBg"),
                 Node("Image_TenFreeCountDownBg", {Rect(), Type("Image")}, {Text("Text_TenFreeCountDown")},
                      "Image_TenFreeCountDownBg"),
                 Img("Image_TenCostBg")},
                "root");
}

// The groups stack in a content rectangle; the faces of a group line up in a
// grid of 200 x 300 cells, four to a row, whose height follows its rows.
inline Json CardPreviewDialog() {
    return Node("DivinationCardPreviewDialog",
                {Rect(1920, 1080), Script("DivinationCardPreviewDialogCtrl",
                                          Refs({"goClose", "txtTitle", "goAnchorContent", "BgRawImg"}))},
                {RawImg("BgRawImg"), Text("txtTitle"),
                 Node("goClose", {Rect(80, 80), Type("Image"), ScriptClick("OnClickClose")}, {}, "goClose"),
                 Obj("goAnchorContent")},
                "root");
}

inline Json CardTypeItem() {
    Json grid = {{"type", "GridLayoutGroup"}, {"cell_size", {200, 300}}, {"constraint", "FixedColumnCount"},
                 {"constraint_count", 4}};
    Json fitter = {{"type", "ContentSizeFitter"}, {"vertical_fit", "PreferredSize"}};
    return Node("DivinationCardTypeItem",
                {Rect(900, 100), Script("DivinationCardTypeItemCtrl", Refs({"goTitle", "imgTitleBg", "txtTitle", "goAnchor"}))},
                {Obj("goTitle", {Img("imgTitleBg"), Text("txtTitle")}), Node("goAnchor", {Rect(800, 0), grid, fitter}, {}, "goAnchor")},
                "root");
}

// The pop-up with its animator (no controller: the first-acquisition state is
// only recorded).
inline Json InfoAlert() {
    return Node("DivinationInfoAlert",
                {Rect(1920, 1080), Type("Animator"),
                 Script("DivinationInfoAlertCtrl",
                        Refs({"bg", "HeroModel", "MiddleHeroRawImg", "ModelGo", "drag", "CLight", "Zlight", "MainContentGo",
                              "DebrisTipsContainer", "DebrisTipsText", "TipsDebrisCount", "firstTimeAward", "quality",
                              "heroName", "DesignPurpose", "CountryImg", "CountryBgImg", "CountryRarityColorImg", "job",
                              "jobName", "ActiveSkillListContainer", "DivinationRawImg", "SkipBtn", "SkipText",
                              "CloseMaskBtn"}))},
                {RawImg("bg"), RawImg("MiddleHeroRawImg"), Obj("ModelGo"),
                 Node("drag", {Rect(), Script("HeroDragRotateModel")}, {}, "drag"), Obj("CLight"), Obj("Zlight"),
                 Obj("MainContentGo",
                     {RawImg("HeroModel"), Img("quality"), Text("heroName"), Text("DesignPurpose"), Img("CountryImg"),
                      Img("CountryBgImg"), Img("CountryRarityColorImg"), Img("job"), Text("jobName"),
                      Obj("ActiveSkillListContainer"), Obj("firstTimeAward"), Text("TipsDebrisCount")}),
                 Obj("DebrisTipsContainer"), Text("DebrisTipsText"), RawImg("DivinationRawImg"),
                 Node("SkipBtn", {Rect(100, 60), Type("Image"), Type("Button")}, {Text("SkipText")}, "SkipBtn"),
                 Node("CloseMaskBtn", {Rect(1920, 1080), Type("Image"), Type("Button")}, {}, "CloseMaskBtn")},
                "root");
}

// The drawn-card display: the plain form's anchor, the single draw's anchor,
// the ten anchors under "content/awardAnchor", the mask, the again area with
// its cost grounds, the debris tip and the take-all point.
inline Json AwardDisplayDialog() {
    Json anchors = Json::array();
    static const char* const names[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (const char* n : names) anchors.push_back(Node(n, {Rect()}));
    return Node("DivinationAwardDisplayDialog",
                {Rect(1920, 1080), Script("DivinationAwardDisplayDialogCtrl",
                                          Refs({"awardAnchor", "ClickMask", "goAgainInfo", "goAgainResInfo", "debrisTips",
                                                "ImageCost", "DanChou", "GetAllResBackPoint"}))},
                {Node("content", {Rect()}, {Node("awardAnchor", {Rect()}, anchors, "awardAnchor")}),
                 Node("ClickMask", {Rect(1920, 1080), Type("Image"), Type("Button")}, {}, "ClickMask"),
                 Obj("goAgainInfo", {Obj("goAgainResInfo"), Obj("ImageCost"),
                                     Node("BtnAgain", {Rect(200, 80), Type("Image"), ScriptClick("OnClickAgain")}),
                                     Node("BtnGetAll", {Rect(200, 80), Type("Image"),
                                                        ScriptClick("OnClickGetCardAndDebris")})}),
                 Obj("debrisTips"), Obj("DanChou"),
                 Node("GetAllResBackPoint", {{{"type", "LayoutRect"}, {"anchor_min", {0.5, 0.5}},
                                              {"anchor_max", {0.5, 0.5}}, {"size_delta", {10, 10}},
                                              {"anchored_position", {700, -400}}}},
                      {}, "GetAllResBackPoint")},
                "root");
}

inline constexpr const char* kCardBoxController = "BuildOut/ScenePrefabs/Divination/DivinationCardBox.controller";
inline constexpr float kCardBoxBirthLength = 0.3f;
inline constexpr float kCardBoxTurnLength = 0.5f;

inline Json BoxRefs() {
    Json refs = Refs({"CardGO", "DebrisGO", "ChengKaTeXiao", "ef_ui_chengkkb_qian", "ef_ui_chengkkb_hou"});
    refs["birthAni"] = Ref("root");
    refs["canvasGroup"] = Ref("root");
    return refs;
}

// A box: transparent until born, its animator playing "birth" and
// "commonTurn" (the sways and the debris turn only recorded).
inline Json CardBox() {
    return Node("DivinationCardBox",
                {Rect(200, 300), {{"type", "CanvasGroup"}, {"alpha", 0}},
                 {{"type", "Animator"}, {"controller", {{"asset", kCardBoxController}}}},
                 Script("DivinationCardBoxCtrl", BoxRefs())},
                {Obj("CardGO"), Obj("DebrisGO"), Node("ChengKaTeXiao", {Rect()}, {}, "ChengKaTeXiao", false),
                 Node("ef_ui_chengkkb_qian", {Rect()}, {}, "ef_ui_chengkkb_qian"),
                 Node("ef_ui_chengkkb_hou", {Rect()}, {}, "ef_ui_chengkkb_hou", false)},
                "root");
}

}  // namespace carddraw_templates

// The card draw's template and atlas files as (path, text), with the debris
// face and the model capture they show.
inline std::vector<std::pair<std::string, std::string>> CardDrawFiles() {
    using namespace carddraw_templates;
    using award_templates::TemplateText;
    const std::string dir = "BuildOut/ScenePrefabs/Divination/";
    return {{dir + "DivinationTurtleBtnGroup.prefab", TemplateText(TurtleBtnGroup())},
            {dir + "DivinationCardPreviewDialog.prefab", TemplateText(CardPreviewDialog())},
            {dir + "DivinationCardTypeItem.prefab", TemplateText(CardTypeItem())},
            {dir + "DivinationInfoAlert.prefab", TemplateText(InfoAlert())},
            {dir + "DivinationAwardDisplayDialog.prefab", TemplateText(AwardDisplayDialog())},
            {dir + "DivinationCardBox.prefab", TemplateText(CardBox())},
            {dir + "birth.anim", eng::json::dump(Json{{"length", kCardBoxBirthLength}})},
            {dir + "commonTurn.anim", eng::json::dump(Json{{"length", kCardBoxTurnLength}})},
            {kCardBoxController,
             eng::json::dump(Json{{"states", {{{"name", "birth"}, {"slot", "birth"}, {"clip", dir + "birth.anim"}},
                                              {{"name", "commonTurn"}, {"slot", "commonTurn"},
                                               {"clip", dir + "commonTurn.anim"}}}}})},
            {"BuildOut/ScenePrefabs/Debris/CardDebrisUI.prefab", TemplateText(deck_templates::CardDebrisUI())},
            {"BuildOut/ScenePrefabs/CardsInfo/CardModelPictureCapture.prefab",
             TemplateText(deck_templates::CardModelPictureCapture())},
            {"BuildOut/SpriteAtlas/Divination.spriteatlas", R"({"any_name": true})"}};
}

inline void WriteCardDrawTemplates(const std::filesystem::path& store) {
    for (const auto& [path, text] : CardDrawFiles()) award_templates::WriteFile(store / path, text);
}

}  // namespace testing_support
