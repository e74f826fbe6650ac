#pragma once
// The mercenary hire of a building tile: the server's offer for the tile,
// one card face per offered mercenary with its fighting and a short speech
// bubble, one choice and the confirmation. Also the army-type filter item, a
// toggle with an army-type icon that no screen of the expedition places.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "ui/core/HotBaseDialog.h"

class CardArmsTypeData;
class CardHeroModel;
class ExpeditionAdventureSceneCtrl;
class ZRTimer;
class ZrCommonButton;
namespace eng {
class CanvasGroup;
class Toggle;
class ToggleGroup;
}  // namespace eng

// One offered mercenary: its face, fighting, details button and bubble.
class ExpeditionCardSelectItemCtrl : public HotBehaviour {
    ZR_CLASS(ExpeditionCardSelectItemCtrl, HotBehaviour, "ExpeditionCardSelectItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Expedition/ExpeditionCardSelectItem";
    static constexpr float kBubbleFade = 0.5f;
    static constexpr float kBubbleHold = 2;
    using Selected = std::function<void(const std::string& pcid)>;

    // ---- set on the template
    eng::Ref<eng::Toggle> CardToggle;
    eng::Ref<eng::Button> CheckBtn;
    eng::Ref<eng::SceneObject> SelectMarkImg;
    eng::Ref<eng::Text> FightingText;
    eng::Ref<eng::CanvasGroup> DialogBubbleImg;
    eng::Ref<eng::Text> DialogBubbleText;
    eng::Ref<eng::SceneObject> CardContainerGo;

    eng::tween::TweenPtr tweener;
    std::shared_ptr<ZRTimer> timer;

    static std::shared_ptr<ExpeditionCardSelectItemCtrl> Show(eng::Transform* parent, std::shared_ptr<CardHeroModel> data,
                                                              Selected OnCardSelected);
    // Switched on, the item reports its pcid and then shows the bubble;
    // switched off, the bubble stops.
    void Init(std::shared_ptr<CardHeroModel> data, Selected OnCardSelected);
    const std::shared_ptr<CardHeroModel>& CurCardData() const { return curCardData; }
    // In for 0.5 s, held 2 s, out for 0.5 s; nothing while it is active.
    void ShowBubbleDialog();
    // Hides the bubble at once, the fade stopped without completing.
    void CloseBubbleDialog();

protected:
    void OnDestroy();

private:
    std::shared_ptr<CardHeroModel> curCardData;
};

// The hire dialog of one building tile.
class ExpeditionCardSelectDialogCtrl : public HotBaseDialog {
    ZR_CLASS(ExpeditionCardSelectDialogCtrl, HotBaseDialog, "ExpeditionCardSelectDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Expedition/ExpeditionCardSelectDialog";
    static constexpr const char* kOfferCmd = "main.logic_expedition.on_getBattleMercenaryCard";
    static constexpr const char* kConfirmCmd = "main.logic_expedition.on_confirmSelectCard";

    // ---- set on the template
    eng::Ref<eng::RawImage> MaskRawImg;
    eng::Ref<eng::Text> TitleText, TipsText;
    // A common button (its grey look); bound as the button it is.
    eng::Ref<eng::Button> ConfirmBtn;
    ZrCommonButton* Confirm() const;
    eng::Ref<eng::SceneObject> CardContainerGo;
    eng::Ref<eng::ToggleGroup> CardToggleGroup;
    eng::Ref<eng::Button> CloseBtn;

    std::string tileId;
    std::string selectedCardPcid;
    std::map<std::string, std::shared_ptr<ExpeditionCardSelectItemCtrl>> cardItemCtrlDic;

    static std::shared_ptr<ExpeditionCardSelectDialogCtrl> Show(const std::string& tileId,
                                                                ExpeditionAdventureSceneCtrl* scene);
    void Init(const std::string& tileId, ExpeditionAdventureSceneCtrl* scene);
    void OnClickCard(const std::string& pcid);
    // The grey button still sends its clicks: without a choice, the toast 485.
    void OnClickConfirmCard();

private:
    void ShowSelectCard();
    std::weak_ptr<ExpeditionAdventureSceneCtrl> scene;
};

// An army-type filter toggle: reports its army type when switched on and
// None (0) when switched off.
class ExpeditionArmsTypeSelectItemCtrl : public HotBehaviour {
    ZR_CLASS(ExpeditionArmsTypeSelectItemCtrl, HotBehaviour, "ExpeditionArmsTypeSelectItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Expedition/ExpeditionArmsTypeSelectItem";
    using Selected = std::function<void(int32_t armsType)>;

    // ---- set on the template
    eng::Ref<eng::Toggle> CurToggle;
    eng::Ref<eng::RawImage> ArmsTypeImg;

    static std::shared_ptr<ExpeditionArmsTypeSelectItemCtrl> Show(eng::Transform* parent,
                                                                  std::shared_ptr<CardArmsTypeData> armsTypeData,
                                                                  eng::ToggleGroup* armsTypeListToggleGroup,
                                                                  Selected OnArmsTypeSelectCallBack);
    void Init(std::shared_ptr<CardArmsTypeData> armsTypeData, eng::ToggleGroup* armsTypeListToggleGroup,
              Selected OnArmsTypeSelectCallBack);
    const std::shared_ptr<CardArmsTypeData>& CurArmsTypeData() const { return curArmsTypeData; }

private:
    std::shared_ptr<CardArmsTypeData> curArmsTypeData;
};
