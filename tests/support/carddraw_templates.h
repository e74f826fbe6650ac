#pragma once
// Stub templates of the card draw: the draw-button group of a pack, the pool
// preview dialog with its group widget, and the card-detail pop-up with every
// child its script binds. Written beside the award and card templates, with
// the "Divination" atlas answering every sprite name.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim_events.h"
#include "engine/scene.h"
#include "engine/ui/camera.h"
#include "modes/collection/carddraw/DivinationView.h"
#include "tests/support/award_templates.h"
#include "tests/support/png_header.h"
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

// A rectangle of the size at a position from its parent's centre.
inline Json RectAt(float w, float h, float x, float y) {
    Json r = Rect(w, h);
    r["anchored_position"] = {x, y};
    return r;
}
inline Json Pic(const char* name, float x, float y, Json children = Json::array()) {
    return Node(name, {RectAt(120, 40, x, y), {{"type", "Image"}, {"raycast_target", false}}}, std::move(children), name);
}

// Both buttons side by side (the single draw left, the ten-draw right), each
// with its tip above and its countdown and cost ground below, which take no
// pointer.
inline Json TurtleBtnGroup() {
    const auto button = [](const char* name, float x) {
        return Node(name, {RectAt(200, 80, x, 0), Type("Image"), Type("Button")}, {}, name);
    };
    return Node("DivinationTurtleBtnGroup",
                {Rect(600, 300),
                 Script("DivinationTurtleBtnCtrl",
                        Refs({"Btn_OneTime", "Text_OneTime", "Image_OnceFreeTipsBg", "Text_OnceFreeTips",
                              "Image_OnceFreeCountDownBg", "Text_OnceFreeCountDown", "Image_OnceCostBg", "Btn_TenTime",
                              "Text_TenTime", "Image_TenFreeTipsBg", "Text_TenFreeTips", "Image_TenFreeCountDownBg",
                              "Text_TenFreeCountDown", "Image_TenCostBg"}))},
                {button("Btn_OneTime", -150), Text("Text_OneTime"),
                 Pic("Image_OnceFreeTipsBg", -150, 70, {Text("Text_OnceFreeTips")}),
                 Pic("Image_OnceFreeCountDownBg", -150, -100, {Text("Text_OnceFreeCountDown")}),
                 Pic("Image_OnceCostBg", -150, -60), button("Btn_TenTime", 150), Text("Text_TenTime"),
                 Pic("Image_TenFreeTipsBg", 150, 70, {Text("Text_TenFreeTips")}),
                 Pic("Image_TenFreeCountDownBg", 150, -100, {Text("Text_TenFreeCountDown")}),
                 Pic("Image_TenCostBg", 150, -60)},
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
                {Node("content", {Rect()}, {Node("awardAnchor", {Rect()}, anchors, "awardAnchor")}), Obj("DanChou"),
                 // Over the boxes, shown once they are turned.
                 Node("ClickMask", {Rect(1920, 1080), Type("Image"), Type("Button")}, {}, "ClickMask", false),
                 // The again area sits low, off the mask's centre.
                 Node("goAgainInfo", {RectAt(600, 200, 0, -350)},
                      {Obj("goAgainResInfo"), Obj("ImageCost"),
                       Node("BtnAgain", {RectAt(200, 80, -200, -50), Type("Image"), ScriptClick("OnClickAgain")}),
                       Node("BtnGetAll", {RectAt(200, 80, 200, -50), Type("Image"), ScriptClick("OnClickGetCardAndDebris")})},
                      "goAgainInfo"),
                 Obj("debrisTips"),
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
// `assetRoot` goes before the controller's path (an asset pack names its
// entries in full).
inline Json CardBox(const std::string& assetRoot = "") {
    return Node("DivinationCardBox",
                {Rect(200, 300), {{"type", "CanvasGroup"}, {"alpha", 0}},
                 {{"type", "Animator"}, {"controller", {{"asset", assetRoot + kCardBoxController}}}},
                 Script("DivinationCardBoxCtrl", BoxRefs())},
                {Obj("CardGO"), Obj("DebrisGO"), Node("ChengKaTeXiao", {Rect()}, {}, "ChengKaTeXiao", false),
                 Node("ef_ui_chengkkb_qian", {Rect()}, {}, "ef_ui_chengkkb_qian"),
                 Node("ef_ui_chengkkb_hou", {Rect()}, {}, "ef_ui_chengkkb_hou", false)},
                "root");
}


// The card-draw screen: every child its binding names, the three cat rooms
// with their cameras and animators, each cat's lantern ("denglong", a skinned
// mesh with a material of its own) and name sign, and the two toggles, off.
// The root's slide curve eases in (a quarter of the way at half time).
inline Json CatRoom(const char* room, const char* cat, const char* bones, const char* redPoint, const char* light,
                    const std::string& assetRoot) {
    Json lantern = Node("denglong", Json::array(), {Node("mesh", {{{"type", "SkinnedMeshRenderer"},
                                                       {"materials", Json::array({Json{{"asset", assetRoot +
                                                                                               "BuildOut/Materials/" +
                                                                                               cat + "_denglong.mat"}}})}}})});
    // The binding's paths name both bones ("Bone073/Bone074").
    const std::string b(bones);
    const std::string first = b.substr(0, b.find('/')), second = b.substr(b.find('/') + 1);
    Json boneChain = Node(first.c_str(), Json::array(), {Node(second.c_str(), Json::array(), {Obj(redPoint), Obj(light)})});
    return Node(room, Json::array(), {Node("Camera", {Type("Camera")}),
                           Node(cat, {Type("Animator")}, {boneChain, lantern, Text((std::string(cat) + "_sign").c_str())})});
}

// The row of pack groups: a group comes in with no size of its own, so the
// spacing is the distance of their centres, -1053 and 1053 from the row's
// centre (the row as wide as that distance).
inline constexpr float kBtnRowSpacing = 2106;
// The buttons stand in the lower half, clear of the top bar's counters.
inline constexpr float kBtnTableY = -300;

// `assetRoot` goes before the materials' paths (an asset pack names its
// entries in full).
inline Json DivinationScene(const std::string& assetRoot = "") {
    Json toggle = {{"type", "Toggle"}, {"is_on", false}};
    Json curve = {{"type", "ZRUIAnimation"}, {"PlayType", "Custom"}, {"Curve", {{0, 0, 0, 0}, {1, 1, 2, 2}}}};
    Json panel = {{"type", "LayoutRect"}, {"anchor_min", {0, 0}}, {"anchor_max", {1, 1}}, {"size_delta", {0, 0}}};
    // The groups in a row, pack 2's left of pack 1's: the container's slide
    // to -1078 (pack 1) or 1028 (pack 2) brings that pack's group near the
    // middle of the screen and the other beyond its edge.
    Json btnContainer = Node("GO_BtnContainer",
                             {Rect(kBtnRowSpacing, 0), {{"type", "HorizontalLayoutGroup"}, {"spacing", kBtnRowSpacing}}},
                             {}, "GO_BtnContainer");
    return Node(
        "DivinationScene", {Rect(1920, 1080), curve},
        {Node("GO_MainContent", {Rect(1920, 1080)},
              {RawImg("RawImage_Bg"), Obj("GO_StarEffect"), RawImg("RawImage_MiddleCat"),
               Node("Table1", {Rect()}, {Img("Image_PreviewBtnLight"), Btn("Btn_DivinationCardPreview")}),
               Node("BtnTable", {RectAt(0, 0, 0, kBtnTableY)},
                    {Node("CatAnimPanle", {Rect()},
                          {Obj("GO_Cat1", {Node("RawImage_Cat1", {Rect(), Type("RawImage"), toggle}, {}, "RawImage_Cat1")}),
                           Obj("GO_Cat2", {Node("RawImage_Cat2", {Rect(), Type("RawImage"), toggle}, {}, "RawImage_Cat2")})}),
                     btnContainer})}),
         Node("GO_DivinationAnimPanle", {panel},
              {Node("Btn_TurtleShell", {Rect(200, 200), Type("Image"), Type("UIButtonLongPress")},
                    {Obj("GO_TruthleShellShakeAnim")}, "Btn_TurtleShell"),
               Obj("GO_CoinContainer"),
               Node("GO_CatTips", {Rect(300, 100)},
                    {Node("CatImg", {Rect()}, {Node("TipsBgImg", {Rect()}, {Text("Text_CatTips")})})}, "GO_CatTips")},
              "GO_DivinationAnimPanle"),
         CatRoom("YellowCatModelStudioRoom", "cat_1", "Bone073/Bone074", "GO_cat1RedPoint", "GO_Cat1LightEffect", assetRoot),
         CatRoom("BlackCatModelStudioRoom", "cat_2", "Bone069/Bone070", "GO_cat2RedPoint", "GO_Cat2LightEffect", assetRoot),
         Node("MiddleCatStudioRoom", Json::array(),
              {Node("Camera", {Type("Camera")}),
               Node("cat_3", Json::array(), {Node("content", {Type("Animator")}, {Obj("GO_CloudEffect")})})})},
        "root");
}

// The shell's shaking effect: an animator over the shell's image.
inline Json ShellEffect() {
    return Node("ef_ui_choukafujiemian_yaoguike1", {Rect(), Type("Animator")},
                {Node("shell", {Rect(200, 200), Type("Image")})});
}

inline constexpr float kCameraClipLength = 0.5f;
inline constexpr float kCamera2ClipLength = 0.5f;
inline constexpr float kCoinTenClipLength = 3.0f;
inline constexpr float kCoinOneClipLength = 2.5f;

}  // namespace carddraw_templates

// The card draw's template and atlas files as (path, text), with the debris
// face and the model capture they show.
inline std::vector<std::pair<std::string, std::string>> CardDrawFiles(const std::string& assetRoot = "") {
    using namespace carddraw_templates;
    using award_templates::TemplateText;
    const std::string dir = "BuildOut/ScenePrefabs/Divination/";
    return {{dir + "DivinationTurtleBtnGroup.prefab", TemplateText(TurtleBtnGroup())},
            {dir + "DivinationCardPreviewDialog.prefab", TemplateText(CardPreviewDialog())},
            {dir + "DivinationCardTypeItem.prefab", TemplateText(CardTypeItem())},
            {dir + "DivinationInfoAlert.prefab", TemplateText(InfoAlert())},
            {dir + "DivinationAwardDisplayDialog.prefab", TemplateText(AwardDisplayDialog())},
            {dir + "DivinationCardBox.prefab", TemplateText(CardBox(assetRoot))},
            {dir + "birth.anim", eng::json::dump(Json{{"length", kCardBoxBirthLength}})},
            {dir + "commonTurn.anim", eng::json::dump(Json{{"length", kCardBoxTurnLength}})},
            {kCardBoxController,
             eng::json::dump(Json{{"states", {{{"name", "birth"}, {"slot", "birth"}, {"clip", assetRoot + dir + "birth.anim"}},
                                              {{"name", "commonTurn"}, {"slot", "commonTurn"},
                                               {"clip", assetRoot + dir + "commonTurn.anim"}}}}})},
            {"BuildOut/ScenePrefabs/Debris/CardDebrisUI.prefab", TemplateText(deck_templates::CardDebrisUI())},
            {"BuildOut/ScenePrefabs/CardsInfo/CardModelPictureCapture.prefab",
             TemplateText(deck_templates::CardModelPictureCapture())},
            {"BuildOut/SpriteAtlas/Divination.spriteatlas", R"({"any_name": true})"},
            {"BuildOut/ScenePrefabs/Divination/DivinationScene.prefab", TemplateText(DivinationScene(assetRoot))},
            {DivinationView::kShellEffect, TemplateText(ShellEffect())},
            {"BuildOut/Materials/cat_1_denglong.mat", R"({"shader":"Unlit"})"},
            {"BuildOut/Materials/cat_2_denglong.mat", R"({"shader":"Unlit"})"},
            {DivinationView::kLanternOn, png_square()},
            {DivinationView::kLanternOff, png_square()}};
}

// The draw scene "Map_chouka" as the client finds it once its pack is open:
// the camera "DivinationAnimCamera" entering "ChoukaSceneCamera" as it wakes,
// and "ChouKaAwardAnimScene" with the two coin animations, hidden. The clips
// live as long as the process (the scene is loaded again by later tests).
inline void RegisterDrawScene() {
    eng::Scenes::register_scene(DivinationView::kScene, [](eng::Scene&) {
        using namespace carddraw_templates;
        static auto* camera1 = new eng::AnimationClip(DivinationView::kCameraState, kCameraClipLength);
        static auto* camera2 = new eng::AnimationClip(DivinationView::kCameraState2, kCamera2ClipLength);
        static auto* coinTen = new eng::AnimationClip("CoinSpatterTenAnim", kCoinTenClipLength);
        static auto* coinOne = new eng::AnimationClip("CoinSpatterOneAnim", kCoinOneClipLength);
        auto cameraGo = eng::SceneObject::create("DivinationAnimCamera");
        cameraGo->set_active(false);
        cameraGo->add<eng::Camera>();
        auto graph = eng::AnimGraphOverride::decode(
            "camera", R"({"default":"ChoukaSceneCamera","states":[{"name":"ChoukaSceneCamera","slot":"a"},)"
                      R"({"name":"ChoukaSceneCamera2","slot":"b"}]})");
        graph->set_slot("a", camera1);
        graph->set_slot("b", camera2);
        cameraGo->add<eng::Animator>().set_controller(graph);
        cameraGo->set_active(true);
        auto award = eng::SceneObject::create("ChouKaAwardAnimScene");
        auto content = eng::SceneObject::create("content", &award->transform());
        const std::pair<const char*, eng::AnimationClip*> coins[] = {{"CoinSpatterTenAnim", coinTen},
                                                                     {"CoinSpatterOneAnim", coinOne}};
        for (const auto& [name, clip] : coins) {
            auto coin = eng::SceneObject::create(name, &content->transform());
            coin->set_active(false);
            coin->add<eng::Animator>().play(*clip);
        }
    });
}

inline void WriteCardDrawTemplates(const std::filesystem::path& store) {
    for (const auto& [path, text] : CardDrawFiles()) award_templates::WriteFile(store / path, text);
}

}  // namespace testing_support
