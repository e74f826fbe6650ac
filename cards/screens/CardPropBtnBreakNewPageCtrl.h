#pragma once
// The star break tab of the card detail view: the ten break points of the
// card's star, the cost of its next step (a break, or after the tenth the star
// upgrade) with the other cards' debris the player picks, and the step's
// request; the break point widget and the popup that describes one point.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/collection/CardDebrisWidgets.h"
#include "data/ConfigTables.h"
#include "data/ZRSqlite.h"
#include "engine/json.h"
#include "engine/routine.h"
#include "engine/ui/widgets.h"
#include "player/ResRecord.h"
#include "ui/core/UIBase.h"
#include "ui/widgets/UIButton.h"

class CardHeroModel;
class CardGroupModel;
class ParticleEffectPlayCtrl;
namespace UIWrapper {
struct UIWrapper_CardPropBtnBreakNewPage;
struct UIWrapper_CardBreakInfoPopupItem;
}  // namespace UIWrapper

namespace cardscreen {
// The attribute cell "id,value" of a break row; none for another form.
std::optional<std::pair<int, float>> BreakAttribute(const ZRSqliteRow* row);
}  // namespace cardscreen

class BreakPointCtrl : public UIButton {
    ZR_CLASS(BreakPointCtrl, UIButton, "BreakPointCtrl")

public:
    static constexpr const char* kArriveEffect = "BuildOut/Art/EffectUI_q41/ef_ui_tup_01.prefab";
    static constexpr const char* kNextEffect = "BuildOut/Art/EffectUI_q41/ef_ui_tup_03.prefab";
    static constexpr float kFade = 0.4f;

    BreakPointCtrl();
    ~BreakPointCtrl() override;

    // The max-star form: lit or not, the attributes of `cardStart`.
    void Init(bool active, int breakNum, int cardStart, const std::shared_ptr<CardHeroModel>& owner);
    // The normal form: lit up to the card's breaks; `isNew` plays the arrival.
    void Init(int breakNum, const std::shared_ptr<CardHeroModel>& owner, bool isNew);
    void InitPawnStarPoint(bool active, int breakNum);
    void OnClickPoint();
    // The point's icon sprite shown; empty without its row or attribute.
    const std::string& iconName() const { return _icon; }

    // Set in the template.
    eng::Ref<eng::SceneObject> TipsGO;
    eng::Ref<eng::Image> ActivePointPathImg, ActivePointImg, ActivePointBGImg;
    eng::Ref<ParticleEffectPlayCtrl> PlarticlEffectPlayCtrl;

    bool isActive = false;
    int thisBreakNum = 0;
    std::shared_ptr<CardHeroModel> card;
    int star = 0;

protected:
    void OnCreate() override;

private:
    void ShowIcon();
    void ClearEffects();

    std::string _icon;
};

