/*
 * The builders here return JSON node trees in which a script component maps its field names to
 * ids, and the nodes below carry those ids, so a field finds its object by id and not by node
 * name. Ids such as "text", "content" and "root" come back in several templates, which works
 * because each template is written as its own file. WriteBattleFeedbackTemplates runs the template
 * builders, stores each result under its asset path and adds the sprite atlas. No state is kept
 * between calls.
 */
#pragma once
// Stub templates of the battle's unit feedback: the two floating tips, the
// hero and soldier blood bars, the two skill banners and the kill banner,
// with the fields their scripts bind, and the battle atlas as a fixture
// atlas that answers any sprite name. Written into a built-in store folder.
#include <filesystem>
#include <string>

#include "tests/support/award_templates.h"

namespace testing_support {

namespace feedback_templates {

using award_templates::Image;
using award_templates::Json;
using award_templates::Node;
using award_templates::Plain;
using award_templates::Raw;
using award_templates::Rect;
using award_templates::Ref;
using award_templates::Script;
using award_templates::Type;

// A text of size 30 with a gradient, a shadow and an outline.
inline Json TipText(const char* id) {
    // The node name is fixed and the id varies, because callers bind by id. All four effects and
    // text components sit on one object, so a script with separate text, gradient, shadow and
    // outline fields can point them at this single id.
    return Node("txtTip",
                {Rect(200, 40), {{"type", "Text"}, {"font_size", 30}}, Type("Gradient"), Type("Shadow"), Type("Outline")},
                {}, id);
}

// Four fields share the id "text", as TipText puts a component for each of them on that one
// object.
inline Json ValueTip() {
    return Node("BFValueTip",
                {Rect(), Script("BattleLogic.BFValueTip", {{"txtTip", Ref("text")},
                                                           {"txtGradient", Ref("text")},
                                                           {"txtShadow", Ref("text")},
                                                           {"txtOutline", Ref("text")}})},
                {TipText("text")}, "root");
}

// This script binds the text alone, so the node is built in place, without the gradient, shadow
// and outline that TipText would add.
inline Json TextTip() {
    return Node("BFTextTip", {Rect(), Script("BattleLogic.BFTextTip", {{"txtTip", Ref("text")}})},
                {Node("txtTip", {Rect(200, 40), {{"type", "Text"}, {"font_size", 30}}}, {}, "text")}, "root");
}

// Five stars and two effect objects; the name text has a gradient and three
// shadow-type effects (shadow, outline, shadow).
inline Json HeroBar() {
    // Keys with an index, such as "effects[0]", fill single elements of an array field. The
    // gradient and shadows of the name have no key here; they come with the object behind
    // txtHeroName.
    Json refs = {{"Content", Ref("content")},   {"imgHp", Ref("hp")},        {"imgLostHp", Ref("lost")},
                 {"imgShield", Ref("shield")},  {"txtHeroName", Ref("name")}, {"flashFX", Ref("flash")},
                 {"starParent", Ref("stars")}, {"bossHpBg", Ref("boss")},    {"effects[0]", Ref("fx0")},
                 {"effects[1]", Ref("fx1")}};
    Json stars = Json::array();
    for (int i = 0; i < 5; ++i) {
        const std::string id = "star" + std::to_string(i);
        // The array key and the node id come from the same counter: for i = 2, "imgStar[2]" refers
        // to "star2". The one loop makes both, so the bound array and the star nodes keep the same
        // length.
        refs["imgStar[" + std::to_string(i) + "]"] = {{"ref", id}};
        stars.push_back(Node(("star" + std::to_string(i)).c_str(), {Rect(), Type("Image")}, {}, nullptr));
        // Node was given no id above, so it is set here; without it the star fields would refer to
        // an id that no node has.
        stars.back()["id"] = id;
    }
    return Node("HeroBloodBar", {Rect(), Script("BattleLogic.HeroBloodBar", refs)},
                {Node("Content", {Rect()},
                      {Image("imgShield", "shield"), Image("imgLostHp", "lost"), Image("imgHp", "hp"),
                       Node("txtHeroName",
                            {Rect(200, 40), {{"type", "Text"}, {"font_size", 20}}, Type("Gradient"), Type("Shadow"),
                             Type("Outline"), Type("Shadow")},
                            {}, "name"),
                       Node("flashFX", {Rect(), Type("Animator")}, {}, "flash"),
                       Node("Stars", {Rect()}, stars, "stars"), Plain("bossHpBg", "boss", false),
                       Plain("effect0", "fx0", false), Plain("effect1", "fx1", false)},
                      "content")},
                "root");
}

// Shares the hero bar's Content, three bar images and flash, but has no name, stars or effect
// objects. BlockSlider is a holder with just a rect, with no slider component; the image inside it
// is bound on its own as imgBlock.
inline Json PawnBar() {
    return Node("PawnBloodBar",
                {Rect(), Script("BattleLogic.PawnBloodBar", {{"imgHp", Ref("hp")},
                                                             {"imgShield", Ref("shield")},
                                                             {"imgLostHp", Ref("lost")},
                                                             {"imgBlock", Ref("block")},
                                                             {"Content", Ref("content")},
                                                             {"BlockSlider", Ref("slider")},
                                                             {"flashFX", Ref("flash")}})},
                {Node("Content", {Rect()},
                      {Image("imgShield", "shield"), Image("imgLostHp", "lost"), Image("imgHp", "hp"),
                       Node("BlockSlider", {Rect()}, {Image("imgBlock", "block")}, "slider"),
                       Node("flashFX", {Rect(), Type("Animator")}, {}, "flash")},
                      "content")},
                "root");
}

// The face is built with Raw and the two frames with Image, the same split as between portraits
// and backgrounds in the kill banner.
inline Json ActiveBanner() {
    return Node("ActiveWC",
                {Rect(), Script("BattleLogic.ActiveWC", {{"content", Ref("content")},
                                                         {"txtSkName", Ref("name")},
                                                         {"imgBGFrame", Ref("frame")},
                                                         {"imgHeadFrame", Ref("head")},
                                                         {"riHeroHead", Ref("face")}})},
                {Node("content", {Rect()},
                      {Image("imgBGFrame", "frame"), Image("imgHeadFrame", "head"), Raw("riHeroHead", "face"),
                       Node("txtSkName", {Rect(200, 40), {{"type", "Text"}, {"font_size", 20}}}, {}, "name")},
                      "content")},
                "root");
}

// txtSkillName refers to a node that is named "txtTip", since TipText makes it; the id "text" is
// what links them. The CanvasGroup on the root has no ref, unlike the one in the kill banner.
inline Json PassiveBanner() {
    return Node("PassiveWC",
                {Rect(), Type("CanvasGroup"),
                 Script("BattleLogic.PassiveWC", {{"content", Ref("content")},
                                                  {"txtSkillName", Ref("text")},
                                                  {"txtGradient", Ref("text")},
                                                  {"txtShadow", Ref("text")},
                                                  {"txtOutline", Ref("text")}})},
                {Node("content", {Rect()}, {TipText("text")}, "content")}, "root");
}

// FadeCanvasGroup refers to "root", the object that also carries this script, so its alpha covers
// the whole banner. KillTips in the HUD templates binds the same script under other ids, so a
// field added here belongs there too.
inline Json KillBanner() {
    return Node("KillHeroTip",
                {Rect(), Type("CanvasGroup"),
                 Script("BattleLogic.KillHeroTip", {{"txtKill", Ref("kill")},
                                                    {"killerBG", Ref("killerBg")},
                                                    {"victimBG", Ref("victimBg")},
                                                    {"killerRI", Ref("killer")},
                                                    {"victimRI", Ref("victim")},
                                                    {"FadeCanvasGroup", Ref("root")},
                                                    {"SlashImg", Ref("slash")}})},
                {Node("txtKill", {Rect(200, 40), {{"type", "Text"}, {"font_size", 20}}}, {}, "kill"),
                 Image("killerBG", "killerBg"), Image("victimBG", "victimBg"), Raw("killerRI", "killer"),
                 Raw("victimRI", "victim"), Image("SlashImg", "slash")},
                "root");
}

}  // namespace feedback_templates

// The templates above under their paths; the kill banner, which the HUD holds,
// under "BuildOut/BattlePrefabs/KillHeroTip.prefab" for tests to instantiate.
inline void WriteBattleFeedbackTemplates(const std::filesystem::path& store) {
    using namespace feedback_templates;
    // The trailing slash is needed, because the file names are appended as plain text.
    const std::string dir = "BuildOut/BattlePrefabs/";
    award_templates::WriteTemplate(store, dir + "BFValueTip.prefab", ValueTip());
    award_templates::WriteTemplate(store, dir + "BFTextTip.prefab", TextTip());
    award_templates::WriteTemplate(store, dir + "HeroBloodBar.prefab", HeroBar());
    award_templates::WriteTemplate(store, dir + "PawnBloodBar.prefab", PawnBar());
    award_templates::WriteTemplate(store, dir + "ActiveWC.prefab", ActiveBanner());
    award_templates::WriteTemplate(store, dir + "PassiveWC.prefab", PassiveBanner());
    award_templates::WriteTemplate(store, dir + "KillHeroTip.prefab", KillBanner());
    // The atlas is not a node tree, so its text is written as it stands with WriteFile, which
    // takes the full path with the store in it.
    award_templates::WriteFile(store / "BuildOut/SpriteAtlas/UIBattleAtlas.spriteatlas", R"({"any_name": true})");
}

}  // namespace testing_support
