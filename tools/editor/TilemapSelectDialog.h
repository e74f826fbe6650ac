#pragma once
// The editor's map picker: shown modally with (current map id, callback). It
// lists every row of t_adv_map_info as "id: mapName" with the current map
// selected; confirm hands the selected row's id to the callback and hides,
// close and cancel only hide.
#include <memory>
#include <string>

#include "data/ZRSqlite.h"
#include "framework/ZRCallBack.h"
#include "ui/bindings/generated/EditMap.h"
#include "ui/core/UIDialog.h"

// The picked id's callback crosses the dialog's arguments boxed.
template <>
struct eng::rt::BoxedName<ZRCallBackString> {
    static std::string full_name() { return "ZRCallBackString"; }
};

class TilemapSelectDialog : public UIDialog {
    ZR_CLASS(TilemapSelectDialog, UIDialog, "TilemapSelectDialog")

public:
    static constexpr const char* kTable = "t_adv_map_info";

    std::string current;
    ZRCallBackString callback;
    std::shared_ptr<UIWrapper::UIWrapper_TilemapSelectDialog> wrapper;
    ZRSqliteTable configs;

    void Confirm();

protected:
    void OnInit() override;
    void OnShown() override;

private:
    void Render(int index, UIBase* item);
};
