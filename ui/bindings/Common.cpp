/*
 * Supplies the field tables and creation steps of the Common bindings. A table is built on its
 * first request and then shared by later bindings of that type. The banner binds itself from
 * OnCreate, while the dialog frame has no such hook, so its CreateWrapper must run InitPanel after
 * adding the script.
 */
#include "ui/bindings/Common.h"

namespace UIWrapper {

using ScreenEffect = UIWrapper_UIScreenEffect;

const Fields<ScreenEffect>& ScreenEffect::BindingFields() {
    static const Fields<ScreenEffect> table{{
        GameObjectAt(&ScreenEffect::GO_enable, "GO_enable", "GO_enable"),
        GameObjectAt(&ScreenEffect::GO_disable, "GO_disable", "GO_disable"),
    }};
    return table;
}

std::shared_ptr<UIWrapper_HeadBanner> UIWrapper_HeadBanner::CreateWrapper() {
    return CreateComponent<UIWrapper_HeadBanner>();
}
void UIWrapper_HeadBanner::OnCreate() { BindScript(*this); }
const Fields<UIWrapper_HeadBanner>& UIWrapper_HeadBanner::BindingFields() {
    using W = UIWrapper_HeadBanner;
    static const Fields<W> table{{
        ScriptAt(&W::BtnReturn, "BtnReturn", "Common/BtnReturn"),
        ScriptAt(&W::BtnRule, "BtnRule", "Common/BtnRule"),
    }};
    return table;
}

std::shared_ptr<UIWrapper_CommonDialogFrame> UIWrapper_CommonDialogFrame::CreateWrapper() {
    // AddPanel attaches a new script even if the template root already carries one; its image
    // fields stay empty until InitPanel has run.
    auto panel = AddPanel<UIWrapper_CommonDialogFrame>();
    panel->InitPanel();
    return panel;
}
void UIWrapper_CommonDialogFrame::InitPanel() { BindScript(*this); }
const Fields<UIWrapper_CommonDialogFrame>& UIWrapper_CommonDialogFrame::BindingFields() {
    using W = UIWrapper_CommonDialogFrame;
    static const Fields<W> table{{
        ComponentAt(&W::Image_Mask, "Image_Mask", "frameContent/Image_Mask"),
        ComponentAt(&W::Image_frame, "Image_frame", "frameContent/Frame/Image_frame"),
    }};
    return table;
}

std::shared_ptr<UIWrapper_UIGrid> UIWrapper_UIGrid::CreateWrapper() {
    // Unlike the dialog frame, a grid script already on the root is returned instead of adding a
    // second one.
    auto panel = ReuseOrAddPanel<UIWrapper_UIGrid>();
    panel->InitPanel();
    return panel;
}

}  // namespace UIWrapper
