/*
 * Maps four direct children of the head item's root to its fields; a missing child throws, whereas
 * a missing component or script leaves its field empty.
 */
#include "ui/bindings/UIWrapper_PlayerHeadItem.h"

namespace UIWrapper {

const Fields<UIWrapper_PlayerHeadItem>& UIWrapper_PlayerHeadItem::BindingFields() {
    using W = UIWrapper_PlayerHeadItem;
    static const Fields<W> table{{
        ComponentAt(&W::RawImage_head, "RawImage_head", "RawImage_head"),
        GameObjectAt(&W::GO_level, "GO_level", "GO_level"),
        ScriptAt(&W::frame, "frame", "frame"),
        ScriptAt(&W::title, "title", "title"),
    }};
    return table;
}

}  // namespace UIWrapper
