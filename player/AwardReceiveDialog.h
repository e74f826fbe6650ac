#pragma once
// The full-screen dialog that tells the player what a reply has just given
// (or, in preview mode, what could be gained): a title and the award items
// popping in, then each newly gained hero card revealed one after another in
// the card reveal popup. And AwardModalCtrl, the small award list next to the
// control that opened it, which closes once the selection leaves it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ui/widgets.h"
#include "player/AwardData.h"
#include "ui/core/HotBaseDialog.h"

class AwardResItemCtrl;

class AwardReceiveDialog : public HotBaseDialog {
    ZR_CLASS(AwardReceiveDialog, HotBaseDialog, "AwardReceiveDialog")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Award/AwardReceiveDialog";
    static constexpr const char* kSound = "BuildOut/Sounds/UI/ui_awardcommon.asset";
    // Up to this many awards the row is centred.
    static constexpr size_t kCentredCount = 4;
    // The wait before the first new card is revealed.
    static constexpr float kRevealDelay = 0.7f;

    // A new dialog on the default panel, filled; none when the template or its
    // script is missing (logged). `awardList` comes back sorted.
    static std::shared_ptr<AwardReceiveDialog> Show(const std::string& title, AwardData::List& awardList,
                                                    bool isPreview);
    void Init(const std::string& title, AwardData::List& lstAward, bool isPreview);
    // Pops the item in from nothing to its scale, overshooting to 1.2 of it.
    void PlayAnim(eng::SceneObject& go);
    // Reveals the first new card not revealed yet; the reveal's close goes on
    // to the next one.
    void ShowNewCardAnim(AwardData::List awardDatas);
    void OnClickClose();

    // Set on the template.
    eng::Ref<eng::RawImage> BlurMask;
    eng::Ref<eng::Text> txtTitle;
    eng::Ref<eng::SceneObject> GainAwardPanel, PreviewAwardPanel, AwardContainer, GoFaguangFx, RibbonEffectGo;

    std::vector<std::shared_ptr<AwardResItemCtrl>> items;
    bool isPreview = false;
    // The new cards already revealed, by resource id.
    std::map<int, eng::Ref<eng::SceneObject>> cardCord;
};

class AwardModalCtrl : public ModalBaseDialog {
    ZR_CLASS(AwardModalCtrl, ModalBaseDialog, "AwardModalCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Common/AwardModalCtrl";

    // The one popup, made under `parent` when there is none, moved under
    // `parent` to `pos` and refilled. None when the template or its script is
    // missing (logged).
    static std::shared_ptr<AwardModalCtrl> Show(eng::SceneObject& parent, const AwardData::List& rewards,
                                                eng::Vec3 pos);
    // The popup shown last, or none once it is gone.
    static std::shared_ptr<AwardModalCtrl> Instance();
    void init(eng::SceneObject& parent, const AwardData::List& rewards);

    // Set on the template: the parent of the items.
    eng::Ref<eng::SceneObject> Content;
};
