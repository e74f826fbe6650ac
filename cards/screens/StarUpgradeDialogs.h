#pragma once
// The dialogs around star upgrades: the hero star-upgrade result, the pawn
// star advance (what it brings, what it costs, its confirmation) and the
// older star-up preview and success panel, which no screen opens.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cards/SkillInfo.h"
#include "engine/ui/widgets.h"
#include "player/ResRecord.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIDialog.h"

class CardHeroModel;
class CardPawnModel;
class CardGroupModel;
class ParticleEffectPlayCtrl;

namespace UIWrapper {
struct UIWrapper_UpgradeCardStarDialog;
struct UIWrapper_UpgradePawnStarDialog;
}  // namespace UIWrapper

namespace cardscreen {
// The bound values of the star dialogs: the hero, then (card dialog) the
// combat power before the upgrade as text.
eng::rt::Args HeroArgs(const std::shared_ptr<CardHeroModel>& hero);
eng::rt::Args HeroArgs(const std::shared_ptr<CardHeroModel>& hero, const std::string& beforFight);
// A pawn's attribute gain "type,value"; none for another form.
std::optional<std::pair<int, float>> ParseGain(const std::string& text);
}  // namespace cardscreen

class UpgradeCardStarDialog : public UIDialog {
    ZR_CLASS(UpgradeCardStarDialog, UIDialog, "UpgradeCardStarDialog")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/UpgradeCardStarDialog.prefab";

    UpgradeCardStarDialog();
    ~UpgradeCardStarDialog() override;

    const std::shared_ptr<UIWrapper::UIWrapper_UpgradeCardStarDialog>& wrapper() const { return _wrapper; }

    std::shared_ptr<CardHeroModel> hero;
    std::string beforFight;

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnShown() override;
    void OnHide() override {}

private:
    std::shared_ptr<UIWrapper::UIWrapper_UpgradeCardStarDialog> _wrapper;
};

class UpgradePawnStarDialog : public UIDialog {
    ZR_CLASS(UpgradePawnStarDialog, UIDialog, "UpgradePawnStarDialog")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/UpgradePawnStarDialog.prefab";
    static constexpr float kTabScale = 0.4f;

    UpgradePawnStarDialog();
    ~UpgradePawnStarDialog() override;

    const std::shared_ptr<UIWrapper::UIWrapper_UpgradePawnStarDialog>& wrapper() const { return _wrapper; }

    // The confirm button: sends the advance when it is affordable.
    void OnClickUpgrade();

    // The skill the advance unlocks: the pawn's star passive of the next
    // star, else its corps skill of that star; none without either.
    static std::shared_ptr<SkillInfo> UnlockedSkill(const CardPawnModel& pawn, int star);

    std::shared_ptr<CardHeroModel> hero;
    std::shared_ptr<CardPawnModel> pawn;
    std::vector<ResRecord> records;
    std::vector<std::string> attributes;
    bool enough = false;

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnShown() override;
    void OnHide() override {}

private:
    void Refresh();
    std::shared_ptr<UIWrapper::UIWrapper_UpgradePawnStarDialog> _wrapper;
};

class CardInfoUpstarInfoDiolagCtrl : public HotBaseDialog {
    ZR_CLASS(CardInfoUpstarInfoDiolagCtrl, HotBaseDialog, "CardInfoUpstarInfoDiolagCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardInfoUpstarInfoDiolag";
    static constexpr const char* kUnlockEffect = "BuildOut/Art/EffectUI_q41/ef_ui_tup_04.prefab";
    static constexpr int kSuccessTitle = 377;
    static constexpr int kPreviewTitle = 378;
    static constexpr int kGrowRateTips = 379;
    static constexpr int kUnlockTips = 380;

    CardInfoUpstarInfoDiolagCtrl();
    ~CardInfoUpstarInfoDiolagCtrl() override;

    // Creates the panel on the UI root's default panel and fills it; none
    // when the template is missing.
    static std::shared_ptr<CardInfoUpstarInfoDiolagCtrl> Show(std::shared_ptr<CardHeroModel> cardDetail,
                                                              std::shared_ptr<CardGroupModel> inGroup, bool isPreview,
                                                              std::function<void()> refeshAfterClose);
    void Init(std::shared_ptr<CardHeroModel> cardDetail, std::shared_ptr<CardGroupModel> inGroup, bool isPreview,
              std::function<void()> refeshAfterClose);
    // Runs the close action, hides the panel and destroys it.
    void OnClickClose();

    // Set in the template.
    eng::Ref<eng::SceneObject> SuccessPanleGO, PreviewPanleGO, UnlockPassSkillGO, PassiveSkillDesGO, BeforeSkillDesGO,
        AfterSkillDesGO;
    eng::Ref<eng::RawImage> UnlockSkillRawImage, BeforeSkillImg, AfrerSkillImg, MaxkRawImage;
    eng::Ref<eng::Image> SkillBgImg, BeforeSkillBgImg, AfterSkillBgImg;
    eng::Ref<eng::Text> BeforeGromRateText, AfterGromRateText, SuccessTitleText, PreviewTitleText, GrowRateTipsText,
        UnlockTipsText;
    eng::Ref<ParticleEffectPlayCtrl> PlarticlEffectPlayCtrl;

    bool isPreview = true;
    bool isUnlockSkill = false;
    std::shared_ptr<CardHeroModel> cardDetail;
    std::shared_ptr<CardGroupModel> inGroup;

private:
    void ShowUnlockedPassive(int star);
    void ShowActiveSkill(int star, const eng::Ref<eng::RawImage>& icon, const eng::Ref<eng::Image>& frame,
                         const eng::Ref<eng::SceneObject>& anchor);
    std::string SkillDesc(const SkillInfo& skill) const;

    std::function<void()> _refeshAfterClose;
};
