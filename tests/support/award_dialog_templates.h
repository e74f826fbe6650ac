#pragma once
// Stub templates of the award dialogs (receive dialog, award popup, level-up
// dialog, naming dialog, experience bar item) and of the card reveal popup,
// with the child names their scripts and bindings take. Written into a
// built-in store folder, beside the award item templates.
#include <filesystem>
#include <string>

#include "tests/support/award_templates.h"

namespace testing_support {

namespace award_dialog_templates {

using award_templates::Image;
using award_templates::Json;
using award_templates::Label;
using award_templates::Node;
using award_templates::Plain;
using award_templates::Raw;
using award_templates::Rect;
using award_templates::Ref;
using award_templates::Script;
using award_templates::Type;

inline Json At(Json rect, float x, float y) {
    rect["anchored_position"] = {x, y};
    return rect;
}

// The award row hangs from its top-left corner at (-300, 200) until a short
// row is centred; the title stands above the middle.
inline Json AwardReceiveDialog() {
    Json container = Rect(800, 300);
    container["pivot"] = {0, 1};
    container["anchored_position"] = {-300, 200};
    return Node("AwardReceiveDialog",
                {Rect(1920, 1080), Script("AwardReceiveDialog",
                                          {{"BlurMask", Ref("blur")},
                                           {"txtTitle", Ref("title")},
                                           {"GainAwardPanel", Ref("gain")},
                                           {"PreviewAwardPanel", Ref("preview")},
                                           {"AwardContainer", Ref("awards")},
                                           {"GoFaguangFx", Ref("glow")},
                                           {"RibbonEffectGo", Ref("ribbon")}})},
                {Node("txtTitle", {At(Rect(300, 40), 0, 400), {{"type", "Text"}, {"font_size", 20}}}, {}, "title"),
                 Plain("GainAwardPanel", "gain"), Plain("PreviewAwardPanel", "preview"),
                 Node("AwardContainer", {container}, {}, "awards"), Plain("GoFaguangFx", "glow"),
                 Plain("RibbonEffectGo", "ribbon"),
                 // Over the row: a click anywhere closes the dialog.
                 Node("BlurMask", {Rect(1920, 1080), Type("RawImage"), Type("Button")}, {}, "blur")},
                "root");
}

// Fades with its canvas group when the selection leaves it.
inline Json AwardModalCtrl() {
    return Node("AwardModalCtrl", {Rect(400, 200), Type("CanvasGroup"), Script("AwardModalCtrl", {{"Content", Ref("content")}})},
                {Plain("Content", "content")}, "root");
}

inline Json DivinationInfoAlert() {
    return Node("DivinationInfoAlert",
                {Rect(1920, 1080), Script("DivinationInfoAlertCtrl", {{"CloseMaskBtn", Ref("mask")}})},
                {Node("CloseMaskBtn", {Rect(1920, 1080), Type("Image"), Type("Button")}, {}, "mask")}, "root");
}

inline Json PlayerUpgradeAwardDialog() {
    return Node("PlayerUpgradeAwardDialog",
                {Rect(1920, 1080), Script("PlayerUpgradeAwardDialogCtrl",
                                          {{"AwardTitleText", Ref("title")},
                                           {"AwardContainer", Ref("awards")},
                                           {"RawImgBg", Ref("bg")},
                                           {"ClickTipsText", Ref("tips")},
                                           {"PlayerRawImg", Ref("portrait")}})},
                {Raw("RawImgBg", "bg"), Label("AwardTitleText", "title"), Label("ClickTipsText", "tips"),
                 Raw("PlayerRawImg", "portrait"), Plain("AwardContainer", "awards")},
                "root");
}

// The bar fills 10 times faster than the default speed: 1 per second.
inline Json PlayerExpInfoResItem() {
    Json script = Script("PlayerExpInfoResItemCtrl", {{"AddNum", Ref("add")},
                                                      {"HeadFaceImg", Ref("face")},
                                                      {"LevelLabel", Ref("level")},
                                                      {"SliderUI", Ref("slider")},
                                                      {"UpGradeSign", Ref("sign")},
                                                      {"UpGradeEffCtrl", Ref("fx")}});
    script["_referencesCommon"] = {{"RatioUpSpeed", "0.1"}};
    return Node("PlayerExpInfoResItem", {Rect(300, 100), script},
                {Label("AddNum", "add"), Raw("HeadFaceImg", "face"), Label("LevelLabel", "level"),
                 Node("SliderUI", {Rect(), Type("Slider")}, {}, "slider"), Plain("UpGradeSign", "sign"),
                 Node("UpGradeEff", {Rect(), Type("ParticleEffectPlayCtrl")}, {}, "fx", false)},
                "root");
}

// The naming dialog's children as its binding finds them, the two buttons
// side by side below the field.
inline Json PlayerNameDialog() {
    return Node("PlayerNameDialog", {Rect(800, 600)},
                {Node("Content", {Rect()},
                      {Node("GO_content", {Rect()},
                            {Node("NameBG", {Rect()}, {Label("Text_name")}), Raw("RawImage_head"),
                             Node("InputField_name", {Rect(300, 60), Type("InputField")}),
                             Node("Btn_confirm", {At(Rect(), -150, -200), Type("Image"), Type("Button")}),
                             Node("Btn_random", {At(Rect(), 150, -200), Type("Image"), Type("Button")})})})});
}

}  // namespace award_dialog_templates

inline void WriteAwardDialogTemplates(const std::filesystem::path& store) {
    using namespace award_dialog_templates;
    using award_templates::WriteTemplate;
    const std::string prefabs = "BuildOut/ScenePrefabs/";
    WriteTemplate(store, prefabs + "Award/AwardReceiveDialog.prefab", AwardReceiveDialog());
    WriteTemplate(store, prefabs + "Common/AwardModalCtrl.prefab", AwardModalCtrl());
    WriteTemplate(store, prefabs + "Divination/DivinationInfoAlert.prefab", DivinationInfoAlert());
    WriteTemplate(store, prefabs + "FunctionUnlock/PlayerUpgradeAwardDialog.prefab", PlayerUpgradeAwardDialog());
    WriteTemplate(store, prefabs + "FinallyDialog/PlayerExpInfoResItem.prefab", PlayerExpInfoResItem());
    WriteTemplate(store, prefabs + "Dialog/PlayerNameDialog.prefab", PlayerNameDialog());
}

}  // namespace testing_support
