#pragma once
// The deck edit scene's two small dialogs: the rename of the shown deck and
// the purchase of one more deck. Each keeps one live instance, made on first
// use and made again once a view change destroyed it.
#include <functional>
#include <memory>
#include <string>

#include "engine/json.h"
#include "engine/ui/input_field.h"
#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"

class ChangeCardGroupNameCtrl : public HotBaseDialog {
    ZR_CLASS(ChangeCardGroupNameCtrl, HotBaseDialog, "ChangeCardGroupNameCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Cardgroup/ChangeCardGroupName";
    using NameCallback = std::function<void(const std::string&)>;

    static std::shared_ptr<ChangeCardGroupNameCtrl> Show();
    void MakeBgDark();
    void InitValue(NameCallback callBackChageNewName, NameCallback _refreshName);
    void OnClickChangeBtn();
    void OnClickDarkPlaceOrIgnore();

    eng::Ref<eng::RawImage> BG;
    eng::Ref<eng::InputField> InputText;
    NameCallback SaveChangeName;
    NameCallback RefreshName;
    // The longest name, in UTF-16 code units.
    int nameLength = 8;

protected:
    void OnDestroy();
};

class PurchaseCardGroupDialogCtrl : public HotBaseDialog {
    ZR_CLASS(PurchaseCardGroupDialogCtrl, HotBaseDialog, "PurchaseCardGroupDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Cardgroup/PurchaseCardGroupDialog";
    static constexpr const char* kPurchase = "main.logic_player.on_purchaseCardGroup";
    using NameCallback = std::function<void(const std::string&)>;

    static std::shared_ptr<PurchaseCardGroupDialogCtrl> GetInstance();
    void MakeMainDarkBg();
    void SetVlaue(const eng::Json& rst, NameCallback CallBackaddNewGroup);
    void OnPurchaseBtnClick();
    void OnClickDarkPlace();

    NameCallback _AddCardgroup;
    eng::Ref<eng::RawImage> MainDarkBg;
    eng::Ref<eng::Text> YuanBaoNumber, LastTimes;
    eng::Ref<eng::InputField> InputName;

protected:
    void OnDestroy();
};
