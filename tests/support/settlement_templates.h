/*
 * Builds each template as a tree of Json nodes and turns the trees into file text. A template's
 * root carries a script component whose fields refer to child nodes by id, so a field works only
 * while its reference and a child with the same id are both there; renaming one means renaming the
 * other. The Template functions return trees, SettlementFiles pairs their text with asset paths
 * and adds the atlases, icons and card files, and WriteSettlementTemplates puts that list on disk.
 * Callers that fill packs can take the list without writing it.
 */
#pragma once
// The battle settlement panel's templates with every field the panel binds
// (sections hidden, their containers shown) and its items' templates, for a
// built-in store or the development world's packs.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "battle/view/BattleSettlementCtrl.h"
#include "battle/view/BattleSettlementWorldBossCtrl.h"
#include "tests/support/award_templates.h"
#include "tests/support/card_screen_templates.h"

namespace testing_support::settlement_templates {

namespace tpl = testing_support::award_templates;
using eng::Json;

// The list is built on the first call and shared by reference afterwards, so callers must not
// expect a copy of their own. Each entry serves as field name, node name and node id at once, and
// a name added here gets its hidden node and its binding in SettlementTemplate without further
// work.
inline const std::vector<const char*>& SectionNames() {
    static const std::vector<const char*> names = {
        "victoryPanel", "OverPanel", "FailurePanel", "BtnsAnchor", "DefaultVictoryAwardPanel", "ArenaVictoryPanel",
        "AvtivityVictoryAwardPanel", "TimeOutPannel", "ActivityBloodGo", "cooperateVictoryPanel", "JianTou"};
    return names;
}

// Fills `refs` and `children` side by side, one entry in each per bound field, and joins them
// under one root at the end. A field put in only one of them would be a reference without a node,
// or a node the script cannot reach.
inline Json SettlementTemplate() {
    Json refs = Json::object(), children = Json::array();
    for (const char* name : SectionNames()) {
        refs[name] = tpl::Ref(name);
        children.push_back(tpl::Plain(name, name, false));
    }
    // Same pairing as the sections but without the false, which leaves these nodes shown.
    for (const char* name : {"failItemCon", "timeOutItemCon", "PlayerExpAwardGo", "HeroCardExpUpGo",
                             "CommondBattleAwardGo", "PlayersDamageGo", "ActivityBattleAwardGo", "ArenaNowRankInfo",
                             "TopLine", "ArenaDailyRankAwardGo", "ArenaFixedAwardGo", "ArenaFailContent",
                             "cooperateAwardAnchor", "content"}) {
        refs[name] = tpl::Ref(name);
        children.push_back(tpl::Plain(name, name));
    }
    // The texts take no pointer: a tap beside the panel reaches the dialog's mask.
    for (const char* name : {"bloodText", "ArenaFixedAwardText", "ArenaDailyRankAwardText", "MyRank", "UpRank",
                             "txtCooperateAwardPercent"}) {
        refs[name] = tpl::Ref(name);
        Json label = tpl::Label(name, name);
        // Index 1 relies on the order in which tpl::Label lists its components: the text has to be
        // the second one. If that order changes, the flag lands on another component and the texts
        // take taps again.
        label["components"][1]["raycast_target"] = false;
        children.push_back(std::move(label));
    }
    refs["bloodSlider"] = tpl::Ref("bloodSlider");
    // Built with Node rather than Plain because the field needs a Slider component on the node it
    // refers to.
    children.push_back(tpl::Node("bloodSlider", {tpl::Rect(), tpl::Type("Slider")}, {}, "bloodSlider"));
    refs["BattleDataBtn"] = tpl::Ref("BattleDataBtn");
    // In the bottom right corner.
    Json dataRect = tpl::Rect(160, 60);
    // Moves the button away from the other nodes, which are given no position here, so that a tap
    // meant for it does not land on them.
    dataRect["anchored_position"] = {500, -300};
    children.push_back(
        tpl::Node("BattleDataBtn", {dataRect, tpl::Type("Image"), tpl::Type("Button")}, {}, "BattleDataBtn"));
    return tpl::Node("BattleSettlement", {tpl::Rect(), tpl::Script("BattleSettlementCtrl", refs)}, children);
}

// The ids here are shorter than the field names: the field Title refers to "title", which is the
// id of the label named Title. The reference follows the id, not the node name.
inline Json FailItemTemplate() {
    return tpl::Node("BattleFailItem",
                     {tpl::Rect(), tpl::Script("BattleFailItemCtrl", {{"Title", tpl::Ref("title")}, {"Logo", tpl::Ref("logo")}})},
                     {tpl::Label("Title", "title"), tpl::Image("Logo", "logo")});
}

// The slider is a node with a Slider component, the card holder a plain node that can take a card
// as its child, and the text a label.
inline Json ExpeditionItemTemplate() {
    return tpl::Node("BattleEndExpeditionCardItem",
                     {tpl::Rect(), tpl::Script("BattleEndExpeditionCardItem",
                                               {{"goCard", tpl::Ref("card")}, {"hpSlider", tpl::Ref("hp")},
                                                {"txtCd", tpl::Ref("cd")}})},
                     {tpl::Plain("goCard", "card"), tpl::Node("hpSlider", {tpl::Rect(), tpl::Type("Slider")}, {}, "hp"),
                      tpl::Label("txtCd", "cd")});
}

// The friend button and the mark for the player's own row start hidden, so a test that finds
// either one shown knows that the code under test switched it on.
inline Json DamageRowTemplate() {
    return tpl::Node("PVEPlayerDamageRecord",
                     {tpl::Rect(), tpl::Script("PVEPlayerDamageRecordCtrl",
                                               {{"headContainer", tpl::Ref("heads")}, {"addFriend", tpl::Ref("friend")},
                                                {"nameTxt", tpl::Ref("name")}, {"damageTxt", tpl::Ref("damage")},
                                                {"slider", tpl::Ref("slider")}, {"LogoIsMe", tpl::Ref("me")}})},
                     {tpl::Plain("headContainer", "heads"), tpl::Plain("addFriend", "friend", false),
                      tpl::Label("nameTxt", "name"), tpl::Label("damageTxt", "damage"),
                      tpl::Node("slider", {tpl::Rect(), tpl::Type("Slider")}, {}, "slider"),
                      tpl::Plain("LogoIsMe", "me", false)});
}

// The world boss's panel: the damage bar, the award row, the counters, the
// box icon with its animator, and the exit button at the bottom, hidden
// until the replay ends.
inline Json WorldBossTemplate() {
    // These seven names are also the ids of the nodes below. The "content" node that holds them
    // has no id, as no field refers to it.
    Json refs = Json::object();
    for (const char* name : {"DamageBar", "AwardParent", "ExitBtn", "BoxCount", "Damage", "BoxIcon", "BoxAnim"})
        refs[name] = tpl::Ref(name);
    Json exitRect = tpl::Rect(160, 60);
    exitRect["anchored_position"] = {0, -300};
    // The click calls OnClickExitBtn on the HotBehaviourRef component of the node with id "root".
    // That is why this template passes "root" as the id of its top node, while the other templates
    // here leave it out.
    const Json exitClick = {{"type", "Button"},
                            {"on_click", Json::array({{{"target", {{"ref", "root"}, {"component", "HotBehaviourRef"}}},
                                                       {"method", "OnClickExitBtn"}}})}};
    return tpl::Node(
        "BattleSettlementWorldBoss", {tpl::Rect(), tpl::Script("BattleLogic.BattleSettlementWorldBossCtrl", refs)},
        {tpl::Node("content", {tpl::Rect()},
                   {tpl::Node("DamageBar", {tpl::Rect(0, 50)}, {}, "DamageBar"), tpl::Plain("AwardParent", "AwardParent"),
                    tpl::Node("ExitBtn", {exitRect, tpl::Type("Image"), exitClick}, {}, "ExitBtn",
                              false),
                    tpl::Label("BoxCount", "BoxCount"), tpl::Label("Damage", "Damage"), tpl::Image("BoxIcon", "BoxIcon"),
                    tpl::Node("BoxAnim", {tpl::Rect(), tpl::Type("Animator")}, {}, "BoxAnim")})},
        "root");
}

// Asset path -> template text, as the packs carry them.
inline std::vector<std::pair<std::string, std::string>> SettlementFiles() {
    // The kPath constants carry no extension, so ".prefab" is appended to get the asset path.
    // Taking the paths from the controllers keeps the templates where those classes say they are.
    // The two atlases are given as literal Json text, since they have no node tree.
    std::vector<std::pair<std::string, std::string>> files{
        {std::string(BattleSettlementCtrl::kPath) + ".prefab", tpl::TemplateText(SettlementTemplate())},
        {std::string(BattleFailItemCtrl::kPath) + ".prefab", tpl::TemplateText(FailItemTemplate())},
        {std::string(BattleEndExpeditionCardItem::kPath) + ".prefab", tpl::TemplateText(ExpeditionItemTemplate())},
        {std::string(PVEPlayerDamageRecordCtrl::kPath) + ".prefab", tpl::TemplateText(DamageRowTemplate())},
        {std::string(BattleLogic::BattleSettlementWorldBossCtrl::kPath) + ".prefab", tpl::TemplateText(WorldBossTemplate())},
        {"BuildOut/SpriteAtlas/UIBattleAtlas.spriteatlas", R"({"any_name": true})"},
        {"BuildOut/SpriteAtlas/UIBattleWorldBoss.spriteatlas", R"({"any_name": true})"}};
    // One plain node per icon; "kill", for example, becomes
    // BuildOut/ScenePrefabs/FinallyDialog/Icon/kill.prefab.
    for (const char* icon : {"damage", "BearingDamage", "AddHp", "kill"})
        files.emplace_back(std::string("BuildOut/ScenePrefabs/FinallyDialog/Icon/") + icon + ".prefab",
                           tpl::TemplateText(tpl::Plain(icon)));
    // The cards are standard faces.
    for (auto& file : CardScreenFiles()) files.push_back(std::move(file));
    return files;
}

// Writes the templates into a built-in store.
inline void WriteSettlementTemplates(const std::filesystem::path& store) {
    // The paths have to be relative: joining an absolute one with `store` would drop `store` and
    // write outside it.
    for (const auto& [path, text] : SettlementFiles()) tpl::WriteFile(store / path, text);
}

}  // namespace testing_support::settlement_templates
