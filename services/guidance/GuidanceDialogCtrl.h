#pragma once
// The talking dialog of a tutorial step: a portrait and the step's texts on
// the left or the right, hung from its anchor just above the spot.
#include <memory>

#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "services/guidance/GuidanceConfigData.h"

class GuidanceDialogCtrl : public HotBehaviour {
    ZR_CLASS(GuidanceDialogCtrl, HotBehaviour, "GuidanceDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Guidance/GuidanceDialog";

    eng::Ref<eng::SceneObject> ContentLeft;
    eng::Ref<eng::SceneObject> ContentRight;
    eng::Ref<eng::RawImage> SpeakerImgLeft;
    eng::Ref<eng::RawImage> SpeakerImgRight;
    eng::Ref<eng::Text> DialogTitleTextLeft;
    eng::Ref<eng::Text> DialogContentTextLeft;
    eng::Ref<eng::Text> DialogTitleTextRight;
    eng::Ref<eng::Text> DialogContentTextRight;

    // A new dialog under the UI root panel, of zero size, filled for the
    // step; none (logged) without its template.
    static std::shared_ptr<GuidanceDialogCtrl> Show(const GuidanceConfigData& data);
    void Init(const GuidanceConfigData& data);
};
