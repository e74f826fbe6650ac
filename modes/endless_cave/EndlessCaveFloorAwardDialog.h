#pragma once
// The tips page of the award book: one row per award-book entry with its
// floor range, a lock until the player reached it, and the resources its
// tiles may hold that the floors before did not.
#include <cstdint>
#include <memory>

#include "ui/core/UIBase.h"
#include "ui/core/UIDialog.h"

namespace UIWrapper {
struct UIWrapper_EndlessCaveFloorAwardDialog;
struct UIWrapper_EndlessCaveFloorAwardInfo;
}  // namespace UIWrapper

class EndlessCaveFloorAwardDialogCtrl : public UIDialog {
    ZR_CLASS_NO_MEMBERS(EndlessCaveFloorAwardDialogCtrl, UIDialog, "EndlessCaveFloorAwardDialogCtrl")

public:
    // Over a blurred background that hides it when clicked.
    static std::shared_ptr<EndlessCaveFloorAwardDialogCtrl> Show();

    std::shared_ptr<UIWrapper::UIWrapper_EndlessCaveFloorAwardDialog> wrapper;

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnHide() override;
};

class EndlessCaveFloorAwardInfoCtrl : public UIBase {
    ZR_CLASS(EndlessCaveFloorAwardInfoCtrl, UIBase, "EndlessCaveFloorAwardInfoCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/EndlessCave/EndlessCaveFloorAwardInfo.prefab";

    static std::shared_ptr<EndlessCaveFloorAwardInfoCtrl> Show(eng::Transform* parent, int32_t floorNum);

    // The award-book entry's floor: the id of the floor configuration row
    // the row describes, as "floorNum - 1" names the row before it.
    int32_t floorNum = 0;
    std::shared_ptr<UIWrapper::UIWrapper_EndlessCaveFloorAwardInfo> wrapper;

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    void Fill();
};
