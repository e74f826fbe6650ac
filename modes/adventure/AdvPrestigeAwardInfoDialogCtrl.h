#pragma once
// The overview of what every level of the open train point can yield: one
// row per level (cloud levels left out) with its name, its lock and how to
// lift it, and its random awards with their ranges. It sends nothing: it reads
// the level list dialog as it is when opened.
#include <memory>

#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"

class AdvTrainPointLevelItemCtrl;
class AdvTrainPointLevelSelectDialogCtrl;
namespace eng {
class Material;
}

class AdvTrainPointLevelAwardPreviewItemCtrl : public HotBehaviour {
    ZR_CLASS(AdvTrainPointLevelAwardPreviewItemCtrl, HotBehaviour, "AdvTrainPointLevelAwardPreviewItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvTrainPointLevelAwardPreviewItem";
    static constexpr float kAwardScale = 0.8f;

    eng::Ref<eng::Text> TrainPointLevelNameText, UnlockTipsText;
    eng::Ref<eng::Image> LockImg;
    eng::Ref<eng::SceneObject> AwardListContainerGo;

    static std::shared_ptr<AdvTrainPointLevelAwardPreviewItemCtrl> Show(
        eng::Transform* parent, const std::shared_ptr<AdvTrainPointLevelItemCtrl>& trainPointLevelItemCtrl);
    void Init(const std::shared_ptr<AdvTrainPointLevelItemCtrl>& trainPointLevelItemCtrl);

private:
    std::shared_ptr<eng::Material> grayMaterial;
};

class AdvPrestigeAwardInfoDialogCtrl : public HotBaseDialog {
    ZR_CLASS(AdvPrestigeAwardInfoDialogCtrl, HotBaseDialog, "AdvPrestigeAwardInfoDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvPrestigeAwardInfoDialog";
    static constexpr float kRowHeight = 380;

    eng::Ref<eng::RawImage> MaskRawImg;
    eng::Ref<eng::SceneObject> PrestigeAwardContainer;
    eng::Ref<eng::Text> TitleText;

    static std::shared_ptr<AdvPrestigeAwardInfoDialogCtrl> Show(
        std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> advTrainPointLevelSelectDialogCtrl);
    void Init(std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> selectDialog);
    void OnClose();

private:
    std::weak_ptr<AdvTrainPointLevelSelectDialogCtrl> advTrainPointLevelSelectDialogCtrl;
};
