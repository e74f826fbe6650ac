#pragma once
// The handbook: every hero card the configuration marks for it, by arm type
// tabs ("all" first). Owned cards show their own model; the debris counts of
// the others come from the server. Every entry also fetches the handbook
// record, toasts the new purple and orange cards and reports them shown.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "ui/core/UIView.h"

class CardArmsTypeData;
class CardDebrisData;
class CardHeroModel;
class ZRSqliteRow;

class CardHandbookArmTypeToggleCtrl : public HotBehaviour {
    ZR_CLASS(CardHandbookArmTypeToggleCtrl, HotBehaviour, "CardHandbookArmTypeToggleCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsHandbook/CardHandbookArmTypeToggle";
    static constexpr const char* kImgFolder = "PawnImg/PawnTypeImg/";
    using OnSelected = std::function<void(int)>;

    // None without the template (logged).
    static std::shared_ptr<CardHandbookArmTypeToggleCtrl> Show(eng::Transform* parent, OnSelected onSelected,
                                                               std::shared_ptr<CardArmsTypeData> armsTypeData,
                                                               eng::ToggleGroup* group);
    void Init(OnSelected onSelected, std::shared_ptr<CardArmsTypeData> armsTypeData, eng::ToggleGroup* group);
    const std::shared_ptr<CardArmsTypeData>& CurArmsTypeData() const { return curArmsTypeData; }

    // Set in the template.
    eng::Ref<eng::Toggle> ArmTypeToggle;
    eng::Ref<eng::Text> CountryNameText;
    eng::Ref<eng::RawImage> PawnTypeImg;

private:
    std::shared_ptr<CardArmsTypeData> curArmsTypeData;
};

// A country tab of the same form; the handbook makes none.
class CardHankbookCountryToggleCtrl : public HotBehaviour {
    ZR_CLASS(CardHankbookCountryToggleCtrl, HotBehaviour, "CardHankbookCountryToggleCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsHandbook/CardHandbookCountryToggle";
    using OnSelected = std::function<void(int)>;

    // None without the template, or with a row whose "id" is no integer (logged).
    static std::shared_ptr<CardHankbookCountryToggleCtrl> Show(eng::Transform* parent, OnSelected onSelected,
                                                               const ZRSqliteRow& row, eng::ToggleGroup* group);
    void Init(OnSelected onSelected, int country, const std::string& name, eng::ToggleGroup* group);
    int CurCountry() const { return curCountry; }

    // Set in the template.
    eng::Ref<eng::Toggle> CountryToggle;
    eng::Ref<eng::Text> CountryNameText;

private:
    int curCountry = 0;
};

class CardHandbookSceneCtrl : public HotBehaviour {
    ZR_CLASS(CardHandbookSceneCtrl, HotBehaviour, "CardHandbookSceneCtrl")

public:
    static constexpr const char* kPawnQuery = "select army_type, pawn_type, pawn_type_img from t_card_pawn_mem_map";
    static constexpr const char* kRecordCmd = "main.logic_card_hangbook.on_getHandbookRecord";
    static constexpr const char* kShowedCmd = "main.logic_card_hangbook.on_updateHasShowedCard";
    static constexpr size_t kNameCap = 5;
    static constexpr float kToastSeconds = 1.7f;

    void OnSceneForwarded();
    void InitCountrySelectToggle();
    void OnArmsTypeSelected(int armsType);
    void ShowCardByPawnType(int armType);
    eng::Routine loadItems(std::vector<std::shared_ptr<CardHeroModel>> needShowCardHeroModels,
                           std::map<int, std::shared_ptr<CardDebrisData>> cardDebrisDic);
    void ShowGetNewCardTips();
    void CompoundSuccess(int cardId);
    int GetArmsTypeByPawnType(int pawnType) const;

    // The order listed cards take: rarity, then power, highest first, then
    // the card id, so equal cards keep one order.
    static bool ListedBefore(const CardHeroModel& a, const CardHeroModel& b);

    eng::rt::Any ObjParam;
    eng::Ref<eng::ToggleGroup> CountrySelectToggleGroup;
    eng::Ref<eng::SceneObject> CardsContainerGo;
    std::vector<std::shared_ptr<CardHandbookArmTypeToggleCtrl>> cardHankbookCountryToggleCtrls;
    // In insertion order.
    std::vector<std::shared_ptr<CardArmsTypeData>> armsTypeDataDic;

private:
    std::shared_ptr<CardArmsTypeData> ArmsTypeData(int armsType) const;
    std::weak_ptr<CardHandbookSceneCtrl> Self();

    eng::RoutineHandle _loadCor;
};

class CardHandbookView : public UIView {
    ZR_CLASS(CardHandbookView, UIView, "CardHandbookView")

public:
    static constexpr const char* Command = "CardHandbook";
    static constexpr const char* kScenePath = "BuildOut/ScenePrefabs/CardsHandbook/CardsHandbookScene";

    std::shared_ptr<CardHandbookSceneCtrl> wrapper;

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnExit(Done callback) override;
    void OnHide() override {}
};
