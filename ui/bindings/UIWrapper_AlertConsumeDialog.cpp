/*
 * Lists where the consume alert's texts, buttons and cost holder sit in its template, for
 * BindValue to fill through Bind.
 */
#include "ui/bindings/UIWrapper_AlertConsumeDialog.h"

namespace UIWrapper {

using AlertConsume = UIWrapper_AlertConsumeDialog;

const Fields<AlertConsume>& AlertConsume::BindingFields() {
    // Each path is searched from the template root, not from the previous field, so the confirm
    // label and cost holder repeat their button's whole path. Moving or renaming that button in
    // the template therefore breaks three entries here.
    static const Fields<AlertConsume> table{{
        ComponentAt(&AlertConsume::Text_ContentText, "Text_ContentText", "Content/BgImg/ContentBgImg/Text_ContentText"),
        ComponentAt(&AlertConsume::Btn_CofirmBtn, "Btn_CofirmBtn", "Content/BgImg/BtnNormalParent/Btn_CofirmBtn"),
        ComponentAt(&AlertConsume::Text_ConfirmButtonText, "Text_ConfirmButtonText",
                    "Content/BgImg/BtnNormalParent/Btn_CofirmBtn/Text_ConfirmButtonText"),
        GameObjectAt(&AlertConsume::GO_CostContainer, "GO_CostContainer",
                     "Content/BgImg/BtnNormalParent/Btn_CofirmBtn/GO_CostContainer"),
        ComponentAt(&AlertConsume::Btn_CanleBtn, "Btn_CanleBtn", "Content/BgImg/BtnNormalParent/Btn_CanleBtn"),
        ComponentAt(&AlertConsume::Text_CanleButtonText, "Text_CanleButtonText",
                    "Content/BgImg/BtnNormalParent/Btn_CanleBtn/Text_CanleButtonText"),
    }};
    return table;
}

}  // namespace UIWrapper
