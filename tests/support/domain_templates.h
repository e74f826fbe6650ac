/*
 * Builds the domain UI as JSON trees and writes each to the prefab path it is known by. Small
 * builders such as DomainLook, HeroItem and DomainSlot return trees that are written alone or
 * nested in larger ones, while the Write functions put them in the store. Some writers bring
 * others along: the overview writes the overlay too, and the dispatch dialog the card screen
 * templates. References go by id within one template, so a subtree that appears twice needs
 * distinct ids, given as an argument, set on a copy or made by PrefixIds.
 */
#pragma once
// Stub templates of the domain map elements, with the children and template
// fields the elements bind, written into a built-in store folder.
#include <filesystem>
#include <string>

#include "tests/support/award_templates.h"
#include "tests/support/card_screen_templates.h"
#include "tests/support/footer_templates.h"
#include "tests/support/hud_templates.h"
#include "tests/support/res_building_templates.h"

namespace testing_support::domain_templates {

namespace tpl = award_templates;

// A script with its object references and its value fields (as texts).
inline tpl::Json Script(const char* name, tpl::Json refs, tpl::Json values) {
    tpl::Json s = tpl::Script(name, std::move(refs));
    // The values go under a key of their own beside the object references, and numbers and flags
    // are turned to text by the caller: type 3 arrives as "3", a flag as "true" or "false".
    s["_referencesCommon"] = std::move(values);
    return s;
}

// A domain building's look of `type`, w x h standing on its tile, with its
// idle and working looks and its level-up badge.
inline tpl::Json DomainLook(const char* name, int type, float w = 64, float h = 96) {
    // Anchors and pivot are all at the bottom middle, so the size grows upwards and evenly to both
    // sides: 64 x 96 reaches 32 left, 32 right and 96 up from the anchor point. The ids "idle",
    // "work" and "reddot" are fixed, so two looks in one template need PrefixIds.
    return tpl::Node(name,
                     {{{"type", "LayoutRect"},
                       {"anchor_min", {0.5, 0}},
                       {"anchor_max", {0.5, 0}},
                       {"pivot", {0.5, 0}},
                       {"size_delta", {w, h}}},
                      Script("Domain", {{"idle", tpl::Ref("idle")}, {"work", tpl::Ref("work")}, {"reddot", tpl::Ref("reddot")}},
                             {{"type", std::to_string(type)}})},
                     {tpl::Node("idle", {tpl::Rect()}, {}, "idle", false), tpl::Node("work", {tpl::Rect()}, {}, "work", false),
                      tpl::Node("reddot", {tpl::Rect(20, 20)}, {}, "reddot", false)});
}

// The root is named "look" whatever the path, as it is inside a slot, and keeps the default size
// of 64 x 96.
inline void WriteDomainLook(const std::filesystem::path& store, const std::string& path, int type) {
    tpl::WriteTemplate(store, path, DomainLook("look", type));
}

// The overlay over a domain building, `on` as its template sets it.
inline tpl::Json DomainOverlay(bool on = false) {
    using tpl::Node;
    using tpl::Rect;
    auto image = [](const char* name) { return Node(name, {Rect(), tpl::Type("Image")}); };
    // The two images sit four levels below GO_eff, and every level is part of the path to them.
    // TH_chanwu_2 is the holder and TH_chanwu2 one of its images, so the underscore matters.
    tpl::Json effect = Node("GO_eff", {Rect()},
                            {Node("ef_ui_guajiqipao", {Rect()},
                                  {Node("ef_ui_guajiqipao_ani", {Rect()},
                                        {Node("TH_chanwu_2", {Rect()}, {image("TH_chanwu1"), image("TH_chanwu2")})})})});
    // The effect belongs to the unfull side: it is a child of GO_unfull, and GO_full, its sibling,
    // has only the resource icon.
    tpl::Json unfull = Node("GO_unfull", {Rect()},
                            {tpl::Plain("GO_frame"), image("Image_progress"), image("Image_icon"), effect});
    tpl::Json progress = Node("GO_progress", {Rect()}, {unfull, Node("GO_full", {Rect()}, {image("Image_resicon")})});
    // The script gets an empty set of references and only the `on` value; the children carry no
    // ids and can be told apart by name and place alone.
    return Node("DomainUI",
                {Rect(40, 40), tpl::Type("Animator"), Script("DomainUI", tpl::Json::object(), {{"on", on ? "true" : "false"}})},
                {Node("GO_normal", {Rect()}, {progress, tpl::Plain("GO_dispatch")}), image("Image_flyIcon"),
                 Node("name", {Rect(), tpl::Script("UIBase")})});
}

// Another `path` puts a second overlay beside the usual one, with its own `on`, without touching
// the default file.
inline void WriteDomainOverlay(const std::filesystem::path& store, const std::string& path = "BuildOut/Tilemap/Prefabs/DomainUI.prefab",
                               bool on = false) {
    tpl::WriteTemplate(store, path, DomainOverlay(on));
}

// The occupation overlay: its ring, its shadow and the effect holder.
inline void WriteDomainProgress(const std::filesystem::path& store) {
    // The script is given no references, so the names of the three children are what identifies
    // them.
    tpl::WriteTemplate(store, "BuildOut/Tilemap/Prefabs/DomainProgressUI.prefab",
                       tpl::Node("DomainProgressUI", {tpl::Rect(128, 64), tpl::Script("DomainProgressUI")},
                                 {tpl::Node("Image_shadow", {tpl::Rect(), tpl::Type("Image")}),
                                  tpl::Node("Image_circle", {tpl::Rect(), tpl::Type("Image")}), tpl::Plain("GO_occupyFX")}));
}

// What flies from the overlays: the produce icon, the occupation star, the
// occupation burst (0.5 s) and the fly dialog with its occupation point.
inline void WriteDomainFlights(const std::filesystem::path& store) {
    // The flying icon is the one from the HUD templates, so both sets of fixtures work with the
    // same tree.
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Award/ResItem.prefab", hud_templates::FlyingResItem());
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Adventure/OccupyPointStar.prefab",
                       tpl::Node("OccupyPointStar", {tpl::Rect(20, 20)}));
    // The node's name need not match the file's, as the template is stored by path. The component
    // is written out as JSON because it carries a duration besides its type.
    tpl::WriteTemplate(store, "BuildOut/Art/EffectUI_q41/ef_ui_guajzl.prefab",
                       tpl::Node("burst", {{{"type", "ParticleSystem"}, {"duration", 0.5}}}));
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Common/FlyEffectDialog.prefab",
                       tpl::Node("FlyEffectDialog", {tpl::Rect(800, 600)}, {tpl::Plain("OccupyPoint_TF")}));
}

