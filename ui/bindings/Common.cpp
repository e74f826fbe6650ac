#include "ui/bindings/Common.h"

namespace UIWrapper {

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
    auto panel = ReuseOrAddPanel<UIWrapper_UIGrid>();
    panel->InitPanel();
    return panel;
}

}  // namespace UIWrapper
