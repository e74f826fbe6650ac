#pragma once
// The settlement's statistics dialog: both sides' heads, names and deck power
// and one row per hero (damage dealt, damage taken, healing, kills, each as a
// number and a bar against the side's best, and the MVP mark), best MVP
// score first; and the explanation icons of its template, one bubble open at
// a time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BSettlementData.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"
#include "framework/ZRCollections.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIBase.h"

class CardHeroModel;
class UIButton;
class UIGrid;

class BattleSettlementDataDialog : public HotBaseDialog {
    ZR_CLASS(BattleSettlementDataDialog, HotBaseDialog, "BattleSettlementDataDialog")

public:
    using Stats = ZRCollections::OrderedMap<std::string, float>;
    using Table = ZRCollections::OrderedMap<std::string, Stats>;
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/FinallyDialog/BattleSettlementDataDialog.prefab";
    static constexpr const char* kSelfContent = "SelfHreo/Content/bg/Hero/content";
    static constexpr const char* kEnemyContent = "EnemyHero/Content/bg/Hero/content";

    // Builds, fills and shows the dialog as the last child of `parent`; `cb`
    // runs when the mask closes it. None when the template is missing.
    static std::shared_ptr<BattleSettlementDataDialog> Create(std::shared_ptr<BattleLogic::BSettlementData> bsData,
                                                              eng::SceneObject* parent, std::function<void()> cb);
    void Show(std::shared_ptr<BattleLogic::BSettlementData> bsData);
    void Hide() { HideDialog(); }

    // The table's keys, best "MvpScore" first.
    static std::vector<std::string> SortedKeys(const Table& table);
    // The largest of each statistic over the side ("AddHp", "Damage",
    // "ReduceHp", "KillCount", "MvpScore"), 0 for an empty side.
    static Stats GetMAX(const Table& table);

    eng::Ref<eng::Text> selfName, enemyName, selfFighting, enemtFight;
    eng::Ref<eng::RawImage> selfRawImage_Head, enemyRawImage_Head;
    eng::Ref<eng::Image> selfImage_Frame, enemyImage_Frame;
    std::vector<std::function<void()>> onShown;
    Stats ownMax, enemyMax;

private:
    void Rows(const Table& table, const std::shared_ptr<class CardGroupModel>& deck, const Stats& max,
              const char* parent, bool isWin, bool self);
};

// One hero row of the statistics dialog.
class BattleHeroDataItem : public UIBase {
    ZR_CLASS(BattleHeroDataItem, UIBase, "BattleHeroDataItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/FinallyDialog/BattleHeroDataItem.prefab";
    void Init(const std::shared_ptr<CardHeroModel>& heroModel, const BattleSettlementDataDialog::Stats& data,
              const BattleSettlementDataDialog::Stats& maxValue, bool isWin, bool self);

    eng::Ref<eng::RawImage> head;
    Hot<UIGrid> star;
    eng::Ref<eng::SceneObject> mvp;
    eng::Ref<eng::Text> level, damageValue, BearingDamageValue, AddHpValue, KillValue;
    eng::Ref<eng::Slider> damageSlider, BearingDamageSlider, AddHpSlider, KillSlider;
    eng::Ref<eng::Image> bg;
};

// An explanation icon of the statistics dialog's template: a tap opens its
// bubble and closes any other; a tap on the bubble closes it.
class BattleSettlementDataIconCtrl : public HotBehaviour {
    ZR_CLASS(BattleSettlementDataIconCtrl, HotBehaviour, "BattleSettlementDataIconCtrl")

public:
    // The bubble; hidden at first.
    eng::Ref<eng::Button> button;
    // The bubble open now, shared by every icon.
    static eng::Ref<eng::SceneObject>& onChose();

    void OnClickIcon();

protected:
    void Awake();
};
