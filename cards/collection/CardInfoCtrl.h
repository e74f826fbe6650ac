#pragma once
// One card of the deck edit scene. In the card heap it shows a standard card
// face; in a deck slot it holds the model panel: the hero's live model
// picture with name, level, stars, rarity frame, upgrade arrow and AI scheme
// icon, tinted while another card is dragged over it, dissolving into the
// next hero, and replaying a level-up effect and the property gains of an
// upgrade reply. Both forms open the card detail view on a click.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "cards/CardEnums.h"
#include "engine/json.h"
#include "engine/math.h"
#include "engine/render_texture.h"
#include "engine/routine.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "presentation/render/ModelEffects.h"
#include "ui/events/ZRDragCtrl.h"

class CardGroupModel;
class CardHeroModel;
class CardModelPictureCaptureCtrl;
class CardStandardCardCtrl;
class CardStandardCardData;
class CorpsInfoCtrl;
namespace BattleLogic {
class HeroServiceLocator;
}

// The form of a card view.
enum class CardBelongType : int32_t { None = 0, CardgroupSceneInCorps = 1, CardgroupSceneInHeap = 2 };

class CardInfoModelCtrl : public HotBehaviour {
    ZR_CLASS(CardInfoModelCtrl, HotBehaviour, "CardInfoModelCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/cardEdit/CardInfoModel";
    static constexpr const char* kCardAtlas = "CardAtlas";
    static constexpr const char* kUpgradeEffect = "ef_buff_shengj_02";
    static constexpr eng::Vec3 kCaptureCameraPos{0, 400, -450};
    static constexpr int kCaptureSize = 700;
    static constexpr eng::Vec3 kEffectPos{0, 315, 0};
    static constexpr float kEffectScale = 100;
    static constexpr float kEffectSeconds = 1;
    // The dissolve threshold rises by this per second: a 0.25 s burn.
    static constexpr float kBurnSpeed = 4;

    static std::shared_ptr<CardInfoModelCtrl> ShowCardInoModel(eng::Transform* parent);

    void RefreshData(std::shared_ptr<CardHeroModel> hero, std::shared_ptr<CardGroupModel> group);
    void RefreshPos(eng::Vec3 heroModelPos, eng::Vec3 heroModelRotation);
    void ShowImgArrow(bool canBreakOrUpstar);
    // Nothing for the hero object already shown; else the old model
    // dissolves first when it can, then the new capture is made.
    void ShowHeroModel(std::shared_ptr<CardHeroModel> hero, std::shared_ptr<CardGroupModel> group);
    void RevertModelAnchorPos(eng::Vec3 pos);
    void ChangeRenderMode(RenderType type);
    void ModelOnPointerEnter(eng::SceneObject* dragGO);
    void ModelOnPointerExit(eng::SceneObject* dragGO);
    void ShowCardUpgradeEffect(int nUpdateLevel);
    // Bound to the scheme button of the template.
    void OnClickSchemeBtn();

    // ---- set on the template
    eng::Ref<eng::SceneObject> starAnchor, heroModelAnchor;
    eng::Ref<eng::Text> txtHeroName, txtHeroLevel;
    eng::Ref<eng::Image> imgRarityFrame, imgScheme;
    eng::Ref<eng::RawImage> riPawnType;
    eng::Ref<eng::SceneObject> campGrid, imgArrow, GoExtInfo, HeroModelGO, SchemeGO;
    eng::Ref<eng::RawImage> heroImage;

    // ---- state
    std::shared_ptr<CardHeroModel> _hero;
    std::shared_ptr<CardGroupModel> _group;
    eng::Vec3 _heroModelPos{};
    eng::Vec3 _heroModelRotation{};
    std::shared_ptr<CardModelPictureCaptureCtrl> _cardModelPictureCaptureCtrl;
    std::shared_ptr<ModelRenderCtrl> _modelRenderCtrl;
    std::shared_ptr<BattleLogic::HeroServiceLocator> _locater;
    eng::Ref<eng::SceneObject> _heroUpdateLevelEffect;
    eng::RoutineHandle _disableEffectCoroutine;

protected:
    void OnDestroy();

private:
    void CreateHeroModel();
    eng::Routine LoadModel();
    eng::Routine DisableEffect();
    void OnRenderFinish(const std::map<std::string, std::shared_ptr<eng::RenderTexture>>& pictures);
    void LoadSchemeIcon();

    eng::RoutineHandle _modelCoroutine;
};

class CardInfoCtrl : public HotBehaviour {
    ZR_CLASS(CardInfoCtrl, HotBehaviour, "CardInfoCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardGroupEdit/CardInfo";
    static constexpr const char* kNullHeroWarning = "Error : 传入的卡牌对象为 null";
    static constexpr const char* kBadTypeWarning = "传入的类型错误，CardBelongType = ";
    static constexpr eng::Vec2 kCorpsClickPos{-75, 75};
    static constexpr eng::Vec2 kCorpsClickSize{352, 552};
    static constexpr float kToastSeconds = 1.7f;
    static constexpr float kGainInterval = 0.5f;
    static constexpr eng::Vec2 kGainSize{300, 200};
    static constexpr float kGainRise = 100;
    static constexpr float kGainRiseSeconds = 2;
    static constexpr float kGainLifeSeconds = 2.1f;

    static std::shared_ptr<CardInfoCtrl> CreateCardInfo(eng::Transform* ts, CardBelongType type,
                                                        std::shared_ptr<::CorpsInfoCtrl> corpsCtrl);
    void Init(CardBelongType type, std::shared_ptr<::CorpsInfoCtrl> corpsCtrl);
    void InitDragCtrl(ZRDragDirection dragDirection, int flag);
    void InitDropCtrl(int flag);
    void RefreshUI(std::shared_ptr<CardHeroModel> hero, bool isHeapCard, bool isInCorps,
                   std::shared_ptr<CardGroupModel> inGroup);
    void ShowInCorpFlag(bool isShow);
    void RevertModelAnchorPos();
    std::shared_ptr<CardHeroModel> GetHero() const { return _hero; }
    std::shared_ptr<CardGroupModel> GetGroup() const { return _group; }
    bool IsHeapCardInfo() const { return _isHeapCardInfo; }
    std::shared_ptr<CardInfoModelCtrl> cardInfoModelCtrl() const { return _infoModelCtrl; }
    std::shared_ptr<CardStandardCardCtrl> standardCard() const { return _standardCard; }
    void DestroySelf();
    void OnClickCard();
    // The reply of a one-step upgrade of the shown card: a state text
    // ("NEXP", "CLLPL") or a map with the card's "cardDynamic".
    bool RefreshHeroInfoAfterUpAll(const eng::Json& reply);
    void ShowPropertyChangeAfterUpgrade(std::shared_ptr<CardHeroModel> hero, std::shared_ptr<CardGroupModel> group,
                                        int upLevel, int upPawnLevel, int upPawnStarNum, float upFighting);

    // ---- set on the template
    eng::Ref<eng::SceneObject> GoClick;
    eng::Ref<eng::LayoutRect> GoClickRT;
    eng::Ref<eng::SceneObject> CardSimpleContainer, CardModelContainer;
    eng::Ref<eng::SceneObject> PropertyChangeGO;

    // ---- state
    // The owning slot; empty in the heap.
    Hot<::CorpsInfoCtrl> CorpsInfoCtrl;
    float animDuation = 0.4f;

protected:
    void OnEnable();
    void OnDisable();

private:
    void ChangeUIForGroupState(CardBelongType type);
    void OnPointerEnter(eng::SceneObject* dragGO, eng::SceneObject* enterGO);
    void OnPointerExit(eng::SceneObject* dragGO, eng::SceneObject* exitGO);
    eng::Routine ShowGainLine(float delay, std::string line);

    std::shared_ptr<CardHeroModel> _hero;
    std::shared_ptr<CardGroupModel> _group;
    std::shared_ptr<CardStandardCardCtrl> _standardCard;
    std::shared_ptr<CardInfoModelCtrl> _infoModelCtrl;
    std::shared_ptr<CardStandardCardData> _faceRecord;
    bool _isHeapCardInfo = false;
    bool _listening = false;
    bool _clickWired = false;
};
