#pragma once
// The equipment tab of the card detail view: the card's three pieces with
// their stars (out of 15 in all), the star-upgrade panel of one piece, the
// rarity rise of the whole set with its result panel 0.28 s after the answer,
// and the universal passive skill slots the set's rarity opens.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/LogicCache.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/ui/widgets.h"
#include "player/ResRecord.h"
#include "ui/core/UIBase.h"
#include "ui/widgets/UIButton.h"

class CardHeroModel;
class CardGroupModel;
class ParticleEffectPlayCtrl;
class ZRTimer;
namespace UIEffect {
class UIEffectBase;
}  // namespace UIEffect
namespace UIWrapper {
struct UIWrapper_CardPropBtnEquipmentPage;
}  // namespace UIWrapper

// What a slot item draws.
struct EquipmentItemData {
    std::string EquipImg;
    int StarNumber = 0;
    int Rarity = 0;
};

template <>
struct eng::rt::BoxedName<EquipmentItemData> {
    static std::string full_name() { return "EquipmentItemData"; }
};

// A rarity and a star read from two integer texts; nothing uses it.
struct EquipmentData {
    int rarity = 0;
    int star = 0;

    // Element 0 the rarity, element 1 the star; a short list or a text that
    // is no integer throws.
    void Read(const std::vector<std::string>& list);
};

class EquipmentItemCtrl : public UIButton {
    ZR_CLASS(EquipmentItemCtrl, UIButton, "EquipmentItemCtrl")

public:
    EquipmentItemCtrl();
    ~EquipmentItemCtrl() override;

    void PlayWipesFX();
    void ShowRebirthEffect();
    void ShowRebirthTip(bool active);

    const std::shared_ptr<EquipmentItemData>& data() const { return _curData; }

    // Set in the template.
    eng::Ref<UIEffect::UIEffectBase> fxCtrl;
    eng::Ref<eng::Image> ArrowImg, EquipIcon, ImgRarityFrame;
    eng::Ref<eng::SceneObject> StarsContainer, SelectedMark, RebirthEffect, RedPoint;
    // "stars/star_1" to "stars/star_5", found when the item is made.
    std::vector<eng::Ref<eng::SceneObject>> Stars;

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::shared_ptr<EquipmentItemData> _curData;
};

class CardPropBtnEquipmentPageCtrl : public UIBase {
    ZR_CLASS(CardPropBtnEquipmentPageCtrl, UIBase, "CardPropBtnEquipmentPageCtrl")

public:
    enum class EquipmentOperate { None = 0, Rebirth = 1, UpgradeRarity = 2, Max = 3 };

    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardPropBtnEquipmentPage.prefab";
    static constexpr const char* kRarityEffect = "BuildOut/Art/EffectUI_q41/ef_ui_zhuangbeijingjie.prefab";
    static constexpr const char* kSound = "BuildOut/Sounds/UI/ui_cardupgrade.asset";
    static constexpr float kResultDelay = 0.28f;
    static constexpr eng::Vec2 kPanelAt{-400, 0};
    static constexpr int kSlots = 3;
    static constexpr int kMaxStar = 5;
    // The set never rises to this rarity from the page.
    static constexpr int kTopRarity = 5;
    static constexpr std::array<eng::Vec2, 3> positions{eng::Vec2{-138, 36}, eng::Vec2{24, 245}, eng::Vec2{202, 38}};

    CardPropBtnEquipmentPageCtrl();
    ~CardPropBtnEquipmentPageCtrl() override;

    void OnClickEquipment(int index);
    void OnClickBtnUpdateRarity();
    void OnClickSkill(int index, UIBase* item);

    EquipmentOperate operate() const { return _curOperate; }
    const std::vector<ResRecord>& cost() const { return records; }
    const std::vector<Hot<EquipmentItemCtrl>>& items() const { return equipmentItems; }
    int selectedSlot() const { return changeIndex; }
    const std::shared_ptr<UIWrapper::UIWrapper_CardPropBtnEquipmentPage>& wrapper() const { return _wrapper; }
    bool RarityInFlight() const { return _rarityInFlight; }

    // Set in the template.
    eng::Ref<ParticleEffectPlayCtrl> UpgradeRaityFXCtrl;

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnDispose() override;

private:
    std::weak_ptr<CardPropBtnEquipmentPageCtrl> Weak();
    void SetupOperateType();
    void DoShowEquipmentItem();
    void RenderEquipment(int index, EquipmentItemCtrl& item);
    void DoSwitchOperation();
    void GetUpdateRarityCostInfo();
    void ShowPassiveSkills();
    void OnEquipRebirthCB();
    int StarsOf(int slot) const;

    EquipmentOperate _curOperate = EquipmentOperate::None;
    std::shared_ptr<CardHeroModel> _cardDetail;
    std::shared_ptr<CardGroupModel> inGroup;
    std::shared_ptr<const LogicCache::TextMap> _equipRebirthConfigDic;
    std::shared_ptr<const LogicCache::TextMap> _equipUpdateRarityConfigDic;
    std::vector<ResRecord> records;
    std::vector<Hot<EquipmentItemCtrl>> equipmentItems;
    std::shared_ptr<UIWrapper::UIWrapper_CardPropBtnEquipmentPage> _wrapper;
    int changeIndex = -1;
    std::shared_ptr<ZRTimer> _resultTimer;
    // The rise goes without the wait mask: taps are ignored until it ends.
    bool _rarityInFlight = false;
};
