/*
 * Holds the field tables of three separate resource templates, each read by its own type's
 * BindValue through Bind. All paths name direct children of the template root.
 */
#include "ui/bindings/UIWrapper_ResourceItems.h"

namespace UIWrapper {

const Fields<UIWrapper_ResourceItem>& UIWrapper_ResourceItem::BindingFields() {
    using W = UIWrapper_ResourceItem;
    static const Fields<W> table{{
        GameObjectAt(&W::GO_content, "GO_content", "GO_content"),
        ScriptAt(&W::count, "count", "count"),
    }};
    return table;
}

const Fields<UIWrapper_RewardItem>& UIWrapper_RewardItem::BindingFields() {
    using W = UIWrapper_RewardItem;
    static const Fields<W> table{{
        ScriptAt(&W::icon, "icon", "icon"),
        ScriptAt(&W::frame, "frame", "frame"),
    }};
    return table;
}

const Fields<UIWrapper_ResourceSimpleItem>& UIWrapper_ResourceSimpleItem::BindingFields() {
    using W = UIWrapper_ResourceSimpleItem;
    // The template needs both RawImage_icon and icon as children, even though a cell shows one or
    // the other, because Bind throws on the first path it cannot find.
    static const Fields<W> table{{
        ComponentAt(&W::RawImage_icon, "RawImage_icon", "RawImage_icon"),
        ScriptAt(&W::iconFrame, "iconFrame", "iconFrame"),
        ScriptAt(&W::icon, "icon", "icon"),
        ScriptAt(&W::title, "title", "title"),
    }};
    return table;
}

}  // namespace UIWrapper
