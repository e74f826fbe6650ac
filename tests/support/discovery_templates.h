/*
 * Builds prefab trees as JSON values and writes them under a store folder at the paths the
 * discovery screens go by. Each builder returns a fresh tree and shares no state, so one can be
 * nested in another or altered by its caller, as the details dialog does with the mission item.
 * WriteDiscoveryTemplates pairs the trees with their paths and then calls the dialogue and award
 * writers, so a fixture needs only that one call. Inside a template a Ref finds its node by id, so
 * the two texts must be kept equal.
 */
#pragma once
// Stub templates of the discovery screens with the children their bindings
// take: the progress button, the dialog (its award box grid and its four
// category buttons), the box item, the details dialog with its mission item,
// the productivity row and the secrets dialog; the atlases they load from
// answer any sprite name.
#include <filesystem>
#include <string>

#include "tests/support/adventure_templates.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/award_templates.h"
#include "tests/support/dialogue_templates.h"

namespace testing_support {
namespace discovery_templates {

using award_templates::Json;
using award_templates::Label;
using award_templates::Node;
using award_templates::Plain;
using award_templates::Rect;
using award_templates::Ref;
using award_templates::Script;
using award_templates::ScriptImage;
using award_templates::ScriptLabel;
using award_templates::Type;

// The category buttons differ only in `name`; their children have the same names under each, so a
// child is told apart by the button above it.
inline Json DetailsButton(const char* name) {
    return Node(name, {Rect(), Type("Image"), Script("DiscoveryDetailsButton")},
                {ScriptImage("icon"), ScriptLabel("tilte"), ScriptLabel("progress")});
}

// The award box icon as the child "box".
inline Json AwardBox() {
    // Only the name changes here. The ids of the icon ("root", "img", "anim", "able", "explore",
    // "info") stay, so they are taken in any template that nests it.
    Json b = dialogue_templates::AdvMapAwardItem();
    b["name"] = "box";
    return b;
}

// The same shape as the grid's own item in DiscoveryDialog, but written out separately: a child
// added to one has to be added to the other to keep them alike.
inline Json DiscoveryAwardItem() {
    return Node("DiscoveryAwardItem", {Rect(100, 120), Type("Image"), Script("UIButton")}, {AwardBox(), ScriptLabel("progress")});
}

// The grid's "resource" points at the item inside the grid itself, through the id "item" given as
// that node's last argument.
inline Json DiscoveryDialog() {
    return Node("DiscoveryDialog", {Rect(1200, 800)},
                {Node("Slider_progress", {Rect(), Type("Slider")}), Plain("GO_Line"), Plain("GO_Line2"),
                 Node("frame", {Rect(), Script("UIBase")}, {Label("title")}),
                 Node("CloseBtn", {Rect(), Type("Image"), Script("UIButton")}), DetailsButton("plotBtn"),
                 DetailsButton("eventBtn"), DetailsButton("resourceBtn"), DetailsButton("secrets"),
                 Node("boxes", {Rect(600, 120), Script("UIGrid", {{"resource", Ref("item")}})},
                      {Node("item", {Rect(100, 120), Type("Image"), Script("UIButton")},
                            {AwardBox(), ScriptLabel("progress")},
                            "item")})});
}

// Carries no id of its own, so it can be written as a template or be given an id by the caller
// that nests it.
inline Json DiscoveryItem() {
    return Node("DiscoveryItem", {Rect(400, 60), Type("Image"), Script("UIButton")},
                {Node("Image_State", {Rect(), Type("Image")}), ScriptImage("icon"), ScriptLabel("title")});
}

inline Json DiscoveryDetailsDialog() {
    Json mission = DiscoveryItem();
    // Must equal the Ref of the grid below. `mission` is a separate tree, so the DiscoveryItem
    // template written on its own does not get this id.
    mission["id"] = "mission";
    // Two nodes are called "items" and two "Viewport", told apart by their parents; only the one
    // under GO_mission is a grid with an item to copy.
    return Node("DiscoveryDetailsDialog", {Rect(1000, 700)},
                {Node("GO_mission", {Rect()},
                      {Node("Viewport", {Rect()},
                            {Node("items", {Rect(400, 600), Script("UIGrid", {{"resource", Ref("mission")}})}, {mission})})}),
                 Node("GO_resoucre", {Rect()},
                      {Node("Top", {Rect()}, {Label("ResProText")}),
                       Node("Bottom", {Rect()},
                            {Node("Scroll", {Rect()}, {Node("Viewport", {Rect()}, {Plain("items")})})})}),
                 ScriptImage("icon"), ScriptLabel("title"), Label("Text"), Label("ProText"),
                 Node("CloseBtn", {Rect(), Type("Image"), Script("UIButton")})});
}

inline Json ProductivityItem() {
    return Node("ProductivityItem", {Rect(200, 60)},
                {Label("Text_num"), Node("Image_icon", {Rect(), Type("Image")})});
}

// Unlike the other two dialogs here, the root carries its own script and the id "root", and the
// close button is a plain Button instead of a UIButton script.
inline Json DiscoverySecretsDialog() {
    return Node("DiscoverySecretsDialog", {Rect(800, 600), Script("DiscoverySecretsDialog")},
                {Label("ProText"),
                 Node("GO_resoucre", {Rect()},
                      {Node("item1", {Rect()}, {Label("museumText")}), Node("item2", {Rect()}, {Label("catText")})}),
                 Node("CloseBtn", {Rect(), Type("Image"), Type("Button")})},
                "root");
}

}  // namespace discovery_templates

// Every discovery template, the award box and dialog templates they use and
// the atlases.
inline void WriteDiscoveryTemplates(const std::filesystem::path& store) {
    namespace d = discovery_templates;
    using award_templates::WriteFile;
    using award_templates::WriteTemplate;
    const std::string adv = "BuildOut/ScenePrefabs/Adventure/";
    // The root is made here but the children come from the adventure templates, so a change to
    // them there reaches this button too.
    WriteTemplate(store, adv + "DiscoveryButton.prefab",
                  d::Node("DiscoveryButton", {d::Rect(), d::Type("Image"), d::Script("DiscoveryButton")},
                          adventure_templates::DiscoveryButtonChildren()));
    WriteTemplate(store, adv + "DiscoveryDialog.prefab", d::DiscoveryDialog());
    WriteTemplate(store, adv + "DiscoveryAwardItem.prefab", d::DiscoveryAwardItem());
    WriteTemplate(store, adv + "DiscoveryDetailsDialog.prefab", d::DiscoveryDetailsDialog());
    WriteTemplate(store, adv + "DiscoveryItem.prefab", d::DiscoveryItem());
    WriteTemplate(store, adv + "DiscoverySecretsDialog.prefab", d::DiscoverySecretsDialog());
    WriteTemplate(store, "BuildOut/ScenePrefabs/Hook/ProductivityItem.prefab", d::ProductivityItem());
    // Writes the award box icon as a prefab of its own, with the effect it plays; the copies
    // nested by AwardBox are part of their parents' files.
    WriteDialogueTemplates(store);
    WriteAwardTemplates(store);
    WriteAwardDialogTemplates(store);
    for (const char* atlas : {"AdvPrestige", "Hook"})
        WriteFile(store / ("BuildOut/SpriteAtlas/" + std::string(atlas) + ".spriteatlas"), R"({"any_name": true})");
}

}  // namespace testing_support
