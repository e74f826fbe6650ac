#pragma once
// Stub templates of the NPC dialogue box, the map unlock tip and the award
// box icon. The dialogue box with the references its script takes:
// the three anchors, the box (two portraits, two name plates, three texts)
// under the bottom anchor, and the bubble (portrait, name, a frame holding the
// text). The button on the root takes a click anywhere on the box. Texts are font
// size 20 and 300 wide, so a bubble's sizes follow the text metric.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modes/AdvInteractionDialogCtrl.h"
#include "modes/adventure/AdvMapAwardItemCtrl.h"
#include "modes/adventure/AdvUnlockMapTipsDialogCtrl.h"

#include "tests/support/award_templates.h"

namespace testing_support {
namespace dialogue_templates {

namespace tpl = award_templates;

inline eng::Json AdvInteractionDialog() {
    using tpl::Label;
    using tpl::Node;
    using tpl::Raw;
    using tpl::Rect;
    using tpl::Ref;
    eng::Json script = tpl::Script("AdvInteractionDialogCtrl", {{"ContentDialog", Ref("box")},
                                                                {"ContentL", Ref("cl")},
                                                                {"ContentR", Ref("cr")},
                                                                {"ContentC", Ref("cc")},
                                                                {"TalkerHeadL", Ref("hl")},
                                                                {"TalkerHeadR", Ref("hr")},
                                                                {"TalkerNameL", Ref("nl")},
                                                                {"TalkerNameR", Ref("nr")},
                                                                {"AnchorTop", Ref("top")},
                                                                {"AnchorCenter", Ref("center")},
                                                                {"AnchorButtom", Ref("bottom")},
                                                                {"BubbleDialog", Ref("bubble")},
                                                                {"BubbleHead", Ref("bh")},
                                                                {"BubbleName", Ref("bn")},
                                                                {"BubbleContent", Ref("bc")}});
    eng::Json box = Node("ContentDialog", {Rect(1200, 300)},
                         {Raw("TalkerHeadL", "hl"), Raw("TalkerHeadR", "hr"),
                          Node("PlateL", {Rect()}, {Label("TalkerNameL", "nl")}),
                          Node("PlateR", {Rect()}, {Label("TalkerNameR", "nr")}), Label("ContentL", "cl"),
                          Label("ContentR", "cr"), Label("ContentC", "cc")},
                         "box");
    eng::Json bubble = Node("BubbleDialog", {Rect(400, 200)},
                            {Raw("BubbleHead", "bh"), Label("BubbleName", "bn"),
                             Node("BubbleFrame", {Rect(400, 200)}, {Label("BubbleContent", "bc")})},
                            "bubble", false);
    return Node("AdvInteractionDialog", {Rect(1280, 720), tpl::Type("Image"), tpl::Type("Button"), script},
                {Node("AnchorTop", {Rect()}, {}, "top"), Node("AnchorCenter", {Rect()}, {}, "center"),
                 Node("AnchorButtom", {Rect()}, {box}, "bottom"), bubble},
                "root");
}

// The unlock tip: its button closes it.
inline eng::Json AdvUnlockMapTipsDialog() {
    return tpl::Node("AdvUnlockMapTipsDialog",
                     {tpl::Rect(600, 200), tpl::Type("Image"), tpl::Type("Button"), tpl::Script("AdvUnlockMapTipsDialogCtrl")},
                     {tpl::Label("tips")}, "root");
}

// The award box icon: image, animator, the two effect players.
inline eng::Json AdvMapAwardItem() {
    using tpl::Node;
    using tpl::Ref;
    return Node("AdvMapAwardItem",
                {tpl::Rect(80, 80), tpl::Script("AdvMapAwardItemCtrl", {{"AwardImg", Ref("img")},
                                                                       {"AbleGetAnim", Ref("anim")},
                                                                       {"AbleGetEffCtrl", Ref("able")},
                                                                       {"ExploreEffCtrl", Ref("explore")},
                                                                       {"AwardInfoContainer", Ref("info")}})},
                {Node("AwardImg", {tpl::Rect(80, 80), tpl::Type("Image")}, {}, "img"),
                 Node("AbleGetAnim", {tpl::Rect(), tpl::Type("Animator")}, {}, "anim"),
                 Node("AbleGetEff", {tpl::Rect(), tpl::Type("ParticleEffectPlayCtrl")}, {}, "able"),
                 Node("ExploreEff", {tpl::Rect(), tpl::Type("ParticleEffectPlayCtrl")}, {}, "explore"),
                 tpl::Plain("AwardInfoContainer", "info")},
                "root");
}

}  // namespace dialogue_templates

// The template as a pack entry (path, text).
inline std::pair<std::string, std::string> DialogueTemplateEntry() {
    return {std::string(AdvInteractionDialogCtrl::kPath) + ".prefab",
            award_templates::TemplateText(dialogue_templates::AdvInteractionDialog())};
}

// The dialogue box, the unlock tip and the award item, with the glow effect
// the award item plays.
inline void WriteDialogueTemplates(const std::filesystem::path& store) {
    const auto [path, text] = DialogueTemplateEntry();
    award_templates::WriteFile(store / path, text);
    award_templates::WriteTemplate(store, std::string(AdvUnlockMapTipsDialogCtrl::kPath) + ".prefab",
                                   dialogue_templates::AdvUnlockMapTipsDialog());
    award_templates::WriteTemplate(store, std::string(AdvMapAwardItemCtrl::kPath) + ".prefab",
                                   dialogue_templates::AdvMapAwardItem());
    award_templates::WriteTemplate(store, std::string(AdvMapAwardItemCtrl::kAbleGetEffect) + ".prefab",
                                   award_templates::Node("ef_ui_huoqjl_bx_dtjm", {{{"type", "ParticleSystem"}, {"duration", 1.0}}}));
}

// The live dialogue boxes, oldest first.
inline std::vector<std::shared_ptr<AdvInteractionDialogCtrl>> LiveDialogueBoxes() {
    std::vector<std::shared_ptr<AdvInteractionDialogCtrl>> out;
    for (const auto& [id, hot] : HotBaseDialog::GetAllDialogs())
        if (auto box = std::dynamic_pointer_cast<AdvInteractionDialogCtrl>(hot.lock()); box && !box->closing())
            out.push_back(box);
    return out;
}

// Reads a box to its end through its click: each line completed, then
// moved on, until its callback has run. False when there is no box.
inline bool ReadDialogue(const std::shared_ptr<AdvInteractionDialogCtrl>& box) {
    if (!box) return false;
    for (size_t i = 0; i < 2 * box->lines().size() + 2 && !box->closing(); ++i) box->OnClickContinue();
    return box->closing();
}

// Reads the oldest live box to its end.
inline bool ReadDialogue() {
    const auto boxes = LiveDialogueBoxes();
    return !boxes.empty() && ReadDialogue(boxes.front());
}

}  // namespace testing_support
