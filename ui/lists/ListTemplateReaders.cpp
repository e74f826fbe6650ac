/*
 * Registers how the recycling lists, the list wrapper and the layout helpers are read from JSON
 * templates. Each registration ties a component name to a function that reads plain values and,
 * where the component points at other objects, to a second one that links those references. Where
 * a component's own value is passed as the default, a missing key leaves it as it was; the other
 * keys fall back to a fixed value given here. The registration has to run before a template naming
 * one of these components is read.
 */
#include "ui/lists/ListTemplateReaders.h"

#include "engine/assets/template.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/template_readers.h"
#include "ui/lists/LayoutHelpers.h"
#include "ui/lists/UIList.h"
#include "ui/lists/UIWarpContent.h"
#include "ui/lists/UIWarpContent_V2.h"

namespace {
using eng::Json;
using eng::assets::TemplateReader;
namespace ui = eng::ui;

using eng::ui::link_ref;

// A component without this key is switched on.
void enabled(eng::Behaviour& c, const Json& s) { c.set_enabled(TemplateReader::flag(s, "enabled", true)); }

// The cell values both recycling lists share.
template <class L>
void read_cells(L& c, const Json& s, TemplateReader& r) {
    // The list's current values are the defaults, so a template needs to hold only what differs
    // from them.
    c.maxPerLine = ui::read_int(s, "maxPerLine", c.maxPerLine, r);
    c.cellWidth = ui::read_number(s, "cellWidth", c.cellWidth, r);
    c.cellHeight = ui::read_number(s, "cellHeight", c.cellHeight, r);
    c.cellWidthSpace = ui::read_number(s, "cellWidthSpace", c.cellWidthSpace, r);
    c.cellHeightSpace = ui::read_number(s, "cellHeightSpace", c.cellHeightSpace, r);
    c.itemScale = ui::read_number(s, "itemScale", c.itemScale, r);
    // read_choice yields the position of the name, which is cast to the enum: "Vertical" gives 1.
    // The names must therefore stand in the order of the enumerators, here and in the choices
    // further down.
    c.arrangement = static_cast<decltype(c.arrangement)>(
        ui::read_choice(s, "arrangement", {"Horizontal", "Vertical"}, static_cast<int>(c.arrangement), r));
}
}  // namespace

void RegisterListTemplateComponents() {
    // The initialiser of a function-local static runs once, so a repeated call registers nothing
    // again.
    static const bool done = [] {
        namespace a = eng::assets;
        a::register_component<UIWarpContent>(
            "UIWarpContent",
            [](UIWarpContent& c, const Json& s, TemplateReader& r) {
                enabled(c, s);
                read_cells(c, s, r);
                c.viewCount = ui::read_int(s, "viewCount", c.viewCount, r);
            },
            [](UIWarpContent& c, const Json& s, TemplateReader& r) {
                // References are linked in a callback of their own, as they lead to other objects
                // instead of holding a value.
                link_ref(s, "scrollRect", c.scrollRect, r);
                link_ref(s, "content", c.content, r);
                link_ref(s, "goItemPrefab", c.goItemPrefab, r);
            });
        a::register_component<UIWarpContentItem>(
            "UIWarpContentItem", [](UIWarpContentItem& c, const Json& s, TemplateReader&) { enabled(c, s); });
        a::register_component<UIWarpContent_V2>(
            "UIWarpContent_V2",
            [](UIWarpContent_V2& c, const Json& s, TemplateReader& r) {
                enabled(c, s);
                read_cells(c, s, r);
                // Unlike the cell values, the two choices and two paddings have fixed defaults:
                // without their keys the component gets "ValueZero", "Fixed" and paddings of 0,
                // whatever it held before.
                c.onUpdateValue = static_cast<UIWarpContent_V2::OnUpdateValue>(
                    ui::read_choice(s, "onUpdateValue", {"ValueZero", "ValueOne"}, 0, r));
                c.viewLayoutType = static_cast<UIWarpContent_V2::ViewLayoutType>(
                    ui::read_choice(s, "viewLayoutType", {"Fixed", "Dynamic"}, 0, r));
                c.layoutHorizontalPadding = ui::read_number(s, "layoutHorizontalPadding", 0, r);
                c.layoutVerticalPadding = ui::read_number(s, "layoutVerticalPadding", 0, r);
                c.viewLinesCount = ui::read_int(s, "viewLinesCount", c.viewLinesCount, r);
                c.updateDetalCount = ui::read_int(s, "updateDetalCount", c.updateDetalCount, r);
            },
            [](UIWarpContent_V2& c, const Json& s, TemplateReader& r) {
                link_ref(s, "scrollRect", c.scrollRect, r);
                link_ref(s, "content", c.content, r);
            });
        a::register_component<UIWarpContentItem_V2>(
            "UIWarpContentItem_V2", [](UIWarpContentItem_V2& c, const Json& s, TemplateReader&) { enabled(c, s); });
        // Has no references to link, so there is no second callback. A missing "type_" gives
        // position 0, "None"; "Single" gives 2.
        a::register_component<UIList_Wrapper>(
            "UIList_Wrapper", [](UIList_Wrapper& c, const Json& s, TemplateReader& r) {
                enabled(c, s);
                // "type" names the component itself.
                c.type = static_cast<UIList_Wrapper::ItemClickType>(
                    ui::read_choice(s, "type_", {"None", "Button", "Single", "Multi"}, 0, r));
            });
        a::register_component<UIGridSlantLayout>(
            "UIGridSlantLayout",
            [](UIGridSlantLayout& c, const Json& s, TemplateReader& r) {
                enabled(c, s);
                // Both slants become 0 when missing. GridLayout has no such fallback: without it
                // SetSlantLayout only logs an error.
                c.HorizontalSlantValue = ui::read_number(s, "HorizontalSlantValue", 0, r);
                c.VerticalSlantValue = ui::read_number(s, "VerticalSlantValue", 0, r);
            },
            [](UIGridSlantLayout& c, const Json& s, TemplateReader& r) { link_ref(s, "GridLayout", c.GridLayout, r); });
        a::register_component<ScrollGridAutoSetup>(
            "ScrollGridAutoSetup", [](ScrollGridAutoSetup& c, const Json& s, TemplateReader& r) {
                enabled(c, s);
                c.isHorizontal = TemplateReader::flag(s, "isHorizontal", false);
                // Stays at the component's own 20 when missing. refreshGrid can be left out for a
                // first sizing, since start does that anyway; true asks for one more at the next
                // update.
                c.spaceEnd = ui::read_number(s, "spaceEnd", c.spaceEnd, r);
                c.refreshGrid = TemplateReader::flag(s, "refreshGrid", false);
            });
        a::register_component<AutoCenterChild>(
            "AutoCenterChild", [](AutoCenterChild& c, const Json& s, TemplateReader& r) {
                enabled(c, s);
                // The speed is all a template gives, because awake finds the scroll view, its
                // content and the grid by itself.
                c.centerSpeed = ui::read_number(s, "centerSpeed", c.centerSpeed, r);
            });
        // Init looks for the list in the controller's subtree, so the template does not name it.
        a::register_component<ZRBaseLayoutCtrl>(
            "ZRBaseLayoutCtrl", [](ZRBaseLayoutCtrl& c, const Json& s, TemplateReader&) { enabled(c, s); });
        return true;
    }();
    (void)done;
}