// The map popup with its two buttons.
inline void WriteDomainPopup(const std::filesystem::path& store) {
    tpl::WriteTemplate(store, "BuildOut/Tilemap/Prefabs/DomainPopupUI.prefab",
                       tpl::Node("DomainPopupUI", {tpl::Rect(200, 100), tpl::Script("DomainPopupUI")},
                                 {tpl::Node("dispatchBtn", {tpl::Rect(80, 40), tpl::Type("Image"), tpl::Script("UIButton")}),
                                  tpl::Node("upgradeBtn", {tpl::Rect(80, 40), tpl::Type("Image"), tpl::Script("UIButton")})}));
}

// A hero of the dispatch list: name, bonus, selected mark and small card.
inline tpl::Json HeroItem(const char* id) {
    // `id` serves twice: as the id of the item and, with "_sc_" added, as the prefix handed to its
    // small card. HeroItem("item") passes "item_sc_", which keeps the card's ids tied to their own
    // item.
    return tpl::Node("DomainHeroItem", {tpl::Rect(), tpl::Script("UIWrapper.UIWrapper_DomainHeroItem")},
                     {tpl::Label("Text_name"), tpl::Label("Text_rate"), tpl::Plain("GO_selected"),
                      card_screen_templates::SmallCardFace("CardSmallCard", std::string(id) + "_sc_")},
                     id);
}

// The dispatch dialog: its close and save buttons, the two slots and the hero list.
inline void WriteDispatchDialog(const std::filesystem::path& store) {
    namespace rb = res_building_templates;
    // Brings the card screen's templates along, so a fixture that calls this function need not
    // write them itself.
    WriteCardScreenTemplates(store);
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Domain/DomainHeroItem.prefab", HeroItem("hero"));
    // The hero item is built a second time for the list, now with the id "item", because the
    // grid's reference has to point at a node in this same template; the file written above has
    // the id "hero". The close button is a plain Button, while the save button carries the
    // CommonButton script.
    tpl::WriteTemplate(
        store, "BuildOut/ScenePrefabs/Domain/DomainDispatchDialog.prefab",
        tpl::Node("DomainDispatchDialog", {tpl::Rect(1200, 800)},
                  {tpl::Node("Content", {tpl::Rect(1000, 700)},
                             {tpl::Node("Btn_close", {rb::At(60, 60, 450, 300), tpl::Type("Image"), tpl::Type("Button")}),
                              tpl::Node("selected", {tpl::Rect()}, {rb::HeroSlot("hero0", -300, 150), rb::HeroSlot("hero1", 0, 150)}),
                              tpl::Node("Scroll View", {tpl::Rect()},
                                        {tpl::Node("Viewport", {tpl::Rect()},
                                                   {tpl::Node("heroes", {tpl::Rect(800, 200), tpl::Script("UIGrid", {{"resource", tpl::Ref("item")}})},
                                                              {HeroItem("item")})})}),
                              tpl::Node("Btn_sure", {rb::At(120, 60, 0, -300), tpl::Type("Image"), tpl::Script("CommonButton")})})}));
}

