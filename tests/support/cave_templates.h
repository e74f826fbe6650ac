#pragma once
// Stub templates of the cave's award book and award pages, with the child names their
// bindings read.
#include <filesystem>

#include "modes/endless_cave/EndlessCaveAwardBookDialog.h"
#include "modes/endless_cave/EndlessCaveFloorAwardDialog.h"
#include "tests/support/card_screen_templates.h"
#include "tests/support/award_templates.h"
#include "ui/bindings/generated/EndlessCave.h"

namespace cave_testing {

// The floor award page and its row.
inline void WriteFloorAwardTemplates(const std::filesystem::path& store) {
    namespace tpl = testing_support::award_templates;
    using tpl::Label;
    using tpl::Node;
    using tpl::Rect;
    // GO_Container starts empty, since the row is a template of its own, written next.
    tpl::WriteFile(store / UIWrapper::UIWrapper_EndlessCaveFloorAwardDialog::PATH,
                   tpl::TemplateText(Node("EndlessCaveFloorAwardDialog", {Rect(1000, 800)},
                                          {Node("Content", {Rect(1000, 800)},
                                                {Label("Text_TitleText"), Label("Text_ClickTipsText"),
                                                 Node("FloorAwardPanel", {Rect()}, {tpl::Plain("GO_Container")})})})));
    // The path comes from the row's controller class, while the page above takes its path from the
    // generated wrapper.
    tpl::WriteFile(store / EndlessCaveFloorAwardInfoCtrl::PATH,
                   tpl::TemplateText(Node("EndlessCaveFloorAwardInfo", {Rect(900, 100)},
                                          {Node("FloorAwardInfo", {Rect()},
                                                {Label("Text_FloorNum"), Node("Image_LockImg", {Rect(), tpl::Type("Image")})}),
                                           tpl::Plain("GO_AwardListContainer")})));
}

// The award book and its segment; the strip's view, a segment and its fill
// as wide as given.
inline void WriteAwardBookTemplates(const std::filesystem::path& store, float viewWidth = 1000, float segmentWidth = 400,
                                    float fillWidth = 300) {
    namespace tpl = testing_support::award_templates;
    using tpl::Label;
    using tpl::Node;
    using tpl::Rect;
    using tpl::Ref;
    using tpl::Type;
    // Pins a rect to the middle of its parent's left edge and puts its pivot on its own left side.
    // An x offset then measures from the parent's left edge, and a wider rect grows only to the
    // right, so strip positions can be worked out from widths alone.
    auto left = [](float w, float h) {
        eng::Json r = Rect(w, h);
        r["anchor_min"] = {0, 0.5};
        r["anchor_max"] = {0, 0.5};
        r["pivot"] = {0, 0.5};
        return r;
    };
    eng::Json head = Node("RawImage_LeftHeadImg", {Rect(), Type("RawImage"), Type("Button")});
    eng::Json rightHead = Node("RawImage_RightHeadImg", {Rect(), Type("RawImage"), Type("Button")});
    // The scroll rect finds its content through the reference key "content", which must equal the
    // key given to GO_AwardContent. That content is 4000 wide, against a default view of 1000.
    tpl::WriteFile(
        store / UIWrapper::UIWrapper_EndlessCaveAwardBookDiolag::PATH,
        tpl::TemplateText(Node(
            "EndlessCaveAwardBookDiolag", {Rect(1200, 800)},
            {Node("ContentPanle", {Rect(1200, 800)},
                  {Node("MainBg", {Rect(1200, 800)},
                        {Label("Text_TitleText"),
                         Node("GO_AwardScrollRect",
                              {Rect(viewWidth, 300),
                               {{"type", "ScrollRect"}, {"vertical", false}, {"movement_type", "Unrestricted"},
                                {"content", Ref("content")}}},
                              {Node("GO_AwardContent", {left(4000, 300)}, {}, "content")}),
                         Node("GO_LeftHeadIconBg", {Rect()}, {head}),
                         Node("GO_RightHeadIconBg", {Rect()}, {rightHead})})})})));
    // By default the fill is 300 wide inside a segment of 400. The segment and its arrow are both
    // left-anchored, so the arrow's offset counts from the left edge of the progress background.
    tpl::WriteFile(
        store / EndlessCaveBookAwardProgressCtrl::PATH,
        tpl::TemplateText(Node(
            "EndlessBookAwardProgress", {left(segmentWidth, 200)},
            {Node("ProgressBg", {Rect(segmentWidth, 200)},
                  {Node("Image_ProgressFill", {Rect(fillWidth, 20), Type("Image")}),
                   Node("GO_AwardBg", {Rect(150, 150)},
                        {tpl::Plain("GO_AwardContainer"), Node("Btn_Lock", {Rect(), Type("Image"), Type("Button")}),
                         tpl::Image("Image_ReceivedMark"),
                         testing_support::card_screen_templates::ScriptButton("Btn_Tips")}),
                   Node("Image_Arrow", {left(40, 40), Type("Image")},
                        {Node("CurFloorTitleBg", {Rect()}, {Label("Text_CurFloor")}), tpl::ScriptImage("Image_Player")})}),
             Label("Text_RightFloorNum")})));
}

}  // namespace cave_testing
