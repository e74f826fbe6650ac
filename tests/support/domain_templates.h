#pragma once
// Stub templates of the domain map elements, with the children and template
// fields the elements bind, written into a built-in store folder.
#include <filesystem>
#include <string>

#include "tests/support/award_templates.h"

namespace testing_support::domain_templates {

namespace tpl = award_templates;

// A script with its object references and its value fields (as texts).
inline tpl::Json Script(const char* name, tpl::Json refs, tpl::Json values) {
    tpl::Json s = tpl::Script(name, std::move(refs));
    s["_referencesCommon"] = std::move(values);
    return s;
}

// A domain building's look of `type`, w x h standing on its tile, with its
// idle and working looks and its level-up badge.
inline tpl::Json DomainLook(const char* name, int type, float w = 64, float h = 96) {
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

inline void WriteDomainLook(const std::filesystem::path& store, const std::string& path, int type) {
    tpl::WriteTemplate(store, path, DomainLook("look", type));
}

// The map popup with its two buttons.
inline void WriteDomainPopup(const std::filesystem::path& store) {
    tpl::WriteTemplate(store, "BuildOut/Tilemap/Prefabs/DomainPopupUI.prefab",
                       tpl::Node("DomainPopupUI", {tpl::Rect(200, 100), tpl::Script("DomainPopupUI")},
                                 {tpl::Node("dispatchBtn", {tpl::Rect(80, 40), tpl::Type("Image"), tpl::Script("UIButton")}),
                                  tpl::Node("upgradeBtn", {tpl::Rect(80, 40), tpl::Type("Image"), tpl::Script("UIButton")})}));
}

}  // namespace testing_support::domain_templates