class CardBreakInfoPopupItem : public UIBase {
    ZR_CLASS(CardBreakInfoPopupItem, UIBase, "CardBreakInfoPopupItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardBreakInfoPopupItem.prefab";
    // Reached on any break of a card of this many stars.
    static constexpr int kFullStar = 5;

    CardBreakInfoPopupItem();
    ~CardBreakInfoPopupItem() override;

    const std::shared_ptr<UIWrapper::UIWrapper_CardBreakInfoPopupItem>& wrapper() const { return _wrapper; }

    std::shared_ptr<CardHeroModel> card;
    int star = 0;
    int breakNum = 0;

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_CardBreakInfoPopupItem> _wrapper;
};

class CardPropBtnBreakNewPageCtrl : public UIBase {
    ZR_CLASS(CardPropBtnBreakNewPageCtrl, UIBase, "CardPropBtnBreakNewPageCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardPropBtnBreakNewPage.prefab";
    static constexpr const char* kCostItemPath = "BuildOut/ScenePrefabs/Award/ResCostItem.prefab";
    static constexpr const char* kBreakCmd = "main.logic_card.on_heroBreak";
    static constexpr const char* kSound = "BuildOut/Sounds/UI/ui_cardupgrade.asset";
    static constexpr int kStarTips = 376;
    static constexpr int kMaxTips = 383;
    static constexpr int kBreakTitle = 382;
    static constexpr int kShortText = 127;
    static constexpr float kToastTime = 1.7f;
    static constexpr int kRoleStar = 3;
    static constexpr const char* kUnlockRoleCookie = "UnlockRole";
    static constexpr int kMaxBreakText = 384;
    static constexpr int kLevelBreakText = 385;
    static constexpr int kGrowRateText = 386;
    static constexpr float kAnimDuration = 0.4f;
    static constexpr float kChangeHold = 3.5f;
    static constexpr float kChangeRise = 100;

    CardPropBtnBreakNewPageCtrl();
    ~CardPropBtnBreakNewPageCtrl() override;

    void ShowBreakPoint();
    void GetBreakConfig();
    void ShowStaticLabelContent();
    void ShowBreakCostResList();
    void UpdateEnoughValue();
    void ShowCardDebrisDialog(int index, int rarity, int count, const std::string& countryImg);
    void OnClickBreakBtn();
    void CheckRedPointState();
    // A step sent with the pcid alone; no control of the page calls it. The
    // reply's "state" names a refusal; any other answer is applied and the
    // page drawn again.
    void Break();
    // The attribute gains of the last break, risen over the page for 3.5 s;
    // no control of the page calls it.
    void ShowPropertyChange();

    const std::shared_ptr<UIWrapper::UIWrapper_CardPropBtnBreakNewPage>& wrapper() const { return _wrapper; }
    const std::vector<BreakPointCtrl*>& points() const { return BreakPointGOList; }
    BreakPointCtrl* starPoint() const { return starPointCtrl; }
    const std::vector<ResRecord>& cost() const { return total; }
    const std::shared_ptr<DebrisPicks>& picks() const { return debris_records; }
    const std::vector<std::shared_ptr<CardDebrisButton>>& debrisButtons() const { return buttons; }
    bool isEnough() const { return enough; }
    bool afterBreak() const { return IsAfterBreak; }
    int nextStar() const { return next_star; }
    int nextBreak() const { return next_breakNum; }
    const ZRSqliteRowPtr& nextRow() const { return next_info; }

    std::shared_ptr<CardHeroModel> cardDetail;
    std::shared_ptr<CardGroupModel> inGroup;

    // Set in the template.
    eng::Ref<eng::Text> PropertyChangeText, StarTipsText;
    eng::Ref<eng::SceneObject> PropertyChangeGO, CostResContainerGO, StarPointGO, BreakPointContainer;

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::weak_ptr<CardPropBtnBreakNewPageCtrl> Weak();
    bool AtMaxStar() const;
    // The (rarity, count) entries of cost_otherdebris; none when one is bad.
    std::optional<std::vector<std::pair<int, int>>> OtherDebris() const;
    void GreyButton();
    void OnStepDone(int starAtSend, int breakAtSend, int powerAtSend);
    void OnBreakAnswered(const eng::Json& rst);
    eng::Routine PropertyChangeRoutine();

    std::shared_ptr<UIWrapper::UIWrapper_CardPropBtnBreakNewPage> _wrapper;
    int maxStarNum = 5;
    int curStarMaxBreakNum = 10;
    int next_star = 0;
    int next_breakNum = 0;
    ZRSqliteRowPtr next_info;
    bool isUpStar = false;
    bool enough = true;
    std::vector<ResRecord> total;
    std::shared_ptr<DebrisPicks> debris_records = std::make_shared<DebrisPicks>();
    std::vector<std::shared_ptr<CardDebrisButton>> buttons;
    std::vector<BreakPointCtrl*> BreakPointGOList;
    BreakPointCtrl* starPointCtrl = nullptr;
    bool IsAfterBreak = false;
    // The card's star and break when the last step was sent.
    int sentStar = -1;
    int sentBreak = -1;
    bool playerRoleRedPoint = false;
    eng::RoutineHandle runingCoroutine;
    std::shared_ptr<const std::vector<std::shared_ptr<const config_t_hero_unlock>>> infos;
};
