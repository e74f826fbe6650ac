#pragma once
// The deck edit view ("CardGroupEdit"): it shows the deck edit scene, leaves
// only after the scene saved the shown deck, and hands special-scene tutorial
// steps to the scene.
#include <memory>

#include "services/guidance/ISpecialGuidance.h"
#include "ui/core/UIView.h"

class CardGroupEditScene;

class CardGroupEditView : public UIView, public ISpecialGuidance {
    ZR_CLASS(CardGroupEditView, UIView, "CardGroupEditView")

public:
    static constexpr const char* Command = "CardGroupEdit";

    std::shared_ptr<CardGroupEditScene> wrapper;

    void SceneGuidance(SpecialSceneGuidanceCtrl& ctrl) override;

protected:
    void OnEnter(Done callback) override;
    void OnExit(Done callback) override;
    void OnShown() override;
    void OnHide() override {}
};
