#pragma once
// The museum's animal screens: the entry of an animal on the museum dialog's
// animal page with its activation, the animal panel of the info dialog with
// its in-place upgrade and the pet badge, and the activation and top-level
// result dialogs.
#include <memory>
#include <string>

#include "engine/asset.h"
#include "engine/math.h"
#include "framework/BattleEvent.h"
#include "framework/ZRCallBack.h"
#include "framework/ZRTimer.h"
#include "modes/collection/museum/MuseumModule.h"
#include "modes/collection/museum/screens/MuseumItemScreens.h"
#include "ui/core/UIBase.h"
#include "ui/core/UIDialog.h"

class ResCostItem;
namespace UIWrapper {
struct UIWrapper_MuseumAnimalItem;
struct UIWrapper_MuseumAnimalInfo;
struct UIWrapper_MuseumAnimalActivation;
struct UIWrapper_MuseumAnimalUpgradeDialog;
}  // namespace UIWrapper

// An animal's entry on the museum dialog's animal page, at the animal's position.
class MuseumAnimalItemCtrl : public UIBase {
    ZR_CLASS(MuseumAnimalItemCtrl, UIBase, "MuseumAnimalItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Museum/MuseumAnimalItem.prefab";
    static constexpr const char* kAtlas = "Museum";

    // Raised after each animal activation, once the record is stored and
    // before the effect starts.
    static BattleLogic::Event<>& onAnmialActivition();

    // A new entry under `parent` bound with (info, record).
    static std::shared_ptr<MuseumAnimalItemCtrl> Create(eng::Transform* parent,
                                                        const std::shared_ptr<const MuseumAnimalInfo>& info,
                                                        const std::shared_ptr<MuseumAnimalData>& data);

    std::shared_ptr<const MuseumAnimalInfo> info;
    std::shared_ptr<MuseumAnimalData> data;
    eng::Vec2 anchored = museum_screens::kAnchored;
    bool isCan = false;
    bool isClicked = false;

    const std::shared_ptr<UIWrapper::UIWrapper_MuseumAnimalItem>& wrapper() const { return wrapper_; }
    void OnclickInfo();
    void PlayEffect(TileUnitItem& unit, const std::vector<ResRecord>& records, std::function<void()> callBack) const {
        museum_screens::PlayEffect(unit, records, anchored, std::move(callBack));
    }

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    void Activate();

    std::shared_ptr<UIWrapper::UIWrapper_MuseumAnimalItem> wrapper_;
    std::shared_ptr<eng::Material> grayMaterial_;
};

// The animal panel of the info dialog, bound with (animal id).
class MuseumAnimalInfoCtrl : public UIBase {
    ZR_CLASS(MuseumAnimalInfoCtrl, UIBase, "MuseumAnimalInfoCtrl")

public:
    // The animals whose pet the player has unlocked, by ",".
    static constexpr const char* kPetCookie = "PetUnlock";

    std::string id;
    std::shared_ptr<MuseumAnimalData> _data;
    std::shared_ptr<const MuseumAnimalInfo> _info;
    std::shared_ptr<ResCostItem> costItems;
    bool canUpgrade = false;
    bool isMax = false;
    std::shared_ptr<ZRTimer> timer;

    const std::shared_ptr<UIWrapper::UIWrapper_MuseumAnimalInfo>& wrapper() const { return wrapper_; }
    void UIInit(bool playAnim);
    void RefreshUI() { UIInit(true); }
    void AnimalUpgrade();

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnDispose() override;

private:
    void CheckState();
    void SetRedPoint();
    void ShowItemStaticProp(bool playAnim);
    void ShowItemgrowthrareProps(bool playAnim);
    void ShowCost();
    void OnUpgraded();

    std::shared_ptr<UIWrapper::UIWrapper_MuseumAnimalInfo> wrapper_;
};

// The result of an animal's activation. Shown with (the new record, the close callback).
class MuseumAnimalActivationDialog : public UIDialog {
    ZR_CLASS(MuseumAnimalActivationDialog, UIDialog, "MuseumAnimalActivationDialog")

public:
    std::shared_ptr<MuseumAnimalData> _data;
    ZRCallBackVoid _cb;
    std::shared_ptr<const MuseumAnimalInfo> _info;

    const std::shared_ptr<UIWrapper::UIWrapper_MuseumAnimalActivation>& wrapper() const { return wrapper_; }

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnHide() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_MuseumAnimalActivation> wrapper_;
};

// The result of an animal's upgrade: the level-up view, or the top-level view
// with the adult. Shown with (record, callback).
class MuseumAnimalUpgradeDialog : public UIDialog {
    ZR_CLASS(MuseumAnimalUpgradeDialog, UIDialog, "MuseumAnimalUpgradeDialog")

public:
    std::shared_ptr<MuseumAnimalData> _data;
    ZRCallBackVoid _cb;
    std::shared_ptr<const MuseumAnimalInfo> _info;
    bool isMaxLv = false;
    std::string path;

    const std::shared_ptr<UIWrapper::UIWrapper_MuseumAnimalUpgradeDialog>& wrapper() const { return wrapper_; }

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnHide() override;

private:
    void UpgradeMax();
    void Upgrade();

    std::shared_ptr<UIWrapper::UIWrapper_MuseumAnimalUpgradeDialog> wrapper_;
};