// The four domain dialogs, the resource row and the star item.
inline void WriteDomainDialogs(const std::filesystem::path& store) {
    using tpl::Node;
    using tpl::Rect;
    // Makes the plain Button kind, 80 x 40 for every name, Btn_bg included. Btn_details of the
    // details dialog is written out below because it carries a UIButton script instead.
    auto button = [](const char* name) { return Node(name, {Rect(80, 40), tpl::Type("Image"), tpl::Type("Button")}); };
    auto label = [](const char* name) { return tpl::ScriptLabel(name); };
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Domain/DomainPopupDialog.prefab",
                       Node("DomainPopupDialog", {Rect(1920, 1080)},
                            {Node("Content", {Rect(1920, 1080)},
                                  {button("Btn_bg"), Node("GO_details", {Rect(300, 200)},
                                                          {tpl::Plain("GO_mask"), button("Btn_dispatch"), button("Btn_upgrade")})})}));
    // The grid holds one row, which its "resource" names by the id "item"; the row carries its
    // wrapper script, so it is more than the bare icon and number.
    tpl::WriteTemplate(
        store, "BuildOut/ScenePrefabs/Domain/DomainDetailsDialog.prefab",
        Node("DomainDetailsDialog", {Rect(800, 600)},
             {Node("Content", {Rect(800, 600)},
                   {tpl::Label("Text_tips"),
                    Node("items", {Rect(600, 100), tpl::Script("UIGrid", {{"resource", tpl::Ref("item")}})},
                         {Node("ProductivityItem", {Rect(), tpl::Script("UIWrapper.UIWrapper_ProductivityItem")},
                               {tpl::Label("Text_num"), tpl::Image("Image_icon")}, "item")}),
                    footer_templates::IdleRewardWidget(),
                    Node("Btn_details", {Rect(80, 40), tpl::Type("Image"), tpl::Script("UIButton")})})}));
    // Gives both scroll areas the same inner path, Viewport/Group, so only the name of the scroll
    // node tells the two groups apart.
    auto group = [](const char* scroll) {
        return Node(scroll, {Rect()}, {Node("Viewport", {Rect()}, {Node("Group", {Rect()})})});
    };
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Domain/DomainResourceDialog.prefab",
                       Node("DomainResourceDialog", {Rect(800, 600)},
                            {Node("Image", {Rect()}, {group("Scroll"), group("SpecialScroll")})}));
    // Here the icon and text are bound by reference, so the ids have to match the Refs; that they
    // equal the node names is not what binds them.
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Domain/DomainResItem.prefab",
                       Node("DomainResItem", {Rect(200, 60), tpl::Script("DomainResItem", {{"icon", tpl::Ref("icon")}, {"text", tpl::Ref("text")}})},
                            {tpl::Image("icon", "icon"), tpl::Label("text", "text")}));
    tpl::Json star = Node("DomainStarItem", {Rect(20, 20), tpl::Script("UIBase")}, {tpl::Plain("GO_active", nullptr, false)}, "star");
    // Each row of stars gets its own copy of the star, with an id made from the row's name:
    // "beforeStars" gives "beforeStars_star", "afterStars" gives "afterStars_star". With one
    // shared id, the two grids in this template could not name their own star.
    auto stars = [&](const char* name) {
        tpl::Json s = star;
        s["id"] = std::string(name) + "_star";
        // The id is built again for the Ref and must be spelled as above. The temporary string
        // lives to the end of the return statement, so its c_str() is valid while Ref reads it.
        return Node(name, {Rect(200, 20), tpl::Script("UIGrid", {{"resource", tpl::Ref((std::string(name) + "_star").c_str())}})}, {s});
    };
    // The before and after halves have the same shape but different child names throughout, so a
    // child has to be added to both with its own name.
    tpl::WriteTemplate(
        store, "BuildOut/ScenePrefabs/Domain/DomainUpstarDialog.prefab",
        Node("DomainUpstarDialog", {Rect(800, 600)},
             {Node("BG", {Rect(800, 600)},
                   {Node("before", {Rect()}, {tpl::Plain("GO_before"), label("beforeName"), stars("beforeStars")}),
                    Node("after", {Rect()}, {tpl::Plain("GO_after"), label("afterName"), stars("afterStars")}),
                    Node("beforeInfo", {Rect()}, {tpl::Image("Image_bProduct"), label("bInfo")}),
                    Node("afterInfo", {Rect()}, {tpl::Image("Image_aProduct"), label("aInfo")})})}));
}

