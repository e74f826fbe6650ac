#pragma once
// The unit editor: shown with (working copy, commit action). It edits the
// copy's tag, type, layer and flows (one tab and flow page per flow); Apply
// and Confirm run the commit action, Cancel, Close and the mask only hide. A
// unit whose tag names built-in flows keeps them: add, copy and remove are
// disabled for it.
#include <memory>
#include <string>
#include <vector>

#include "framework/ZRCallBack.h"
#include "tilemap/TileGrid.h"
#include "ui/bindings/generated/EditMap.h"
#include "ui/core/UIDialog.h"

// The unit editor's working copy crosses the dialog's arguments boxed.
template <>
struct eng::rt::BoxedName<TileUnit> {
    static std::string full_name() { return "TileUnit"; }
};

class EditUnitDialog : public UIDialog {
    ZR_CLASS(EditUnitDialog, UIDialog, "EditUnitDialog")

public:
    static constexpr const char* kTitle = "ID:{0} 坐标:({1},{2})";
    static const std::vector<std::string>& Types();

    std::shared_ptr<TileUnit> unit;
    ZRCallBackVoid callback;
    std::shared_ptr<UIWrapper::UIWrapper_EditUnitDialog> wrapper;

    void AddFlow();
    void CopyFlow();
    void RemoveFlow();

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override { unit = nullptr; }

private:
    void SetTag(const std::string& text);
    // Rebuilds the tabs for the unit's flows and opens `select` (none below 0).
    void ShowFlows(int select);
    void ShowButtons();
    void SetDirty();
    int SelectedFlow() const;
};
