#pragma once
// The museum's overview: the item page (one entry per item) and the animal
// page (the animals at their places and the summary of their bonuses), two
// tabs with a figure each, and the badges of the tabs. Long-lived: both lists
// are built at each showing and destroyed at each hiding.
#include <memory>
#include <string>
#include <vector>

#include "modes/collection/museum/MuseumModule.h"
#include "modes/collection/museum/MuseumSelectCtrls.h"
#include "ui/core/UIDialog.h"

namespace eng {
class Animator;
}
namespace UIWrapper {
struct UIWrapper_MuseumDialog;
}

class MuseumDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(MuseumDialog, UIDialog, "MuseumDialog")

public:
    // Item page slide-in: from x -1000 to these anchored x, one after another.
    static constexpr float kItemSlide[3] = {33.0f, -20.0f, 0.0f};
    // Animal page slide-in of `GO_content` from x 1000; it rests at -77.7.
    static constexpr float kAnimalSlide[3] = {-132.0f, -50.0f, -77.7f};
    static constexpr float kSlideSeconds[3] = {0.5f, 0.2f, 0.1f};
    static constexpr int kDomainFontSize = 22;

    MuseumOpenType selectType = MuseumOpenType::MuseumItem;
    std::vector<std::string> typeTextStr;
    eng::Animator* YryAnimator = nullptr;
    eng::Animator* PandaAnimator = nullptr;
    std::vector<Hot<MuseumTypeSelectCtrl>> ctrls;
    std::vector<std::shared_ptr<MuseumSelectAreaCtrl>> areaToggles;
    bool fristIn = true;

    const std::shared_ptr<UIWrapper::UIWrapper_MuseumDialog>& wrapper() const { return wrapper_; }

    // Rebuilds the page shown, without a slide-in; nothing while hidden.
    void Refresh();
    // The tab buttons' actions: a page other than the shown one opens with its slide-in.
    void OnClickMuseumBtn();
    void OnClickMuseumAnimalBtn();

    // Some item, in table order, can be activated or upgraded now.
    static bool CheckMuseumRedPoint();
    // The same over the animals.
    static bool CheckMuseumAnimalRedPoint();
    // The bonus summary's line texts with their font size (0: the template's),
    // in the order of the lines.
    struct PropLine {
        std::string text;
        int fontSize = 0;
    };
    static std::vector<PropLine> PropLines(const AttributeData& buff);

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnShown() override;
    void OnHide() override;

private:
    void InitLabel();
    void ShowItem();
    void ShowAnimal();
    void ShowProp();
    void OnClickMusem(bool isPlay);
    void OnClickMuseumAnimal(bool isPlay);
    void SelectType();
    void ItemCheckAnim();
    void AnimalCheckAnim();
    void RefreshMuseumBtnRedPoint();
    void RefreshMuseumAnimalBtnRedPoint();
    void RefreshMuseumToggleRedPoint();
    void OnMuseumTypeSelect(const std::string& key);
    void OnClearItem();

    std::shared_ptr<UIWrapper::UIWrapper_MuseumDialog> wrapper_;
};