// `node` with `prefix` before each object id and each reference to one, so
// that copies of it can stand in one template.
inline void PrefixIds(tpl::Json& node, const std::string& prefix) {
    // Walks objects and arrays to any depth and changes the tree in place. With the prefix
    // "Domains/domainItem0/", {"ref": "idle"} becomes "Domains/domainItem0/idle", and so does the
    // matching id, which keeps the link whole. Names are left alone. A second call on the same
    // tree puts another prefix in front.
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            // The match is by key alone, so a text field called "id" inside a component would be
            // changed as well. An id that is not text goes to the recursion, which leaves plain
            // values as they are.
            if ((it.key() == "id" || it.key() == "ref") && it->is_string()) *it = prefix + it->get<std::string>();
            else PrefixIds(*it, prefix);
        }
    } else if (node.is_array()) {
        for (auto& child : node) PrefixIds(child, prefix);
    }
}

// An overview slot: its background 80 high, the ruins, the building with its
// look, the drops, the button and the tip; its object ids after `prefix`.
inline tpl::Json DomainSlot(const char* name = "DomainItem", const std::string& prefix = "") {
    using tpl::Node;
    using tpl::Rect;
    // The building is set off by (5, 7) from its anchor, so a position worked out from it differs
    // from the slot's own. The look inside has type 0.
    tpl::Json slot = Node(name, {Rect(120, 120), tpl::Script("DomainItem")},
                {Node("bg", {Rect(120, 80)}), tpl::Plain("GO_ruins"),
                 Node("GO_building", {{{"type", "LayoutRect"}, {"size_delta", {64, 96}}, {"anchored_position", {5, 7}}}},
                      {DomainLook("look", 0)}),
                 Node("GO_drops", {Rect()},
                      {tpl::ScriptImage("drop0"), tpl::ScriptImage("drop1"), tpl::ScriptImage("drop2"), tpl::ScriptImage("drop3")}),
                 Node("Btn_selected", {Rect(120, 120), tpl::Type("Image"), tpl::Type("Button")}), tpl::Plain("CommonUI")});
    // Has to come after the whole slot is built, so that the ids and references of the nested look
    // are covered too. With an empty prefix they stay as DomainLook gave them.
    if (!prefix.empty()) PrefixIds(slot, prefix);
    return slot;
}

// The domain overview: its two buttons with their badges, seven slots a
// page, the idle time, the box the slots are bound with, the tower's model
// image and the page buttons; with the slot and the overlay it makes.
inline void WriteDomainOverview(const std::filesystem::path& store) {
    using tpl::Node;
    using tpl::Rect;
    // The slot names domainItem0 to domainItem6 repeat on both pages, so the page's name is part
    // of the prefix: the idle look of slot 3 is "Domains/domainItem3/idle" on one page and
    // "DomainsPage2/domainItem3/idle" on the other. Without it the fourteen looks would share ids.
    auto page = [](const char* name) {
        tpl::Json slots = tpl::Json::array();
        for (int i = 0; i < 7; ++i) {
            const std::string slot = "domainItem" + std::to_string(i);
            slots.push_back(DomainSlot(slot.c_str(), std::string(name) + "/" + slot + "/"));
        }
        return Node(name, {Rect(1600, 600)}, slots);
    };
    auto button = [](const char* name, tpl::Json children) {
        return Node(name, {Rect(80, 80), tpl::Type("Image"), tpl::Type("Button")}, std::move(children));
    };
    auto pageButton = [](const char* name) { return Node(name, {Rect(80, 80), tpl::Type("Image"), tpl::Script("UIButton")}); };
    // Both pages are siblings under Content, while the page buttons sit under Background. The box
    // has a size and a position of its own, (30, 40), which a test can tell from a zero default.
    tpl::WriteTemplate(
        store, "BuildOut/ScenePrefabs/Domain/DomainView.prefab",
        Node("DomainView", {Rect(1920, 1080)},
             {Node("Background", {Rect(1920, 1080)}, {pageButton("Btn_Left"), pageButton("Btn_Right")}),
              Node("Content", {Rect(1920, 1080)},
                   {button("Btn_Force", {tpl::Plain("Reddot")}), button("Btn_Parlo", {tpl::Plain("Reddot_Parlo")}),
                    page("Domains"), page("DomainsPage2"),
                    Node("archor", {Rect()}, {tpl::Label("Text_time"), button("Btn_details", {})}),
                    Node("box", {{{"type", "LayoutRect"}, {"size_delta", {10, 10}}, {"anchored_position", {30, 40}}}}),
                    Node("render", {Rect(200, 200), tpl::Type("RawImage"), tpl::Script("UIRenderImage")})})}));
    // The single slot keeps the default name and bare ids, since nothing else shares its file.
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Domain/DomainItem.prefab", DomainSlot());
    // Writes the overlay's default path with `on` false. A direct WriteDomainOverlay call uses the
    // same file, so the order of the two calls matters when their flags differ.
    WriteDomainOverlay(store);
}

}  // namespace testing_support::domain_templates
