#include "ui/bindings/Museum.h"

namespace UIWrapper {

using Item = UIWrapper_MuseumItem;

const Fields<Item>& Item::BindingFields() {
    // The second list holds positions in the first, so the fields bind as anchor, icon, rarity,
    // button (5), level (3), name (4). A field added above also needs its index there, or Bind
    // skips it; an index past the end makes at() throw.
    static const Fields<Item> table{
        {
            GameObjectAt(&Item::GO_Red_Anchor, "GO_Red_Anchor", "Content/GO_Red_Anchor"),
            ScriptAt(&Item::Image_Icon, "Image_Icon", "Content/Image_Icon"),
            ScriptAt(&Item::Iamge_Rarity, "Iamge_Rarity", "Content/Iamge_Rarity"),
            ScriptAt(&Item::Text_Level, "Text_Level", "Content/Text_Level"),
            ScriptAt(&Item::Text_Name, "Text_Name", "Content/Text_Name"),
            ScriptAt(&Item::Btn_Onclick, "Btn_Onclick", kRoot),
        },
        // The root's button right after the rarity image.
        {0, 1, 2, 5, 3, 4}};
    return table;
}

}  // namespace UIWrapper
