#pragma once
// The full screen of one hero card ("CardDetail"): the model, a header of
// rarity, stars, name, fighting power and camp badges, and four tab pages
// (hero, pawn, equipment, star break) gated by unlocks. It holds the
// long-lived dialogs its pages open from entry to exit, follows the card
// module's changes of the shown card with effects and floating attribute
// texts, and highlights a just-unlocked tab when reached from an unlock.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "ui/core/UIView.h"

class CardHeroModel;
class CardGroupModel;
class UIDialog;
class CardDebrisDialog;
class UpgradeCardStarDialog;
class UpgradePawnStarDialog;
class ParticleEffectPlayCtrl;
struct FunctionUnlockForwardParam;
namespace UIWrapper {
struct UIWrapper_CardsDetailInfoScene;
}  // namespace UIWrapper

class CardDetailView : public UIView {
    ZR_CLASS(CardDetailView, UIView, "CardDetailView")

public:
    static constexpr const char* Command = "CardDetail";
    static constexpr int kTitleId = 749;
    static constexpr const char* kGuidance = "CardsDetailInfoScene";
    static constexpr const char* kLevelEffect = "BuildOut/Art/EffectUI_q41/ef_ui_kapaisj.prefab";
    static constexpr const char* kBreakEffect = "BuildOut/Art/EffectUI_q41/ef_ui_kapaitp.prefab";
    static constexpr const char* kUnlockEffect = "BuildOut/Art/EffectUI_q41/ef_ui_tup_04_1.prefab";
    static constexpr float kUnlockSeconds = 1.9f;
    static constexpr float kTextStep = 0.5f;
    static constexpr float kTextRise = 100;
    static constexpr float kTextRiseTime = 2;
    static constexpr float kPawnTextLife = 2.1f;
    static constexpr const char* pages[4] = {
        "BuildOut/ScenePrefabs/CardsInfo/CardPropBtnHeroDetailPage.prefab",
        "BuildOut/ScenePrefabs/CardsInfo/CardPropBtnPawnDetailPage.prefab",
        "BuildOut/ScenePrefabs/CardsInfo/CardPropBtnEquipmentPage.prefab",
        "BuildOut/ScenePrefabs/CardsInfo/CardPropBtnBreakNewPage.prefab"};
    static constexpr const char* icons[4] = {"lantern_3_icon_11", "lantern_3_icon_15", "lantern_3_icon_14",
                                             "lantern_3_icon_12"};
    static constexpr int titles[4] = {389, 390, 391, 392};

    CardDetailView();
    ~CardDetailView() override;

    // The dialogs the pages open, alive from the view's entry to its exit.
    static std::shared_ptr<UIDialog> UpgradeCardLevelDialog();
    static std::shared_ptr<::UpgradeCardStarDialog> UpgradeCardStarDialog();
    static std::shared_ptr<::UpgradePawnStarDialog> UpgradePawnStarDialog();
    static std::shared_ptr<UIDialog> UpgradeEquipmentRarityDialog();
    static std::shared_ptr<::CardDebrisDialog> CardDebrisDialog();

    // An attribute increase in its row's format: "" the plain number, "F<n>"
    // and "P<n>" fixed and percentage, "0" or "0.0…" rounded; another format
    // gives the plain number, logged once per format.
    static std::string FormatIncrease(float value, const std::string& format);

    void OnCardDataChanged(const std::shared_ptr<CardHeroModel>& card);
    void OnClickPreBtn() { ChangeCard(-1); }
    void OnClickNextBtn() { ChangeCard(1); }
    void ChangeCard(int step);
    void InitShowCardIndex();
    void UpdateBtns();
    void ShowCardDetail();
    void ShowHeroModel();
    void ClearLastModel();
    static void SwitchSkinnedMeshRenderer(eng::SceneObject& go);
    void UpdateFetter();
    void ShowRedDot();
    void PlayFunctionUnlockAni(ParticleEffectPlayCtrl& effect);

    const std::shared_ptr<UIWrapper::UIWrapper_CardsDetailInfoScene>& wrapper() const { return _wrapper; }
    const std::shared_ptr<CardHeroModel>& current() const { return _current; }
    int showCardIndex() const { return _showCardIndex; }
    const std::array<bool, 4>& lanterIsActive() const { return _lanterIsActive; }
    eng::SceneObject* levelEffect() const { return _shengJiEffect.get(); }
    eng::SceneObject* breakEffect() const { return _tupoEffect.get(); }
    const std::string& loadingMask() const { return maskId; }

protected:
    void OnEnter(Done callback) override;
    void OnExit(Done callback) override;
    void OnShown() override;
    void OnHide() override;

private:
    void OnToggle(int index);
    void RenderTab(int index, UIBase* item);
    std::shared_ptr<UIBase> CreatePage(int index);
    void OnPageChanged(int index, UIBase* page);
    void BindPage(UIBase& page);
    void BindSelectedPage();
    void ShowHeader();
    void ShowFighting();
    void TakeBaseline();
    void ReplayEffect(eng::Ref<eng::SceneObject>& effect, const char* path);
    void ShowGuidanceOnce();
    eng::Routine WaitForOneFrame();
    eng::Routine ShowPropertyChangeAfterUpgrade();
    void ShowPawnPropertyChangeAfterUpgrade();
    eng::Routine ShowPawnText(std::string text, float delay);

    std::shared_ptr<UIWrapper::UIWrapper_CardsDetailInfoScene> _wrapper;
    std::shared_ptr<FunctionUnlockForwardParam> _param;
    int _showCardIndex = 0;
    std::shared_ptr<CardHeroModel> _current;
    std::shared_ptr<CardGroupModel> _group;
    std::vector<std::shared_ptr<CardHeroModel>> _lstHeros;
    eng::Ref<eng::SceneObject> _shengJiEffect;
    eng::Ref<eng::SceneObject> _tupoEffect;
    std::string maskId;
    bool _listening = false;
    int _lastLevel = 0, _lastPawnLevel = 0, _lastBreakNum = 0;
    std::array<bool, 4> _lanterIsActive{};
};
